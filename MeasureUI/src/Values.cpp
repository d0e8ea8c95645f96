// Positions, CIELAB values and screen colours: the constants and the colour arithmetic.
#include "Ivrolek/Values.h"

#include <algorithm>

#include <QColor>

namespace Measure {

const Position Position::sInvalid;
const LabValue LabValue::sEmptyValue;
const RGBValue RGBValue::sEmptyValue;

const Position& Position::invalid()
{
    return sInvalid;
}
const LabValue& LabValue::emptyValue()
{
    return sEmptyValue;
}
const RGBValue& RGBValue::emptyValue()
{
    return sEmptyValue;
}

namespace {
unsigned char fromFraction(double value)
{
    return static_cast<unsigned char>(static_cast<int>(value * 255.0 + 0.5));
}
unsigned char rounded(double value)
{
    return static_cast<unsigned char>(static_cast<int>(value + 0.5));
}
} // namespace

void RGBValue::set(double r, double g, double b)
{
    m_R = fromFraction(r);
    m_G = fromFraction(g);
    m_B = fromFraction(b);
    m_empty = false;
}

std::shared_ptr<QColor> RGBValue::color() const
{
    return std::make_shared<QColor>(m_R, m_G, m_B, 255);
}

RGBValue RGBValue::percentage(double percent) const
{
    // Evaluated in this order so that 50 % of black lands just below 127.5.
    const auto screen = [percent](unsigned char c) {
        return rounded(255.0 - ((255.0 - c) * 0.01) * percent);
    };
    return RGBValue(screen(m_R), screen(m_G), screen(m_B));
}

void RGBValue::blendWith(const RGBValue& other, const RGBValue& background)
{
    if (m_empty || other.m_empty)
        return;
    const auto blend = [&background](unsigned char c, unsigned char o, unsigned char g) -> unsigned char {
        if (background.m_empty)
            return rounded(c * static_cast<double>(o) / 255.0);
        const double k = 255.0 - g;
        const double v = std::clamp((c + k) * (o + k) / 255.0 - k, 0.0, 255.0);
        return rounded(v);
    };
    m_R = blend(m_R, other.m_R, background.m_R);
    m_G = blend(m_G, other.m_G, background.m_G);
    m_B = blend(m_B, other.m_B, background.m_B);
}

} // namespace Measure

// Screen information and gray balance elements.
#include <Brimtal/CVCALC_CGray_element.h>
#include <Brimtal/CVCALC_CScreenInfo.h>

#include <cmath>

#include <Brimtal/CVCALC_Utilities.h>

namespace CorvaneCalculator {

CVCALC_CScreenInfo& CVCALC_CScreenInfo::operator=(CVCALC_CScreenInfo&& other) noexcept
{
    if (this != &other) {
        screenName = std::move(other.screenName);
        other.screenName.clear();
    }
    angle = other.angle;
    ruling = other.ruling;
    FMDotPixels = other.FMDotPixels;
    FMTransitionGrayLevel = other.FMTransitionGrayLevel;
    usesSurfaceScreening = other.usesSurfaceScreening;
    return *this;
}

bool CVCALC_CScreenInfo::operator==(const CVCALC_CScreenInfo& other) const
{
    return screenName == other.screenName && angle == other.angle && ruling == other.ruling &&
           FMDotPixels == other.FMDotPixels && FMTransitionGrayLevel == other.FMTransitionGrayLevel &&
           usesSurfaceScreening == other.usesSurfaceScreening;
}

namespace {
constexpr double kGrayTintTolerance = 0.0001;
constexpr unsigned int kGrayTextLimit = 59;
} // namespace

bool CVCALC_CGray_element::operator==(const CVCALC_CGray_element& other) const
{
    return std::fabs(m_grayTint - other.m_grayTint) <= kGrayTintTolerance;
}

bool CVCALC_CGray_element::operator<(const CVCALC_CGray_element& other) const
{
    if (*this == other)
        return false;
    return m_grayTint < other.m_grayTint;
}

std::string CVCALC_CGray_element::toString() const
{
    char buffer[kGrayTextLimit + 1];
    cvcalc_snprintf(buffer, sizeof buffer, "Gray: %.1f%%, Composition: %s", m_grayTint * 100.0,
                    m_composition.toString(0).c_str());
    return buffer;
}

} // namespace CorvaneCalculator

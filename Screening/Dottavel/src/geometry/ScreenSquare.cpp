// ScreenSquare: the inside test and the normalisation of positions into the tile square.
#include <Dottavel/ScreenSquare.h>

#include <cmath>
#include <utility>

ScreenSquare::~ScreenSquare() = default;

void ScreenSquare::normaliseAB()
{
    if (m_A >= 0 && m_B >= 0)
        return;
    if ((m_A < 0) != (m_B < 0))
        std::swap(m_A, m_B);
    m_A = std::abs(m_A);
    m_B = std::abs(m_B);
}

int64_t ScreenSquare::cellArea() const
{
    return int64_t{m_A} * m_A + int64_t{m_B} * m_B;
}

double ScreenSquare::cellSideLength() const
{
    return std::sqrt(static_cast<double>(cellArea()));
}

void ScreenSquare::swapAB()
{
    std::swap(m_A, m_B);
}

void ScreenSquare::ValidBoundaries(int v, int& first, int& last) const
{
    const int side = m_A + m_B;
    // Row A+B holds no inside position of a true square; for A or B of 0 it lies outside the box.
    if (v < 0 || v >= side) {
        first = 0;
        last = -1;
        return;
    }
    if (m_A == 0 || m_B == 0) {
        first = 0;
        last = side - 1;
        return;
    }
    const double a = m_A;
    const double b = m_B;
    const double lo = v <= m_A ? b * (a - v) / a : a * (v - a) / b;
    const double hi = v <= m_B ? b + a * v / b : a + b - b * (v - b) / a;
    first = static_cast<int>(std::ceil(lo));
    last = static_cast<int>(std::ceil(hi)) - 1;
}

bool ScreenSquare::Valid(int v, int h) const
{
    int first = 0;
    int last = -1;
    ValidBoundaries(v, first, last);
    return h >= first && h <= last;
}

void ScreenSquare::Normalise(int& v, int& h) const
{
    const int64_t a = m_A;
    const int64_t b = m_B;
    const int64_t d = a * a + b * b;
    if (d == 0)
        return;
    const int64_t x = int64_t{v} - a;
    int64_t p = (b * x + a * h) % d;
    int64_t q = (b * h - a * x) % d;
    if (p < 0)
        p += d;
    if (q < 0)
        q += d;
    v = static_cast<int>((b * p - a * q) / d + a);
    h = static_cast<int>((a * p + b * q) / d);
}

void ScreenSquare::Normalise(double& v, double& h) const
{
    const double a = m_A;
    const double b = m_B;
    const double d = a * a + b * b;
    if (d == 0)
        return;
    const double x = v - a;
    auto remainder = [d](double r) {
        double result = r - std::trunc(r / d) * d;
        if (result < 0)
            result += d;
        return result;
    };
    const double p = remainder(b * x + a * h);
    const double q = remainder(b * h - a * x);
    v = (b * p - a * q) / d + a;
    h = (a * p + b * q) / d;
}

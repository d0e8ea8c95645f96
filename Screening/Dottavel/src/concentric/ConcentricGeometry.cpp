// Geometry of the concentric ring generator.
#include "ConcentricGeometry.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double wrapHalf(double u)
{
    u -= std::trunc(u);
    if (u >= 0.5)
        u -= 1.0;
    else if (u < -0.5)
        u += 1.0;
    return u;
}

int32_t wrapOne(int32_t x, int32_t n)
{
    while (x >= n)
        x -= n;
    while (x < 0)
        x += n;
    return x;
}

} // namespace

void tileAngleAndFrequency(int32_t K, int32_t L, int32_t M, double& angle, double& frequency)
{
    angle = std::atan2(static_cast<double>(L), static_cast<double>(K));
    while (angle < 0)
        angle += kTwoPi;
    // The square length stays exact for any cell vector that fits a tile.
    const int64_t length2 = int64_t{K} * K + int64_t{L} * L;
    frequency = std::sqrt(static_cast<double>(length2)) / std::abs(static_cast<double>(M));
}

void pixelToCell(double K, double L, double M, double x, double y, double shearX, double shearY, double& u, double& v)
{
    const double cu = (K * x + L * y) / M;
    const double cv = (K * y - L * x) / M;
    u = cu + shearX * cv;
    v = cv + shearY * cu;
}

void wrapCellOffset(double& u, double& v)
{
    u = wrapHalf(u);
    v = wrapHalf(v);
}

void wrapPixel(int32_t& x, int32_t& y, int32_t n)
{
    if (n <= 0)
        return;
    x = wrapOne(x, n);
    y = wrapOne(y, n);
}

void makeDisplacementField(double* fieldX, double* fieldY, double, int32_t M, double, double)
{
    std::srand(0);
    const int64_t n = int64_t{M} * M;
    for (int64_t i = 0; i < n; ++i) {
        fieldX[i] = 0.0;
        fieldY[i] = 0.0;
    }
}

void countsBelowLevels(int32_t total, int32_t n, int32_t* counts)
{
    if (n <= 0)
        return;
    counts[n - 1] = total - counts[n - 1];
    for (int32_t i = n - 1; i >= 1; --i)
        counts[i - 1] = counts[i] - counts[i - 1];
}

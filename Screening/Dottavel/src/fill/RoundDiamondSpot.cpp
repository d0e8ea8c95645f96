// RoundDiamondSpot: the weights from the relative cell size and the spot height of a position.
#include <Dottavel/RoundDiamondSpot.h>

#include "../utilities/Rounding.h"

#include <cmath>

namespace {

const double kC1X[6] = {0.0094, 0.03, 0.088, 0.14, 0.177, 0.2};
const double kC1Y[6] = {290, 220, 120, 30, 2, 2};
const double kC2X[5] = {0.0, 0.0094, 0.033, 0.07, 0.088};
const double kC2Y[5] = {0.7, 0.8, 0.9, 1.0, 1.0};

} // namespace

double RoundDiamondSpot::Interpolate(const double* X, const double* Y, int n, double x)
{
    if (n < 1)
        return 0;
    if (n == 1)
        return Y[0];
    int k = 0;
    if (x >= X[n - 1])
        k = n - 2;
    else
        while (k < n - 2 && x >= X[k + 1])
            ++k;
    return Y[k] + (Y[k + 1] - Y[k]) * (x - X[k]) / (X[k + 1] - X[k]);
}

void RoundDiamondSpot::Init(double f, double levels)
{
    m_scale = levels;
    m_c1 = Interpolate(kC1X, kC1Y, 6, f);
    m_c2 = Interpolate(kC2X, kC2Y, 5, f);
}

int RoundDiamondSpot::Height(double x, double y) const
{
    const double rho = std::sqrt(2 * (x * x + y * y));
    const double d = (1 - rho) - 1 + kPi / 4;
    const double w = d >= 0 ? m_c2 * std::exp(-m_c1 * d * d) : 1.0;
    const double h = (1 - w) * (1 - rho) + w * ((1 - std::fabs(x)) - std::fabs(y));
    return static_cast<int>(std::trunc(h * m_scale + 0.5000000001));
}

RoundDiamondSpot& ShapeSpotFunction()
{
    // Per thread, so that tiles of shape 51 on different threads do not share a scale.
    thread_local RoundDiamondSpot spot;
    return spot;
}

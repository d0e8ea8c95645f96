// Slopes of the spline fitted in the rotated frame (X + Y, Y - X), turned back into slopes of the curve.
#pragma once

namespace Sarnith {

// The unrotated slope of a rotated slope s: (1 + s) / (1 - s) for mode 2 or s < 0.5, else
// 1.5 (1 + s) / (1 - s / 2), which is continuous at 0.5 and stays bounded as s nears 1. Two
// cases lie outside the formula: a rotated slope of -1 or below would give a falling (or zero)
// curve, and gives the flat slope 0; a denominator of 0 or below (s of 1 and above in mode 2)
// would divide by zero or flip the sign, and is held at kMinSlopeDenominator, the steepest slope
// the fit gives.
constexpr double kMinSlopeDenominator = 2e-3;

inline double UnrotateSlope(double rotated, int mode)
{
    const bool plain = mode == 2 || rotated < 0.5;
    const double numerator = plain ? 1.0 + rotated : 1.5 * (1.0 + rotated);
    const double denominator = plain ? 1.0 - rotated : 1.0 - rotated / 2.0;
    if (!(numerator > 0.0))
        return 0.0;
    return numerator / (denominator > 0.0 ? denominator : kMinSlopeDenominator);
}

} // namespace Sarnith

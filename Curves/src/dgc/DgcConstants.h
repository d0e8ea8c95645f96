// Process-wide constants of the DGC calculation: default smoothing, the comparison tolerances and
// the range of percentages.
#pragma once

#include <algorithm>

namespace Sarnith {

// Smoothing a new DGC record starts with.
constexpr double kDgcDefaultSmoothingFactor = 0.03;
// Two measured coordinates are equal when they differ by less than this (percent).
constexpr double kDgcPairTolerance = 1e-7;
// Spline coordinates, widths and slopes closer than this count as equal (fractions of 1).
constexpr double kDgcSplineTolerance = 1e-7;
// Tolerance of the root search behind the inverted compensation value (percent).
constexpr double kDgcInversionTolerance = 0.0001;

// Percentages (measured pairs, limits, ranges, the left slope) are clamped to 0..100, by the
// setters and by the file readers alike.
inline double ClampPercent(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

} // namespace Sarnith

// Value tests shared by the calculation files: absolute metrics and unmeasured values.
#pragma once

#include <cmath>

#include <Brimtal/CVCALC_Constants.h>

namespace CorvaneCalculator {

// Density, delta E and SCTV are measured as they are; the other metrics relative to paper and solid.
inline bool isAbsoluteMetric(int metric)
{
    return metric == eMetricDensity || metric == eMetricDeltaE || metric == eMetricSCTV;
}

// A value is known unless it is the "unknown" -1 or below.
inline bool isKnownValue(double value)
{
    return value > -1.0;
}

// A tone-curve value the curve library could not give: not a number, or the "unmeasured" -1.
inline bool isUnusableValue(double value)
{
    return !std::isfinite(value) || value == -1.0;
}

} // namespace CorvaneCalculator

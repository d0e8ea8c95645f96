// Value tests shared by the calculation files: absolute metrics and unmeasured values.
#pragma once

#include <cmath>

#include <Brimtal/CVCALC_CColorSample.h>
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

// A tint lighter than its paper: its Y lies above the measured paper's. No ink printed on a
// paper reflects more than the paper itself; such a patch comes from noise near paper, a
// brightened area, a wrong paper or a wrong row. One rule, judged from the colour alone, holds
// for all six tone formulas:
// - it never becomes the channel's maximum: under Delta E and SCTV its value is an unsigned
//   distance that does not tell lighter from darker, so one such patch would otherwise rescale
//   every other tint of the channel;
// - under density and dot area it keeps its value, below 0, while that value is known (above
//   -1); where the value is unknown the import is refused naming its row, SAMPLE_ID and file;
// - under Delta E and SCTV, absolute and relative, it keeps the value its formula gives (its
//   distance to the paper, relative to the solid's): a highlight measured a little lighter than
//   its paper by an instrument's noise is ordinary and its small distance belongs to the start
//   of the curve; refusing it would refuse ordinary files. A value above the metric's range
//   (under the relative formulas: farther from the paper than the solid) is left out, as
//   every value above the range is.
// Without a measured paper nothing is lighter than it.
inline bool isLighterThanPaper(const CVCALC_CColorSample& tint, const CVCALC_CColorSample& paper)
{
    return paper.getNumMeasurements() > 0 && tint.getXYZ()[1] > paper.getXYZ()[1];
}

} // namespace CorvaneCalculator

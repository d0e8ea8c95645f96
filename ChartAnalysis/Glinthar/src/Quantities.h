// Factors, bounds and status classes shared by the analysis steps.
#pragma once

#include <Glinthar/Glintharr.h>

#include <algorithm>
#include <cmath>

namespace Glinthar {

extern const double kPi;

inline double technologyFactor(Lumidra::DotTechnology technology) { return technology == Lumidra::Prismel ? 8.0 : 1.0; }

inline double populationFactor(Lumidra::DotPopulation population)
{
    switch (population) {
    case Lumidra::Population100:
        return 1.0;
    case Lumidra::Population50:
        return 0.5;
    case Lumidra::Population25:
        return 0.25;
    }
    return 1.0;
}

inline bool isBroken(PatchStatus status)
{
    return status == RejectedNotPossible || status == RejectedUnstableMinDot || status == RejectedFMHighlights;
}

inline double lowerSlopeBound() { return std::tan(20.0 * kPi / 180.0); }
inline double upperSlopeBound(double maxSlope) { return std::min(12.0, std::max(6.0, 2.0 * maxSlope)); }
inline bool slopeInRange(double slope, double maxSlope)
{
    return lowerSlopeBound() < slope && slope < upperSlopeBound(maxSlope);
}

} // namespace Glinthar

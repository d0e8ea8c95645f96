// The screen of a tone channel. The field names are also its XML attribute names.
#pragma once

#include <string>
#include <utility>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CScreenInfo {
public:
    CVCALC_CScreenInfo() = default;
    CVCALC_CScreenInfo(std::string name, double angle_, double ruling_, int fmDotPixels,
                       double fmTransitionGrayLevel, bool surfaceScreening)
        : screenName(std::move(name)), angle(angle_), ruling(ruling_), FMDotPixels(fmDotPixels),
          FMTransitionGrayLevel(fmTransitionGrayLevel), usesSurfaceScreening(surfaceScreening)
    {
    }
    CVCALC_CScreenInfo(const CVCALC_CScreenInfo&) = default;
    CVCALC_CScreenInfo& operator=(const CVCALC_CScreenInfo&) = default;
    // Moving empties the source's name and copies the numbers.
    CVCALC_CScreenInfo(CVCALC_CScreenInfo&& other) noexcept { *this = std::move(other); }
    CVCALC_CScreenInfo& operator=(CVCALC_CScreenInfo&& other) noexcept;
    ~CVCALC_CScreenInfo() = default;

    // Names equal byte for byte, every number and the flag exactly equal.
    bool operator==(const CVCALC_CScreenInfo& other) const;
    bool operator!=(const CVCALC_CScreenInfo& other) const { return !(*this == other); }

    std::string screenName;
    double angle = 0.0;                 // degrees
    double ruling = 0.0;
    int FMDotPixels = 0;                // dot size of an FM screen
    double FMTransitionGrayLevel = 0.0; // gray level of the transition to FM
    bool usesSurfaceScreening = false;
};

} // namespace CorvaneCalculator

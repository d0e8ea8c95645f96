// The reader of gray target preset files (".preset"): tab-separated lines naming the standard,
// paper and measurement condition of a gray balance aim, its inks with their solids and the gray
// patches (composition and Lab) of the aim.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CErrorHandler;

struct CVCALC_GrayTargetPreset {
    std::string standard;
    std::string paper;
    std::string measurementCondition;
    std::vector<CVCALC_CInk> inks;
    // Solid lines first, then patch lines, in file order.
    std::vector<CVCALC_CColorComposition> compositions;
    std::vector<CVCALC_CColorSample> samples;
    // Gray tone (the cyan value of a patch line) to its composition; a later line replaces.
    std::map<double, CVCALC_CColorComposition> grayCompositions;
};

// Reads a preset. Lines are read whole, without their CR LF or LF; numbers in the "C" locale;
// NaN and infinity are refused. The first failure is recorded under function and its number
// returned; name is the preset's name in the messages. 0 on success.
int cvcalc_readGrayTargetPreset(std::istream& in, const std::string& name, CErrorHandler* errorHandler,
                                const char* function, CVCALC_GrayTargetPreset& preset);

} // namespace CorvaneCalculator

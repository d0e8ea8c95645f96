// Fuzz entry point of the gray target preset reader: the input as a preset of the gray target
// folder, read into a gray target whose aim is then evaluated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>

#include <TestSupport/FuzzInputFile.h>

#include "CVCALC_CGrayTarget_i.h"

using namespace CorvaneCalculator;

namespace {

// The input's folder is the gray target folder.
const TestSupport::FuzzInputFile& input()
{
    static const TestSupport::FuzzInputFile file("fuzz.preset");
    static const bool done = [] {
        CVCALC_CFileSpecs::GetInstance()->SetGrayTarget_Path(file.folder().string() + "/");
        return true;
    }();
    (void)done;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TestSupport::FuzzInputFile& file = input();
    file.write(data, size);
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
    CErrorHandler handler;
    CVCALC_CGrayTarget_i target(&handler);
    target.SetGrayProfileFromPRESET("fuzz", inks);
    // Whatever was read (also the patches before a failure) is evaluated.
    for (const double tone : {-0.5, 0.0, 0.05, 0.33, 0.5, 0.9999, 1.0, 2.0}) {
        CVCALC_CGray_element element;
        CVCALC_CColorSample sample;
        target.GetGrayComposition(tone);
        target.GetGrayDesiredValue(1.0, tone, nullptr, nullptr, element, sample);
    }
    CVCALC_GrayDesiredValues values{{CVCALC_CGray_element(0.5, CVCALC_CColorComposition(3u)), CVCALC_CColorSample()}};
    target.GetGrayPatches(1.0, CVCALC_CColorSample(), CVCALC_CColorSample(), values);
    std::vector<CVCALC_CColorSample> solids;
    target.GetSolidsGreyInks(inks, solids);
    target.toString(1, nullptr);
    return 0;
}

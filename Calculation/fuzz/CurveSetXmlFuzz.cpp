// Fuzz entry point of the curve-set document reader: the input as a curve-set strategy file in a
// curve root folder, loaded into a curve set, which is then saved again when the load succeeded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <Brimtal/CErrorHandler.h>

#include <TestSupport/FuzzInputFile.h>

#include "CVCALC_CCVCurveSet_i.h"

using namespace CorvaneCalculator;

namespace {

const TestSupport::FuzzInputFile& input()
{
    static const TestSupport::FuzzInputFile file("fuzz.corvx");
    static const bool done = [] {
        std::filesystem::create_directories(file.folder() / "refdgc");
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
    const std::string root = file.folder().string() + "/";
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i curveSet(handler);
    const int loaded = curveSet.LoadFromXmlFile("fuzz.corvx", root);
    curveSet.toString(1, "fuzz", nullptr);
    // What was read is written back and read once more.
    if (loaded >= 0 && curveSet.SaveToXmlFile("again", root, true) >= 0) {
        CErrorHandler second;
        CVCALC_CCVCurveSet_i again(second);
        again.LoadFromXmlFile("again.corvx", root);
    }
    return 0;
}

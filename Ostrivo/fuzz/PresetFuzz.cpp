// Fuzz entry: a measurement preset of the writable area read by every preset function.
#include <cstddef>
#include <cstdint>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasurementPresets.h>
#include <TestSupport/FuzzInputFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::FuzzInputFile calib("root/cmn/calib.res");
    static const TestSupport::FuzzInputFile file("writable/reference/presets/fuzz.txt");
    static const bool started = [] {
        const char text[] = "[Cal]\nGUINAME = \"Cal\"\nNRDEV = 4\nNRPATCHES = 1\nCOORD0 = 0 0 0 0\n";
        const auto root = calib.write(reinterpret_cast<const std::uint8_t*>(text), sizeof text - 1)
                              .parent_path()
                              .parent_path();
        const auto writable = root.parent_path() / "writable";
        return TCMS_MeasureInit(TCMS_Init(root.string() + "/", writable.string() + "/", nullptr, false, false)) == 0;
    }();
    if (!started)
        return 0;
    file.write(data, size);
    TCMS_GetPresetList();
    TCMS_GetPresetTolerances("fuzz");
    TCMS_GetPresetDifferenceFunction("fuzz");
    TCMS_GetPresetCheckStrip("fuzz");
    TCMS_GetPresetApplyCMS("fuzz");
    TCMS_GetPresetReference("fuzz");
    return 0;
}

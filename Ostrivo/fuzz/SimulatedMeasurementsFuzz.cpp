// Fuzz entry: the simulated-measurement loader over an arbitrary CGATS chart against the demo
// layouts (the demo colour-management data, the simulated table), then a few measurements at
// both ends of each walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/MeterFunctions.h>

namespace {

const char* const kLayouts[] = {"FOGRA39L table", "CMYK_Gradation", "CMYK_Series", "IO_Table_CMYK",
                                "Paper_And_Solids", "IO_Resource_CMYK"};

struct Installation {
    std::filesystem::path writable;
    bool started = false;
    Installation()
    {
        const char* data = std::getenv("HALVORN_DATA_DIR");
        writable = std::filesystem::temp_directory_path() / ("ostrivo-simulated-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable);
        const TCMSLibraryPtr library = TCMS_Init(std::string(data ? data : HALVORN_DATA_DIR_DEFAULT) + "/cms/",
                                                 writable.string() + "/", nullptr, false, false);
        TCMS_MeterSetDummy("Gretag EyeOne IO");
        started = library && TCMS_MeasureInit(library) == 0 && TCMS_MeterDetect() == 0;
    }
    ~Installation()
    {
        TCMS_MeterDelete();
        TCMS_MeasureEnd();
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Installation installation;
    if (!installation.started)
        return 0;
    const TCgats chart(reinterpret_cast<const char*>(data), size);
    for (const char* name : kLayouts) {
        // Manual walks: a table walk would wait for the user.
        const TMIFPtr mif = TCMS_MIFNew(name, true, &chart);
        const int count = TCMS_MIFGetTotalNumberOfMeas(mif);
        for (int sample : {0, 1, count - 1}) {
            if (sample < 0 || TCMS_MIFMoveToSample(mif, sample, true) < 0)
                continue;
            if (const auto measurement = TCMS_MIFMeasCurrentNew(mif, false))
                measurement->GetUniformSpectrum(nullptr, nullptr, nullptr);
        }
    }
    return 0;
}

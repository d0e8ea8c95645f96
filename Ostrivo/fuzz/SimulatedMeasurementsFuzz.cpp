// Fuzz entry: the simulated-measurement loader over an arbitrary CGATS chart against the demo
// layouts (the demo colour-management data, the simulated table) and a spot-colour layout without
// ink set, then a few measurements at both ends of each walk.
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

const char* const kLayouts[] = {"FOGRA39L table",      "CMYK_Gradation",   "CMYK_Series",
                                "IO_Table_CMYK",       "Paper_And_Solids", "IO_Resource_CMYK",
                                "Spot without ink set"};

// Twelve tints of one spot colour with their Lab, laid out for the table, no ink set.
std::string spotLayoutText()
{
    std::string text =
        "CGATS.17\nORIGINATOR \"fuzz\"\nKEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER "
        "\"Gretag EyeOne IO\"\nKEYWORD \"NUMBER_OF_ROWS\"\nNUMBER_OF_ROWS 2\n"
        "KEYWORD \"NUMBER_OF_COLUMNS\"\nNUMBER_OF_COLUMNS 6\nKEYWORD \"PATCH_WIDTH\"\nPATCH_WIDTH 8\n"
        "KEYWORD \"PATCH_HEIGHT\"\nPATCH_HEIGHT 8\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID 1CLR_1 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 12\nBEGIN_DATA\n";
    for (int s = 0; s < 12; ++s)
        text += std::to_string(s + 1) + " " + std::to_string(s * 9) + " " + std::to_string(95 - 5 * s) + " " +
                std::to_string(-3 * s) + " -2\n";
    return text + "END_DATA\n";
}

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
        const std::string spot = spotLayoutText();
        const TCgats layout(spot.data(), spot.size());
        started = started && layout.GetErrorCode() == 0 &&
                  TCMS_LayoutAddFromCgats(kLayouts[6], &layout, "Gretag EyeOne IO", {}, false) == 0;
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

// Fuzz entry over a ".TSD" file loaded into a real test sheet: the input is "fuzz.tsd" in a folder
// that also holds the sample and band images the saved sheets name and a copy of the demo round
// dot's screens; what loads is laid out, saved and loaded again, and generated as a small sheet
// into the folder, so that the images and the screening kernel see what the file described.
#include "SampleContents_Priv.h"
#include "TestSheet_Priv.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/ScreensContainer.h>
#include <Gantrel/OutputFileSpecs.h>

#include <TestSupport/FuzzInputFile.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

void Contone(const std::filesystem::path& path, int columns, int rows)
{
    std::string ct(512, '\0');
    ct[16] = static_cast<char>(254); // 254 dpi: ten pixels a millimetre
    ct[28] = static_cast<char>(columns);
    ct[32] = static_cast<char>(rows);
    ct[36] = static_cast<char>(columns);
    ct[40] = 1;
    ct[69] = 2;
    ct += std::string(static_cast<std::size_t>(columns * rows), '\x40');
    std::ofstream(path, std::ios::binary) << ct;
}

void Prepare(const std::filesystem::path& folder)
{
    for (const char* name : {"QN_Logo.ct", "TestSheetFooter.ct", "TestSheetMargin.ct", "Slur_Impression_v.ct",
                             "Slur_Impression_v_mir.ct", "tone.ct"})
        Contone(folder / name, 40, 20);
    std::string bmp(62 + 8, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 62;
    bmp[14] = 40;
    bmp[18] = 32;
    bmp[22] = 2;
    bmp[26] = 1;
    bmp[28] = 1;
    std::ofstream(folder / "tile.bmp", std::ios::binary) << bmp;
    std::ofstream(folder / "chart.met", std::ios::binary) << "[general]\nversion = 1\nwidth_mm = 20\nheight_mm = 10\n";
    // The round dot's screens for the optics type the sheets screen with, at the demo's resolutions.
    const std::filesystem::path screens = folder / "screens";
    std::error_code ignored;
    std::filesystem::create_directories(screens, ignored);
    for (const char* name : {"scrinfo_c.dat", "scr2400C.re2", "scr2540C.re2", "scr4000C.re2", "C2400_0_150.csb",
                             "C2400_15_155.csb", "C2400_45_154.csb", "C2540_0_149.csb", "C2540_15_154.csb",
                             "C2540_45_150.csb", "C4000_0_148.csb", "C4000_15_149.csb", "C4000_45_149.csb"})
        std::filesystem::copy_file(std::filesystem::path(GANTREL_FUZZ_SCREENS) / name, screens / name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    std::ofstream(screens / "scrinfo_c.dat", std::ios::binary | std::ios::app)
        << "\n[PPI.def]\n2400 = scr2400C.re2\n2540 = scr2540C.re2\n4000 = scr4000C.re2\n";
    setenv("XJ_DATA_SCREENS", screens.c_str(), 1);
    Screening::SCRScreensContainer::initScreensContainer(screens.c_str());
}

void Use(CTestSheet& sheet)
{
    for (int i = 0; i < sheet.GetNumberOfScreenSamples(); ++i) {
        double l, r, b, t, h, v;
        sheet.GetScreenSampleBounds(i, &l, &r, &b, &t, &h, &v);
        sheet.GetScreenSampleTextLine(i, -1, true);
        sheet.GetScreenSampleRuling(i);
    }
    std::string report;
    int images = 0;
    sheet.CheckAllReferences(true, &report, &images);
}

// Generates the loaded sheet into the folder. A page beyond a small bound is made smaller first
// (at its own resolution, with its bands, margins and samples scaled as the sheet scales them),
// so that every input stays quick; a page within it goes to the generator as it loaded.
void Generate(CTestSheet& sheet, const std::string& folder)
{
    constexpr double kMaxPixels = 3000.0 * 3000.0;
    const COutputFileSpecs* specs = sheet.GetOutputFileSpecs();
    if (specs == nullptr)
        return;
    const double mmToPixels = specs->GetResolution() / 25.4;
    const double width = specs->GetWidth_mm(), height = specs->GetHeight_mm();
    const double pixels = width * mmToPixels * (height * mmToPixels);
    if (pixels > kMaxPixels) {
        const double f = std::sqrt(kMaxPixels / pixels);
        if (sheet.ScaleTestSheet(nullptr, -1, width * f, height * f, false, 0, -1, -1, -1, -1, -1, -1, -1, false) != 0)
            return;
    }
    const std::string output = folder + "/generated.tif";
    sheet.GenerateOutput(nullptr, false, output.c_str(), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("gantrel-sheet/fuzz.tsd");
    const std::filesystem::path& path = input.write(data, size);
    const std::filesystem::path folder = path.parent_path();
    static const bool prepared = [&] {
        Prepare(folder);
        return true;
    }();
    (void)prepared;
    const std::string dir = folder.string();

    CQN_ErrorHandler handler("FUZZ");
    std::unique_ptr<CTestSheet> sheet(CTestSheet::Create(&handler, "V1"));
    if (sheet == nullptr || sheet->LoadTestSheet(dir.c_str(), "fuzz.tsd", nullptr, 0) != 0)
        return 0;
    Use(*sheet);
    sheet->AutoLayout();
    if (sheet->GenerateTSDFile(dir.c_str(), "back") == 0) {
        std::unique_ptr<CTestSheet> again(CTestSheet::Create(&handler, "V1"));
        if (again->LoadTestSheet(dir.c_str(), "back.tsd", nullptr, 0) == 0)
            Use(*again);
    }
    Generate(*sheet, dir);
    return 0;
}

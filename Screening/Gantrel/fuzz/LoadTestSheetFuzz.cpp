// Fuzz entry over a ".TSD" file loaded into a real test sheet: the input is "fuzz.tsd" in a folder
// that also holds the sample and band images the saved sheets name; what loads is laid out,
// saved and loaded again.
#include "SampleContents_Priv.h"
#include "TestSheet_Priv.h"

#include <Dottavel/ErrorHandler.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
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
    return 0;
}

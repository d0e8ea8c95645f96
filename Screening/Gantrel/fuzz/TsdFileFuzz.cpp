// Fuzz entry over a ".TSD" file: the input is "fuzz.tsd" in a folder that also holds a small
// contone, BMP and pattern-script sample; what reads is written again and read back.
#include "FileBasedTestSheetData.h"
#include "OutputFileSpecs_Priv.h"
#include "TsdItems.h"
#include "TsdSheet.h"

#include <Dottavel/ErrorHandler.h>
#include <Rodaven/Rodaven.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

class Sheet : public CTsdSheet {
public:
    explicit Sheet(CQN_ErrorHandler* handler) : m_handler(handler) { SetOutputFileFormat(0, "", "output"); }
    COutputFileSpecs_Priv* GetOutputFileSpecs() override { return m_specs.get(); }
    int SetOutputFileFormat(int format, const char* folder, const char* name) override
    {
        if (!m_specs || m_specs->GetOutputFormat() != format)
            m_specs.reset(CreateOutputFileSpecs(format, m_handler));
        if (!m_specs)
            return m_handler->SetError("Sheet::SetOutputFileFormat", 1, "Could not create outputfilespec instance");
        if (m_specs->SetDefaults() != 0 || m_specs->SetOutputFileName(folder, name) != 0)
            return m_handler->GetErrorNr();
        return 0;
    }
    int TSDRead_ExtraTestsheetOptions(rdb_db* db) override
    {
        Gantrel::FindInt(db, "layout", "nRows", m_rows);
        return 0;
    }
    int TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId) override
    {
        rdb_add_topic(db, fileId, "layout", nullptr);
        return rdb_add_item(db, "layout", "nRows", Gantrel::IntText(m_rows).c_str(), nullptr) ? 0 : -1;
    }
    int TSDRead_ExtraSampleOptions(rdb_db*, int, const char*) override { return 0; }
    int TSDWrite_ExtraSampleOptions(rdb_db*, int, int, const char*) override { return 0; }

private:
    CQN_ErrorHandler* m_handler;
    std::unique_ptr<COutputFileSpecs_Priv> m_specs;
    int m_rows = 1;
};

void Prepare(const std::filesystem::path& folder)
{
    std::string ct(512, '\0');
    ct[4] = 0;
    ct[16] = static_cast<char>(200);
    ct[28] = 8;
    ct[32] = 2;
    ct[36] = 8;
    ct[68] = 0;
    ct[69] = 2;
    ct += std::string(16, '\x40');
    std::ofstream(folder / "chart.ct", std::ios::binary) << ct;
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
    std::ofstream(folder / "chart.met", std::ios::binary) << "[general]\nversion = 2\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("gantrel/fuzz.tsd");
    const std::filesystem::path& path = input.write(data, size);
    const std::filesystem::path folder = path.parent_path();
    static const bool prepared = [&] {
        Prepare(folder);
        return true;
    }();
    (void)prepared;
    const std::string dir = folder.string();

    CQN_ErrorHandler handler("FUZZ");
    Sheet sheet(&handler);
    CFileBased_TestSheetData sheetData(&handler, "V1");
    if (sheetData.ReadTsdFile(dir.c_str(), "fuzz.tsd", nullptr, &sheet) == 0) {
        std::string info = sheetData.TestSheetInfoText(1, 2540.0);
        if (sheetData.WriteTsdFile(dir.c_str(), "back", &sheet) == 0) {
            Sheet again(&handler);
            CFileBased_TestSheetData back(&handler, "V1");
            back.ReadTsdFile(dir.c_str(), "back", nullptr, &again);
        }
    }
    return 0;
}

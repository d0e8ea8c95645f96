// Small sample image files and a stand-in sheet for the tests.
#pragma once

#include "OutputFileSpecs_Priv.h"
#include "TsdSheet.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class CQN_ErrorHandler;

namespace GantrelTest {

// A level-0 contone file of rows x columns whose resolution is dpi.
void WriteContone(const std::filesystem::path& path, int dpi, int columns = 8, int rows = 4, int level = 0);
// v as four little-endian bytes at b[at].
void Put32(std::string& b, std::size_t at, std::uint32_t v);
// A BMP file of the given bit depth.
void WriteBmp(const std::filesystem::path& path, int width, int height, int bitCount = 1);
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// The sheet side of the ".TSD" reader and writer: one output description, the "layout" topic
// with one item, and sample roles by list index.
class FakeSheet : public CTsdSheet {
public:
    explicit FakeSheet(CQN_ErrorHandler* handler);

    COutputFileSpecs_Priv* GetOutputFileSpecs() override { return m_specs.get(); }
    int SetOutputFileFormat(int format, const char* folder, const char* name) override;
    int TSDRead_ExtraTestsheetOptions(rdb_db* db) override;
    int TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId) override;
    int TSDRead_ExtraSampleOptions(rdb_db* db, int index, const char* topic) override;
    int TSDWrite_ExtraSampleOptions(rdb_db* db, int fileId, int index, const char* topic) override;

    int rows = 1;
    bool failLayoutWrite = false;
    std::map<int, std::string> roles; // list index -> role key
    int formatCalls = 0;

private:
    CQN_ErrorHandler* m_handler;
    std::unique_ptr<COutputFileSpecs_Priv> m_specs;
};

} // namespace GantrelTest

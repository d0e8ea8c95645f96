// Small sample image files and the stand-in sheet of the tests.
#include "TestFiles.h"

#include "TsdItems.h"

#include <Dottavel/ErrorHandler.h>
#include <Rodaven/Rodaven.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace GantrelTest {

namespace {

void Put16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

} // namespace

void Put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WriteContone(const std::filesystem::path& path, int dpi, int columns, int rows, int level)
{
    std::string b(512, '\0');
    Put16(b, 2, 7);                          // version
    Put16(b, 4, static_cast<std::uint32_t>(level));
    Put32(b, 16, static_cast<std::uint32_t>(dpi)); // resolution = dpi * columns / columns
    Put32(b, 28, static_cast<std::uint32_t>(columns));
    Put32(b, 32, static_cast<std::uint32_t>(rows));
    Put32(b, 36, static_cast<std::uint32_t>(columns));
    Put32(b, 40, 1);
    Put32(b, 68, 512);
    b += std::string(static_cast<std::size_t>(rows * columns), '\x80');
    WriteBytes(path, b);
}

void WriteBmp(const std::filesystem::path& path, int width, int height, int bitCount)
{
    const int stride = (width + 31) / 32 * 4;
    std::string b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(62 + stride * height));
    Put32(b, 10, 62);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(bitCount));
    Put32(b, 58, 0x00FFFFFF);
    b += std::string(static_cast<std::size_t>(stride * height), '\0');
    WriteBytes(path, b);
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

FakeSheet::FakeSheet(CQN_ErrorHandler* handler) : m_handler(handler)
{
    SetOutputFileFormat(0, "", "output");
}

int FakeSheet::SetOutputFileFormat(int format, const char* folder, const char* name)
{
    ++formatCalls;
    if (!m_specs || m_specs->GetOutputFormat() != format)
        m_specs.reset(CreateOutputFileSpecs(format, m_handler));
    if (!m_specs)
        return m_handler->SetError("FakeSheet::SetOutputFileFormat", 1, "Could not create outputfilespec instance");
    if (m_specs->SetDefaults() != 0 || m_specs->SetOutputFileName(folder, name) != 0)
        return m_handler->GetErrorNr();
    return 0;
}

int FakeSheet::TSDRead_ExtraTestsheetOptions(rdb_db* db)
{
    Gantrel::FindInt(db, "layout", "nRows", rows);
    return 0;
}

int FakeSheet::TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId)
{
    if (failLayoutWrite)
        return m_handler->SetError("FakeSheet::TSDWrite_ExtraTestsheetOptions", -1, "injected failure");
    rdb_add_topic(db, fileId, "layout", nullptr);
    rdb_add_item(db, "layout", "nRows", Gantrel::IntText(rows).c_str(), nullptr);
    return 0;
}

int FakeSheet::TSDRead_ExtraSampleOptions(rdb_db* db, int index, const char* topic)
{
    for (const char* key : {"IsHeaderLogoSample", "IsCornerImageSample", "IsFooterSample"}) {
        std::string value;
        if (Gantrel::FindItem(db, topic, key, value))
            roles[index] = key;
    }
    return 0;
}

int FakeSheet::TSDWrite_ExtraSampleOptions(rdb_db* db, int /*fileId*/, int index, const char* topic)
{
    const auto it = roles.find(index);
    if (it != roles.end())
        rdb_add_item(db, topic, it->second.c_str(), "1", nullptr);
    return 0;
}

} // namespace GantrelTest

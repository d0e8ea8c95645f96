// Test harness of the reader.
#include "ReaderHarness.h"

#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace RastovinTest {
namespace {

struct OpenFile {
    std::string bytes;
    size_t position = 0;
    bool open = false;
};

std::map<std::string, std::string>& memoryFiles()
{
    static std::map<std::string, std::string> files;
    return files;
}

std::vector<OpenFile>& handles()
{
    static std::vector<OpenFile> open;
    return open;
}

int openFile(const char* name, int, int)
{
    OpenFile file;
    const auto it = memoryFiles().find(name);
    if (it != memoryFiles().end()) {
        file.bytes = it->second;
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            return -1;
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    file.open = true;
    handles().push_back(std::move(file));
    return static_cast<int>(handles().size() - 1);
}

OpenFile* fileOf(int handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= handles().size() || !handles()[handle].open)
        return nullptr;
    return &handles()[handle];
}

int seekFile(int handle, int offset, int whence)
{
    OpenFile* f = fileOf(handle);
    if (!f)
        return -1;
    const int before = static_cast<int>(f->position);
    if (whence == 0) {
        if (offset < 0)
            return -1;
        f->position = static_cast<size_t>(offset);
    }
    return before;
}

int readFile(int handle, void* buffer, int count)
{
    OpenFile* f = fileOf(handle);
    if (!f || count <= 0 || f->position >= f->bytes.size())
        return 0;
    const size_t n = std::min(static_cast<size_t>(count), f->bytes.size() - f->position);
    std::memcpy(buffer, f->bytes.data() + f->position, n);
    f->position += n;
    return static_cast<int>(n);
}

int closeFile(int handle)
{
    OpenFile* f = fileOf(handle);
    if (!f)
        return -1;
    f->open = false;
    f->bytes.clear();
    f->bytes.shrink_to_fit();
    return 0;
}

void onMessage(void* user, void*, const char* text)
{
    static_cast<Session*>(user)->messages.emplace_back(text);
}

void onError(void* user, void*, const char* module, int, const char* text)
{
    static_cast<Session*>(user)->errors.push_back(std::string(module) + ": " + text);
}

}  // namespace

void putFile(const std::string& name, const std::string& bytes)
{
    memoryFiles()[name] = bytes;
}

void clearFiles()
{
    memoryFiles().clear();
}

Session::Session(const std::string& fileName, int verbosity)
{
    std::strncpy(params.fileName, fileName.c_str(), sizeof params.fileName - 1);
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.messageCallback = onMessage;
    params.errorCallback = onError;
    params.userData = this;
    params.ctLowValue = 0;
    params.ctHighValue = 255;
    params.lpLowValue = 0;
    params.lpHighValue = 255;
    params.verbosity = verbosity;
}

Session::~Session()
{
    end();
}

TIFFRD_Reader* Session::open()
{
    reader = TIFFRD_init(&params);
    return reader;
}

int Session::end()
{
    if (!reader)
        return 0;
    const int result = TIFFRD_end(reader);
    reader = nullptr;
    return result;
}

std::string Session::allErrors() const
{
    std::string all;
    for (const auto& e : errors)
        all += e + "|";
    return all;
}

bool run(const std::string& command)
{
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

bool haveTiffTools()
{
    static const bool have = run("(command -v tiffcp && command -v raw2tiff && command -v ppm2tiff && command -v tiffdump)");
    return have;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::vector<uint8_t>> libtiffRows(const std::string& path, int sample, int directory)
{
    std::vector<std::vector<uint8_t>> rows;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return rows;
    if (!TIFFSetDirectory(tif, static_cast<tdir_t>(directory))) {
        TIFFClose(tif);
        return rows;
    }
    uint32_t length = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    const tmsize_t size = TIFFScanlineSize(tif);
    for (uint32_t y = 0; y < length; ++y) {
        std::vector<uint8_t> row(static_cast<size_t>(size));
        if (TIFFReadScanline(tif, row.data(), y, static_cast<uint16_t>(sample)) < 0)
            break;
        rows.push_back(std::move(row));
    }
    TIFFClose(tif);
    return rows;
}

std::string TiffBuilder::u16(uint32_t v) const
{
    std::string s(2, '\0');
    s[m_big ? 0 : 1] = static_cast<char>((v >> 8) & 0xFF);
    s[m_big ? 1 : 0] = static_cast<char>(v & 0xFF);
    return s;
}

std::string TiffBuilder::u32(uint32_t v) const
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[m_big ? 3 - i : i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

TiffBuilder& TiffBuilder::entry(uint16_t tag, uint16_t type, uint32_t count, const std::vector<uint32_t>& values)
{
    std::string bytes;
    for (uint32_t v : values) {
        if (type == 1 || type == 2 || type == 6 || type == 7)
            bytes.push_back(static_cast<char>(v & 0xFF));
        else if (type == 3 || type == 8)
            bytes += u16(v);
        else
            bytes += u32(v);
    }
    return raw(tag, type, count, bytes);
}

TiffBuilder& TiffBuilder::raw(uint16_t tag, uint16_t type, uint32_t count, const std::string& valueBytes)
{
    m_entries.push_back({tag, type, count, valueBytes});
    return *this;
}

TiffBuilder& TiffBuilder::ascii(uint16_t tag, const std::string& text)
{
    std::string bytes = text;
    bytes.push_back('\0');
    return raw(tag, 2, static_cast<uint32_t>(bytes.size()), bytes);
}

std::string TiffBuilder::build(bool noDirectory) const
{
    std::string out = m_big ? std::string("MM") : std::string("II");
    out += u16(42);
    const uint32_t directory = static_cast<uint32_t>(8 + m_data.size() + (m_data.size() & 1));
    out += u32(noDirectory ? 0 : directory);
    out += m_data;
    if (m_data.size() & 1)
        out.push_back('\0');
    if (noDirectory)
        return out;
    const uint32_t valuesAt = directory + 2 + 12 * static_cast<uint32_t>(m_entries.size()) + 4;
    std::string dir = u16(static_cast<uint32_t>(m_entries.size()));
    std::string values;
    for (const Entry& e : m_entries) {
        dir += u16(e.tag) + u16(e.type) + u32(e.count);
        if (e.bytes.size() <= 4) {
            std::string inline4 = e.bytes;
            inline4.resize(4, '\0');
            dir += inline4;
        } else {
            dir += u32(valuesAt + static_cast<uint32_t>(values.size()));
            values += e.bytes;
            if (values.size() & 1)
                values.push_back('\0');
        }
    }
    dir += u32(0);
    return out + dir + values;
}

}  // namespace RastovinTest

// Test harness of the reader: in-memory file callbacks, captured reports, the libtiff tools
// and a small TIFF builder for hand-made directories.
#pragma once

#include <Rastovin/TiffExpand.h>
#include <Rastovin/TiffRead.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace RastovinTest {

// Files opened through the callbacks: a name registered with putFile is served from memory,
// any other name is read from disk at opening.
void putFile(const std::string& name, const std::string& bytes);
void clearFiles();

// One reader session with its captured messages and errors.
struct Session {
    TIFFRD_InitParams params{};
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    TIFFRD_Reader* reader = nullptr;

    explicit Session(const std::string& fileName, int verbosity = 0);
    ~Session();
    TIFFRD_Reader* open();
    int end();
    std::string allErrors() const;
};

// Runs a shell command; true on exit status 0.
bool run(const std::string& command);
// True when the libtiff tools are installed.
bool haveTiffTools();
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Rows of a file's directory (counted from 0) as libtiff reads them with TIFFReadScanline (one
// vector per row; for separate planes, the rows of plane sample).
std::vector<std::vector<uint8_t>> libtiffRows(const std::string& path, int sample = 0, int directory = 0);

// Builds a TIFF file entry by entry, in the order given (no sorting), with the values of
// large entries after the directory.
class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian = false) : m_big(bigEndian) {}
    TiffBuilder& entry(uint16_t tag, uint16_t type, uint32_t count, const std::vector<uint32_t>& values);
    TiffBuilder& raw(uint16_t tag, uint16_t type, uint32_t count, const std::string& valueBytes);
    TiffBuilder& shortTag(uint16_t tag, uint32_t value) { return entry(tag, 3, 1, {value}); }
    TiffBuilder& longTag(uint16_t tag, uint32_t value) { return entry(tag, 4, 1, {value}); }
    TiffBuilder& rationalTag(uint16_t tag, uint32_t num, uint32_t den) { return entry(tag, 5, 1, {num, den}); }
    TiffBuilder& ascii(uint16_t tag, const std::string& text);
    // Image data placed right after the header; its offset is dataOffset().
    TiffBuilder& data(const std::string& bytes) { m_data = bytes; return *this; }
    static uint32_t dataOffset() { return 8; }
    // The whole file; noDirectory writes a 0 first-directory pointer.
    std::string build(bool noDirectory = false) const;
    std::string u16(uint32_t v) const;
    std::string u32(uint32_t v) const;

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        std::string bytes;
    };
    bool m_big;
    std::vector<Entry> m_entries;
    std::string m_data;
};

}  // namespace RastovinTest

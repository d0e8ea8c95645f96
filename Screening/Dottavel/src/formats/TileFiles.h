// Helpers shared by the tile format readers and writers: owned file handles, extensions, the
// output scaling of the text formats, byte order and the line buffer of the text writers.
#pragma once

#include "../utilities/OwnedFile.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>

#include <cstdint>
#include <memory>
#include <string>

namespace TileFiles {

using File = OwnedFile;

// A file of kind ("s", "stream", "var") opened for reading or writing, or null (cdl_error set).
File OpenRead(const char* kind, const char* name, const char* defspec);
File OpenWrite(const char* kind, const char* name, const char* defspec);

// Adds to handler's error the line that says why name, completed by defspec as the open completes
// it, could not be opened: the path and what it is. Returns the handler's error number.
int AppendOpenFailure(CQN_ErrorHandler& handler, const char* where, const char* name, const char* defspec);

// The extension of name (with its dot), the default extension when it has none ("" for null).
std::string Extension(const char* name, const char* defaultExtension);
bool SameText(const std::string& a, const char* b);

// A threshold in output levels plus one: above the tile maxlevel the output maxlevel, else
// trunc(t * out / tile).
inline int64_t OutputValue(int t, int tileMaxlevel, int outMaxlevel)
{
    if (t > tileMaxlevel)
        return int64_t{outMaxlevel} + 1;
    return int64_t{t} * outMaxlevel / tileMaxlevel + 1;
}

inline int32_t Le32(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

inline void PutLe32(unsigned char* p, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>((u >> (8 * k)) & 0xFF);
}

inline int32_t Be32(const unsigned char* p)
{
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) |
                                uint32_t{p[3]});
}

// Collects text and writes it as a record once it holds more than 60 characters.
class LineWriter {
public:
    explicit LineWriter(fdbtyp* fd) : m_fd(fd) {}
    void Add(const std::string& text) { m_line += text; }
    const std::string& Line() const { return m_line; }
    // Writes the line when it is longer than 60 characters.
    bool FlushLong() { return m_line.size() > 60 ? Flush() : true; }
    // Writes the line when it holds anything.
    bool Flush();
    bool Put(const std::string& text) { return fputstr(m_fd, text.c_str()) == 0; }

private:
    fdbtyp* m_fd;
    std::string m_line;
};

} // namespace TileFiles

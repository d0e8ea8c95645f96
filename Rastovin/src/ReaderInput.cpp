// File input of the reader through the caller's callbacks, with the file's byte order.
#include "ReaderState.h"

#include <algorithm>
#include <climits>

namespace Reader {

bool seekTo(TIFFRD_Reader& r, uint64_t position)
{
    // The callbacks take int positions: anything beyond cannot be reached.
    if (position > static_cast<uint64_t>(INT_MAX) || !r.seekFile)
        return false;
    return r.seekFile(r.handle, static_cast<int>(position), 0) >= 0;
}

bool readExact(TIFFRD_Reader& r, void* buffer, uint64_t count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const int chunk = static_cast<int>(std::min<uint64_t>(count, 1u << 30));
        const int got = r.readFile ? r.readFile(r.handle, out, chunk) : -1;
        if (got < 1 || got > chunk)
            return false;
        out += got;
        count -= static_cast<uint64_t>(got);
    }
    return true;
}

uint32_t swap16(TIFFRD_Reader& r, const unsigned char* b)
{
    return r.bigEndian ? (uint32_t(b[0]) << 8) | b[1] : (uint32_t(b[1]) << 8) | b[0];
}

uint32_t swap32(TIFFRD_Reader& r, const unsigned char* b)
{
    return r.bigEndian ? (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]
                       : (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0];
}

uint32_t read16(TIFFRD_Reader& r)
{
    unsigned char b[2];
    if (!readExact(r, b, 2)) {
        reportError(r, __LINE__, "read error : read_short");
        return 0;
    }
    return swap16(r, b);
}

uint32_t read32(TIFFRD_Reader& r)
{
    unsigned char b[4];
    if (!readExact(r, b, 4)) {
        reportError(r, __LINE__, "read error : read_long");
        return 0;
    }
    return swap32(r, b);
}

}  // namespace Reader

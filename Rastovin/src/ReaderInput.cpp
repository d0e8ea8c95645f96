// File input of the reader through the caller's callbacks, with the file's byte order.
#include "ReaderState.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Reader {

bool seekTo(TIFFRD_Reader& r, uint64_t position)
{
    // The callbacks take int positions: anything beyond cannot be reached.
    r.position = -1;
    if (position > static_cast<uint64_t>(INT_MAX) || !r.seekFile)
        return false;
    if (r.seekFile(r.handle, static_cast<int>(position), 0) < 0)
        return false;
    r.position = static_cast<int64_t>(position);
    return true;
}

uint64_t readUpTo(TIFFRD_Reader& r, void* buffer, uint64_t count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    while (done < count) {
        const int chunk = static_cast<int>(std::min<uint64_t>(count - done, 1u << 30));
        const int got = r.readFile ? r.readFile(r.handle, out + done, chunk) : -1;
        if (got < 1 || got > chunk)
            break;
        done += static_cast<uint64_t>(got);
    }
    if (r.position >= 0) {
        r.position += static_cast<int64_t>(done);
        r.readEnd = std::max(r.readEnd, static_cast<uint64_t>(r.position));
    }
    return done;
}

bool readExact(TIFFRD_Reader& r, void* buffer, uint64_t count)
{
    return readUpTo(r, buffer, count) == count;
}

namespace {

// The block read ahead: large enough that a block of one-line strips costs little per line, small
// enough to stay in the cache while its lines are decoded.
constexpr uint64_t kReadAheadBytes = 256u << 10;

}  // namespace

const unsigned char* stripBytesAt(TIFFRD_Reader& r, uint64_t position, uint64_t count, uint64_t& got)
{
    const uint64_t end = r.readAheadStart + r.readAheadFill;
    const bool held = r.readAheadHandle == r.handle && position >= r.readAheadStart && position < end &&
                      (position + count <= end || r.readAheadShort);
    if (!held) {
        const uint64_t size = std::max(count, kReadAheadBytes);
        // A request that runs on past the end of the block, the file where the block's read
        // ended: the block's bytes from position on move to its start and the read goes on from
        // there, with neither a seek nor a second read of them.
        const bool continues = r.readAheadHandle == r.handle && position >= r.readAheadStart && position < end &&
                               r.position == static_cast<int64_t>(end);
        const uint64_t kept = continues ? end - position : 0;
        if (r.readAhead.size() < size)
            r.readAhead.resize(static_cast<size_t>(size));
        r.readAheadHandle = -1;
        got = 0;
        if (kept > 0)
            std::memmove(r.readAhead.data(), r.readAhead.data() + (position - r.readAheadStart), kept);
        else if (!seekTo(r, position))
            return nullptr;
        const uint64_t fresh = readUpTo(r, r.readAhead.data() + kept, size - kept);
        r.readAheadFill = kept + fresh;
        r.readAheadShort = r.readAheadFill < size;
        r.readAheadStart = position;
        r.readAheadHandle = r.handle;
        // FillOrder 2 reverses the bits of every byte of the image data.
        if (r.fillOrder == 2)
            bitReverse(r.readAhead.data() + kept, static_cast<size_t>(fresh));
    }
    got = std::min(count, r.readAheadStart + r.readAheadFill - position);
    return got > 0 ? r.readAhead.data() + (position - r.readAheadStart) : nullptr;
}

uint64_t fileSize(TIFFRD_Reader& r)
{
    if (r.fileSize >= 0)
        return static_cast<uint64_t>(r.fileSize);
    const int before = r.seekFile ? r.seekFile(r.handle, 0, 1) : -1;
    // Whether the file holds a byte at position.
    const auto holds = [&r](uint64_t position) {
        unsigned char byte = 0;
        return seekTo(r, position) && readExact(r, &byte, 1);
    };
    // The largest position holding a byte, by bisection over what the callbacks can reach: the
    // size is a count of bytes between readable (held, or 0) and beyond (not held). Where the
    // reads so far ended is probed first, the file's end when a directory was read last.
    uint64_t readable = 0, beyond = static_cast<uint64_t>(INT_MAX) + 1;
    const uint64_t hint = r.readEnd;
    if (hint > 0 && hint < beyond) {
        if (!holds(hint - 1))
            beyond = hint;
        else if (!holds(hint))
            readable = hint, beyond = hint + 1;
        else
            readable = hint + 1;
    }
    while (beyond - readable > 1) {
        const uint64_t probe = readable + (beyond - readable) / 2;
        if (holds(probe - 1))
            readable = probe;
        else
            beyond = probe;
    }
    if (before >= 0)
        seekTo(r, static_cast<uint64_t>(before));
    r.fileSize = static_cast<int64_t>(readable);
    return readable;
}

uint64_t expansionLimit(uint32_t compression)
{
    // A PackBits repeat run gives 128 bytes from 2, an LZW code (9 bits or more) at most the
    // 4096 bytes of a table entry, an IT8 HC run (3 bytes or more) at most 65535 pixels of its
    // samples.
    switch (compression) {
    case 32773:
        return 64;
    case 5:
    case TIFFXPD_LZW_DIFFERENCING:
        return 4096;
    case 32897:
        return 65535;
    default:
        return 1;
    }
}

uint64_t largestBlock(TIFFRD_Reader& r, bool uncompressed)
{
    const bool tiled = isTiled(r);
    const std::vector<uint32_t>& offsets = tiled ? r.tileOffsets : r.stripOffsets;
    const std::vector<uint32_t>& counts = tiled ? r.tileByteCounts : r.stripByteCounts;
    const uint64_t size = fileSize(r);
    uint64_t largest = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] >= size)
            continue;
        const uint64_t rest = size - offsets[i];
        largest = std::max(largest, uncompressed || i >= counts.size() ? rest : std::min<uint64_t>(counts[i], rest));
    }
    return largest;
}

bool lineFitsData(TIFFRD_Reader& r, uint64_t lineBytes, bool uncompressed)
{
    const uint64_t held = largestBlock(r, uncompressed);
    const uint64_t limit = uncompressed ? 1 : expansionLimit(r.compression);
    if (lineBytes == 0 || (held > 0 && lineBytes <= held * limit))
        return true;
    reportError(r, __LINE__, "Image line of %llu bytes larger than the image data of the file",
                static_cast<unsigned long long>(lineBytes));
    return false;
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

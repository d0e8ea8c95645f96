// Reading the values of one directory entry, in bounded chunks, into the item's cache.
#include "ReaderState.h"

#include <algorithm>
#include <cstring>

namespace Reader {
namespace {

// Bytes read from the file at a time: a count far beyond the file fails at a short read
// before any large allocation.
constexpr uint64_t kChunk = 65536;

uint32_t fileElementSize(uint16_t type)
{
    switch (type) {
    case Byte:
    case Ascii: return 1;
    case Short: return 2;
    case Long: return 4;
    case Rational: return 8;
    default: return 0;
    }
}

const char* readErrorText(uint16_t type)
{
    switch (type) {
    case Short: return "read error : read_short";
    case Byte:
    case Ascii: return "read error : read_byte or read_ascii";
    default: return "read error : read_long";
    }
}

void listValues(TIFFRD_Reader& r, const TagItem& item)
{
    const unsigned char* v = item.values.data();
    if (item.type == Ascii) {
        std::string text(reinterpret_cast<const char*>(v), item.values.size());
        reportMessage(r, "  '%s'", text.c_str());
        return;
    }
    for (uint32_t i = 0; i < item.count; ++i) {
        uint32_t a = 0, b = 0;
        switch (item.type) {
        case Byte:
            reportMessage(r, "  %d) %u", static_cast<int>(i), static_cast<unsigned>(v[i]));
            break;
        case Short:
        case Long:
            std::memcpy(&a, v + 4 * static_cast<size_t>(i), 4);
            reportMessage(r, "  %d) %d", static_cast<int>(i), static_cast<int>(a));
            break;
        case Rational:
            std::memcpy(&a, v + 8 * static_cast<size_t>(i), 4);
            std::memcpy(&b, v + 8 * static_cast<size_t>(i) + 4, 4);
            reportMessage(r, "  %d) %d / %d", static_cast<int>(i), static_cast<int>(a),
                          static_cast<int>(b));
            break;
        default:
            break;
        }
    }
}

}  // namespace

uint32_t elementSize(uint16_t type)
{
    switch (type) {
    case Byte:
    case Ascii: return 1;
    case Short:
    case Long: return 4;
    case Rational: return 8;
    default: return 0;
    }
}

bool readTagValues(TIFFRD_Reader& r, uint16_t, TagItem& item)
{
    if (item.cached)
        return true;
    const uint32_t size = fileElementSize(item.type);
    if (size == 0)
        return false;
    // Values in the entry are taken from the bytes read with it, others from the file.
    const uint64_t total = static_cast<uint64_t>(item.count) * size;
    const bool inEntry = item.inEntry && total <= sizeof item.entryBytes;
    const int saved = !inEntry && r.seekFile ? r.seekFile(r.handle, 0, 1) : -1;
    std::vector<unsigned char> values;
    bool ok = inEntry || seekTo(r, item.position);
    std::vector<unsigned char> chunk;
    for (uint64_t done = 0; ok && done < total;) {
        const uint64_t n = std::min(kChunk, total - done);
        chunk.resize(static_cast<size_t>(n));
        if (inEntry)
            std::memcpy(chunk.data(), item.entryBytes + done, static_cast<size_t>(n));
        else
            ok = readExact(r, chunk.data(), n);
        if (!ok)
            break;
        if (size == 1) {
            values.insert(values.end(), chunk.begin(), chunk.end());
        } else {
            // 16-bit values are held widened to 32 bits, rationals as two 32-bit numbers.
            const uint32_t wordSize = item.type == Short ? 2 : 4;
            for (uint64_t i = 0; i < n; i += wordSize) {
                const uint32_t value = wordSize == 2 ? swap16(r, chunk.data() + i)
                                                     : swap32(r, chunk.data() + i);
                unsigned char held[4];
                std::memcpy(held, &value, 4);
                values.insert(values.end(), held, held + 4);
            }
        }
        done += n;
    }
    if (saved >= 0)
        seekTo(r, static_cast<uint64_t>(saved));
    if (!ok) {
        reportError(r, __LINE__, "%s", readErrorText(item.type));
        return false;
    }
    item.values.swap(values);
    item.cached = true;
    if (r.verbosity >= 3)
        listValues(r, item);
    return true;
}

}  // namespace Reader

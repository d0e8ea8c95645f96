// Byte-run scans: word-wide comparison over the aligned middle of the range.
#include <Mellorax/ByteRuns.h>

#include <cstdint>
#include <cstring>

namespace Mellorax {

const unsigned char* findFirstNotEqual(const unsigned char* begin, const unsigned char* end, unsigned char value)
{
    if (!begin || begin >= end)
        return end;
    const unsigned char* p = begin;
    while (p < end && (reinterpret_cast<std::uintptr_t>(p) % sizeof(std::uint64_t)) != 0) {
        if (*p != value)
            return p;
        ++p;
    }
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof(std::uint64_t))) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word != pattern)
            break;
        p += sizeof word;
    }
    while (p < end && *p == value)
        ++p;
    return p;
}

const unsigned char* findFirstNotZero(const unsigned char* begin, const unsigned char* end)
{
    return findFirstNotEqual(begin, end, 0);
}

} // namespace Mellorax

// LZW (TIFF compression 5) with early code-width change, and the undoing of horizontal
// differencing (Predictor 2).
#include "ExpandState.h"

#include <algorithm>
#include <cstring>

namespace Expand {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstCode = 258;
constexpr int kTableSize = 4096;
constexpr int kFullAt = 4094;

void resetTable(TIFFXPD_State& s)
{
    s.lzwNext = kFirstCode;
    s.lzwWidth = 9;
    s.lzwLimit = 512;
    s.lzwPrevious = -1;
    s.lzwFull = false;
}

}  // namespace

void lzwReset(TIFFXPD_State& s)
{
    if (s.lzwPrefix.empty()) {
        s.lzwPrefix.assign(kTableSize, 0);
        s.lzwLast.assign(kTableSize, 0);
        s.lzwFirst.assign(kTableSize, 0);
        s.lzwLength.assign(kTableSize, 0);
        s.lzwPending.assign(kTableSize, 0);
        s.lzwPosition.assign(kTableSize, 0);
        s.lzwMark.assign(kTableSize, 0);
        for (int i = 0; i < 256; ++i) {
            s.lzwPrefix[i] = 0xFFFF;
            s.lzwLast[i] = static_cast<unsigned char>(i);
            s.lzwFirst[i] = static_cast<unsigned char>(i);
            s.lzwLength[i] = 1;
        }
    }
    resetTable(s);
    s.lzwPendingFill = 0;
    s.lzwPendingStart = 0;
    clearBits(s);
}

// A code the table does not hold yet: the data is corrupt. What was not decoded is cleared, so
// no bytes of an earlier line remain, and the error stops the strip.
int corruptCode(TIFFXPD_State& s, int code, unsigned char* out, int produced, int requested)
{
    std::memset(out + produced, 0, static_cast<size_t>(requested - produced));
    reportError(s, __LINE__, "Corrupt LZW data: code %d beyond the table (next code %d) with %d bytes missing",
                code, s.lzwNext, requested - produced);
    return -1;
}

int lzwDecode(TIFFXPD_State& s, unsigned char* out, int requested)
{
    int produced = 0;
    // The tail of a string that crossed the end of the previous request comes first.
    if (s.lzwPendingFill > 0) {
        const int n = s.lzwPendingFill < requested ? s.lzwPendingFill : requested;
        std::memcpy(out, s.lzwPending.data() + s.lzwPendingStart, static_cast<size_t>(n));
        produced = n;
        s.lzwPendingStart += n;
        s.lzwPendingFill -= n;
    }
    // The table and the bit buffer are held in locals for the loop: the output bytes may alias
    // anything, so fields of the state would be loaded again after every byte written.
    uint16_t* const prefix = s.lzwPrefix.data();
    unsigned char* const last = s.lzwLast.data();
    unsigned char* const first = s.lzwFirst.data();
    uint16_t* const length = s.lzwLength.data();
    unsigned char* const pending = s.lzwPending.data();
    int32_t* const position = s.lzwPosition.data();
    uint32_t* const mark = s.lzwMark.data();
    // Marks of earlier requests never match this one's (0 is never a request's mark).
    if (++s.lzwRequest == 0) {
        std::fill(s.lzwMark.begin(), s.lzwMark.end(), 0u);
        s.lzwRequest = 1;
    }
    const uint32_t request = s.lzwRequest;
    uint64_t bits = s.bits;
    int bitCount = s.bitCount;
    int next = s.lzwNext, width = s.lzwWidth, limit = s.lzwLimit, previous = s.lzwPrevious;
    bool full = s.lzwFull;
    auto save = [&] {
        s.lzwGood = produced;
        s.bits = bits;
        s.bitCount = bitCount;
        s.lzwNext = next;
        s.lzwWidth = width;
        s.lzwLimit = limit;
        s.lzwPrevious = previous;
        s.lzwFull = full;
    };
    while (produced < requested) {
        while (bitCount < 32) {
            bits |= static_cast<uint64_t>(nextByte(s)) << (56 - bitCount);
            bitCount += 8;
        }
        const int code = static_cast<int>(bits >> (64 - width));
        bits <<= width;
        bitCount -= width;
        if (code == kClearCode) {
            next = kFirstCode, width = 9, limit = 512, previous = -1, full = false;
            continue;
        }
        if (full) {
            save();
            reportError(s, __LINE__, "Expected ClearCode code missing after %d bytes", requested - produced);
            return -1;
        }
        if (code == kEndCode) {
            save();
            reportError(s, __LINE__, "Unexpected EndOfImage code after %d bytes", requested - produced);
            return -1;
        }
        if (previous < 0) {
            if (code > 255) {
                save();
                return corruptCode(s, code, out, produced, requested);
            }
            position[code] = produced;
            mark[code] = request;
            out[produced++] = static_cast<unsigned char>(code);
            previous = code;
            continue;
        }
        if (code > next) {
            save();
            return corruptCode(s, code, out, produced, requested);
        }
        // A code equal to the next free one is the previous string and its own first byte.
        const unsigned char head = code < next ? first[code] : first[previous];
        const int entry = next;
        prefix[entry] = static_cast<uint16_t>(previous);
        last[entry] = head;
        first[entry] = first[previous];
        length[entry] = static_cast<uint16_t>(length[previous] + 1);
        // The new string is the previous one and the first byte written next, right after it.
        position[entry] = position[previous];
        mark[entry] = mark[previous];
        ++next;

        const int n = length[code];
        const int room = requested - produced;
        if (n <= room && mark[code] == request) {
            // Already written in this output: copied forward byte by byte, which also gives
            // the string that overlaps its own source (a code equal to the next free one).
            const unsigned char* src = out + position[code];
            unsigned char* dest = out + produced;
            const int distance = produced - position[code];
            if (n > 32 && distance >= n) {
                std::memcpy(dest, src, static_cast<size_t>(n));
            } else if (distance >= 8 && produced + ((n + 7) & ~7) <= requested) {
                // Eight bytes at a time; the few written beyond the string are written again
                // by what follows it.
                for (int i = 0; i < n; i += 8) {
                    uint64_t word;
                    std::memcpy(&word, src + i, 8);
                    std::memcpy(dest + i, &word, 8);
                }
            } else if (distance >= n) {
                for (int i = 0; i < n; ++i)
                    dest[i] = src[i];
            } else {
                // The string overlaps its source: it repeats with the period of the distance,
                // so each copy can double what is written.
                std::memcpy(dest, src, static_cast<size_t>(distance));
                int filled = distance;
                while (filled < n) {
                    const int k = filled < n - filled ? filled : n - filled;
                    std::memcpy(dest + filled, dest, static_cast<size_t>(k));
                    filled += k;
                }
            }
        } else {
            // Written from its last byte back along the prefix chain.
            unsigned char* const dest = n <= room ? out + produced : pending;
            int c = code;
            for (int i = n - 1; i >= 0; --i) {
                dest[i] = last[c];
                c = prefix[c];
            }
        }
        if (n <= room) {
            position[code] = produced;
            mark[code] = request;
            produced += n;
        } else {
            std::memcpy(out + produced, pending, static_cast<size_t>(room));
            produced += room;
            s.lzwPendingStart = room;
            s.lzwPendingFill = n - room;
            mark[code] = 0;
        }
        previous = code;

        if (entry == limit - 2 && width < 12) {
            ++width;
            limit *= 2;
        } else if (entry == kFullAt) {
            full = true;
        }
    }
    save();
    return produced;
}

void undoHorizontalDifferencing(unsigned char* line, int width, int samples)
{
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(samples);
    if (total == 0)
        return;
    if (samples == 1) {
        // One running sum held in a register: the common gray case.
        unsigned char sum = line[0];
        for (size_t i = 1; i < total; ++i) {
            sum = static_cast<unsigned char>(sum + line[i]);
            line[i] = sum;
        }
        return;
    }
    for (size_t i = static_cast<size_t>(samples); i < total; ++i)
        line[i] = static_cast<unsigned char>(line[i] + line[i - static_cast<size_t>(samples)]);
}

}  // namespace Expand

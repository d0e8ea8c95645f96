// LZW (TIFF compression 5) with early code-width change, and the undoing of horizontal
// differencing (Predictor 2).
#include "ExpandState.h"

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

// Writes the string of code (its length is known) so that its first byte lands at dest.
void writeString(const TIFFXPD_State& s, int code, unsigned char* dest)
{
    for (int i = s.lzwLength[code] - 1; i >= 0; --i) {
        dest[i] = s.lzwLast[code];
        code = s.lzwPrefix[code];
    }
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
    while (produced < requested) {
        const int code = static_cast<int>(takeBits(s, s.lzwWidth));
        if (code == kClearCode) {
            resetTable(s);
            continue;
        }
        if (s.lzwFull) {
            reportError(s, __LINE__, "Expected ClearCode code missing after %d bytes",
                        requested - produced);
            return -1;
        }
        if (code == kEndCode) {
            reportError(s, __LINE__, "Unexpected EndOfImage code after %d bytes",
                        requested - produced);
            return -1;
        }
        if (s.lzwPrevious < 0) {
            if (code > 255)
                return corruptCode(s, code, out, produced, requested);
            out[produced++] = static_cast<unsigned char>(code);
            s.lzwPrevious = code;
            continue;
        }
        if (code > s.lzwNext)
            return corruptCode(s, code, out, produced, requested);
        // A code equal to the next free one is the previous string and its own first byte.
        const bool known = code < s.lzwNext;
        const unsigned char first = known ? s.lzwFirst[code] : s.lzwFirst[s.lzwPrevious];
        const int entry = s.lzwNext;
        s.lzwPrefix[entry] = static_cast<uint16_t>(s.lzwPrevious);
        s.lzwLast[entry] = first;
        s.lzwFirst[entry] = s.lzwFirst[s.lzwPrevious];
        s.lzwLength[entry] = static_cast<uint16_t>(s.lzwLength[s.lzwPrevious] + 1);
        ++s.lzwNext;

        const int length = s.lzwLength[code];
        const int room = requested - produced;
        if (length <= room) {
            writeString(s, code, out + produced);
            produced += length;
        } else {
            writeString(s, code, s.lzwPending.data());
            std::memcpy(out + produced, s.lzwPending.data(), static_cast<size_t>(room));
            produced += room;
            s.lzwPendingStart = room;
            s.lzwPendingFill = length - room;
        }
        s.lzwPrevious = code;

        if (entry == s.lzwLimit - 2 && s.lzwWidth < 12) {
            ++s.lzwWidth;
            s.lzwLimit *= 2;
        } else if (entry == kFullAt) {
            s.lzwFull = true;
        }
    }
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

// The exported expansion calls: state life cycle and dispatch to the decoder of the scheme.
#include "ExpandState.h"

#include "FaxCodes.h"

#include <NumberText/NumberText.h>
#include <Lupatrin/Lupatrin.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <new>

namespace Expand {
namespace {

enum : int {
    kNone = 1,
    kModifiedHuffman = 2,
    kT4 = 3,
    kGroup4 = 4,
    kLzw = 5,
    kPackBits = 32773,
    kIt8Lw = 32896,
    kIt8Hc = 32897,
    kMaxHcSamples = 16
};

// The LZW line-art rows held for the history of the next row: a few whole rows of a page (and
// at least one), small enough to stay in the cache.
constexpr size_t kLzwRowsBytes = 64u << 10;

bool decodesIntoBits(int compression)
{
    switch (compression) {
    case kModifiedHuffman:
    case kT4:
    case kGroup4:
    case kIt8Lw:
    case kIt8Hc:
        return false;
    default:
        return true;
    }
}

bool refuse(TIFFXPD_State& s)
{
    if (!s.error)
        return false;
    reportError(s, __LINE__, "Unable to proceed\n");
    return true;
}

// The next uncompressed row: in place in the input block when the block holds all of it (the
// block stays as it is until the next refill, after the row's transitions are taken), else
// gathered into the bitmap from the rest of the block and the blocks after it.
const unsigned char* takeRow(TIFFXPD_State& s)
{
    const int bytes = s.rowBytes;
    if (s.count >= bytes) {
        const unsigned char* row = s.next;
        s.next += bytes;
        s.count -= bytes;
        return row;
    }
    unsigned char* out = s.bitmap.data();
    for (int filled = 0; filled < bytes;) {
        if (s.count > 0) {
            const int n = std::min(s.count, bytes - filled);
            std::memcpy(out + filled, s.next, static_cast<size_t>(n));
            s.next += n;
            s.count -= n;
            filled += n;
        } else {
            out[filled++] = static_cast<unsigned char>(nextByte(s));
        }
    }
    return out;
}

int transitionsOfRow(TIFFXPD_State& s, const unsigned char* row, int* transitions)
{
    int count = map_to_x(row, s.width, transitions, s.capacity);
    // A full list with its last run open cannot be closed: the open run is dropped.
    if ((count & 1) && count == s.capacity && transitions[count - 1] != s.width)
        --count;
    return closeTransitions(transitions, count, s.width, s.capacity);
}

// Whether the line just decoded took input from beyond the end of the data for its pixels
// (pastEnd is the count of zero bytes handed out before it): the bit decoders may hold such
// bytes read ahead, the byte decoders read nothing ahead. A CCITT line that failed on a code
// looked up among bits from beyond the end failed for want of data too.
bool tookPastEnd(const TIFFXPD_State& s, uint64_t pastEnd, bool failed)
{
    if (s.inputEnded)
        return true;
    switch (s.compression) {
    case kModifiedHuffman:
    case kT4:
    case kGroup4:
        return tookPhantomBits(s) || (failed && s.phantomBits > 0);
    case kLzw:
    case TIFFXPD_LZW_DIFFERENCING:
        return false; // checked code by code
    default:
        return s.pastEnd != pastEnd;
    }
}

// Reports a strip that ends within line (counted from the strip start); -1.
int reportEndedEarly(TIFFXPD_State& s, int line)
{
    s.inputEnded = true;
    if (s.sourceName)
        reportError(s, __LINE__, "%s %llu of %s ends within line %llu", s.sourceUnit,
                    static_cast<unsigned long long>(s.sourceIndex), s.sourceName,
                    static_cast<unsigned long long>(s.sourceFirstLine + static_cast<uint64_t>(line)));
    else
        reportError(s, __LINE__, "Data ends within line %d of the strip", line);
    return -1;
}

int decodeLpLine(TIFFXPD_State& s, int* transitions)
{
    switch (s.compression) {
    case kPackBits:
        // The decoder's result is not looked at: after an overrun the row is taken as far as
        // it was filled.
        packBitsDecode(s, s.bitmap.data(), s.rowBytes);
        return transitionsOfRow(s, s.bitmap.data(), transitions);
    case kLzw: {
        // The row after those decoded before it, the rows restarting at the front when it does
        // not fit; a row that fails ends the history.
        if (s.lzwRowsFill > static_cast<int>(s.lzwRows.size()) - s.rowBytes)
            s.lzwRowsFill = 0;
        const int history = s.lzwRowsFill;
        unsigned char* row = s.lzwRows.data() + history;
        const bool whole = lzwDecode(s, row, s.rowBytes, history) == s.rowBytes;
        s.lzwRowsFill = whole ? history + s.rowBytes : 0;
        if (!whole && (s.error || s.inputEnded))
            return -1;
        return transitionsOfRow(s, row, transitions);
    }
    case kModifiedHuffman:
        return modifiedHuffmanLine(s, transitions);
    case kT4:
        return t4Line(s, transitions);
    case kGroup4:
        return group4Line(s, transitions);
    case kIt8Lw:
        return it8LwLine(s, transitions);
    case kIt8Hc:
        if (s.samples > kMaxHcSamples) {
            reportError(s, __LINE__, "HC data with more than %d samples not supported", kMaxHcSamples);
            return -1;
        }
        return it8HcLine(s, transitions);
    default:
        return transitionsOfRow(s, takeRow(s), transitions);
    }
}

int nextLpLine(TIFFXPD_State& s, int* transitions)
{
    const uint64_t pastEnd = s.pastEnd;
    const int result = decodeLpLine(s, transitions);
    // An error the decoder reported itself came first.
    if (!s.error && tookPastEnd(s, pastEnd, result < 0))
        return reportEndedEarly(s, s.linesInStrip);
    if (result >= 0)
        ++s.linesInStrip;
    return result;
}

int nextCtLine(TIFFXPD_State& s, unsigned char* line, unsigned char mask)
{
    const int64_t bytes64 = static_cast<int64_t>(s.samples) * s.width;
    if (bytes64 > 0x7FFFFFFF) {
        reportError(s, __LINE__, "line of %d samples of %d pixels too long", s.samples, s.width);
        return -1;
    }
    const int bytes = static_cast<int>(bytes64);
    const uint64_t pastEnd = s.pastEnd;
    int result = 0;
    switch (s.compression) {
    case kPackBits:
        result = packBitsDecode(s, line, bytes, mask);
        break;
    case kLzw:
        result = lzwDecode(s, line, bytes);
        break;
    case TIFFXPD_LZW_DIFFERENCING:
        result = lzwDecode(s, line, bytes);
        if (result >= 0)
            undoHorizontalDifferencing(line, s.width, s.samples);
        break;
    case kIt8Hc:
        if (s.samples > kMaxHcSamples) {
            reportError(s, __LINE__, "HC data with more than %d samples not supported", kMaxHcSamples);
            return -1;
        }
        result = it8HcContoneLine(s, line);
        break;
    default:
        break;
    }
    if (!s.error && tookPastEnd(s, pastEnd, result < 0))
        return reportEndedEarly(s, s.linesInStrip);
    if (s.error)
        return -1;
    for (int i = 0; i < s.padBytes; ++i)
        nextByte(s);
    ++s.linesInStrip;
    return result;
}

}  // namespace

bool decodesLzw(const TIFFXPD_State& s)
{
    return s.compression == kLzw || s.compression == TIFFXPD_LZW_DIFFERENCING;
}

int lzwLines(TIFFXPD_State& s, unsigned char* out, int lines)
{
    const int64_t lineBytes = static_cast<int64_t>(s.samples) * s.width;
    const int64_t bytes = lineBytes * lines;
    if (bytes > 0x7FFFFFFF) {
        reportError(s, __LINE__, "%d lines of %d samples of %d pixels too long", lines, s.samples, s.width);
        return 0;
    }
    const int got = lzwDecode(s, out, static_cast<int>(bytes));
    const int whole = static_cast<int>((got >= 0 ? got : s.lzwGood) / std::max<int64_t>(lineBytes, 1));
    if (s.inputEnded && !s.error)
        reportEndedEarly(s, s.linesInStrip + whole);
    s.linesInStrip += whole;
    if (s.compression == TIFFXPD_LZW_DIFFERENCING)
        for (int k = 0; k < whole; ++k)
            undoHorizontalDifferencing(out + k * lineBytes, s.width, s.samples);
    return whole;
}

int nextCtLineMasked(TIFFXPD_State& s, unsigned char* line, unsigned char mask)
{
    if (refuse(s))
        return -1;
    if (!line || ((s.compression == kLzw || s.compression == TIFFXPD_LZW_DIFFERENCING) && s.lzwTables.empty())) {
        reportError(s, __LINE__, "line requested before the strip was reset");
        return -1;
    }
    return nextCtLine(s, line, mask);
}

void reportError(TIFFXPD_State& s, int line, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    NumberText::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    s.error = true;
    if (s.errorCallback)
        s.errorCallback(s.userData, const_cast<char*>(""), kExpandModule, line, text);
}

int closeTransitions(int* transitions, int count, int width, int capacity)
{
    if (count < 0 || !(count & 1))
        return count;
    if (transitions[count - 1] == width)
        return count - 1;
    if (count < capacity) {
        transitions[count] = width;
        return count + 1;
    }
    return count - 1;
}

}  // namespace Expand

using namespace Expand;

extern "C" {

TIFFXPD_State* TIFFXPD_init(int compression, int width, int padBytes, int samples,
                            int transitionCapacity, void* userData, TIFFXPD_RefillFunc refill,
                            TIFFXPD_MessageFunc messageCallback, TIFFXPD_ErrorFunc errorCallback)
{
    TIFFXPD_State* s = new (std::nothrow) TIFFXPD_State();
    if (!s) {
        if (errorCallback)
            errorCallback(userData, const_cast<char*>(""), kExpandModule, __LINE__,
                          "no memory for expand library");
        return nullptr;
    }
    s->compression = compression;
    s->width = width > 0 ? width : 0;
    s->rowBytes = (s->width + 7) / 8;
    s->padBytes = padBytes > 0 ? padBytes : 0;
    s->samples = samples > 0 ? samples : 1;
    s->capacity = transitionCapacity > 0 ? transitionCapacity : 0;
    s->userData = userData;
    s->refill = refill;
    s->messageCallback = messageCallback;
    s->errorCallback = errorCallback;
    return s;
}

int TIFFXPD_set_t4_options(TIFFXPD_State* state, unsigned int t4Options)
{
    if (!state)
        return -1;
    state->t4Options = t4Options;
    return 0;
}

void TIFFXPD_set_input(TIFFXPD_State* state, const unsigned char* next, int count)
{
    if (!state)
        return;
    state->next = next;
    state->count = next && count > 0 ? count : 0;
}

int TIFFXPD_reset(TIFFXPD_State* state)
{
    if (!state)
        return -1;
    TIFFXPD_State& s = *state;
    if (refuse(s))
        return -1;
    s.count = 0;
    s.next = nullptr;
    s.pastEnd = 0;
    s.inputEnded = false;
    s.linesInStrip = 0;
    s.lzwRowsFill = 0;
    try {
        switch (s.compression) {
        case kModifiedHuffman:
        case kT4:
        case kGroup4:
            faxReset(s);
            break;
        case kLzw:
        case TIFFXPD_LZW_DIFFERENCING:
            lzwReset(s);
            break;
        default:
            clearBits(s);
            break;
        }
        if (decodesIntoBits(s.compression) && s.bitmap.size() != static_cast<size_t>(s.rowBytes))
            s.bitmap.assign(static_cast<size_t>(s.rowBytes), 0);
    } catch (const std::bad_alloc&) {
        reportError(s, __LINE__, "no memory for expansion buffers");
    }
    return 1;
}

int TIFFXPD_next_lp_line(TIFFXPD_State* state, int* transitions)
{
    if (!state)
        return -1;
    TIFFXPD_State& s = *state;
    if (refuse(s))
        return -1;
    if (!transitions || (decodesIntoBits(s.compression) && s.bitmap.size() != static_cast<size_t>(s.rowBytes))
        || ((s.compression == kGroup4 || s.compression == kT4 || s.compression == kModifiedHuffman)
            && s.coding.empty())) {
        reportError(s, __LINE__, "line requested before the strip was reset");
        return -1;
    }
    if (s.compression == kLzw && s.lzwRows.empty()) {
        try {
            const size_t rowBytes = static_cast<size_t>(s.rowBytes);
            s.lzwRows.assign(std::max<size_t>(rowBytes * std::max<size_t>(kLzwRowsBytes / std::max<size_t>(rowBytes, 1), 1), 1), 0);
        } catch (const std::bad_alloc&) {
            reportError(s, __LINE__, "no memory for expansion buffers");
            return -1;
        }
    }
    return nextLpLine(s, transitions);
}

int TIFFXPD_next_ct_line(TIFFXPD_State* state, unsigned char* line)
{
    if (!state)
        return -1;
    return nextCtLineMasked(*state, line, 0);
}

int TIFFXPD_end(TIFFXPD_State* state)
{
    if (!state)
        return -1;
    const bool failed = refuse(*state);
    delete state;
    return failed ? -1 : 0;
}

}  // extern "C"

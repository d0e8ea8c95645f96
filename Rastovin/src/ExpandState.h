// The expansion state of one strip sequence or tile column, and the byte and bit input the
// decoders share.
#pragma once

#include <Rastovin/TiffExpand.h>

#include <cstdint>
#include <vector>

struct TIFFXPD_State {
    // Input cursor, replenished by the refill callback.
    const unsigned char* next = nullptr;
    int count = 0;
    TIFFXPD_RefillFunc refill = nullptr;

    int compression = 1;
    int width = 0;
    int rowBytes = 0;
    int capacity = 0;
    int samples = 1;
    int padBytes = 0;
    unsigned t4Options = 0;

    void* userData = nullptr;
    TIFFXPD_MessageFunc messageCallback = nullptr;
    TIFFXPD_ErrorFunc errorCallback = nullptr;
    bool error = false;

    std::vector<unsigned char> bitmap;

    // LZW string table and pending output. Each code's string is also found in the output where
    // it was written last (counted in bytes since the strip start, modulo 2^32), from where the
    // strings decoded in the same request are copied whole. The count may wrap: a table lives at
    // most 3838 codes of at most 4095 bytes, so a place it refers to is never 2^32 bytes back.
    struct LzwEntry {
        uint32_t position;
        uint16_t length;
        unsigned char first;
        unsigned char last;
    };
    std::vector<LzwEntry> lzwTable;
    std::vector<uint16_t> lzwPrefix;
    std::vector<unsigned char> lzwPending;
    uint32_t lzwStream = 0; // bytes decoded since the strip start, modulo 2^32
    int lzwGood = 0; // bytes decoded before an error
    int lzwPendingFill = 0;
    int lzwPendingStart = 0;
    int lzwNext = 258;
    int lzwWidth = 9;
    int lzwLimit = 512;
    int lzwPrevious = -1;
    bool lzwFull = false;

    // Bit input of the CCITT and LZW decoders, most significant bit first.
    uint64_t bits = 0;
    int bitCount = 0;

    // Changing elements of the reference and coding lines (CCITT 2-D coding).
    std::vector<int> reference;
    std::vector<int> coding;
    int referenceCount = 0;

    // Colour of the current IT8 HC run.
    unsigned char hcColour[16] = {};
};

namespace Expand {

constexpr const char* kExpandModule = "tiffexpd";

inline int nextByte(TIFFXPD_State& s)
{
    if (s.count > 0) {
        --s.count;
        return *s.next++;
    }
    return s.refill ? (s.refill(&s.count, &s) & 0xFF) : 0;
}

// Makes sure at least 32 bits are held.
inline void fillBits(TIFFXPD_State& s)
{
    while (s.bitCount < 32) {
        s.bits |= static_cast<uint64_t>(nextByte(s)) << (56 - s.bitCount);
        s.bitCount += 8;
    }
}
// The next n bits (n <= 32) without consuming them.
inline uint32_t peekBits(TIFFXPD_State& s, int n)
{
    fillBits(s);
    return static_cast<uint32_t>(s.bits >> (64 - n));
}
inline void skipBits(TIFFXPD_State& s, int n)
{
    s.bits <<= n;
    s.bitCount -= n;
}
inline uint32_t takeBits(TIFFXPD_State& s, int n)
{
    const uint32_t value = peekBits(s, n);
    skipBits(s, n);
    return value;
}
inline void clearBits(TIFFXPD_State& s)
{
    s.bits = 0;
    s.bitCount = 0;
}
// Drops the unused bits of a partly read byte.
inline void alignToByte(TIFFXPD_State& s) { skipBits(s, s.bitCount % 8); }

// Reports an error through the state's callback and sets its error flag for good.
void reportError(TIFFXPD_State& s, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Closes the last run of a transition list (the final entry for an odd count, width otherwise
// when there is room); returns the new count.
int closeTransitions(int* transitions, int count, int width, int capacity);

// Decoders, one per scheme.
int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested);
void lzwReset(TIFFXPD_State& s);
// Decodes requested bytes; their number, or -1 after an error, with the bytes decoded before it
// in lzwGood.
int lzwDecode(TIFFXPD_State& s, unsigned char* out, int requested);
void undoHorizontalDifferencing(unsigned char* line, int width, int samples);
// Whether the state's lines are LZW coded (with or without horizontal differencing).
bool decodesLzw(const TIFFXPD_State& s);
// Decodes up to lines contone lines of an LZW state without pad bytes into out in one request;
// the number of whole lines delivered (after a corrupt code, those decoded before it), 0 when
// there is none.
int lzwLines(TIFFXPD_State& s, unsigned char* out, int lines);
int modifiedHuffmanLine(TIFFXPD_State& s, int* transitions);
void faxReset(TIFFXPD_State& s);
int group4Line(TIFFXPD_State& s, int* transitions);
int t4Line(TIFFXPD_State& s, int* transitions);
int it8LwLine(TIFFXPD_State& s, int* pairs);
int it8HcLine(TIFFXPD_State& s, int* records);
int it8HcContoneLine(TIFFXPD_State& s, unsigned char* line);

}  // namespace Expand

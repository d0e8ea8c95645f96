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

    // Input asked for beyond the end of the data (the refill's TIFFXPD_END_OF_DATA) comes as
    // zero bytes, counted: decoders may read ahead past their last code, but a line whose
    // pixels take such bytes fails.
    uint64_t pastEnd = 0;   // zero bytes handed out since the strip start
    int phantomBits = 0;    // of the bits held, the last ones that are such bytes
    bool inputEnded = false; // a decoder took input beyond the end for a pixel
    int linesInStrip = 0;   // lines delivered since the strip start
    // Where the strip comes from, for the report of one that ends early (set by the reader).
    const char* sourceName = nullptr;
    const char* sourceUnit = "strip";
    uint64_t sourceIndex = 0;
    uint64_t sourceFirstLine = 0;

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
    // The table's arrays in one block, so that the decoder reaches all three from one address.
    struct LzwTables {
        LzwEntry entry[4096];
        // The first 8 bytes of each code's string (fewer for a shorter one, the rest zero): a
        // short string is written from here in one store, not copied from output just written.
        uint64_t head[4096];
        // The code of each string without its last byte.
        uint16_t prefix[4096];
    };
    // One set of tables once the first LZW strip is reset, none before.
    std::vector<LzwTables> lzwTables;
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
    // Of the bits held, the last ones that were taken from the input block at hand, whose bytes
    // lie just before next (all of them when it equals bitCount).
    int lzwBlockBits = 0;
    // Whether the table at hand takes the road that writes single bytes and pairs from their
    // entries rather than the one that writes short strings from their first bytes, chosen when
    // it is reset from the bytes per code of the table before; where in the stream the table at
    // hand began.
    bool lzwWalkRoad = false;
    uint32_t lzwTableStart = 0;

    // Bit input of the CCITT and LZW decoders, most significant bit first.
    uint64_t bits = 0;
    int bitCount = 0;

    // Changing elements of the reference and coding lines (CCITT 2-D coding).
    std::vector<int> reference;
    std::vector<int> coding;
    int referenceCount = 0;

    // Colour of the current IT8 HC run.
    unsigned char hcColour[16] = {};

    // LZW line-art rows, decoded one after the other so that the rows before the one at hand
    // are the history of its request (see lzwDecode): the strings of a line art's long runs,
    // used line after line, are copied from the row before rather than walked byte by byte.
    // The rows restart at the front when the next does not fit, and at every strip start.
    std::vector<unsigned char> lzwRows;
    int lzwRowsFill = 0; // bytes of the rows decoded since they last restarted
};

namespace Expand {

constexpr const char* kExpandModule = "tiffexpd";

// The next input byte; beyond the end of the data a zero byte, counted in pastEnd.
inline int nextByte(TIFFXPD_State& s)
{
    if (s.count > 0) {
        --s.count;
        return *s.next++;
    }
    const int byte = s.refill ? s.refill(&s.count, &s) : TIFFXPD_END_OF_DATA;
    if (byte >= 0)
        return byte & 0xFF;
    s.next = nullptr;
    s.count = 0;
    ++s.pastEnd;
    return 0;
}

// Makes sure at least 32 bits are held; zero bytes from beyond the end count as phantom bits.
inline void fillBits(TIFFXPD_State& s)
{
    while (s.bitCount < 32) {
        const uint64_t before = s.pastEnd;
        s.bits |= static_cast<uint64_t>(nextByte(s)) << (56 - s.bitCount);
        s.bitCount += 8;
        if (s.pastEnd != before)
            s.phantomBits += 8;
    }
}
// Whether bits beyond the end of the data have been taken (not merely read ahead).
inline bool tookPhantomBits(const TIFFXPD_State& s) { return s.bitCount < s.phantomBits; }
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
    s.phantomBits = 0;
}
// Drops the unused bits of a partly read byte.
inline void alignToByte(TIFFXPD_State& s) { skipBits(s, s.bitCount % 8); }

// Reports an error through the state's callback and sets its error flag for good.
void reportError(TIFFXPD_State& s, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Closes the last run of a transition list (the final entry for an odd count, width otherwise
// when there is room); returns the new count.
int closeTransitions(int* transitions, int count, int width, int capacity);

// Decoders, one per scheme.
// Decodes requested bytes, each exclusive-or'ed with mask; their number, or -1 for a run that
// would pass the request's end.
int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested, unsigned char mask = 0);
// TIFFXPD_next_ct_line with the bytes of PackBits lines exclusive-or'ed with mask (0xFF maps
// each sample v to 255 - v), so that a caller's plane is filled without a pass of its own.
int nextCtLineMasked(TIFFXPD_State& s, unsigned char* line, unsigned char mask);
void lzwReset(TIFFXPD_State& s);
// Decodes requested bytes; their number, or -1 after an error or a code beyond the end of the
// data (inputEnded, not reported here), with the bytes decoded before it in lzwGood. The history
// bytes before out hold the bytes the strip decoded just before this request, in order: strings
// found there are copied from there rather than walked through their prefixes.
int lzwDecode(TIFFXPD_State& s, unsigned char* out, int requested, int history = 0);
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

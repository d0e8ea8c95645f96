// LZW (TIFF compression 5) with early code-width change, and the undoing of horizontal
// differencing (Predictor 2). Strings are written from their entries or their first bytes,
// copied from a place in the output where they were written, or walked through their
// prefixes; the common codes take one of two fast roads, chosen per table from the content (see
// chooseRoad).
#include "ExpandState.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Expand {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstCode = 258;
constexpr int kTableSize = 4096;
constexpr int kMaxWidth = 12;
// Bytes a short string is copied in at once, the bytes beyond it overwritten later.
constexpr int kBlock = 16;

using Entry = TIFFXPD_State::LzwEntry;
static_assert(sizeof(TIFFXPD_State::LzwTables::prefix) == kTableSize * sizeof(uint16_t), "one entry per code");
static_assert(sizeof(Entry) == 8 && offsetof(Entry, length) == 4 && offsetof(Entry, first) == 6 &&
                  offsetof(Entry, last) == 7,
              "an entry is handled as one little-endian word");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "an entry is handled as one little-endian word");
constexpr int kLengthShift = 32;
constexpr int kFirstShift = 48;
constexpr int kLastShift = 56;
constexpr uint64_t kLengthAndFirst = uint64_t{0xFFFFFF} << kLengthShift;

void resetTable(TIFFXPD_State& s)
{
    s.lzwNext = kFirstCode;
    s.lzwWidth = 9;
    s.lzwLimit = 512;
    s.lzwPrevious = -1;
    s.lzwFull = false;
}

inline uint64_t loadEntry(const Entry* table, size_t code)
{
    uint64_t word;
    std::memcpy(&word, table + code, sizeof word);
    return word;
}
inline void storeEntry(Entry* table, size_t code, uint64_t word) { std::memcpy(table + code, &word, sizeof word); }
// The entry's word with its string found at position.
inline uint64_t movedTo(uint64_t word, uint32_t position) { return (word & ~uint64_t{0xFFFFFFFF}) | position; }

// Writes the string of code so that its first byte lands at dest, following the prefixes from
// its last byte back.
void walkString(const Entry* table, const uint16_t* prefix, int code, int length, unsigned char* dest)
{
    for (int i = length - 1; i > 0; --i) {
        dest[i] = table[code].last;
        code = prefix[code];
    }
    dest[0] = table[code].last;
}

// Copies a string from an earlier place of the same output in blocks of 16 bytes: the caller has
// 16 bytes of room beyond the string, whose bytes are overwritten later, and a block that reads
// bytes written by the block before reads them only beyond the string.
inline void copyBlocks(unsigned char* dest, const unsigned char* from, int length)
{
    int i = 0;
    do {
        unsigned char block[kBlock];
        std::memcpy(block, from + i, kBlock);
        std::memcpy(dest + i, block, kBlock);
        i += kBlock;
    } while (i < length);
}

// Writes length bytes of value in blocks of 16 bytes, with the room beyond the string that
// copyBlocks has.
inline void fillBlocks(unsigned char* dest, unsigned char value, int length)
{
    unsigned char block[kBlock];
    std::memset(block, value, kBlock);
    int i = 0;
    do {
        std::memcpy(dest + i, block, kBlock);
        i += kBlock;
    } while (i < length);
}

// The same without room beyond the string. For a code equal to the next free one the string's
// last byte is not there yet: the caller writes it after.
inline void copyString(unsigned char* dest, const unsigned char* from, int length, bool known)
{
    std::memcpy(dest, from, static_cast<size_t>(known ? length : length - 1));
}

// The decoder's state that the common codes carry on: the input as the bit position of the next
// code from a byte of the block at hand.
struct CommonCodes {
    const unsigned char* from;
    uint64_t position;
    uint64_t previousWord;
    int previous;
    int nextCode;
    int width;
    bool full = false;
};

// What the common codes of one width read and write: the tables, the input block, and the
// request's output, whose bytes lie at origin plus their place in the stream.
struct CommonRoad {
    Entry* table;
    uint16_t* prefix;
    const unsigned char* from;
    unsigned char* out;
    unsigned char* fastEnd;
    uintptr_t origin;
    uint32_t base;
};

// The state the codes of one width carry on, the output as the place in the stream (counted from
// the strip start, not wrapped) of the byte the next string starts at.
struct CommonState {
    uint64_t position;
    // The word of the entry the next code adds, but for its last byte: the previous string's
    // place and first byte, its length one more.
    uint64_t nextWord;
    uint64_t previous;
    uint64_t nextCode;
    uint64_t stream;
};

// Decodes up to left codes of W bits (see decodeCommonCodes); false when a code is left to the
// caller. Each width has code of its own, so that the code's shifts are constants and the
// state stays in registers.
template <int W>
__attribute__((always_inline)) inline bool codesOfWidth(const CommonRoad& road, CommonState& state, ptrdiff_t left)
{
    Entry* const table = road.table;
    uint16_t* const prefix = road.prefix;
    const uintptr_t origin = road.origin;
    // The position as the address of the bit (the byte's address times 8, which user space
    // addresses leave room for), so that the block's start is not held apart.
    const uint64_t fromBit = uint64_t{reinterpret_cast<uintptr_t>(road.from)} * 8;
    uint64_t bit = fromBit + state.position;
    uint64_t nextWord = state.nextWord;
    uint64_t previous = state.previous;
    uint64_t nextCode = state.nextCode;
    uint64_t stream = state.stream;
    // A run of codes each equal to the next free one (each the string before and that string's
    // first byte) writes the string before the run, its base, followed by one more of the
    // base's first byte a code. So each string of the run is the base, copied from where it
    // was written, and a fill: no copy reads the string just written, which would wait on its
    // stores from code to code. runCode is the code the run's last string took (the run goes
    // on while the next code is the next free one after it), runBase the base's place in this
    // request's output and runBaseLength its length.
    uint64_t runCode = 0;
    const unsigned char* runBase = nullptr;
    uint64_t runBaseLength = 0;
    bool taken = true;
    do {
        uint64_t bytes;
        std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(bit >> 3), 8);
        const uint64_t code = (__builtin_bswap64(bytes) << (bit & 7)) >> (64 - W);
        // The entry of a code equal to the next free one is the one added now: the previous
        // string and its first byte. The clear and end codes' entries claim the longest
        // string, which takes them to where longer strings are looked at.
        uint64_t loaded;
        if (__builtin_expect(code < nextCode, 1)) {
            loaded = loadEntry(table, code);
        } else if (code == nextCode) {
            loaded = nextWord + (((nextWord >> kFirstShift) & 0xFF) << kLastShift);
        } else {
            taken = false;
            break;
        }
        unsigned char* const dest = reinterpret_cast<unsigned char*>(origin + stream);
        const uint64_t here = static_cast<uint32_t>(stream);
        // The string's first and last bytes, the same for a single byte.
        const uint64_t ends = loaded >> kFirstShift;
        const uint64_t length = (loaded >> kLengthShift) & 0xFFFF;
        storeEntry(table, nextCode, nextWord + (ends << kLastShift));
        prefix[nextCode] = static_cast<uint16_t>(previous);
        if (length <= 2) {
            // A single byte or a pair, written from its entry's first and last bytes: no place
            // is kept or looked at.
            const uint16_t pair = static_cast<uint16_t>(ends);
            std::memcpy(dest, &pair, sizeof pair);
            left -= static_cast<ptrdiff_t>(length);
        } else {
            if (code < kFirstCode || static_cast<ptrdiff_t>(length) > road.fastEnd - dest) {
                taken = false;
                break;
            }
            const uint32_t at = static_cast<uint32_t>(loaded) - road.base;
            const bool nextFree = code == nextCode;
            if (nextFree && runCode + 1 == nextCode) {
                // One more code of a run: its base, then its first byte up to its end.
                copyBlocks(dest, runBase, static_cast<int>(runBaseLength));
                fillBlocks(dest + runBaseLength, static_cast<unsigned char>(ends),
                           static_cast<int>(length - runBaseLength));
                runCode = nextCode;
            } else if (at < static_cast<uint32_t>(dest - road.out)) {
                // Copied from its place, which it keeps: the first place it was written at in
                // this request lies further back than the copy made now, and a copy from bytes
                // stored a few codes before waits on those stores.
                copyBlocks(dest, road.out + at, static_cast<int>(length));
                // For the next free code the byte at the end of its old place is the first one
                // of the string written now, not its last.
                dest[length - 1] = static_cast<unsigned char>(ends >> 8);
                // The string before a next free code is the base of a run, at its place.
                if (nextFree) {
                    runCode = nextCode;
                    runBase = road.out + at;
                    runBaseLength = length - 1;
                }
            } else {
                // From an earlier request: walked (the next free code's entry, made above, ends
                // in its first byte), then found where it is written now.
                walkString(table, prefix, static_cast<int>(code), static_cast<int>(length), dest);
                storeEntry(table, code, movedTo(loaded, static_cast<uint32_t>(here)));
            }
            const ptrdiff_t room = road.fastEnd - dest - static_cast<ptrdiff_t>(length);
            left = (left - 1 < room ? left - 1 : room);
        }
        // This string's length and first byte where the entry holds them, its place here.
        nextWord = ((loaded & kLengthAndFirst) | here) + (uint64_t{1} << kLengthShift);
        stream += length;
        previous = code;
        bit += W;
        ++nextCode;
    } while (left > 0);
    state = CommonState{bit - fromBit, nextWord, previous, nextCode, stream};
    return taken;
}

// Decodes the common codes from dest on (out is where the output strings may be copied from
// begins: the history before the request's output, if any, and base is its place in the
// stream): codes known to the table or equal to the next free one,
// up to the code that fills the table, while the string and a 16-byte block copy fit before
// fastEnd and the input word a code is read from lies whole in the block (bit positions up to
// lastPosition). Each code is read from the 8 bytes its bit position falls in, so no bits are
// held and no refill is looked at, and the codes' reads do not wait on each other. Single
// bytes and pairs, nearly all the codes of noisy content and of photographs, are written from
// their entries' first and last bytes in one 2-byte store, with no branch between the two; a
// longer string is copied from its place in that output, or walked through its prefixes when
// that lies before it and placed where it is written now (the places
// of single bytes and pairs are never looked at); a run of codes equal to the next free one is
// written as the string before the run and a fill (see codesOfWidth). A clear or end code, a
// code beyond the table and a string that would come within 16 bytes of the request's end are
// left to the caller, not taken. Where the output ends. Kept apart from the decoder's other
// roads so that its state stays in registers, and started at a cache line, so that where its
// loops fall does not move with the code placed before it.
__attribute__((noinline, aligned(64))) unsigned char* decodeCommonCodes(TIFFXPD_State::LzwTables& tables, CommonCodes& road,
                                                          unsigned char* const out, unsigned char* dest,
                                                          unsigned char* const fastEnd, uint64_t lastPosition,
                                                          uint32_t base)
{
    // The place in the stream of a byte of this request's output is its address less origin.
    const CommonRoad codes{tables.entry, tables.prefix, road.from, out, fastEnd,
                           reinterpret_cast<uintptr_t>(out) - base, base};
    CommonState state{road.position,
                      (road.previousWord & ~(uint64_t{0xFF} << kLastShift)) + (uint64_t{1} << kLengthShift),
                      static_cast<uint64_t>(road.previous), static_cast<uint64_t>(road.nextCode),
                      base + static_cast<uint64_t>(dest - out)};
    int width = road.width;
    bool full = false;
    // The code whose entry is the width's last but one, after which codes are a bit wider.
    uint64_t growAt = (uint64_t{1} << width) - 2;
    for (bool taken = true; taken;) {
        // Codes that may be taken without looking at either end, at one width: as many as there
        // are bytes of output, codes of at most 12 bits of input and entries before the width
        // grows. A single byte or a pair takes its bytes from the count; a longer string is held
        // to the output's end on its own, takes one, and shortens the count to what is left.
        if (state.nextCode > growAt) {
            if (width == kMaxWidth) {
                full = true;
                break;
            }
            ++width;
            growAt = 2 * growAt + 2;
        }
        const ptrdiff_t outputRoom = fastEnd - (out + (state.stream - base));
        const ptrdiff_t inputRoom = state.position <= lastPosition
                                        ? static_cast<ptrdiff_t>((lastPosition - state.position) / kMaxWidth) + 1
                                        : 0;
        const ptrdiff_t entryRoom = static_cast<ptrdiff_t>(growAt - state.nextCode) + 1;
        const ptrdiff_t left = std::min({outputRoom, inputRoom, entryRoom});
        if (left <= 0)
            break;
        switch (width) {
        case 9:
            taken = codesOfWidth<9>(codes, state, left);
            break;
        case 10:
            taken = codesOfWidth<10>(codes, state, left);
            break;
        case 11:
            taken = codesOfWidth<11>(codes, state, left);
            break;
        default:
            taken = codesOfWidth<12>(codes, state, left);
            break;
        }
    }
    road = CommonCodes{road.from,
                       state.position,
                       state.nextWord - (uint64_t{1} << kLengthShift),
                       static_cast<int>(state.previous),
                       static_cast<int>(state.nextCode),
                       width,
                       full};
    return out + (state.stream - base);
}

// The fast road of a new table, chosen from the table before, which gave bytes for codes: the
// one that writes single bytes and pairs from their entries where most strings are that short
// (at most 2 bytes a code: noise, photographs) or long (at least 8 bytes a code: text, line
// art), so that its one branch, on a longer string, is predictable; the one that writes strings
// of up to 8 bytes from their first bytes in between (horizontal differences, drawings), where
// strings of 3 to 8 bytes are common. A table of fewer than 64 codes keeps the road of the one
// before.
void chooseRoad(TIFFXPD_State& s, int codes, uint32_t bytes)
{
    if (codes >= 64)
        s.lzwWalkRoad = uint64_t{bytes} <= 2 * uint64_t{static_cast<uint32_t>(codes)} ||
                        bytes >= 8 * uint64_t{static_cast<uint32_t>(codes)};
}

}  // namespace

void lzwReset(TIFFXPD_State& s)
{
    if (s.lzwTables.empty()) {
        s.lzwTables.resize(1);
        TIFFXPD_State::LzwTables& t = s.lzwTables.front();
        s.lzwPending.assign(kTableSize, 0);
        for (int i = 0; i < 256; ++i) {
            t.prefix[i] = 0xFFFF;
            t.head[i] = static_cast<uint64_t>(i);
            t.entry[i] = Entry{0, 1, static_cast<unsigned char>(i), static_cast<unsigned char>(i)};
        }
        // The clear and end codes hold no string: their length is one that no string has.
        t.entry[kClearCode] = t.entry[kEndCode] = Entry{0, 0xFFFF, 0, 0};
    }
    chooseRoad(s, s.lzwNext - kFirstCode, s.lzwStream - s.lzwTableStart);
    s.lzwTableStart = 0;
    resetTable(s);
    s.lzwPendingFill = 0;
    s.lzwPendingStart = 0;
    s.lzwStream = 0;
    s.lzwBlockBits = 0;
    clearBits(s);
}

// A code the table does not hold yet: the data is corrupt. What was not decoded is cleared, so
// no bytes of an earlier line remain, and the error stops the strip.
int corruptCode(TIFFXPD_State& s, int code, unsigned char* out, int produced, int requested)
{
    s.lzwGood = produced;
    std::memset(out + produced, 0, static_cast<size_t>(requested - produced));
    reportError(s, __LINE__, "Corrupt LZW data: code %d beyond the table (next code %d) with %d bytes missing",
                code, s.lzwNext, requested - produced);
    return -1;
}

// A code that takes bits beyond the end of the strip's data: the strip ends early. What was not
// decoded is cleared; the caller reports it, knowing the line.
int endedEarly(TIFFXPD_State& s, unsigned char* out, int produced, int requested)
{
    s.lzwGood = produced;
    std::memset(out + produced, 0, static_cast<size_t>(requested - produced));
    s.inputEnded = true;
    return -1;
}

namespace {

// The decoding of lzwDecode; without a history (WithHistory false) its parts compile away, so that
// contone lines, which have none, take the code they took before there was one (each kept a
// function of its own, so that neither shapes the other's registers).
template <bool WithHistory>
__attribute__((noinline)) int decodeRequest(TIFFXPD_State& s, unsigned char* out, int requested, int history)
{
    if (!WithHistory)
        history = 0;
    int produced = 0;
    // The tail of a string that crossed the end of the previous request comes first.
    if (s.lzwPendingFill > 0) {
        const int n = s.lzwPendingFill < requested ? s.lzwPendingFill : requested;
        std::memcpy(out, s.lzwPending.data() + s.lzwPendingStart, static_cast<size_t>(n));
        produced = n;
        s.lzwPendingStart += n;
        s.lzwPendingFill -= n;
    }

    // The decoder's state is held in locals for the request (the output bytes may alias any
    // member of the state) and handed back when it ends.
    TIFFXPD_State::LzwTables& tables = s.lzwTables.front();
    Entry* const table = tables.entry;
    uint16_t* const prefix = tables.prefix;
    uint64_t* const head = tables.head;
    const uint32_t base = s.lzwStream;
    // The output a string may be copied from: the history before this request's output, then
    // what it has produced so far; seenBase is the place in the stream of its first byte.
    unsigned char* const seen = out - history;
    const uint32_t seenBase = base - static_cast<uint32_t>(history);
    uint64_t bits = s.bits;
    int bitCount = s.bitCount;
    const unsigned char* input = s.next;
    // Where the input at hand ends.
    const unsigned char* inputEnd = s.next + s.count;
    int width = s.lzwWidth;
    // A code is the top width bits: the bits held shifted right by this.
    int codeShift = 64 - width;
    // The code at which the next code grows one bit wider: two below the width's limit.
    int growAt = s.lzwLimit - 2;
    int nextCode = s.lzwNext;
    int previous = s.lzwPrevious;
    bool full = s.lzwFull;
    // Bits at the end of those held that lie beyond the end of the data (none before it).
    int phantom = s.phantomBits;
    uint64_t previousWord = previous >= 0 ? loadEntry(table, previous) : 0;
    int blockBits = s.lzwBlockBits;
    bool walkRoad = s.lzwWalkRoad;
    const auto handBack = [&] {
        s.bits = bits;
        s.bitCount = bitCount;
        s.next = input;
        s.count = static_cast<int>(inputEnd - input);
        s.lzwWidth = width;
        s.lzwLimit = growAt + 2;
        s.lzwNext = nextCode;
        s.lzwPrevious = previous;
        s.lzwFull = full;
        s.lzwBlockBits = blockBits;
        s.lzwWalkRoad = walkRoad;
        s.lzwStream = base + static_cast<uint32_t>(produced);
    };
    // The new entry is the previous string one longer, with first (the first byte of the string
    // decoded now) last. Entries are read and written as whole words, and the previous one is
    // kept in a register, as are the first 8 bytes of its string (previousHead). The new entry's
    // word results; a full table also sets stop to -1.
    const auto addEntryFirst = [&](uint64_t first, uint64_t previousHead, int& stop) {
        const uint64_t added =
            ((previousWord + (uint64_t{1} << kLengthShift)) & ~(uint64_t{0xFF} << kLastShift)) | (first << kLastShift);
        storeEntry(table, nextCode, added);
        prefix[nextCode] = static_cast<uint16_t>(previous);
        // Its first 8 bytes: the previous string's, with first after them while it is shorter
        // (the bytes beyond a string's length are zero).
        const unsigned previousLength = static_cast<unsigned>(previousWord >> kLengthShift) & 0xFFFF;
        const uint64_t after = previousLength < 8 ? first << ((8 * previousLength) & 63) : 0;
        head[nextCode] = previousHead | after;
        if (__builtin_expect(nextCode == growAt, 0)) {
            if (width < kMaxWidth) {
                ++width;
                --codeShift;
                growAt = 2 * growAt + 2;
            } else {
                full = true;
                stop = -1;
            }
        }
        ++nextCode;
        return added;
    };
    // The same for code, known or (equal to the next free one) that very entry; the word of
    // code's string results.
    const auto addEntry = [&](int code, bool known, int& stop) {
        const uint64_t loaded = known ? loadEntry(table, code) : 0;
        const uint64_t added =
            addEntryFirst(((known ? loaded : previousWord) >> kFirstShift) & 0xFF, head[previous], stop);
        return known ? loaded : added;
    };
    // Takes 8 input bytes into the bits held: as many whole bytes as fit beside them.
    const auto takeWord = [&] {
        uint64_t word;
        std::memcpy(&word, input, 8);
        word = __builtin_bswap64(word);
        const int taken = (64 - bitCount) >> 3;
        bits |= word >> bitCount;
        bitCount += taken * 8;
        blockBits += taken * 8;
        if (bitCount < 64)
            bits &= ~(~uint64_t{0} >> bitCount);
        input += taken;
    };

    while (produced < requested) {
        // The common codes, while the string and a 16-byte block copy fit in the request and
        // whole input words are at hand (so no bit from beyond the end of the data is held),
        // on the road the table takes (see chooseRoad). On this one nothing of the table's
        // filling up or the data's end is looked at; on the other (see decodeCommonCodes) the
        // codes are read from the input block itself, which needs every bit held to have been
        // taken from it. Any other code, and a string that would come within 16 bytes of the
        // request's end, is left to the code below.
        if (!walkRoad && previous >= 0 && !full && phantom == 0) {
            int fastLimit = requested - kBlock;
            uint64_t previousHead = head[previous];
            while (produced < fastLimit) {
                if (bitCount < width) {
                    if (inputEnd - input < 8)
                        break;
                    takeWord();
                }
                const int code = static_cast<int>(bits >> codeShift);
                if (__builtin_expect(static_cast<unsigned>(code - kClearCode) < 2 || code > nextCode, 0))
                    break;
                const uint32_t here = base + static_cast<uint32_t>(produced);
                // Strings of up to 8 bytes (single bytes among them) are written in one store
                // of their first 8 bytes; longer ones are copied from their place in this
                // request's output or walked, their last byte written last.
                const bool known = code < nextCode;
                const uint64_t loaded = known ? loadEntry(table, code) : previousWord + (uint64_t{1} << kLengthShift);
                const int length = static_cast<int>((loaded >> kLengthShift) & 0xFFFF);
                if (produced + length > fastLimit)
                    break;
                bits <<= width;
                bitCount -= width;
                unsigned char* dest = out + produced;
                const uint64_t added =
                    addEntryFirst(((known ? loaded : previousWord) >> kFirstShift) & 0xFF, previousHead, fastLimit);
                const uint64_t word = known ? loaded : added;
                previousWord = movedTo(word, here);
                previous = code;
                previousHead = head[code];
                if (length <= 8) {
                    // Written from its first 8 bytes; its entry keeps the place it had, where the
                    // same string lies.
                    std::memcpy(dest, &previousHead, 8);
                } else {
                    storeEntry(table, code, previousWord);
                    const uint32_t from = static_cast<uint32_t>(word) - seenBase;
                    if (from < static_cast<uint32_t>(history + produced))
                        copyBlocks(dest, seen + from, length);
                    else
                        walkString(table, prefix, code, length, dest);
                    dest[length - 1] = static_cast<unsigned char>(word >> kLastShift);
                }
                produced += length;
            }
        }
        if (walkRoad && previous >= 0 && !full && phantom == 0 && blockBits == bitCount &&
            produced < requested - kBlock && inputEnd - input >= 16) {
            const int held = (bitCount + 7) / 8;
            CommonCodes road{input - held, static_cast<uint64_t>(8 * held - bitCount), previousWord, previous,
                             nextCode, width};
            const uint64_t lastPosition = 8 * static_cast<uint64_t>(inputEnd - road.from - 8);
            produced = static_cast<int>(
                decodeCommonCodes(tables, road, seen, out + produced, out + (requested - kBlock), lastPosition,
                                  seenBase) -
                out);
            previousWord = road.previousWord;
            previous = road.previous;
            nextCode = road.nextCode;
            width = road.width;
            codeShift = 64 - width;
            growAt = (1 << width) - 2;
            full = road.full;
            // The bits held again: those of the byte the next code starts in.
            const unsigned used = static_cast<unsigned>(road.position & 7);
            input = road.from + (road.position >> 3);
            bits = 0;
            bitCount = 0;
            if (used != 0) {
                bits = static_cast<uint64_t>(*input++) << (56 + used);
                bitCount = static_cast<int>(8 - used);
            }
            blockBits = bitCount;
        }
        if (bitCount < width) {
            if (inputEnd - input >= 8) {
                takeWord();
            } else {
                s.bits = bits;
                s.bitCount = bitCount;
                s.next = input;
                s.count = static_cast<int>(inputEnd - input);
                fillBits(s);
                // The bytes may come from another block.
                blockBits = 0;
                bits = s.bits;
                bitCount = s.bitCount;
                input = s.next;
                inputEnd = s.next + s.count;
                phantom = s.phantomBits;
            }
        }
        const int code = static_cast<int>(bits >> codeShift);
        bits <<= width;
        bitCount -= width;
        blockBits = blockBits < bitCount ? blockBits : bitCount;
        if (__builtin_expect(bitCount < phantom, 0)) {
            handBack();
            return endedEarly(s, out, produced, requested);
        }

        if (__builtin_expect(code == kClearCode || code == kEndCode || full || previous < 0, 0)) {
            if (code == kClearCode) {
                const uint32_t here = base + static_cast<uint32_t>(produced);
                chooseRoad(s, nextCode - kFirstCode, here - s.lzwTableStart);
                s.lzwTableStart = here;
                walkRoad = s.lzwWalkRoad;
                nextCode = kFirstCode;
                width = 9;
                codeShift = 55;
                growAt = 510;
                previous = -1;
                full = false;
                continue;
            }
            if (full) {
                handBack();
                s.lzwGood = produced;
                reportError(s, __LINE__, "Expected ClearCode code missing after %d bytes", requested - produced);
                return -1;
            }
            if (code == kEndCode) {
                handBack();
                s.lzwGood = produced;
                reportError(s, __LINE__, "Unexpected EndOfImage code after %d bytes", requested - produced);
                return -1;
            }
            if (code > 255) {
                handBack();
                return corruptCode(s, code, out, produced, requested);
            }
            previousWord = movedTo(loadEntry(table, code), base + static_cast<uint32_t>(produced));
            storeEntry(table, code, previousWord);
            out[produced++] = static_cast<unsigned char>(code);
            previous = code;
            continue;
        }
        if (code > nextCode) {
            handBack();
            return corruptCode(s, code, out, produced, requested);
        }

        const bool known = code < nextCode;
        int unused = 0;
        const uint64_t word = addEntry(code, known, unused);
        const int length = static_cast<int>((word >> kLengthShift) & 0xFFFF);
        const unsigned char last = static_cast<unsigned char>(word >> kLastShift);
        // Where the string lies in the history or this request's output, if it was written there.
        const uint32_t from = static_cast<uint32_t>(word) - seenBase;
        const bool earlier = from < static_cast<uint32_t>(history + produced);
        previousWord = movedTo(word, base + static_cast<uint32_t>(produced));
        storeEntry(table, code, previousWord);
        const int room = requested - produced;
        if (__builtin_expect(length > room, 0)) {
            // The string crosses the end of the request: its tail waits for the next one.
            unsigned char* whole = s.lzwPending.data();
            if (code < 256) {
                whole[0] = static_cast<unsigned char>(code);
            } else if (earlier) {
                copyString(whole, seen + from, length, known);
                whole[length - 1] = last;
            } else {
                walkString(table, prefix, code, length, whole);
            }
            std::memcpy(out + produced, whole, static_cast<size_t>(room));
            produced += room;
            s.lzwPendingStart = room;
            s.lzwPendingFill = length - room;
            previous = code;
            break;
        }
        // Single bytes are written as such: their recorded places may be older than the table.
        unsigned char* dest = out + produced;
        if (code < 256) {
            *dest = static_cast<unsigned char>(code);
        } else if (earlier) {
            if (room >= length + kBlock)
                copyBlocks(dest, seen + from, length);
            else
                copyString(dest, seen + from, length, known);
            if (!known)
                dest[length - 1] = last;
        } else {
            walkString(table, prefix, code, length, dest);
        }
        produced += length;
        previous = code;
    }
    handBack();
    return produced;
}

}  // namespace

int lzwDecode(TIFFXPD_State& s, unsigned char* out, int requested, int history)
{
    return history > 0 ? decodeRequest<true>(s, out, requested, history) : decodeRequest<false>(s, out, requested, 0);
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

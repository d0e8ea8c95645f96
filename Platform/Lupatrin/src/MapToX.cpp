// 1-bit rows to transition lists, 64 pixels at a time.
//
// The row is taken in words of 8 bytes. Each word is turned so that pixel i of the word is bit i
// (the bits of every byte reversed, the bytes in their little-endian places); its changes are
// then word ^ (word << 1 | the last pixel of the word before), a set bit for every pixel whose
// colour differs from the pixel before it (the pixel before the row counts as clear), and every
// such pixel is one transition, taken from the lowest set bit up. A word whose pixels all have
// the colour of the pixel before it has no changes and costs one comparison. Only the row's
// (width + 7) / 8 bytes are read: the last, partial word is gathered byte by byte, and the bits
// of its pixels past the width are dropped from its changes. Entries go out only while the count
// is below the capacity; a word whose changes may pass it takes the loop that checks each entry.
#include <Lupatrin/Lupatrin.h>

#include <cstdint>
#include <cstring>

namespace {

// The word whose bit i is pixel i of the eight pixels of each byte of a little-endian word of
// most-significant-first bytes: the halves, pairs and single bits of every byte swapped in turn.
inline uint64_t pixelOrder(uint64_t w)
{
    w = ((w & 0xF0F0F0F0F0F0F0F0ull) >> 4) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
    w = ((w & 0xCCCCCCCCCCCCCCCCull) >> 2) | ((w & 0x3333333333333333ull) << 2);
    w = ((w & 0xAAAAAAAAAAAAAAAAull) >> 1) | ((w & 0x5555555555555555ull) << 1);
    return w;
}

inline uint64_t loadWord(const unsigned char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

// The first bytes (fewer than 8) from p as the low bytes of a word, the rest clear.
inline uint64_t loadPart(const unsigned char* p, int bytes)
{
    uint64_t w = 0;
    for (int i = 0; i < bytes; ++i)
        w |= static_cast<uint64_t>(p[i]) << (8 * i);
    return w;
}

}  // namespace

extern "C" int map_to_x(const unsigned char* row, int width, int* transitions, int capacity)
{
    if (!row || !transitions || width <= 0 || capacity <= 0)
        return 0;
    int count = 0;
    // The colour of the last pixel taken, 0 or 1; the pixel before the row is clear.
    uint64_t last = 0;
    const int words = width / 64;
    const int rest = width % 64;
    for (int k = 0; k <= words; ++k) {
        uint64_t changes;
        if (k < words) {
            const uint64_t raw = loadWord(row + 8 * k);
            // All pixels of the last one's colour: a word of zero bits or of one bits alike.
            if (raw == 0 - last)
                continue;
            const uint64_t pixels = pixelOrder(raw);
            changes = pixels ^ ((pixels << 1) | last);
            last = pixels >> 63;
        } else {
            if (rest == 0)
                break;
            const uint64_t pixels = pixelOrder(loadPart(row + 8 * k, (rest + 7) / 8));
            changes = (pixels ^ ((pixels << 1) | last)) & ((uint64_t{1} << rest) - 1);
        }
        const int base = 64 * k;
        if (capacity - count >= 64) {
            while (changes) {
                transitions[count++] = base + __builtin_ctzll(changes);
                changes &= changes - 1;
            }
        } else {
            while (changes) {
                if (count == capacity)
                    return count;
                transitions[count++] = base + __builtin_ctzll(changes);
                changes &= changes - 1;
            }
        }
    }
    // An odd count leaves the last run open: it ends with the row.
    if ((count & 1) && count < capacity)
        transitions[count++] = width;
    return count;
}

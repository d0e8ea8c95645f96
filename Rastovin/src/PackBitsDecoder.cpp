// PackBits (TIFF compression 32773).
#include "ExpandState.h"

#include <cstdint>
#include <cstring>

namespace Expand {
namespace {

constexpr int kRunBlock = 16;

// Writes exactly n bytes (1 to 16) of in, each exclusive-or'ed with mask (mask holds the one mask
// byte in each of its bytes): two moves of the widest size that fits, overlapping in the middle.
inline void copyShort(unsigned char* out, const unsigned char* in, int n, uint64_t mask)
{
    if (n >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + n - 8, 8);
        head ^= mask;
        tail ^= mask;
        std::memcpy(out, &head, 8);
        std::memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        head ^= static_cast<uint32_t>(mask);
        tail ^= static_cast<uint32_t>(mask);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
    } else {
        const auto m = static_cast<unsigned char>(mask);
        out[0] = in[0] ^ m;
        out[n >> 1] = in[n >> 1] ^ m;
        out[n - 1] = in[n - 1] ^ m;
    }
}

// 16 bytes of in to out, exclusive-or'ed with mask.
inline void copyBlock(unsigned char* out, const unsigned char* in, uint64_t mask)
{
    uint64_t block[2];
    std::memcpy(block, in, kRunBlock);
    block[0] ^= mask;
    block[1] ^= mask;
    std::memcpy(out, block, kRunBlock);
}

// Writes exactly n bytes (1 to 128) of in, in blocks of 16 with the last one ending at n: nothing
// past the run is written, and nothing of the output is read back.
inline void copyRun(unsigned char* out, const unsigned char* in, int n, uint64_t mask)
{
    if (n <= kRunBlock) {
        copyShort(out, in, n, mask);
        return;
    }
    for (int i = 0; i + kRunBlock < n; i += kRunBlock)
        copyBlock(out + i, in + i, mask);
    copyBlock(out + n - kRunBlock, in + n - kRunBlock, mask);
}

// The same for n bytes of one value.
inline void fillRun(unsigned char* out, unsigned char value, int n)
{
    unsigned char block[kRunBlock];
    std::memset(block, value, kRunBlock);
    if (n < kRunBlock) {
        copyShort(out, block, n, 0);
        return;
    }
    for (int i = 0; i + kRunBlock < n; i += kRunBlock)
        std::memcpy(out + i, block, kRunBlock);
    std::memcpy(out + n - kRunBlock, block, kRunBlock);
}

// The runs decodeWithSlack takes in one store of kShortRun bytes, and the bytes its store of a
// longer run writes and reads, whatever the run's length.
constexpr int kShortRun = 2 * kRunBlock;
constexpr int kLongRun = 128;

// 16 bytes in a vector register (the compiler's vector extension, plain moves and logic).
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

inline Bytes16 load16(const unsigned char* in)
{
    Bytes16 v;
    std::memcpy(&v, in, sizeof v);
    return v;
}

// The bytes of a short run (1 to kShortRun), literal or repeated, as one store of kShortRun bytes
// at out: the input bytes after the header or the run's byte, chosen without a branch. Reads
// kShortRun bytes after the header, writes kShortRun bytes.
inline void storeShortRun(unsigned char* out, const unsigned char* in, int negative, Bytes16 mask)
{
    const Bytes16 repeat = Bytes16{} + in[1];
    const Bytes16 literal = Bytes16{} + static_cast<unsigned char>(~negative);
    for (int i = 0; i < kShortRun; i += kRunBlock) {
        const Bytes16 block = (((load16(in + 1 + i) ^ repeat) & literal) ^ repeat) ^ mask;
        std::memcpy(out + i, &block, sizeof block);
    }
}

// Decodes runs from in while at least 1 + kShortRun bytes of the block are left and produced lies
// kLongRun + kShortRun bytes or more before requested; returns where it stopped (produced
// updated). A run of up to kShortRun bytes is one store (storeShortRun); a longer one, where
// kLongRun + kLongRun bytes of output and 1 + kLongRun of input are left, kLongRun bytes copied or
// filled, else an exact copy as in packBitsDecode. So a run may read up to 127 bytes past itself
// (never past end) and write up to 127 bytes past itself, all of them before out[requested - 128];
// the runs after it overwrite them, since they stop only at requested or at a run that passes it,
// which starts after requested - 128 (a run makes at most 128 bytes), beyond every byte written
// here. The output is the exact decoder's, also on a line a later run overruns. A literal
// crossing the block's end is left to the caller, its header not taken.
inline const unsigned char* decodeWithSlack(unsigned char* out, int& produced, const unsigned char* in,
                                            const unsigned char* end, int requested, uint64_t mask8)
{
    const Bytes16 mask = Bytes16{} + static_cast<unsigned char>(mask8);
    const int lastShort = requested - kLongRun - kShortRun;
    const int lastLong = requested - kLongRun - kLongRun;
    int at = produced;
    while (at <= lastShort && end - in > kShortRun) {
        const int header = static_cast<signed char>(in[0]);
        const int negative = header >> 31; // 0 for a literal, -1 for a repeat or the no-op -128
        const int n = (header ^ negative) - negative + 1;
        if (n <= kShortRun) {
            storeShortRun(out + at, in, negative, mask);
            in += 2 + (header & ~negative);
            at += n;
            continue;
        }
        if (header == -128) {
            ++in;
            continue;
        }
        const bool roomForLong = at <= lastLong && end - in > kLongRun;
        if (negative) {
            if (roomForLong)
                std::memset(out + at, in[1] ^ static_cast<unsigned char>(mask8), kLongRun);
            else
                fillRun(out + at, static_cast<unsigned char>(in[1] ^ mask8), n);
            in += 2;
        } else {
            if (roomForLong) {
                for (int i = 0; i < kLongRun; i += kRunBlock)
                    copyBlock(out + at + i, in + 1 + i, mask8);
            } else {
                if (end - in <= n)
                    break;
                copyRun(out + at, in + 1, n, mask8);
            }
            in += n + 1;
        }
        at += n;
    }
    produced = at;
    return in;
}

}  // namespace

int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested, unsigned char mask)
{
    const uint64_t mask8 = 0x0101010101010101ull * mask;
    int produced = 0;
    while (produced < requested) {
        // The runs that lie whole in the input block at hand and fit the request, straight from
        // the block; a run that crosses the block's end or passes the request's is left to the
        // code below, its header not taken.
        const unsigned char* const end = s.next + s.count;
        const unsigned char* in = decodeWithSlack(out, produced, s.next, end, requested, mask8);
        while (produced < requested && end - in >= 2) {
            const int header = static_cast<signed char>(in[0]);
            if (header >= 0) {
                const int n = header + 1;
                if (end - in <= n || produced + n > requested)
                    break;
                copyRun(out + produced, in + 1, n, mask8);
                in += n + 1;
                produced += n;
            } else if (header != -128) {
                const int n = 1 - header;
                if (produced + n > requested)
                    break;
                fillRun(out + produced, in[1] ^ mask, n);
                in += 2;
                produced += n;
            } else {
                ++in;
            }
        }
        s.count -= static_cast<int>(in - s.next);
        s.next = in;
        if (produced >= requested)
            break;
        const int header = static_cast<signed char>(nextByte(s));
        if (header >= 0) {
            int n = header + 1;
            if (produced + n > requested)
                return -1;
            // Literal bytes straight from the input block in the exact copies of a whole run
            // (nothing read past the block's end, nothing written past the run's), the rest
            // after a refill.
            while (n > 0) {
                if (s.count > 0) {
                    const int take = n < s.count ? n : s.count;
                    copyRun(out + produced, s.next, take, mask8);
                    s.next += take;
                    s.count -= take;
                    produced += take;
                    n -= take;
                } else {
                    out[produced++] = static_cast<unsigned char>(nextByte(s) ^ mask);
                    --n;
                }
            }
        } else if (header != -128) {
            const int n = 1 - header;
            if (produced + n > requested)
                return -1;
            std::memset(out + produced, nextByte(s) ^ mask, static_cast<size_t>(n));
            produced += n;
        }
    }
    return produced;
}

}  // namespace Expand

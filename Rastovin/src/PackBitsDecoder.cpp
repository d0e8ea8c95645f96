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

}  // namespace

int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested, unsigned char mask)
{
    const uint64_t mask8 = 0x0101010101010101ull * mask;
    int produced = 0;
    while (produced < requested) {
        // The runs that lie whole in the input block at hand and fit the request, straight from
        // the block; a run that crosses the block's end or passes the request's is left to the
        // code below, its header not taken.
        const unsigned char* in = s.next;
        const unsigned char* const end = in + s.count;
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
            // Literal bytes straight from the input block, the rest after a refill.
            while (n > 0) {
                if (s.count > 0) {
                    const int take = n < s.count ? n : s.count;
                    for (int i = 0; i < take; ++i)
                        out[produced + i] = s.next[i] ^ mask;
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

// PackBits (TIFF compression 32773).
#include "ExpandState.h"

#include <cstring>

namespace Expand {
namespace {

constexpr int kRunBlock = 16;
// Input a run takes at most: its header and 128 literal bytes.
constexpr int kLongestRun = 129;

// Writes n bytes (at most 128) from in in blocks of 16 bytes: the caller has room for
// the bytes beyond them, which are overwritten later, and the input holds them.
inline void copyRunBlocks(unsigned char* out, const unsigned char* in, int n)
{
    for (int i = 0; i < n; i += kRunBlock)
        std::memcpy(out + i, in + i, kRunBlock);
}

inline void fillRunBlocks(unsigned char* out, unsigned char value, int n)
{
    unsigned char block[kRunBlock];
    std::memset(block, value, kRunBlock);
    for (int i = 0; i < n; i += kRunBlock)
        std::memcpy(out + i, block, kRunBlock);
}

}  // namespace

int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested)
{
    int produced = 0;
    while (produced < requested) {
        // The runs whose input lies whole in the block at hand, and whose output leaves 16
        // bytes of room before the request's end, are copied in blocks of 16 bytes without a
        // look at the refill; the others one by one below.
        if (s.count > kLongestRun + kRunBlock) {
            const unsigned char* in = s.next;
            const unsigned char* const inputStop = s.next + s.count - (kLongestRun + kRunBlock);
            const int outputStop = requested - 128 - kRunBlock;
            while (in < inputStop && produced <= outputStop) {
                const int header = static_cast<signed char>(*in++);
                if (header == -128)
                    continue;
                // The blocks may write up to 15 bytes past the run: those bytes are put back, so
                // that a row a later run overruns holds what the plain path leaves there.
                const int n = header >= 0 ? header + 1 : 1 - header;
                unsigned char after[kRunBlock];
                std::memcpy(after, out + produced + n, kRunBlock);
                if (header >= 0) {
                    copyRunBlocks(out + produced, in, n);
                    in += n;
                } else {
                    fillRunBlocks(out + produced, *in++, n);
                }
                std::memcpy(out + produced + n, after, kRunBlock);
                produced += n;
            }
            s.count -= static_cast<int>(in - s.next);
            s.next = in;
            if (produced >= requested)
                break;
        }
        const int header = static_cast<signed char>(nextByte(s));
        if (header >= 0) {
            int n = header + 1;
            if (produced + n > requested)
                return -1;
            // Literal bytes straight from the input block, the rest after a refill.
            while (n > 0) {
                if (s.count > 0) {
                    const int take = n < s.count ? n : s.count;
                    std::memcpy(out + produced, s.next, static_cast<size_t>(take));
                    s.next += take;
                    s.count -= take;
                    produced += take;
                    n -= take;
                } else {
                    out[produced++] = static_cast<unsigned char>(nextByte(s));
                    --n;
                }
            }
        } else if (header != -128) {
            const int n = 1 - header;
            if (produced + n > requested)
                return -1;
            std::memset(out + produced, nextByte(s), static_cast<size_t>(n));
            produced += n;
        }
    }
    return produced;
}

}  // namespace Expand

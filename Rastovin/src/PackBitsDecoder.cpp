// PackBits (TIFF compression 32773).
#include "ExpandState.h"

#include <cstring>

namespace Expand {

int packBitsDecode(TIFFXPD_State& s, unsigned char* out, int requested)
{
    int produced = 0;
    while (produced < requested) {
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

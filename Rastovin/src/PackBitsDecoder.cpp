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
            const int n = header + 1;
            if (produced + n > requested)
                return -1;
            for (int i = 0; i < n; ++i)
                out[produced++] = static_cast<unsigned char>(nextByte(s));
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

// The sample mapping table: 8-bit samples to output values along DotRange.
#include "ReaderState.h"

#include <algorithm>

namespace Reader {
namespace {

// n / d rounded half away from zero (d > 0).
long roundedQuotient(long n, long d)
{
    const long magnitude = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

}  // namespace

void rebuildSampleTable(TIFFRD_Reader& r)
{
    const int a = std::clamp(r.dotLow, 0, 255);
    const int b = std::clamp(r.dotHigh, 0, 255);
    const int valueA = r.activeLow;
    const int valueB = r.activeHigh;
    int low, high, valueLow, valueHigh;
    if (a < b) {
        low = a, valueLow = valueA, high = b, valueHigh = valueB;
    } else {
        // Equal ends: the low end carries the high end's value.
        low = b, valueLow = valueB, high = a, valueHigh = valueA;
    }
    auto out = [](long v) { return static_cast<unsigned char>(std::clamp<long>(v, 0, 255)); };
    for (int i = 0; i < 256; ++i) {
        long value;
        if (i <= low)
            value = valueLow;
        else if (i >= high)
            value = valueHigh;
        else
            value = valueLow + roundedQuotient(static_cast<long>(i - low) * (valueHigh - valueLow),
                                               high - low);
        r.table[static_cast<size_t>(i)] = out(value);
    }
}

}  // namespace Reader

// The standard fill of large tiles (1000 x 1000 pixels, forced A, B, M, N) with the fill methods
// that order their dots through the repel field: every pixel's threshold is held by a checksum
// recorded from a build whose repel field scanned the whole tile for each next dot, so that its
// bookkeeping of where the field changed must give the very same dot order.
#include <Dottavel/Ssb.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// FNV-1a over the maxlevel and every pixel's threshold, row by row.
uint64_t thresholdChecksum(const Ssb& tile)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    add(tile.getMaxlevel());
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            add(tile.Pixel(v, h)->thr);
    return hash;
}

} // namespace

TEST(LargeTileFill, RepelOrderedMethodsKeepTheirThresholds)
{
    struct Case {
        int A, B, M, N, method;
        uint64_t checksum;
    };
    const Case cases[] = {
        {0, 1000, 0, 100, 3, 0x5065d4631c2bee59},
        {0, 1000, 0, 100, 4, 0x3da882bd36d8dff8},
        {0, 1000, 0, 100, 99, 0x814d0b827bbe90ac},
        {600, 400, 20, 30, 99, 0x5ca9a179ee087494},
    };
    for (const Case& c : cases) {
        Ssb tile(0);
        int ss = 0, sc = 0, mid = 0;
        ASSERT_EQ(tile.FindScreenParameters(0, 150, 2400, 2, c.method, 0, 0, -(c.A + 1000 * c.B), c.M + 1000 * c.N,
                                            &ss, &sc, &mid),
                  0);
        ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, c.method, 0), 0) << tile.GetErrorBuffer();
        ASSERT_EQ(tile.getA() + tile.getB(), 1000);
        const uint64_t checksum = thresholdChecksum(tile);
        EXPECT_EQ(checksum, c.checksum) << std::hex << checksum << std::dec << " for A " << c.A << " B " << c.B
                                        << " M " << c.M << " N " << c.N << " method " << c.method;
    }
}

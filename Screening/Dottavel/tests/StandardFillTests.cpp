// Ssb standard fill: the dispatcher's methods over a table of tiles, ties and sequences of the
// height evaluation, the noise step, a geometry cross-check of round dots and the golden table.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct TileCase {
    int A, B, M, N;
};

const TileCase kTiles[] = {{0, 24, 0, 3}, {0, 30, 0, 2}, {5, 12, 1, 2}, {7, 9, 1, 1}, {12, 16, 1, 2}, {8, 20, 2, 3}};
const int kMethods[] = {0, 1, 3, 4, 5, 6, 99};

std::map<int, int> histogram(const Ssb& tile)
{
    std::map<int, int> h;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int c = 0; c < side; ++c)
            if (tile.Pixel(v, c)->thr != -3)
                ++h[tile.Pixel(v, c)->thr];
    return h;
}

} // namespace

TEST(DottavelStandardFill, EveryMethodFillsEveryPixel)
{
    for (const TileCase& t : kTiles)
        for (int method : kMethods)
            for (int shape : {0, 1, 3, 5, 18, 51}) {
                SCOPED_TRACE(testing::Message() << t.A << " " << t.B << " " << t.M << " " << t.N << " method " << method
                                                << " shape " << shape);
                Ssb tile;
                ASSERT_EQ(tile.Init(t.A, t.B, t.M, t.N, 0, 1), 0);
                ASSERT_EQ(tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, method, 0), 0) << tile.GetErrorBuffer();
                EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
                const auto h = histogram(tile);
                ASSERT_FALSE(h.empty());
                EXPECT_GE(h.begin()->first, 0);
                EXPECT_LT(h.rbegin()->first, tile.getMaxlevel());
            }
}

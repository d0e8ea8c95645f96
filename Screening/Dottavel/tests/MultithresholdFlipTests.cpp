// Multi-threshold tile: the flip array, one pixel's edits, conversions, reordering and merging.
#include "../src/tiles/TileMemory.h"
#include "FlipSupport.h"

#include <Dottavel/MultithresholdSsb.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FlipSupport::Get;
using FlipSupport::Set;
using List = std::vector<int>;

namespace {

// A 0/10 axis-parallel tile (every box position inside) with thresholds v * 10 + h.
void squareTile(CMultithresholdSsb& tile, int maxlevel)
{
    ASSERT_EQ(tile.Init(0, 10, 0, 1, maxlevel, 1), 0);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = v * 10 + h;
}

} // namespace

TEST(DottavelMultithreshold, AllocateFlipsMarksTheTileSquare)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(3, 4, 0, 1, 256, 1), 0);
    EXPECT_FALSE(tile.HasFlips());
    ASSERT_EQ(tile.AllocateFlips(), 0);
    EXPECT_TRUE(tile.IsMultiThresholdScreen());
    for (int h = 0; h < 7; ++h)
        EXPECT_EQ(tile.Flips(0, h)->nflips, -3) << h; // row 0 holds no inside cell
    for (int h = 0; h < 7; ++h)
        EXPECT_EQ(tile.Flips(1, h)->nflips, (h == 3 || h == 4) ? 0 : -3) << h;
    // The same marking as the pixel matrix everywhere.
    for (int v = 0; v < 7; ++v)
        for (int h = 0; h < 7; ++h)
            EXPECT_EQ(tile.Flips(v, h)->nflips == -3, tile.Pixel(v, h)->thr == -3);
    EXPECT_EQ(tile.AllocateFlips(), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Flips already allocated"), std::string::npos);
}

TEST(DottavelMultithreshold, ConvertRoundTrip)
{
    CMultithresholdSsb tile;
    squareTile(tile, 256);
    tile.Pixel(1, 7)->thr = 17;
    ASSERT_EQ(tile.ConvertToFlips(), 0);
    EXPECT_EQ(Get(tile, 1, 7), List{17});
    EXPECT_EQ(Get(tile, 0, 0), List{0});
    Set(tile, 1, 7, {5, 9, 12});
    Set(tile, 0, 0, {3});
    tile.Pixel(1, 7)->thr = 99;
    ASSERT_EQ(tile.ConvertToSingleThreshold(), 0);
    EXPECT_EQ(tile.Pixel(1, 7)->thr, 5);
    EXPECT_EQ(tile.Pixel(0, 0)->thr, 0); // threshold 0 is kept

    Set(tile, 2, 2, {});
    EXPECT_NE(tile.ConvertToSingleThreshold(), 0);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Invalid multi-threshold value pixel"), std::string::npos);

    Set(tile, 2, 3, {400});
    ASSERT_EQ(tile.ConvertPerforatedToSingleThreshold(), 0);
    EXPECT_EQ(tile.Pixel(2, 3)->thr, 255); // capped at maxlevel - 1
    EXPECT_EQ(tile.Pixel(2, 2)->thr, -3);
}

TEST(DottavelMultithreshold, InvertThenReverse)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 3, 0, 1, 256, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 3; ++h)
            tile.Pixel(v, h)->thr = 1;
    Set(tile, 0, 0, {5});
    Set(tile, 0, 1, {5, 9});
    int maxCount = -1;
    ASSERT_EQ(tile.InvertFlips(maxCount), 0);
    EXPECT_EQ(maxCount, 2);
    EXPECT_EQ(Get(tile, 0, 1), (List{250, 246}));
    ASSERT_EQ(tile.ReverseFlips(maxCount), 0);
    EXPECT_EQ(Get(tile, 0, 0), List{250});
    EXPECT_EQ(Get(tile, 0, 1), (List{0, 246, 250}));
    EXPECT_EQ(Get(tile, 0, 2), List{0}); // no flips before
    EXPECT_EQ(maxCount, 3);
}

TEST(DottavelMultithreshold, SortAndOptimise)
{
    struct Case {
        List in;
        List sorted;    // SortAndOptimiseFlips
        List optimized; // OptimizeFlips
    };
    const Case cases[] = {
        {{9, 3, 3}, {3, 9}, {9}},
        {{3, 3, 9}, {3, 9}, {9}},
        {{4, 4}, {0, 4}, {256}},
        {{3, 3, 5, 5, 7}, {3, 5, 7}, {5, 5, 7}},
        {{8, 2, 6}, {2, 6, 8}, {8, 2, 6}},
    };
    for (const Case& c : cases) {
        CMultithresholdSsb a;
        ASSERT_EQ(a.Init(0, 1, 0, 1, 256, 1), 0);
        ASSERT_EQ(a.AllocateFlips(), 0);
        Set(a, 0, 0, c.in);
        int maxCount = 0;
        ASSERT_EQ(a.SortAndOptimiseFlips(maxCount), 0);
        EXPECT_EQ(Get(a, 0, 0), c.sorted);
        CMultithresholdSsb b;
        ASSERT_EQ(b.Init(0, 1, 0, 1, 256, 1), 0);
        ASSERT_EQ(b.AllocateFlips(), 0);
        Set(b, 0, 0, c.in);
        ASSERT_EQ(b.OptimizeFlips(), 0);
        EXPECT_EQ(Get(b, 0, 0), c.optimized);
    }
}

TEST(DottavelMultithreshold, UpdateFlipsChecksAndGrowth)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 2, 0, 1, 256, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    ASSERT_EQ(tile.UpdateFlips(1, 0, 10, 1), 0);
    EXPECT_EQ(tile.UpdateFlips(1, 0, 40, 1), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("pixv 1 pixh 0 step 40 nflips 1"), std::string::npos);
    ASSERT_EQ(tile.UpdateFlips(1, 0, 20, -1), 0);
    EXPECT_EQ(tile.UpdateFlips(1, 0, 30, -1), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("val=-1 and nflips even"), std::string::npos);

    // Storage grows in steps of four: appends two to four keep the list, the fifth moves it.
    flippix* cell = tile.Flips(0, 0);
    ASSERT_EQ(tile.UpdateFlips(0, 0, 1, 0), 0);
    const int* first = cell->flips;
    for (int k = 2; k <= 4; ++k) {
        ASSERT_EQ(tile.UpdateFlips(0, 0, k, 0), 0);
        EXPECT_EQ(cell->flips, first) << k;
    }
    ASSERT_EQ(tile.UpdateFlips(0, 0, 5, 0), 0);
    EXPECT_NE(cell->flips, first);
    EXPECT_EQ(Get(tile, 0, 0), (List{1, 2, 3, 4, 5}));

    // A list that cannot grow records the growth failure and stays as it was.
    Set(tile, 0, 1, {1, 2, 3, 4});
    TileMemory_FailAfter(0);
    EXPECT_EQ(tile.UpdateFlips(0, 1, 9, 1), -1);
    TileMemory_FailAfter(-1);
    const std::string errors = tile.GetErrorBuffer(true);
    EXPECT_NE(errors.find("nflips is zero"), std::string::npos);
    EXPECT_EQ(Get(tile, 0, 1), (List{1, 2, 3, 4}));
}

TEST(DottavelMultithreshold, SetFlipPixel)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 2, 0, 1, 256, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    Set(tile, 0, 0, {200});
    EXPECT_EQ(tile.SetFlipPixel(0, 0, 120), 0);
    EXPECT_EQ(Get(tile, 0, 0), (List{200, 120}));
    EXPECT_EQ(tile.SetFlipPixel(0, 0, 50), 0); // even count: unchanged
    Set(tile, 0, 1, {30});
    EXPECT_EQ(tile.SetFlipPixel(0, 1, 30), 0);
    EXPECT_EQ(Get(tile, 0, 1), List{});
    Set(tile, 1, 0, {30});
    EXPECT_EQ(tile.SetFlipPixel(1, 0, 40), 13009);
    EXPECT_NE(tile.GetErrorBuffer(true).find("New flip lower"), std::string::npos);
}

TEST(DottavelMultithreshold, MergeFlips)
{
    struct Case {
        List own;
        List other;
        int from;
        int to;
        List merged;
    };
    const Case cases[] = {
        {{50}, {150}, 100, 200, {50, 100, 150}},
        {{50}, {20, 80}, 0, -1, {20, 80, 256}}, // other's list, plus maxlevel for an even count
        {{50}, {150}, 0, -1, {150}},
        {{50}, {20, 80, 120}, 60, -1, {50, 80, 120}},
        {{50, 100, 180}, {10}, 120, 150, {50, 100, 120, 151, 180}},
    };
    for (const Case& c : cases) {
        CMultithresholdSsb tile;
        ASSERT_EQ(tile.Init(0, 1, 0, 1, 256, 1), 0);
        ASSERT_EQ(tile.AllocateFlips(), 0);
        Set(tile, 0, 0, c.own);
        CMultithresholdSsb other;
        ASSERT_EQ(other.Init(0, 1, 0, 1, 256, 1), 0);
        ASSERT_EQ(other.AllocateFlips(), 0);
        Set(other, 0, 0, c.other);
        ASSERT_EQ(tile.MergeFlips(other.FlipArray(), c.from, c.to), 0);
        EXPECT_EQ(Get(tile, 0, 0), c.merged) << c.from << " " << c.to;
    }
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 1, 0, 1, 256, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    Set(tile, 0, 0, {50});
    CMultithresholdSsb empty;
    ASSERT_EQ(empty.Init(0, 1, 0, 1, 256, 1), 0);
    ASSERT_EQ(empty.AllocateFlips(), 0);
    EXPECT_EQ(tile.MergeFlips(empty.FlipArray(), 100, 200), 13004);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Error in merging Highlight and Shadow effects"), std::string::npos);
    EXPECT_EQ(tile.MergeFlips_AMHighlightRange(empty.FlipArray(), 100, 1.0), 13004);
    EXPECT_EQ(Get(tile, 0, 0), List{50});
}

TEST(DottavelMultithreshold, MergeHighlightRange)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 1, 0, 1, 256, 1), 0);
    tile.Pixel(0, 0)->thr = 40;
    ASSERT_EQ(tile.ConvertToFlips(), 0);
    Set(tile, 0, 0, {40, 150});
    CMultithresholdSsb other;
    ASSERT_EQ(other.Init(0, 1, 0, 1, 256, 1), 0);
    ASSERT_EQ(other.AllocateFlips(), 0);
    Set(other, 0, 0, {10, 30, 45});
    // Threshold 40 lies below 100, so other's flips are doubled: [20, 60, 90] is on just below 100
    // as the own list is, so no flip at 100; then the own 150 and maxlevel for the even count.
    ASSERT_EQ(tile.MergeFlips_AMHighlightRange(other.FlipArray(), 100, 2.0), 0);
    EXPECT_EQ(Get(tile, 0, 0), (List{20, 60, 90, 150, 256}));
}

// Threshold level operations: doubling, bumping, linearising, the compensation table, the top
// level for free pixels and the per-pixel queries.
#include <Dottavel/Ssb.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 10 x 10 axis-parallel tile whose row v holds threshold v: ten pixels per level.
void rowLevels(Ssb& tile, int maxlevel)
{
    ASSERT_EQ(tile.Init(0, 10, 0, 1, maxlevel, 1), 0);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = v;
}

std::vector<int> column(const Ssb& tile)
{
    std::vector<int> out;
    for (int v = 0; v < 10; ++v)
        out.push_back(tile.Pixel(v, 3)->thr);
    return out;
}

} // namespace

TEST(DottavelLevelOperations, DoubleMaxlevel)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 0, 1, 100, 2), 0); // two samples per pixel
    Ssb::pixel* outside = tile.Pixel(0, 0);
    ASSERT_EQ(outside->thr, -3);
    const int thresholds[] = {0, 1, 2};
    Ssb::pixel* inside[3] = {tile.Pixel(3, 3), tile.Pixel(3, 4), tile.Pixel(4, 3)};
    for (int k = 0; k < 3; ++k) {
        inside[k]->thr = thresholds[k];
        inside[k]->vals[0] = 7;
        inside[k]->vals[1] = 8;
    }
    EXPECT_EQ(tile.DoubleMaxlevel(), 0);
    EXPECT_EQ(tile.getMaxlevel(), 200);
    EXPECT_DOUBLE_EQ(tile.getLevelsPerPixel(), 200 / tile.getPixelsPerDot());
    EXPECT_EQ(inside[0]->thr, 1);
    EXPECT_EQ(inside[1]->thr, 3);
    EXPECT_EQ(inside[2]->thr, 5);
    EXPECT_EQ(inside[0]->vals[0], 7); // samples stay
    EXPECT_EQ(inside[2]->vals[1], 8);
    EXPECT_EQ(outside->thr, -3);
}

TEST(DottavelLevelOperations, BumpScreen)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 100, 1), 0);
    const int in[] = {5, 10, 55, 100, 0, -1};
    const int out[] = {0, 0, 50, 100, 0, -1};
    for (int k = 0; k < 6; ++k)
        tile.Pixel(0, k)->thr = in[k];
    EXPECT_EQ(tile.BumpScreen(0, 0.1), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(tile.Pixel(0, k)->thr, out[k]) << in[k];
    // A fraction of 0.001 or less does nothing.
    tile.Pixel(0, 0)->thr = 5;
    tile.BumpScreen(0, 0.001);
    EXPECT_EQ(tile.Pixel(0, 0)->thr, 5);
}

TEST(DottavelLevelOperations, LinearizeAlongTheCurve)
{
    // Levels worked in python3 from the curve f(x) = p3 x^3 + p2 x^2 + p1 x, E = 110 pixels at
    // level 10 of 10, ten pixels per level.
    struct Row {
        double cutoff;
        double curvature;
        std::vector<int> levels; // of rows 0..9
    };
    const Row rows[] = {{0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        {0, 1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        {0, 1.75, {2, 5, 7, 8, 8, 9, 9, 9, 9, 9}},
                        {0, 2.0, {2, 5, 7, 8, 8, 9, 9, 9, 9, 9}}, // limited to 1.75
                        {0.2, 0, {0, 0, 0, 1, 3, 4, 5, 6, 8, 9}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.cutoff << " " << r.curvature);
        Ssb tile;
        rowLevels(tile, 10);
        EXPECT_EQ(tile.Stuffe_linearize(0, r.cutoff, nullptr, r.curvature), 0);
        EXPECT_EQ(column(tile), r.levels);
    }
    // Given counts are used as they are: the same table as the tile's own.
    Ssb tile;
    rowLevels(tile, 10);
    std::vector<int> counts = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100};
    EXPECT_EQ(tile.Stuffe_linearize(0, 0, counts.data(), 1.75), 0);
    EXPECT_EQ(column(tile), rows[2].levels);
    // An end level below the top leaves the higher levels.
    Ssb part;
    rowLevels(part, 10);
    EXPECT_EQ(part.Stuffe_linearize(4, 0, nullptr, 0), 0);
    EXPECT_EQ(column(part)[9], 9);
    EXPECT_EQ(Ssb().Stuffe_linearize(0, 0, nullptr, 0), -1); // nothing to linearise
}

TEST(DottavelLevelOperations, CompensationTable)
{
    Ssb tile;
    rowLevels(tile, 10);
    std::vector<int> table = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(tile.ApplyCompensation(-1, table.data(), 10), 116);
    EXPECT_EQ(tile.ApplyCompensation(20, table.data(), 10), 0);
    EXPECT_EQ(column(tile), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(tile.getMaxlevel(), 20);
    // A threshold without an entry refuses the table and changes no pixel.
    tile.Pixel(5, 5)->thr = -1;
    tile.ClearErrors();
    EXPECT_EQ(tile.ApplyCompensation(0, table.data(), 10), 116);
    EXPECT_EQ(column(tile), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(tile.Pixel(5, 5)->thr, -1);
    tile.Pixel(5, 5)->thr = 9;
    EXPECT_EQ(tile.ApplyCompensation(0, table.data(), 9), 116); // table one entry short
    EXPECT_EQ(tile.Pixel(5, 5)->thr, 9);
}

TEST(DottavelLevelOperations, RetoucheGivesFreePixelsTheTop)
{
    Ssb tile;
    rowLevels(tile, 10);
    EXPECT_EQ(tile.Retouche(), 115); // not filled
    Ssb filled;
    ASSERT_EQ(filled.Init(0, 10, 0, 1, 0, 1), 0);
    ASSERT_EQ(filled.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0);
    const int top = filled.getMaxlevel();
    EXPECT_EQ(filled.Retouche(), 0);
    EXPECT_EQ(filled.getMaxlevel(), top); // nothing free: unchanged
    filled.Pixel(2, 2)->thr = -1;
    filled.Pixel(7, 1)->thr = -1;
    EXPECT_EQ(filled.Retouche(), 0);
    EXPECT_EQ(filled.Pixel(2, 2)->thr, top);
    EXPECT_EQ(filled.Pixel(7, 1)->thr, top);
    EXPECT_EQ(filled.getMaxlevel(), top + 1);
}

TEST(DottavelLevelOperations, QueriesWrapAndReadSamples)
{
    Ssb tile;
    EXPECT_EQ(tile.Expose(0, 0, 1), -1);
    EXPECT_EQ(tile.GetErrorNr(), 115);
    EXPECT_EQ(tile.ExposeLevel(0, 0, 1), -1.0);
    EXPECT_EQ(tile.ChangedOnStep(0, 0, 1), -1);
    EXPECT_EQ(tile.Stuffe(0, 0), -1);

    Ssb rows;
    rowLevels(rows, 10);
    EXPECT_EQ(rows.Stuffe(3, 4), 3);
    EXPECT_EQ(rows.Stuffe(13, -6), 3); // wrapped by the tile's period of 10
    EXPECT_EQ(rows.Expose(3, 0, 4), 1);
    EXPECT_EQ(rows.Expose(3, 0, 3), 0);
    EXPECT_EQ(rows.ExposeLevel(-7, 0, 4), 1.0);
    EXPECT_EQ(rows.ChangedOnStep(3, 0, 4), 1);
    EXPECT_EQ(rows.ChangedOnStep(3, 0, 5), 0);

    Ssb samples;
    ASSERT_EQ(samples.Init(0, 4, 0, 1, 100, 4), 0);
    int* vals = samples.Pixel(1, 1)->vals;
    vals[0] = 10;
    vals[1] = 20;
    vals[2] = 30;
    vals[3] = 40;
    EXPECT_EQ(samples.ExposeLevel(1, 1, 25), 0.5);
    EXPECT_EQ(samples.ExposeLevel(1, 1, 10), 0.0);
    EXPECT_EQ(samples.ExposeLevel(1, 1, 41), 1.0);
    EXPECT_EQ(samples.ChangedOnStep(1, 1, 31), 1);
    EXPECT_EQ(samples.ChangedOnStep(1, 1, 32), 0);
    EXPECT_EQ(samples.ChangedOnStep(1, 1, 5), 0);
}

// Repel kernels, the repel field of a placement and the repel field tile.
#include <Dottavel/RepelField.h>
#include <Dottavel/TileRepelField.h>

#include "../src/tiles/TileMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

TEST(DottavelRepel, KernelWeights)
{
    RepelFieldVnd one(2, 1, 1.0);
    ASSERT_EQ(one.error(), 0);
    EXPECT_DOUBLE_EQ(one.weight(0, 1), 1030);
    EXPECT_DOUBLE_EQ(one.weight(1, 1), 510);
    EXPECT_DOUBLE_EQ(one.weight(1, 2), 202);
    EXPECT_DOUBLE_EQ(one.weight(-2, 2), 127.5);
    EXPECT_DOUBLE_EQ(one.weight(0, 0), 1e10);
    EXPECT_DOUBLE_EQ(one.weight(2, -1), 202);
    RepelFieldVnd two(2, 2, 1.0);
    EXPECT_DOUBLE_EQ(two.weight(2, 1), 0);
    EXPECT_DOUBLE_EQ(two.weight(0, 2), 1.03);
    EXPECT_DOUBLE_EQ(two.weight(0, 0), 8);
    EXPECT_DOUBLE_EQ(two.weight(1, 1), 2 * 1.02);
    RepelFieldVnd three(2, 3, 1.0);
    EXPECT_NEAR(three.weight(1, 1), 1.04 * 1.04 / 2, 1e-12);
    EXPECT_DOUBLE_EQ(three.weight(2, 0), 0.25);
    EXPECT_DOUBLE_EQ(three.weight(0, 0), 4);
    RepelFieldVnd scaled(2, 1, 2.0);
    EXPECT_DOUBLE_EQ(scaled.weight(0, 1), 515);
    testing::internal::CaptureStdout();
    RepelFieldVnd bad(2, 4, 1.0);
    RepelFieldVnd empty(0, 1, 1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "type not supported\nsize 0 \n");
    EXPECT_EQ(bad.error(), 103);
    EXPECT_EQ(empty.radius(), 0);
}

TEST(DottavelRepel, PlacementFieldAddsWrapsAndFindsMinimum)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 0, 1), 0);
    TileRepelField field(tile);
    ASSERT_EQ(field.InitRepel(), 0);
    std::vector<double> before;
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h) {
            before.push_back(field.Value(v, h));
            EXPECT_GE(field.Value(v, h), 0);
            EXPECT_LT(field.Value(v, h), 1e-4);
        }
    RepelFieldVnd k(2, 1, 1.0);
    ASSERT_EQ(field.Repell(0, 0, &k), 0);
    // The kernel wraps: offset (-1, -2) lands on (9, 8).
    EXPECT_NEAR(field.Value(9, 8), before[98] + 202, 1e-9);
    EXPECT_NEAR(field.Value(0, 0), before[0] + 1e10, 1e-3);
    int row = 0;
    int col = 0;
    ASSERT_EQ(field.GetMinimum(row, col), 0);
    EXPECT_GE((row - 0) * (row - 0) + 0, 0);
    EXPECT_FALSE(row == 0 && col == 0);
    field.DeRepell(0, 0, &k);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            EXPECT_NEAR(field.Value(v, h), before[static_cast<size_t>(v * 10 + h)], 1e-5);
    field.Repell_asym(5, 5, &k, 0.5);
    EXPECT_NEAR(field.Value(5, 6), before[56] + 515, 1e-9);
    field.DeRepell_asym(5, 5, &k, 0.5);
    EXPECT_NEAR(field.Value(5, 6), before[56], 1e-9);
    // No free pixel: no minimum.
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = 0;
    EXPECT_EQ(field.GetMinimum(row, col), -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, -1);
}

TEST(DottavelRepel, RepelFieldTile)
{
    RepelField square(6, 0, 0, 1, 2, -3, 1e-4);
    EXPECT_EQ(square.getA(), 0);
    EXPECT_EQ(square.getB(), 6);
    EXPECT_EQ(square.getMaxlevel(), 255);
    char text[80];
    EXPECT_EQ(square.GetError(text), 0);
    EXPECT_STREQ(text, "RepelField has no errors");
    int row = -1;
    int col = -1;
    const double low = square.GetMinimum(row, col);
    EXPECT_LT(low, 1e-4);
    square.Repel(row, col, 1.0);
    int r2 = -1;
    int c2 = -1;
    square.GetMinimum(r2, c2);
    EXPECT_FALSE(r2 == row && c2 == col);
    int hr = -1;
    int hc = -1;
    EXPECT_GT(square.GetMaximum(hr, hc), 1e9);
    EXPECT_EQ(hr, row);
    EXPECT_EQ(hc, col);
    square.DeRepel(row, col, 1.0);
    EXPECT_LT(square.GetMaximum(hr, hc), 1e-4);
    RepelField turned(3, 4, 0, 2, 1, -3, 1e-4);
    EXPECT_DOUBLE_EQ(turned.Factor(0, 0), 2000);
    EXPECT_DOUBLE_EQ(turned.Factor(0, 1), 1030);
    EXPECT_DOUBLE_EQ(turned.Factor(1, 1), 0);
}

// The extremes a field reports are those a plain scan of its inside pixels in row order finds
// (the first of equal values), while kernels are added and taken away all over it, wrapping
// round: on a square and a turned tile, with distinct start values and with all of them 0.
TEST(DottavelRepel, ExtremesAreTheFirstThatARowScanFinds)
{
    struct Found {
        double value;
        int row;
        int col;
    };
    auto scan = [](const RepelField& field, bool smallest) {
        Found best{smallest ? 1e30 : -1e30, -1, -1};
        const int side = field.getA() + field.getB();
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                if (field.Pixel(v, h)->thr == -3)
                    continue;
                const double value = field.Value(v, h);
                if (smallest ? value < best.value : value > best.value)
                    best = {value, v, h};
            }
        return best;
    };
    struct Case {
        int a;
        int b;
        int radius;
        double amplitude;
    };
    for (const Case& c : {Case{50, 0, 6, 1e-4}, Case{50, 0, 6, 0.0}, Case{40, 30, 5, 1e-4}, Case{40, 30, 5, 0.0},
                          Case{7, 0, 3, 0.0}}) {
        RepelField field(c.a, c.b, 0, 1, c.radius, -11, c.amplitude);
        ASSERT_EQ(field.error(), 0);
        std::vector<std::pair<int, int>> placed;
        for (int step = 0; step < 120; ++step) {
            int row = -1;
            int col = -1;
            const double low = field.GetMinimum(row, col);
            const Found expected = scan(field, true);
            ASSERT_EQ(low, expected.value) << c.a << " " << c.b << " step " << step;
            ASSERT_EQ(row, expected.row) << c.a << " " << c.b << " step " << step;
            ASSERT_EQ(col, expected.col) << c.a << " " << c.b << " step " << step;
            int highRow = -1;
            int highCol = -1;
            const double high = field.GetMaximum(highRow, highCol);
            const Found top = scan(field, false);
            ASSERT_EQ(high, top.value) << step;
            ASSERT_EQ(highRow, top.row) << step;
            ASSERT_EQ(highCol, top.col) << step;
            field.Repel(row, col, 1.0);
            placed.emplace_back(row, col);
            // Now and then a kernel goes again, so that values fall as well as rise.
            if (step % 7 == 6) {
                const auto& [r, k] = placed[static_cast<size_t>(step) / 2];
                field.DeRepel(r, k, 1.0);
            }
        }
    }
}

// Radii and tile sizes beyond what a tile can hold are refused before anything is allocated;
// the largest kernel and field that a tile can use are still built.
TEST(DottavelRepel, OversizedKernelsAndFieldsAreRefused)
{
    for (const int r : {2147483647, 1073741824, RepelFieldVnd::kMaxRadius + 1}) {
        RepelFieldVnd k(r, 1, 1.0);
        EXPECT_EQ(k.error(), 101) << r;
        EXPECT_EQ(k.radius(), 0);
        EXPECT_EQ(k.weights(), nullptr);
    }
    // The tile refuses a side vector of more than 2^30 - 1 pixels, naming it, before the first row
    // of its matrix is allocated (rows that would be allocated fail after three).
    for (const auto& ab : {std::pair{0, 32769}, std::pair{100000, 0}, std::pair{23171, 23171}}) {
        Ssb tile;
        TileMemory_FailAfter(3);
        EXPECT_EQ(tile.Init(ab.first, ab.second, 0, 1, 255, 1), 113);
        TileMemory_FailAfter(-1);
        EXPECT_NE(tile.GetErrorBuffer().find("beyond 1073741823 pixels"), std::string::npos) << tile.GetErrorBuffer();
        EXPECT_LT(tile.getStatus(), Ssb::kStatusAllocated);
    }
    RepelField big(100000, 0, 0, 1, 3, -7, 1.0);
    EXPECT_EQ(big.error(), 101);
    // A kernel wider than the field's tile: no factors.
    RepelField wide(6, 0, 0, 1, 7, -7, 1.0);
    EXPECT_EQ(wide.error(), 102);
    EXPECT_EQ(wide.radius(), 0);
    RepelField exact(6, 0, 0, 2, 6, -7, 1.0);
    EXPECT_EQ(exact.error(), 0);
    EXPECT_EQ(exact.radius(), 6);
    EXPECT_DOUBLE_EQ(exact.Factor(0, 6), 1000.0 / 36 * 1.03);
}

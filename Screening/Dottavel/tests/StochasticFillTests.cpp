// Vindral fills: the cell stamps with their levels and noise, the template fill's checks, the
// single-pixel fill, and the minimum-dot fill with its shapes, ranks and guards.
#include <Dottavel/Vindral.h>

#include "TileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// An 8 x 8 cell of one dot, standard filled: thresholds 0..63, the dot's centre first.
struct Cell {
    Cell()
    {
        EXPECT_EQ(s.Init(0, 8, 0, 1, 0, 1), 0);
        EXPECT_EQ(s.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0) << s.GetErrorBuffer();
    }
    Ssb s;
};

std::map<int, int> histogram(const Ssb& tile)
{
    std::map<int, int> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr != -3)
                ++out[tile.Pixel(v, h)->thr];
    return out;
}

// A 32 x 32 tile of 16 dots on an 8-pixel square lattice.
void square(Vindral& t)
{
    t.SetGlobalSeed(-1234);
    ASSERT_EQ(t.Init(0, 32, 0, 4, 0, 1), 0);
}

} // namespace

TEST(DottavelStochasticFill, FillsRefuseATileBelowParameterStatus)
{
    Cell cell;
    const std::vector<std::pair<const char*, std::function<int(Vindral&)>>> fills = {
        {"NoNoise", [&](Vindral& t) { return t.FillWithCell_NoNoise(&cell.s, 0.5); }},
        {"Noise", [&](Vindral& t) { return t.FillWithCell_Noise(&cell.s, 0.5, 0.5); }},
        {"Keeping", [&](Vindral& t) { return t.FillWithCell_KeepingThresholds(&cell.s); }},
        {"UsingOriginal", [&](Vindral& t) { return t.FillWithCell_UsingOriginal(&cell.s, &cell.s, 0.5, 0, 0); }},
        {"QOR", [&](Vindral& t) { return t.FillWithQOR_Stoch(nullptr, 2, 1); }},
    };
    for (const auto& [name, fill] : fills) {
        Vindral fresh(0);
        EXPECT_EQ(fill(fresh), 115) << name;
        EXPECT_NE(fresh.GetErrorBuffer().find("Ssb in wrong status"), std::string::npos) << name;
        EXPECT_EQ(fresh.getStatus(), 100) << name;
        EXPECT_EQ(fresh.Pixel(0, 0), nullptr) << name;
    }
}

TEST(DottavelStochasticFill, NegativeLevelGivesADotOfThatManyPixels)
{
    Cell cell;
    struct Row {
        double level;
        int dotPixels;
    };
    // -0.05: L = 5 * 64 / 64 = 5 pixels; 0.25: L = 16 levels of 64, one per pixel.
    for (const Row& r : {Row{-0.05, 5}, Row{-0.12, 12}, Row{0.25, 16}}) {
        Vindral t(0);
        square(t);
        ASSERT_EQ(t.FillWithCell_NoNoise(&cell.s, r.level), 0) << t.GetErrorBuffer();
        EXPECT_EQ(t.getStatus(), 140);
        const auto h = histogram(t);
        EXPECT_EQ(h.at(0), 16 * r.dotPixels) << r.level;
        EXPECT_EQ(h.at(t.getMaxlevel() - 1), 1024 - 16 * r.dotPixels) << r.level;
        EXPECT_EQ(h.size(), 2u);
    }
}

TEST(DottavelStochasticFill, NoiseAboveOneGivesSinglePixelsInverted)
{
    Cell cell;
    Vindral t(0);
    square(t);
    testing::internal::CaptureStdout();
    ASSERT_EQ(t.FillWithCell_Noise(&cell.s, 0.5, 2.0), 0) << t.GetErrorBuffer();
    testing::internal::GetCapturedStdout();
    const auto h = histogram(t);
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.at(t.getMaxlevel() - 1), 16); // one pixel per dot, inverted to the top
    EXPECT_EQ(h.at(0), 1024 - 16);
}

TEST(DottavelStochasticFill, NoiseZeroEqualsTheNoiselessStamp)
{
    Cell cell;
    for (int M : {0, 1}) {
        Vindral a(0), b(0);
        a.SetGlobalSeed(-1234);
        b.SetGlobalSeed(-1234);
        ASSERT_EQ(a.Init(3, 29, M, 4, 0, 1), 0);
        ASSERT_EQ(b.Init(3, 29, M, 4, 0, 1), 0);
        ASSERT_EQ(a.FillWithCell_Noise(&cell.s, 0.3, 0.0), 0);
        ASSERT_EQ(b.FillWithCell_NoNoise(&cell.s, 0.3), 0);
        EXPECT_EQ(TileSupport::TileChecksum(a), TileSupport::TileChecksum(b)) << M;
        // With noise the centres near half pixels move, and with them their stamps.
        Vindral c(0);
        c.SetGlobalSeed(-1234);
        ASSERT_EQ(c.Init(3, 29, M, 4, 0, 1), 0);
        ASSERT_EQ(c.FillWithCell_Noise(&cell.s, 0.3, 1.0), 0);
        EXPECT_EQ(histogram(c).size(), 2u);
    }
}

TEST(DottavelStochasticFill, KeepingThresholdsCopiesTheCell)
{
    Cell cell;
    Vindral t(0);
    square(t);
    ASSERT_EQ(t.FillWithCell_KeepingThresholds(&cell.s), 0);
    const auto h = histogram(t);
    for (int level = 0; level < 64; ++level)
        EXPECT_EQ(h.at(level), 16) << level;
}

TEST(DottavelStochasticFill, TemplateFillChecksItsArguments)
{
    Cell cell;
    Vindral t(0);
    square(t);
    Ssb other;
    ASSERT_EQ(other.Init(0, 24, 0, 3, 0, 1), 0);
    EXPECT_EQ(t.FillWithCell_UsingOriginal(&cell.s, &other, 0.1, 0, 0), -1);
    EXPECT_NE(t.GetErrorBuffer(true).find("A and B of template screen don't match"), std::string::npos);
    t.ClearErrors();
    EXPECT_EQ(t.FillWithCell_UsingOriginal(nullptr, &other, 0.1, 0, 0), -1);
    EXPECT_EQ(t.FillWithCell_UsingOriginal(&cell.s, nullptr, 0.1, 0, 0), -1);
    EXPECT_FALSE(t.InError());

    // A matching template gets round dots; this tile the two-level pattern of the cell.
    Ssb tmpl;
    ASSERT_EQ(tmpl.Init(0, 32, 0, 4, 0, 1), 0);
    ASSERT_EQ(t.FillWithCell_UsingOriginal(&cell.s, &tmpl, 0.05, 0, 0), 0) << t.GetErrorBuffer();
    const auto h = histogram(t);
    EXPECT_EQ(h.at(0), 16 * 5);
    EXPECT_EQ(h.at(t.getMaxlevel()), 1024 - 16 * 5);
    EXPECT_EQ(histogram(tmpl).count(-1), 0u);
}

TEST(DottavelStochasticFill, QorFillSetsOnePixelPerDot)
{
    for (int passes : {0, 3}) {
        Vindral t(0);
        square(t);
        testing::internal::CaptureStdout();
        ASSERT_EQ(t.FillWithQOR_Stoch(nullptr, 3, passes), 0) << t.GetErrorBuffer();
        testing::internal::GetCapturedStdout();
        const auto h = histogram(t);
        EXPECT_EQ(h.at(t.getMaxlevel() - 1), 16) << passes;
        EXPECT_EQ(h.at(0), 1024 - 16) << passes;
    }
}

namespace {

// A highlight tile: lattice-near centres, then the minimum-dot fill.
void placed(Vindral& t)
{
    t.SetGlobalSeed(-1234);
    ASSERT_EQ(t.Init(0, 48, 0, 4, 0, 1), 0);
    ASSERT_EQ(t.FMClasCenters(2.0, -1, 0), 0) << t.GetErrorBuffer();
}

} // namespace

TEST(DottavelStochasticFill, MinDotFourMakesTwoByTwoSquares)
{
    Vindral t(0);
    placed(t);
    const int F = 48 * 48;
    ASSERT_EQ(t.FillAmMin(4, 0, 2 * F, 0, 0), 0) << t.GetErrorBuffer();
    // rate 2: the minimum dot of dot c stands at 8c, every later rank is above them.
    for (int c = 0; c < 16; ++c) {
        std::vector<std::pair<int, int>> pixels;
        for (int v = 0; v < 48; ++v)
            for (int h = 0; h < 48; ++h)
                if (t.Pixel(v, h)->thr == 8 * c)
                    pixels.emplace_back(v, h);
        ASSERT_EQ(pixels.size(), 4u) << c;
        std::set<int> rows, cols;
        for (auto [v, h] : pixels)
            rows.insert(v), cols.insert(h);
        EXPECT_EQ(rows.size(), 2u) << c;
        EXPECT_EQ(cols.size(), 2u) << c;
        // Neighbours, also across the tile's edge.
        EXPECT_EQ((*rows.rbegin() - *rows.begin()) % 46, 1) << c;
        EXPECT_EQ((*cols.rbegin() - *cols.begin()) % 46, 1) << c;
    }
    EXPECT_EQ(histogram(t).count(-1), 0u);
    EXPECT_EQ(t.getStatus(), 140);
}

TEST(DottavelStochasticFill, MinDotRanksShareTheFirstRankOfTheirDot)
{
    Vindral t(0);
    placed(t);
    const int F = 48 * 48, mindot = 3;
    ASSERT_EQ(t.FillAmMin(mindot, 1, -1, 0, 0), 0) << t.GetErrorBuffer();
    const auto h = histogram(t);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(h.at(c * mindot), mindot) << c;
    for (int n = 16 * mindot; n < F; ++n)
        EXPECT_EQ(h.at(n), 1) << n;
    EXPECT_EQ(h.size(), static_cast<size_t>(16 + F - 16 * mindot));

    // Every pixel is taken: the box of a dot cannot grow past its span, so the search gives up.
    int row = -7, col = -7;
    EXPECT_EQ(t.LowestHeight(0, row, col, 0), 0);
    EXPECT_EQ(row, -7);
    EXPECT_EQ(col, -7);
    EXPECT_EQ(t.LowestHeight(0, row, col, 1), -1);
    EXPECT_NE(t.GetErrorBuffer().find("No unassigned pixel found (fatal): cl=0"), std::string::npos);

    // Nothing free any more: the level rate would divide by zero, the tile stays as it is.
    t.ClearErrors();
    const unsigned before = TileSupport::TileChecksum(t);
    EXPECT_EQ(t.FillAmMin(mindot, 0, 100, 0, 0), -1);
    EXPECT_EQ(TileSupport::TileChecksum(t), before);
}

TEST(DottavelStochasticFill, ShapeValidatorsTakeTheLowestFreeGroup)
{
    Vindral t(0);
    ASSERT_EQ(t.Init(0, 8, 0, 1, 0, 1), 0);
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h)
            t.Pixel(v, h)->height = static_cast<float>(10 * v + h);
    EXPECT_DOUBLE_EQ(t.Invalidated(1, 1, 2, 2), 11 + 12 + 21 + 22);
    t.Pixel(2, 2)->thr = 5;
    EXPECT_DOUBLE_EQ(t.Invalidated(1, 1, 2, 2), -1.0);
    // Around (4, 4) the square of top-left (2, 3) has the smallest free sum (rows 2..5, cols 2..5).
    EXPECT_EQ(t.ValidateLowestSquare(4, 4, 9), 1);
    EXPECT_EQ(t.Pixel(2, 3)->thr, 9);
    EXPECT_EQ(t.Pixel(3, 4)->thr, 9);
    // At (6, 6): the pair (above, left) has the lowest height sum of the four.
    EXPECT_EQ(t.ValidateLowestTriangle(6, 6, 7), 1);
    EXPECT_EQ(t.Pixel(6, 6)->thr, 7);
    EXPECT_EQ(t.Pixel(5, 6)->thr, 7);
    EXPECT_EQ(t.Pixel(6, 5)->thr, 7);
}

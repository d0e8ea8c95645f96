// Ssb: life cycle, whole-tile operations, curves and searches on small tiles.
#include <Dottavel/Random.h>
#include <Dottavel/Ssb.h>

#include <PressCurves/CorvaneCurve.h>

#include "../src/tiles/TileMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Every inside pixel gets a threshold from the tile's own random sequence.
void fillRandom(Ssb& tile, int seed)
{
    tile.SetGlobalSeed(seed);
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr != -3)
                tile.Pixel(v, h)->thr = static_cast<int>(tile.rnd_glob() * tile.getMaxlevel());
}

std::vector<int> thresholds(const Ssb& tile)
{
    std::vector<int> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            out.push_back(tile.Pixel(v, h)->thr);
    return out;
}

int countInside(const Ssb& tile)
{
    int n = 0;
    for (int t : thresholds(tile))
        n += t != -3;
    return n;
}

} // namespace

TEST(DottavelSsb, InitAxisParallelTile)
{
    Ssb tile;
    EXPECT_EQ(tile.getStatus(), 100);
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 0, 1), 0);
    EXPECT_EQ(tile.getA() + tile.getB(), 10);
    EXPECT_EQ(countInside(tile), 100);
    EXPECT_EQ(tile.getMaxlevel(), 100);
    EXPECT_EQ(tile.getStatus(), 130);
    EXPECT_EQ(tile.getNclus(), 1);
    EXPECT_EQ(tile.getTileArea(), 100);
    EXPECT_DOUBLE_EQ(tile.getLevelsPerPixel(), 1.0);
    // A second Init without releasing the matrix.
    EXPECT_EQ(tile.Init(0, 10, 0, 1, 0, 1), 115);
    EXPECT_NE(tile.GetErrorBuffer().find("Ssb in wrong status"), std::string::npos);
    // After DeAllocate the tile takes new geometry.
    tile.ClearErrors();
    EXPECT_EQ(tile.DeAllocate(), 0);
    EXPECT_EQ(tile.getStatus(), 110);
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    EXPECT_EQ(countInside(tile), 25);
    EXPECT_EQ(tile.getMaxlevel(), 25);
    tile.Destroy();
    EXPECT_EQ(tile.getStatus(), 0);
    tile.Destroy();
}

TEST(DottavelSsb, MaxlevelCap)
{
    Ssb big;
    ASSERT_EQ(big.init_simulate(0, 32768, 0, 1, 0, 1), 0); // 2^30 pixels, no matrix
    EXPECT_EQ(big.getMaxlevel(), 1073741823);
    EXPECT_EQ(big.getStatus(), 100);
    Ssb given;
    ASSERT_EQ(given.Init(0, 10, 0, 1, 1 << 30, 1), 0);
    EXPECT_EQ(given.getMaxlevel(), 1073741823);
    Ssb kept;
    ASSERT_EQ(kept.Init(0, 4, 0, 1, -1, 1), 0);
    EXPECT_EQ(kept.getMaxlevel(), 0);
    Ssb levels;
    ASSERT_EQ(levels.Init(0, 4, 0, 1, 0, 3), 0);
    EXPECT_EQ(levels.getMaxlevel(), 48);
    ASSERT_NE(levels.Pixel(1, 1)->vals, nullptr);
    EXPECT_EQ(levels.Pixel(1, 1)->vals[2], -1);
}

TEST(DottavelSsb, GeometryParameters)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    // p = B*M + N*A = 10, q = N*B - M*A = 5, D = 5.
    EXPECT_DOUBLE_EQ(tile.getCellA(), 2.0);
    EXPECT_DOUBLE_EQ(tile.getCellB(), 1.0);
    EXPECT_DOUBLE_EQ(tile.getHalfdiaV(), -0.5);
    EXPECT_DOUBLE_EQ(tile.getHalfdiaH(), 1.5);
    EXPECT_DOUBLE_EQ(tile.getPixelsPerDot(), 5.0);
    EXPECT_DOUBLE_EQ(tile.getHalfPeriod(), std::sqrt(5.0) / 2);
    EXPECT_EQ(tile.getCellSpan(), 4); // ceil(sqrt 5) + 1
}

TEST(DottavelSsb, InvertTwiceRestores)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(5, 8, 1, 2, 0, 1), 0);
    fillRandom(tile, -11);
    const auto before = thresholds(tile);
    ASSERT_EQ(tile.Invert(), 0);
    const auto once = thresholds(tile);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(once[i], before[i] == -3 ? -3 : tile.getMaxlevel() - before[i] - 1);
    ASSERT_EQ(tile.Invert(), 0);
    EXPECT_EQ(thresholds(tile), before);
    Ssb empty;
    EXPECT_EQ(empty.Invert(), 115);
    EXPECT_EQ(empty.FillRest(3), 115);
}

TEST(DottavelSsb, RotateErrorsAndPendingNumber)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    EXPECT_EQ(tile.Rotate(4, -1, -1, true), 103);
    EXPECT_NE(tile.GetErrorBuffer().find("Rot number > 3"), std::string::npos);
    EXPECT_EQ(tile.Rotate(0, -1, -1, true), 0);
    EXPECT_EQ(tile.GetErrorNr(), 103); // untouched
    // A later successful rotation still returns the pending number.
    EXPECT_EQ(tile.Rotate(1, -1, -1, true), 103);
    Ssb constructed;
    EXPECT_EQ(constructed.Rotate(1, -1, -1, true), 115);
}

TEST(DottavelSsb, RotateAndMirrorRestoreOddTiles)
{
    int tiles = 0;
    for (int a = 0; a <= 12; ++a) {
        for (int b = 1; b <= 12; ++b) {
            if ((a + b) % 2 == 0)
                continue;
            Ssb tile;
            ASSERT_EQ(tile.Init(a, b, 0, 1, 0, 1), 0);
            fillRandom(tile, -(a * 13 + b));
            const auto before = thresholds(tile);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(tile.RotateCenter(1), 0);
            EXPECT_EQ(thresholds(tile), before) << a << "," << b;
            ASSERT_EQ(tile.SwapVerCenter(), 0);
            ASSERT_EQ(tile.SwapVerCenter(), 0);
            EXPECT_EQ(tile.getA(), a);
            EXPECT_EQ(thresholds(tile), before) << a << "," << b;
            ASSERT_EQ(tile.SwapHorCenter(), 0);
            ASSERT_EQ(tile.SwapHorCenter(), 0);
            EXPECT_EQ(thresholds(tile), before) << a << "," << b;
            ++tiles;
        }
    }
    EXPECT_EQ(tiles, 78);
}

TEST(DottavelSsb, SwapVerExchangesSides)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    fillRandom(tile, -5);
    const auto before = thresholds(tile);
    ASSERT_EQ(tile.SwapVerCenter(), 0);
    EXPECT_EQ(tile.getA(), 4);
    EXPECT_EQ(tile.getB(), 3);
    EXPECT_EQ(tile.getM(), 2);
    EXPECT_EQ(tile.getN(), 1);
    EXPECT_EQ(tile.getStatus(), 130);
    // Row v of the old tile lands on row 6 - v (the box has 7 rows), wrapped into the new tile.
    ScreenSquare fresh(4, 3);
    for (int v = 0; v < 7; ++v) {
        for (int h = 0; h < 7; ++h) {
            const int t = before[v * 7 + h];
            if (t == -3)
                continue;
            int tv = 6 - v;
            int th = h;
            if (!fresh.Valid(tv, th))
                fresh.Normalise(tv, th);
            EXPECT_EQ(tile.Pixel(tv, th)->thr, t);
        }
    }
    std::multiset<int> a(before.begin(), before.end());
    const auto after = thresholds(tile);
    std::multiset<int> b(after.begin(), after.end());
    EXPECT_EQ(a, b);
}

TEST(DottavelSsb, ShiftMovesAndWraps)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 5, 0, 1, 0, 1), 0);
    for (int v = 0; v < 5; ++v)
        for (int h = 0; h < 5; ++h)
            tile.Pixel(v, h)->thr = v * 5 + h;
    ASSERT_EQ(tile.Shift(1, 2), 0);
    for (int v = 0; v < 5; ++v)
        for (int h = 0; h < 5; ++h)
            EXPECT_EQ(tile.Pixel((v + 1) % 5, (h + 2) % 5)->thr, v * 5 + h);
}

TEST(DottavelSsb, DuplicateRepeatsWithTheOldLattice)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    fillRandom(tile, -21);
    const auto before = thresholds(tile);
    ASSERT_EQ(tile.Duplicate(2, 1), 0);
    EXPECT_EQ(tile.getA(), 6);
    EXPECT_EQ(tile.getB(), 8);
    EXPECT_EQ(tile.getM(), 2);
    EXPECT_EQ(tile.getN(), 4);
    EXPECT_EQ(tile.getMaxlevel(), 25);
    ScreenSquare old(3, 4);
    int inside = 0;
    for (int v = 0; v < 14; ++v) {
        for (int h = 0; h < 14; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            if (t == -3)
                continue;
            ++inside;
            // The large tile's corner lies at (2A, 0), the old one's at (A, 0).
            int ov = v - 3;
            int oh = h;
            old.Normalise(ov, oh);
            EXPECT_EQ(t, before[ov * 7 + oh]) << v << "," << h;
        }
    }
    EXPECT_EQ(inside, 100);
    // Into another tile, with doubled levels in place.
    Ssb target;
    Ssb twice;
    ASSERT_EQ(twice.Init(3, 4, 1, 2, 0, 1), 0);
    fillRandom(twice, -21);
    ASSERT_EQ(twice.Duplicate(2, target), 0);
    EXPECT_EQ(thresholds(target), thresholds(tile));
    ASSERT_EQ(twice.Duplicate(1, 2), 0);
    EXPECT_EQ(twice.getMaxlevel(), 50);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(thresholds(twice)[i], before[i] == -3 ? -3 : 2 * before[i]);
}

TEST(DottavelSsb, PredefinedCurves)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(5, 8, 1, 2, 0, 1), 0);
    fillRandom(tile, -3);
    const auto before = thresholds(tile);
    tile.ApplyPredefinedCurve(0, 0);
    EXPECT_EQ(thresholds(tile), before);
    testing::internal::CaptureStdout();
    tile.ApplyPredefinedCurve(7, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Curve not supported ");
    EXPECT_EQ(thresholds(tile), before);
    // Curve 1 lifts the mid tones: the Bernstein polynomial at t = 0.5 is above 0.5.
    tile.ApplyPredefinedCurve(1, 0);
    const auto lifted = thresholds(tile);
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] < 0)
            continue;
        const double x = (before[i] + 1.0) / tile.getMaxlevel();
        const double y = 1 - x;
        const double value = std::pow(x, 5) + 5 * 1.0 * std::pow(x, 4) * y + 10 * 0.87 * std::pow(x, 3) * y * y +
                             10 * 0.81 * x * x * std::pow(y, 3) + 5 * 0.5 * x * std::pow(y, 4);
        int expected = static_cast<int>(std::trunc(value * tile.getMaxlevel() + 0.5)) - 1;
        expected = std::max(0, std::min(expected, tile.getMaxlevel() - 1));
        EXPECT_EQ(lifted[i], expected);
    }
}

TEST(DottavelSsb, BezierCurveRescalesWithRandomFraction)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(5, 8, 1, 2, 0, 1), 0);
    fillRandom(tile, -9);
    const auto before = thresholds(tile);
    const int m = tile.getMaxlevel();
    tile.ApplyBezierCurve(1.0, 0.8, 0.6, 0.4, 0.2, 0.0, 2 * m);
    EXPECT_EQ(tile.getMaxlevel(), 2 * m);
    const auto after = thresholds(tile);
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] < 0)
            continue;
        EXPECT_GE(after[i], std::max(0, 2 * before[i] - 1));
        EXPECT_LE(after[i], std::min(2 * m - 1, 2 * before[i] + 1));
    }
    // Without a maxlevel nothing can be mapped: an error, no change.
    Ssb none;
    ASSERT_EQ(none.Init(0, 4, 0, 1, -1, 1), 0);
    const auto untouched = thresholds(none);
    none.ApplyBezierCurve(1.0, 0.8, 0.6, 0.4, 0.2, 0.0, 0);
    EXPECT_TRUE(none.InError());
    EXPECT_EQ(thresholds(none), untouched);
}

TEST(DottavelSsb, ShortestVector)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    int dv = 9;
    int dh = 9;
    EXPECT_EQ(tile.ShortestVector(0, 4, 6, 3, dv, dh), 1);
    EXPECT_EQ(dv, -1);
    EXPECT_EQ(dh, 0);
    // (3, 0) and its image (3 + 4, 0 + 3).
    EXPECT_EQ(tile.ShortestVector(3, 0, 7, 3, dv, dh), 0);
    EXPECT_EQ(dv, 0);
    EXPECT_EQ(dh, 0);
    double fv = 0;
    double fh = 0;
    EXPECT_NEAR(tile.ShortestVectord(3.25, 0.5, 3.25 + 4, 0.5 + 3 + 0.5, fv, fh), 0.25, 1e-12);
}

TEST(DottavelSsb, NearestRingsAndRetouche)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 9, 0, 1, 0, 1), 0);
    int fv = 0;
    int fh = 0;
    int d = 0;
    tile.Nearest(4, 4, &fv, &fh, &d, 80);
    EXPECT_EQ(fv, -1);
    EXPECT_EQ(fh, -1);
    EXPECT_EQ(d, 1000000000);
    tile.Pixel(6, 5)->thr = 3;
    tile.Pixel(1, 4)->thr = 90; // out of range
    tile.Nearest(4, 4, &fv, &fh, &d, 80);
    EXPECT_EQ(fv, 6);
    EXPECT_EQ(fh, 5);
    EXPECT_EQ(d, 5);
    // Across the edge: (0, 0) is next to (8, 8).
    tile.Pixel(8, 8)->thr = 1;
    tile.Nearest(0, 0, &fv, &fh, &d, 80);
    EXPECT_EQ(fv, 8);
    EXPECT_EQ(fh, 8);
    EXPECT_EQ(d, 2);

    // A tile that can be marked filled without a fill run.
    struct Fill : Ssb {
        void markFilled() { status = kStatusFilled; }
    };
    Fill filled;
    ASSERT_EQ(filled.Init(0, 6, 0, 1, 0, 1), 0);
    EXPECT_EQ(filled.Retouche_maxlevel(10), 115);
    for (int v = 0; v < 6; ++v)
        for (int h = 0; h < 6; ++h)
            filled.Pixel(v, h)->thr = v * 6 + h;
    filled.ClearErrors();
    // A filled tile: 36 thresholds 0..35, maxlevel 20 clips 16 of them.
    filled.markFilled();
    EXPECT_EQ(filled.Retouche_maxlevel(20), 16);
    EXPECT_EQ(filled.getMaxlevel(), 20);
    EXPECT_EQ(filled.Pixel(5, 5)->thr, 19);
    EXPECT_EQ(filled.Retouche_maxlevel(0), 0);
}

TEST(DottavelSsb, FattenAndRepos)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 8, 0, 1, 0, 1), 0);
    tile.Pixel(2, 2)->thr = 5;
    ASSERT_EQ(tile.Fatten(2, 2), 0);
    EXPECT_EQ(tile.Pixel(2, 3)->thr, 5);
    EXPECT_EQ(tile.Pixel(3, 2)->thr, 5);
    EXPECT_EQ(tile.Pixel(3, 3)->thr, 5);
    EXPECT_EQ(tile.Pixel(4, 4)->thr, -1);

    // Two dot pixels side by side: repositioning moves one away from the other.
    Ssb dots;
    ASSERT_EQ(dots.Init(0, 8, 0, 1, 0, 1), 0);
    dots.Pixel(4, 4)->thr = 0;
    dots.Pixel(4, 5)->thr = 1;
    ASSERT_EQ(dots.Repos(10, 2), 0);
    int placed = 0;
    std::vector<std::pair<int, int>> where;
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h)
            if (dots.Pixel(v, h)->thr >= 0) {
                ++placed;
                where.emplace_back(v, h);
            }
    ASSERT_EQ(placed, 2);
    int dv = 0;
    int dh = 0;
    EXPECT_GT(dots.ShortestVector(where[0].first, where[0].second, where[1].first, where[1].second, dv, dh), 1);
}

TEST(DottavelSsb, InjectedAllocationFailuresLeaveTheTile)
{
    struct Case {
        const char* name;
        int expected;
        int (*run)(Ssb&);
    };
    const Case cases[] = {
        {"SwapVer", 105, [](Ssb& t) { return t.SwapVerCenter(); }},
        {"SwapHor", 105, [](Ssb& t) { return t.SwapHorCenter(); }},
        {"Rotate", -1, [](Ssb& t) { return t.RotateCenter(1); }},
        {"Shift", 106, [](Ssb& t) { return t.Shift(1, 1); }},
    };
    for (const Case& c : cases) {
        for (int after = 0; after < 3; ++after) {
            Ssb tile;
            ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
            fillRandom(tile, -17);
            const auto before = thresholds(tile);
            TileMemory_FailAfter(after);
            const int result = c.run(tile);
            TileMemory_FailAfter(-1);
            if (result == 0)
                continue; // this step needed fewer allocations
            EXPECT_EQ(tile.GetErrorNr(), c.expected) << c.name << " " << after;
            EXPECT_EQ(tile.getA(), 3) << c.name;
            EXPECT_EQ(tile.getB(), 4) << c.name;
            EXPECT_EQ(tile.getM(), 1) << c.name;
            EXPECT_EQ(thresholds(tile), before) << c.name << " " << after;
        }
    }
    // A failing Init of Duplicate keeps the old tile.
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    fillRandom(tile, -17);
    const auto before = thresholds(tile);
    TileMemory_FailAfter(3);
    EXPECT_NE(tile.Duplicate(2, 1), 0);
    TileMemory_FailAfter(-1);
    EXPECT_EQ(tile.getA(), 3);
    EXPECT_EQ(thresholds(tile), before);
    EXPECT_EQ(tile.GetErrorNr(), 113);
}

TEST(DottavelSsb, TransformDetails)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    struct Row {
        int turns, reversed;
        bool turn, mirrorColumns, mirrorRows;
    };
    const Row rows[] = {{0, 0, false, false, false}, {1, 0, true, false, false}, {2, 0, false, true, true},
                        {3, 0, true, true, true},    {0, 1, false, false, true}, {3, 1, true, true, false},
                        {-1, 0, true, false, false}, {5, 0, true, false, false}};
    for (const Row& r : rows) {
        const auto d = tile.DetermineTransformations(r.turns, r.reversed, 0);
        EXPECT_EQ(d.turn90, r.turn) << r.turns;
        EXPECT_EQ(d.mirrorColumns, r.mirrorColumns) << r.turns;
        EXPECT_EQ(d.mirrorRows, r.mirrorRows) << r.turns << " " << r.reversed;
    }
    const auto plain = tile.DetermineTransformations(0, 0, 0);
    EXPECT_EQ(plain.shiftV, 3); // the reference point (A, 0)
    EXPECT_EQ(plain.shiftH, 0);
    int turns = 0;
    int reverse = 0;
    Ssb::GetRotateAndReverseFlag(1, 0, &turns, &reverse);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(reverse, 1);
    Ssb::GetRotateAndReverseFlag(0, 0, &turns, &reverse);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(reverse, 0);
}

namespace {

// A press curve whose inverse evaluation is the square of the tone.
class SquareCurve : public CCorvaneCurve_i {
public:
    int ConstructCurve(const CorvaneCurveParameters&) override { return 0; }
    double GetY(double x) const override { return std::sqrt(x); }
    double GetX(double y) const override { return y * y; }
    int GetCurve(int, double*) const override { return 0; }
    double GetHighlightJunction() const override { return 0; }
    double GetShadowJunction() const override { return 1; }
};

} // namespace

TEST(DottavelSsb, ApplyCurveMapsThroughTheInverse)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 0, 1), 0);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = v * 10 + h;
    tile.Pixel(0, 0)->thr = -1; // no threshold: stays
    SquareCurve curve;
    EXPECT_EQ(tile.ApplyCurve(nullptr), 0);
    EXPECT_EQ(tile.ApplyCurve(&curve), 0);
    EXPECT_EQ(tile.Pixel(0, 0)->thr, -1);
    for (int t = 1; t < 100; ++t) {
        // round(100 * (t / 100)^2), half away from zero, at most 99.
        const int expected = std::min(99, static_cast<int>(std::floor(t * t / 100.0 + 0.5)));
        EXPECT_EQ(tile.Pixel(t / 10, t % 10)->thr, expected) << t;
    }
}

TEST(DottavelSsb, FillPreparationAndRest)
{
    // Every rotated tile marks exactly A^2 + B^2 inside pixels.
    for (auto ab : {std::pair<int, int>{3, 4}, {5, 12}, {1, 1}, {7, 2}, {0, 9}}) {
        Ssb tile;
        ASSERT_EQ(tile.Init(ab.first, ab.second, 0, 1, 0, 1), 0);
        EXPECT_EQ(countInside(tile), ab.first * ab.first + ab.second * ab.second) << ab.first << "," << ab.second;
    }
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 0, 1), 0);
    fillRandom(tile, -2);
    tile.Pixel(3, 1)->clus = 7;
    // SsbFillInit frees every inside pixel again, also at status 130.
    ASSERT_EQ(tile.SsbFillInit(), 0);
    EXPECT_EQ(tile.getStatus(), 130);
    for (int v = 0; v < 7; ++v)
        for (int h = 0; h < 7; ++h) {
            const Ssb::pixel* p = tile.Pixel(v, h);
            EXPECT_TRUE(p->thr == -1 || p->thr == -3);
            EXPECT_EQ(p->clus, p->thr);
        }
    ASSERT_EQ(tile.FillRest(4), 0);
    for (int t : thresholds(tile))
        EXPECT_TRUE(t == 4 || t == -3);
    tile.Invalidate(3);
    for (int t : thresholds(tile))
        EXPECT_TRUE(t == -1 || t == -3);
    // Without a matrix SsbFillInit allocates one.
    ASSERT_EQ(tile.DeAllocate(), 0);
    ASSERT_EQ(tile.SsbFillInit(), 0);
    EXPECT_EQ(countInside(tile), 25);
}

TEST(DottavelSsb, FullTransformTurnsTheTile)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 5, 0, 1, 0, 1), 0);
    for (int v = 0; v < 5; ++v)
        for (int h = 0; h < 5; ++h)
            tile.Pixel(v, h)->thr = v * 5 + h;
    // Rotation job only: a quarter turn about the centre (2, 2), no shift.
    ASSERT_EQ(tile.FullTransform(1, 0, 0, 0, 0), 0);
    for (int v = 0; v < 5; ++v)
        for (int h = 0; h < 5; ++h)
            EXPECT_EQ(tile.Pixel(2 + (h - 2), 2 - (v - 2))->thr, v * 5 + h);
}

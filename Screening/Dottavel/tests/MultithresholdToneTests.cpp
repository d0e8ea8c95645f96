// Multi-threshold tile: transforms, duplication, maxlevel change and tone operations carry the
// flips along.
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/MultithresholdSsb.h>
#include <PressCurves/CorvaneCurve.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using FlipSupport::Get;
using FlipSupport::Set;
using List = std::vector<int>;

namespace {

// Every inside pixel gets a distinct threshold and the list [threshold, marker] with a marker
// unique to the pixel, so that moved records can be traced.
void tracedTile(CMultithresholdSsb& tile, int a, int b)
{
    ASSERT_EQ(tile.Init(a, b, 0, 1, 100000, 1), 0);
    const int side = a + b;
    int k = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr != -3)
                tile.Pixel(v, h)->thr = (k++ * 37) % 997;
    ASSERT_EQ(tile.ConvertToFlips(), 0);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr != -3)
                tile.UpdateFlips(v, h, 50000 + v * side + h, -1);
}

unsigned crc(const CMultithresholdSsb& tile)
{
    const auto flips = FlipSupport::All(tile);
    return TileSupport::TileChecksum(tile, &flips);
}

// Each pixel's first flip is still its threshold and every marker is there once.
void expectRecordsFollow(const CMultithresholdSsb& tile, size_t count)
{
    std::set<int> markers;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            if (tile.Pixel(v, h)->thr == -3)
                continue;
            const List l = Get(tile, v, h);
            ASSERT_EQ(l.size(), 2u) << v << "," << h;
            EXPECT_EQ(l[0], tile.Pixel(v, h)->thr);
            markers.insert(l[1]);
        }
    EXPECT_EQ(markers.size(), count);
}

class IdentityCurve : public CCorvaneCurve_i {
public:
    int ConstructCurve(const CorvaneCurveParameters&) override { return 0; }
    double GetY(double x) const override { return x; }
    double GetX(double y) const override { return y; }
    int GetCurve(int, double*) const override { return 0; }
    double GetHighlightJunction() const override { return 0; }
    double GetShadowJunction() const override { return 1; }
};

// A 1 x n row tile of maxlevel ml holding one pixel per listed flip list.
void rowTile(CMultithresholdSsb& tile, int ml, const std::vector<List>& lists)
{
    ASSERT_EQ(tile.Init(0, static_cast<int>(lists.size()), 0, 1, ml, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    for (size_t k = 0; k < lists.size(); ++k) {
        tile.Pixel(0, static_cast<int>(k))->thr = 7;
        Set(tile, 0, static_cast<int>(k), lists[k]);
    }
}

} // namespace

TEST(DottavelMultithresholdTone, BumpScreen)
{
    CMultithresholdSsb tile;
    rowTile(tile, 1000, {{100}, {550}, {1000}, {50}, {50, 550}});
    ASSERT_EQ(tile.BumpScreen(0, 0.1), 0);
    EXPECT_EQ(Get(tile, 0, 0), List{0});
    EXPECT_EQ(Get(tile, 0, 1), List{500});
    EXPECT_EQ(Get(tile, 0, 2), List{1000});
    EXPECT_EQ(Get(tile, 0, 3), List{0});
    EXPECT_EQ(Get(tile, 0, 4), (List{0, 500}));
    EXPECT_EQ(tile.Pixel(0, 1)->thr, 7); // thresholds stay
    ASSERT_EQ(tile.BumpScreen(0, 0), 0);
    EXPECT_EQ(Get(tile, 0, 1), List{500});
}

TEST(DottavelMultithresholdTone, BezierCurve)
{
    const int old = 256;
    std::vector<List> lists;
    for (int f = 0; f < old; f += 15)
        lists.push_back({f});
    CMultithresholdSsb fifth;
    rowTile(fifth, old, lists);
    fifth.ApplyBezierCurve(1, 0, 0, 0, 0, 0, 0);
    for (size_t k = 0; k < lists.size(); ++k) {
        const int f = lists[k][0];
        const int expected = std::max(0, static_cast<int>(std::trunc(std::pow((f + 1.0) / old, 5) * old + 0.5)) - 1);
        EXPECT_EQ(Get(fifth, 0, static_cast<int>(k)), List{expected}) << f;
        EXPECT_EQ(fifth.Pixel(0, static_cast<int>(k))->thr, 7);
    }
    CMultithresholdSsb ones;
    rowTile(ones, old, lists);
    ones.ApplyBezierCurve(1, 1, 1, 1, 1, 1, 1000);
    EXPECT_EQ(ones.getMaxlevel(), 1000);
    for (size_t k = 0; k < lists.size(); ++k)
        EXPECT_EQ(Get(ones, 0, static_cast<int>(k)), List{999});
}

TEST(DottavelMultithresholdTone, IdentityCurveKeepsFlips)
{
    CMultithresholdSsb tile;
    rowTile(tile, 256, {{0, 5}, {100, 200, 255}, {256}});
    IdentityCurve curve;
    ASSERT_EQ(tile.ApplyCurve(&curve), 0);
    EXPECT_EQ(Get(tile, 0, 0), (List{0, 5}));
    EXPECT_EQ(Get(tile, 0, 1), (List{100, 200, 255}));
    EXPECT_EQ(Get(tile, 0, 2), List{256}); // at or above maxlevel: unchanged
    EXPECT_EQ(tile.ApplyCurve(nullptr), 0);
}

TEST(DottavelMultithresholdTone, EvenSpreadLinearisationKeepsFlips)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 100, 1), 0);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = v * 10 + h; // one pixel per level
    ASSERT_EQ(tile.ConvertToFlips(), 0);
    const auto before = FlipSupport::All(tile);
    ASSERT_EQ(tile.Stuffe_linearize(0, 0, nullptr, 0), 0);
    EXPECT_EQ(FlipSupport::All(tile), before);
    // A caller's counter that says every pixel prints from level 0 maps every level to the top.
    std::vector<int> counter(101, 100);
    ASSERT_EQ(tile.Stuffe_linearize(0, 0, counter.data(), 0), 0);
    EXPECT_EQ(Get(tile, 3, 3), List{99});
    // One pixel over one level of 256 counts no pixel share: nothing to spread over.
    CMultithresholdSsb empty;
    ASSERT_EQ(empty.Init(0, 1, 0, 1, 256, 1), 0);
    empty.Pixel(0, 0)->thr = 40;
    ASSERT_EQ(empty.ConvertToFlips(), 0);
    EXPECT_EQ(empty.Stuffe_linearize(1, 0, nullptr, 0), -1);
    EXPECT_EQ(Get(empty, 0, 0), List{40});
}

TEST(DottavelMultithresholdTone, DuplicateCopiesEveryCell)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(3, 4, 0, 1, 256, 1), 0);
    ASSERT_EQ(tile.ConvertToFlips(), 0);
    ASSERT_NE(tile.Flips(1, 3)->nflips, -3);
    Set(tile, 1, 3, {10, 20, 30, 40, 50});
    ASSERT_EQ(tile.Duplicate(2, 1), 0);
    EXPECT_EQ(tile.getA(), 6);
    EXPECT_EQ(tile.getB(), 8);
    for (auto [v, h] : {std::pair{4, 3}, {1, 7}, {8, 6}, {5, 10}})
        EXPECT_EQ(Get(tile, v, h), (List{10, 20, 30, 40, 50})) << v << "," << h;
    ASSERT_EQ(tile.Duplicate(1, 3), 0);
    EXPECT_EQ(tile.getMaxlevel(), 768);
    EXPECT_EQ(Get(tile, 4, 3), (List{30, 60, 90, 120, 150}));
}

TEST(DottavelMultithresholdTone, RotateErrors)
{
    CMultithresholdSsb tile;
    tracedTile(tile, 3, 4);
    const unsigned before = crc(tile);
    EXPECT_EQ(tile.Rotate(4, -1, -1, false), 103);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Rot number > 3"), std::string::npos);
    EXPECT_EQ(tile.Rotate(0, -1, -1, false), 0);
    EXPECT_EQ(crc(tile), before);
    CMultithresholdSsb constructed;
    EXPECT_EQ(constructed.Rotate(1, -1, -1, false), 115);
}

TEST(DottavelMultithresholdTone, RotationsAndMirrorsRestore)
{
    for (auto [a, b] : {std::pair{3, 4}, {2, 5}, {0, 7}, {5, 8}}) {
        CMultithresholdSsb tile;
        tracedTile(tile, a, b);
        const unsigned before = crc(tile);
        const size_t count = static_cast<size_t>(a * a + b * b);
        ASSERT_EQ(tile.RotateCenter(1), 0);
        expectRecordsFollow(tile, count);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(tile.RotateCenter(1), 0);
        EXPECT_EQ(crc(tile), before) << a << "," << b;
        ASSERT_EQ(tile.SwapVerCenter(), 0);
        expectRecordsFollow(tile, count);
        ASSERT_EQ(tile.SwapVerCenter(), 0);
        EXPECT_EQ(crc(tile), before) << a << "," << b;
        ASSERT_EQ(tile.SwapHorCenter(), 0);
        ASSERT_EQ(tile.SwapHorCenter(), 0);
        EXPECT_EQ(crc(tile), before) << a << "," << b;
        ASSERT_EQ(tile.Shift(2, 3), 0);
        expectRecordsFollow(tile, count);
    }
}

TEST(DottavelMultithresholdTone, SetNewMaxlevelScalesFlips)
{
    CMultithresholdSsb tile;
    rowTile(tile, 100, {{10, 50, 100}});
    ASSERT_EQ(tile.SetNewMaxlevel(100, 0), 0);
    EXPECT_EQ(Get(tile, 0, 0), (List{10, 50, 100}));
    ASSERT_EQ(tile.SetNewMaxlevel(200, 0), 0);
    EXPECT_EQ(tile.getMaxlevel(), 200);
    EXPECT_EQ(Get(tile, 0, 0), (List{20, 100, 200}));
    EXPECT_EQ(tile.Pixel(0, 0)->thr, 14);
}

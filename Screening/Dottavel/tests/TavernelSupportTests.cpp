// Support pixels, microlight dots and the New Smooth power: what a support code places and where,
// support pixels in a tile with flips, the microlight dot shapes, the four-neighbourhood and the
// two power rules of the dot-size decrease.
#include "FlipSupport.h"
#include "TavernelSupport.h"
#include "TileSupport.h"

#include <Dottavel/Random.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

using TavernelSupport::Bound;
using TavernelSupport::Params;

namespace {

int supportRoundAway(double x)
{
    return static_cast<int>(x >= 0 ? std::trunc(x + 0.5) : -std::trunc(-x + 0.5));
}

using Flips = std::vector<std::vector<int>>;

// The box positions whose flip lists differ.
std::set<std::pair<int, int>> changed(const CMultithresholdSsb& tile, const Flips& before)
{
    std::set<std::pair<int, int>> out;
    const Flips after = FlipSupport::All(tile);
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (after[size_t(v) * side + h] != before[size_t(v) * side + h])
                out.insert({v, h});
    return out;
}

std::pair<int, int> wrapped(const Ssb& tile, int v, int h)
{
    tile.Normalise_fast(v, h);
    return {v, h};
}

} // namespace

TEST(DottavelTavernelSupport, SupportValueBelowOneDoesNothing)
{
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound b;
    ASSERT_EQ(b.Activate(Params(25, 3), *tile), 0);
    ASSERT_EQ(b.effect.side(0).supportValue, 0);
    ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
    const unsigned before = TileSupport::TileChecksum(*tile);
    EXPECT_EQ(b.effect.Perforate_SupportDots(0, 1), 0);
    EXPECT_EQ(b.effect.Perforate_SupportDots(0, 2), 0);
    EXPECT_EQ(TileSupport::TileChecksum(*tile), before);
    EXPECT_FALSE(tile->HasFlips());

    Bound c;
    quillon_properties_t p = Params(25, 3);
    p.scafpixels_h = 3;
    auto other = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    ASSERT_EQ(c.Activate(p, *other), 0);
    EXPECT_EQ(c.effect.side(0).supportValue, 30);
    ASSERT_EQ(c.effect.SetupClusterDatabase(0), 0);
    EXPECT_EQ(c.effect.Perforate_SupportDots(0, 1), 0);
    EXPECT_EQ(c.effect.side(0).supportValue, 1);
}

TEST(DottavelTavernelSupport, DoubleRulingSupportPixelsByTwoDrawsPerCoordinate)
{
    for (int code : {1, 4}) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.scafpixels_h = code;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
        ASSERT_EQ(tile->ConvertToFlips(), 0);
        const Flips before = FlipSupport::All(*tile);
        tile->SetGlobalSeed(-777);
        ASSERT_EQ(b.effect.Perforate_SupportDots(0, 2), 0) << b.effect.GetErrorBuffer();
        // The draws again: per dot and coordinate one unused draw, then the one that picks the
        // pixel at or after the half-diagonal point (10, 10) from the dot centre.
        int seed = -777;
        std::set<std::pair<int, int>> expected;
        for (int slot : b.effect.clusterOrder()) {
            const auto& c = b.effect.clusters()[slot];
            rnd(&seed);
            const int x = supportRoundAway(c.centreV + 10 + rnd(&seed));
            rnd(&seed);
            const int y = supportRoundAway(c.centreH + 10 + rnd(&seed));
            EXPECT_TRUE(x == c.centreV + 10 || x == c.centreV + 11);
            if (code == 1) {
                expected.insert(wrapped(*tile, x, y));
            } else {
                for (auto [dv, dh] : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
                    expected.insert(wrapped(*tile, x + dv, y + dh));
            }
        }
        EXPECT_EQ(tile->GetGlobalSeed(), seed) << "four draws per dot";
        EXPECT_EQ(changed(*tile, before), expected) << "code " << code;
        for (auto [v, h] : expected)
            EXPECT_EQ(FlipSupport::Get(*tile, v, h).front(), 0);
        b.effect.FreeClusterDatabase();
    }
}

TEST(DottavelTavernelSupport, SupportPixelInAFlipTile)
{
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound b;
    ASSERT_EQ(b.Activate(Params(25, 2), *tile), 0);
    const int tv = b.effect.side(0).value;
    ASSERT_EQ(tile->ConvertToFlips(), 0);
    // A pixel that switches on above the transition value prints from 0 to it, then its own flips.
    int high = -1, low = -1;
    const int side = tile->getA() + tile->getB();
    for (int h = 0; h < side && (high < 0 || low < 0); ++h) {
        const int t = tile->Pixel(0, h)->thr;
        if (t > tv + 10 && high < 0)
            high = h;
        if (t > 0 && t < tv && low < 0)
            low = h;
    }
    ASSERT_GE(high, 0);
    ASSERT_GE(low, 0);
    const int t = FlipSupport::Get(*tile, 0, high).front();
    ASSERT_EQ(b.effect.SetSupportPixel(0, high, 0), 0);
    EXPECT_EQ(FlipSupport::Get(*tile, 0, high), (std::vector<int>{0, tv, t}));
    EXPECT_TRUE(TavernelSupport::Prints(*tile, 0, high, 0));
    EXPECT_FALSE(TavernelSupport::Prints(*tile, 0, high, tv));
    EXPECT_TRUE(TavernelSupport::Prints(*tile, 0, high, t));
    ASSERT_EQ(b.effect.SetSupportPixel(0, low, 0), 0);
    EXPECT_EQ(FlipSupport::Get(*tile, 0, low), (std::vector<int>{0}));
    // Without flips a support pixel simply prints at every level.
    auto plain = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound c;
    ASSERT_EQ(c.Activate(Params(25, 2), *plain), 0);
    ASSERT_EQ(c.effect.SetSupportPixel(3, 7, 0), 0);
    int v = 3, h = 7;
    plain->Normalise_fast(v, h);
    EXPECT_EQ(plain->Pixel(v, h)->thr, 0);
}

TEST(DottavelTavernelSupport, MicrolightDotShapes)
{
    // A dot centre (20 i, 20 j) of the axis-parallel tile, displaced six pixels along the columns.
    struct Case {
        int size;
        std::vector<std::pair<int, int>> offsets;
    };
    const Case cases[] = {{1, {{0, 6}}},
                          {2, {{0, 6}, {0, 7}}},         // along the displacement
                          {3, {{0, 6}, {1, 6}}},         // across it
                          {4, {{0, 6}, {0, 7}, {1, 6}, {1, 7}}},
                          {5, {{-1, 5}, {-1, 6}, {0, 5}, {0, 6}, {1, 5}, {1, 6}}}};
    for (const Case& k : cases) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.microlight_size = k.size;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        ASSERT_EQ(b.effect.side(0).mlPixels, k.size);
        ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
        ASSERT_EQ(tile->ConvertToFlips(), 0);
        const Flips before = FlipSupport::All(*tile);
        CTavernel_Priv::Cluster c = b.effect.clusters()[b.effect.clusterOrder()[7]];
        ASSERT_EQ(b.effect.SetMicroLightDot(c, c.cv, c.ch, 0.0, 6.0, 1), 0) << b.effect.GetErrorBuffer();
        std::set<std::pair<int, int>> expected;
        for (auto [dv, dh] : k.offsets)
            expected.insert(wrapped(*tile, supportRoundAway(c.cv) + dv, supportRoundAway(c.ch) + dh));
        if (k.size == 5) {
            // Five pixels: a rectangle across the displacement, of length ceil(sqrt 5) = 3 and
            // width 5 / 3 = 1.
            expected.clear();
            for (int dv : {-1, 0, 1})
                expected.insert(wrapped(*tile, supportRoundAway(c.cv) + dv, supportRoundAway(c.ch) + 6));
        }
        EXPECT_EQ(changed(*tile, before), expected) << "size " << k.size;
        for (auto [v, h] : expected)
            EXPECT_EQ(FlipSupport::Get(*tile, v, h).back(), 1);
        b.effect.FreeClusterDatabase();
    }
}

TEST(DottavelTavernelSupport, FourNeighbourhoodNeverDiagonal)
{
    // The flip fill with one-pixel microlight dots; a microlight pixel prints from level 0 until
    // its neighbour dot starts, then again from its own threshold.
    std::map<int, int> diagonal;
    for (int size : {1, -1}) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.microlight_size = size;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        ASSERT_EQ(b.effect.ApplyEffect(), 0) << b.effect.GetErrorBuffer();
        ASSERT_TRUE(tile->HasFlips());
        const int side = tile->getA() + tile->getB();
        const int mn = tile->getM() + tile->getN();
        int found = 0;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const std::vector<int> f = FlipSupport::Get(*tile, v, h);
                if (f.size() != 3 || f[0] != 0)
                    continue;
                ++found;
                const int slot = tile->Pixel(v, h)->clus;
                const double cv = 20.0 * (slot / mn), ch = 20.0 * (slot % mn - tile->getM());
                double dv = 0, dh = 0;
                tile->ShortestVectord(cv, ch, v, h, dv, dh);
                if (std::min(std::fabs(dv), std::fabs(dh)) >= 3)
                    ++diagonal[size];
                else
                    EXPECT_LE(std::min(std::fabs(dv), std::fabs(dh)), 2.0);
            }
        EXPECT_GT(found, 0) << size;
    }
    EXPECT_GT(diagonal[1], 0);
    EXPECT_EQ(diagonal[-1], 0);
}

TEST(DottavelTavernelSupport, DecreasePowerRules)
{
    struct Case {
        int reposition, sclevel, d;
        const char* line;
    };
    // End value 250; print value 50 for a printable dot of 5, else 0.
    const Case cases[] = {{905, 0, 1, "DecreaseDot power: 1.00000 mode:1"},
                          {905, 0, 2, "DecreaseDot power: 4.00000 mode:2"},     // (250 - 50) / (50 - 0)
                          {905, 100, 2, "DecreaseDot power: 200.00000 mode:2"}, // bump 400 above 50: lim 49
                          {0, 0, 3, "DecreaseDot power: -0.10000 mode:3"},      // (2 - 3) / 10
                          {0, 0, 1, "DecreaseDot power: 1.00000 mode:1"}};
    for (const Case& k : cases) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, 3);
        p.reposition_nb = k.reposition;
        p.sclevel = k.sclevel;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        ASSERT_EQ(b.effect.side(0).endValue, 250);
        ASSERT_EQ(b.effect.side(0).printValue, k.reposition ? 50 : 0);
        ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
        b.effect.SetDebugLevel(1, 3);
        testing::internal::CaptureStdout();
        const int rc = b.effect.DecreaseDotSizeForIncreasingTone(k.d, b.effect.side(0).value, 2, 0, nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 0) << b.effect.GetErrorBuffer();
        EXPECT_NE(out.find(k.line), std::string::npos) << out;
        b.effect.FreeClusterDatabase();
    }
    // Nothing below d = 1.
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound b;
    ASSERT_EQ(b.Activate(Params(25, 3), *tile), 0);
    EXPECT_EQ(b.effect.DecreaseDotSizeForIncreasingTone(0, 250, 2, 0, nullptr), 0);
    EXPECT_FALSE(tile->HasFlips());
}

TEST(DottavelTavernelSupport, OpenDivisionsRecordAnErrorAndKeepTheTile)
{
    // No reservation at all (a transition radius beyond the cell with the limits off, and a
    // repositioning of 0.1): the level step would divide by zero pixels.
    setenv("KOVATERM_NOLIMITS", "1", 1);
    auto tile = TavernelSupport::Tile(0, 60, 0, 6, 1000);
    const unsigned before = TileSupport::TileChecksum(*tile);
    Bound b;
    quillon_properties_t p = Params(90, 2);
    p.dist_h = -3.0;
    const int rc = b.Activate(p, *tile);
    unsetenv("KOVATERM_NOLIMITS");
    ASSERT_EQ(rc, 0);
    ASSERT_DOUBLE_EQ(b.effect.side(0).repositioning, 0.1);
    EXPECT_NE(b.effect.ApplyEffect(), 0);
    EXPECT_NE(b.effect.GetErrorBuffer().find("No pixels reserved for the minimum dots"), std::string::npos);
    EXPECT_EQ(TileSupport::TileChecksum(*tile), before);

    // A New Smooth power of 0 ((2 - 2) / 10 without a print value) would divide by it.
    auto other = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    const unsigned otherBefore = TileSupport::TileChecksum(*other);
    Bound c;
    ASSERT_EQ(c.Activate(Params(25, 3), *other), 0);
    ASSERT_EQ(c.effect.side(0).printValue, 0);
    ASSERT_EQ(c.effect.SetupClusterDatabase(0), 0);
    EXPECT_NE(c.effect.DecreaseDotSizeForIncreasingTone(2, c.effect.side(0).value, 2, 0, nullptr), 0);
    EXPECT_FALSE(other->HasFlips());
    EXPECT_EQ(TileSupport::TileChecksum(*other), otherBefore);
    c.effect.FreeClusterDatabase();
}

TEST(DottavelTavernelSupport, DotSizeReport)
{
    const std::string file = testing::TempDir() + "/tavernel_dotsizes.txt";
    setenv("KOVATERM_SQT_DOTSIZES", file.c_str(), 1);
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound b;
    quillon_properties_t p = Params(9, 3);
    p.reposition_nb = 9;
    const int rc = b.Activate(p, *tile) == 0 ? b.effect.ApplyEffect() : -1;
    unsetenv("KOVATERM_SQT_DOTSIZES");
    ASSERT_EQ(rc, 0) << b.effect.GetErrorBuffer();
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        text.append(buffer, n);
    std::fclose(in);
    std::remove(file.c_str());
    // Ten levels per pixel: (ceil(40) + 90) steps; sizes 0 to 12, each row a tally per step.
    const std::string head = "maxlevel=4000, a=0, b=120, m=0, n=6, steps_per_pixel=10.00, num steps=130\n";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text.substr(0, 200);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    size_t rows = 0, pos = head.size();
    std::vector<int> perStep(130, 0);
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        const std::string row = text.substr(pos, end - pos);
        EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 130) << row;
        EXPECT_EQ(row.rfind(std::to_string(rows) + ";", 0), 0u);
        size_t q = row.find(';');
        for (int t = 0; t < 130; ++t) {
            perStep[t] += std::atoi(row.c_str() + q + 1);
            q = row.find(';', q + 1);
        }
        ++rows;
        pos = end + 1;
    }
    EXPECT_EQ(rows, 13u);
    // At step 0 every dot of the 36 is small (the support or the first dot, or none).
    EXPECT_EQ(perStep[0], 36);
}

// Perforation, inverse perforation and plate-cell flips built from single thresholds.
#include "FlipSupport.h"

#include <Dottavel/MultithresholdSsb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using FlipSupport::Get;
using List = std::vector<int>;

namespace {

constexpr int ML = 256;

// A 0/10 tile (every box position inside) with every threshold at value.
void flat(Ssb& tile, int maxlevel, int value)
{
    ASSERT_EQ(tile.Init(0, 10, 0, 1, maxlevel, 1), 0);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            tile.Pixel(v, h)->thr = value;
}

} // namespace

TEST(DottavelPerforation, PerfoFlips)
{
    CMultithresholdSsb screen;
    flat(screen, ML, 5);
    screen.Pixel(4, 4)->thr = 10;
    screen.Pixel(5, 5)->thr = 90;
    Ssb holes;
    flat(holes, 100, 0);
    ASSERT_EQ(screen.PerfoFlips(holes, 1), 0);
    EXPECT_EQ(Get(screen, 4, 4), (List{10, 90, ML + 1}));
    EXPECT_EQ(Get(screen, 5, 5), List{ML + 1}); // the last of its neighbourhood
    EXPECT_EQ(Get(screen, 3, 3), (List{5, 10, ML + 1}));
    EXPECT_EQ(Get(screen, 0, 0), List{ML + 1}); // its wrapped neighbourhood holds only 5
}

TEST(DottavelPerforation, PerfoFlipsRadiusZeroAndNoHoles)
{
    CMultithresholdSsb a;
    flat(a, ML, 5);
    a.Pixel(2, 3)->thr = 77;
    Ssb holes;
    flat(holes, 100, 0);
    ASSERT_EQ(a.PerfoFlips(holes, 0), 0);
    EXPECT_EQ(Get(a, 2, 3), List{ML + 1});
    EXPECT_EQ(Get(a, 7, 7), List{ML + 1});

    CMultithresholdSsb b;
    flat(b, ML, 5);
    b.Pixel(2, 3)->thr = 77;
    Ssb none;
    flat(none, 100, -1);
    ASSERT_EQ(b.PerfoFlips(none, 2), 0);
    EXPECT_EQ(Get(b, 2, 3), List{77});
    EXPECT_EQ(Get(b, 7, 7), List{5});

    EXPECT_EQ(b.PerfoFlips(none, 2), -1);
    const std::string errors = b.GetErrorBuffer(true);
    EXPECT_NE(errors.find("Flips already allocated"), std::string::npos);
}

TEST(DottavelPerforation, GeometryMismatchChangesNothing)
{
    CMultithresholdSsb screen;
    flat(screen, ML, 5);
    Ssb other;
    ASSERT_EQ(other.Init(0, 9, 0, 1, 100, 1), 0);
    EXPECT_EQ(screen.PerfoFlips(other, 1), -1);
    EXPECT_NE(screen.GetErrorBuffer(true).find("Difference in getB() values for perforation"), std::string::npos);
    EXPECT_EQ(screen.PerfoFlips2(other, 1, 0.5, 0.5, 0, 1), -1);
    EXPECT_EQ(screen.InversePerfoFlips(other, 1, 0.5, -1), -1);
    EXPECT_FALSE(screen.HasFlips());
    EXPECT_EQ(screen.Pixel(3, 3)->thr, 5);
}

TEST(DottavelPerforation, PerfoFlips2)
{
    struct Case {
        double start;
        double end;
        int t;
        int neighbour;
        List flips;
    };
    const Case cases[] = {
        // No compression at end 1.0: on at t, off when the neighbour prints, on at ML.
        {0.5, 1.0, 130, 250, {130, 250, ML}},
        // Compressed to start..start: on is not below off.
        {0.5, 0.5, 130, 250, {ML}},
        // A start below 0 opens at level 0 plus the neighbourhood term.
        {-1, 1.0, 10, 60, {10, 60, ML}},
        {-1, 1.0, 90, 5, {ML}},
    };
    for (const Case& c : cases) {
        CMultithresholdSsb screen;
        flat(screen, ML, 0);
        screen.Pixel(4, 4)->thr = c.t;
        screen.Pixel(4, 5)->thr = c.neighbour;
        Ssb perfo;
        flat(perfo, 100, 60); // no hole: 60 >= 50
        perfo.Pixel(4, 4)->thr = 0;
        ASSERT_EQ(screen.PerfoFlips2(perfo, 1.0, 0.5, c.start, 0, c.end), 0);
        EXPECT_EQ(Get(screen, 4, 4), c.flips) << c.start << " " << c.end << " " << c.t;
        if (c.end >= 1) {
            EXPECT_EQ(Get(screen, 4, 5), List{c.neighbour}); // no hole, no compression
        }
    }
    CMultithresholdSsb screen;
    flat(screen, ML, 0);
    Ssb perfo;
    flat(perfo, 100, 0);
    EXPECT_EQ(screen.PerfoFlips2(perfo, 1.0, 0.0, 0.5, 0, 1.0), -1); // no hole level
    EXPECT_FALSE(screen.HasFlips());
}

TEST(DottavelPerforation, InversePerfoFlips)
{
    CMultithresholdSsb screen;
    flat(screen, ML, 30);
    screen.Pixel(4, 4)->thr = 200;
    Ssb perfo;
    flat(perfo, 100, 60);
    perfo.Pixel(4, 4)->thr = 0;
    ASSERT_EQ(screen.InversePerfoFlips(perfo, 1.0, 0.5, -1), 0);
    EXPECT_EQ(Get(screen, 4, 4), (List{0, 30, 200}));
    EXPECT_EQ(Get(screen, 4, 5), List{30});
    // Existing flips stay and are worked on: a pixel that prints before its neighbours starts at 1.
    CMultithresholdSsb again;
    flat(again, ML, 30);
    again.Pixel(4, 4)->thr = 10;
    ASSERT_EQ(again.ConvertToFlips(), 0);
    ASSERT_EQ(again.InversePerfoFlips(perfo, 1.0, 0.5, -1), 0);
    EXPECT_EQ(Get(again, 4, 4), List{1});
}

TEST(DottavelPerforation, PlatecellFlips)
{
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 16, 0, 2, ML, 1), 0);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            tile.Pixel(v, h)->thr = (v * 16 + h) % ML;
    EXPECT_EQ(tile.PlatecellFlips(0), -1); // no centre tables
    EXPECT_FALSE(tile.HasFlips());
    tile.ClearErrors();
    ASSERT_EQ(tile.Create_DotCenters(0), 0);
    ASSERT_EQ(tile.AssignClusterIdx(nullptr, 0), 0) << tile.GetErrorBuffer();
    tile.Pixel(3, 3)->clus = 8; // beyond 2 (M+N)^2 - 1
    EXPECT_EQ(tile.PlatecellFlips(0), -1);
    EXPECT_FALSE(tile.HasFlips());
    tile.ClearErrors();
    tile.Pixel(3, 3)->clus = 0;
    ASSERT_EQ(tile.PlatecellFlips(1), 0);
    const double L = ML * 0.97;
    int patterned = 0;
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            const List l = Get(tile, v, h);
            const int on1 = static_cast<int>(t * 0.97);
            ASSERT_FALSE(l.empty());
            EXPECT_EQ(l[0], on1);
            if (l.size() == 1)
                continue;
            ASSERT_EQ(l.size(), 3u);
            ++patterned;
            const double x = std::sqrt(t / M_PI) + 5.0;
            double off = std::floor(x) * x * M_PI;
            if (off > 0.7 * L)
                off = on1 / L * 0.3 * L + 0.7 * L;
            EXPECT_EQ(l[1], static_cast<int>(off));
            EXPECT_EQ(l[2], static_cast<int>(on1 / L * (ML - L) + L));
        }
    EXPECT_GT(patterned, 0);
    EXPECT_EQ(tile.PlatecellFlips(0), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Flips already allocated"), std::string::npos);
}

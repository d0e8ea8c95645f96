// The services that the generation code reaches through a stochastic tile, one test per group:
// its error object, the tile itself, its flips, its own state, its fills and shapes, and the
// numeric and checksum routines.
#include <Dottavel/Crc32.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/Random.h>
#include <Dottavel/Vindral.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DottavelStochasticServices, ErrorObjectFlowsThroughTheTile)
{
    CQN_ErrorHandler parent("SCREEN");
    parent.SetDebugLevel(0, 1, 1, 3);
    Vindral tile(&parent);
    EXPECT_EQ(tile.GetDebugLevel(), 0);
    EXPECT_EQ(tile.FMClasCenters(2.0, 0, 0), 13456);
    EXPECT_TRUE(tile.InError());
    EXPECT_NE(tile.GetErrorBuffer().find("ERROR (Vindral::FMClasCenters [13456]): FMClasCenters minval must be !=0"),
              std::string::npos)
        << tile.GetErrorBuffer();
    EXPECT_EQ(parent.SetError("Caller::Run", tile, 1), 13456);
    EXPECT_FALSE(tile.InError());
    EXPECT_EQ(parent.AppendError("Caller::Run", 0, "Error in FMClasCenters()"), 13456);
    tile.ClearErrors();
    EXPECT_EQ(tile.GetErrorNr(), 0);
}

TEST(DottavelStochasticServices, TileLifeCycleAndInvert)
{
    Vindral tile(0);
    EXPECT_EQ(tile.getStatus(), 100);
    EXPECT_EQ(tile.getNclus(), 0);
    EXPECT_EQ(tile.Clusters(), nullptr);
    EXPECT_EQ(tile.AbsoluteMinimumDistance(), 2147483647);
    EXPECT_EQ(tile.Invert(), 115);
    tile.ClearErrors();
    ASSERT_EQ(tile.Init(3, 4, 1, 0, 0, 1), 0);
    EXPECT_EQ(tile.getStatus(), 130);
    EXPECT_EQ(tile.getMaxlevel(), 25);
    EXPECT_EQ(tile.Init(3, 4, 1, 0, 0, 1), 115);
    tile.ClearErrors();
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0);
    int inside = 0;
    for (int v = 0; v < 7; ++v)
        for (int h = 0; h < 7; ++h)
            if (tile.Pixel(v, h)->thr != -3) {
                ++inside;
                const int t = tile.Pixel(v, h)->thr;
                tile.Invert();
                EXPECT_EQ(tile.Pixel(v, h)->thr, 24 - t);
                tile.Invert();
            }
    EXPECT_EQ(inside, 25);
}

TEST(DottavelStochasticServices, FlipsOfAStochasticTile)
{
    Vindral tile(0);
    ASSERT_EQ(tile.Init(0, 8, 0, 1, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0);
    ASSERT_EQ(tile.ConvertToFlips(), 0) << tile.GetErrorBuffer();
    EXPECT_TRUE(tile.HasFlips());
    const flippix* f = tile.Flips(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->nflips, 1);
    EXPECT_EQ(f->flips[0], tile.Pixel(0, 0)->thr);
}

TEST(DottavelStochasticServices, ShapesAndLevelsOfTheFills)
{
    // A Velkor tile and a placed, minimum-dot filled tile both end filled, every pixel assigned.
    Ssb velkor;
    ASSERT_EQ(velkor.MakeVelkor(1, 2, 0, 1, 7, 0, nullptr), 0);
    EXPECT_EQ(velkor.getStatus(), 140);
    EXPECT_EQ(velkor.getB(), 14);
    Vindral tile(0);
    ASSERT_EQ(tile.Init(0, 24, 0, 2, 0, 1), 0);
    ASSERT_EQ(tile.FMClasCenters(2.0, -1, 0), 0);
    ASSERT_EQ(tile.FillAmMin(1, 0, -1, 0, 0), 0) << tile.GetErrorBuffer();
    for (int v = 0; v < 24; ++v)
        for (int h = 0; h < 24; ++h)
            EXPECT_GE(tile.Pixel(v, h)->thr, 0);
}

TEST(DottavelStochasticServices, NumericAndChecksumRoutines)
{
    EXPECT_EQ(gcd_m(12, 18), 6);
    EXPECT_EQ(gcd_m(0, 5), 0);
    const int values[] = {12, 18, 30};
    EXPECT_EQ(multi_gcd(values, 3), 6);
    EXPECT_EQ(modulo(-7, 3), 2);
    int height = -1, width = -1, shift = -1, back = -1;
    ssb2csb_parameters(0, 0, &height, &width, &shift, &back);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(calcTileRepeatLength(0, 9), 9);
    int K = 0, L = 0, Mk = 0;
    EXPECT_EQ(ABMN_to_KLM(0, 0, 1, 1, &K, &L, &Mk), -1);
    CCrc32 crc;
    EXPECT_EQ(crc.Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.Compute("", 0), 0u);
    int seed = -1234;
    rnd_init();
    const double first = rnd(&seed);
    seed = -1234;
    rnd_init();
    EXPECT_EQ(rnd(&seed), first);
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
}

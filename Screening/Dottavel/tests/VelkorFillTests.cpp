// The Velkor fill: dot size and offsets from resolution, frequency and angle, the pattern size,
// the density filters, the multiplication into dots and the level histogram of the result.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

TEST(DottavelVelkor, DotSizeAndOffsetsFromResolutionFrequencyAndAngle)
{
    struct Row {
        double res, freq, angle;
        int a, b, oa, ob, swap;
    };
    // 2400 dpi at 240: q = 5, a = 2, b = round(2.5) = 3. 15 degrees: 75 after the swap, s = 2.
    // 45 degrees: s = (6 - 5) >> 1 = 0. 0 dpi stands for 4000: q = 0.05 * 4000^2 / 400^2 = 5.
    const Row rows[] = {{2400, 240, 15, 2, 3, 0, 2, 1},  {2400, 240, 45, 2, 3, 0, 0, 0},
                        {0, 400, 75, 2, 3, 0, 2, 0},     {2400, 120, 60, 4, 5, 0, 1, 0},
                        {4000, 600, -30, 1, 2, 0, 1, 0}, {1000, 1000, 80, 1, 0, 0, -1, 0}};
    for (const Row& r : rows) {
        int a = 0, b = 0, oa = -9, ob = -9, swap = -9;
        ASSERT_EQ(Ssb::VelkorDotSize(r.res, r.freq, r.angle, a, b, oa, ob, swap), 0);
        EXPECT_EQ(a, r.a) << r.res << " " << r.freq << " " << r.angle;
        EXPECT_EQ(b, r.b) << r.res << " " << r.freq << " " << r.angle;
        EXPECT_EQ(oa, r.oa) << r.angle;
        EXPECT_EQ(ob, r.ob) << r.angle;
        EXPECT_EQ(swap, r.swap) << r.angle;
    }
    int a, b, oa, ob, swap;
    EXPECT_EQ(Ssb::VelkorDotSize(2400, 0, 45, a, b, oa, ob, swap), -1);
    EXPECT_EQ(Ssb::VelkorDotSize(2400, NAN, 45, a, b, oa, ob, swap), -1);
    Ssb tile;
    EXPECT_EQ(tile.MakeVelkor(2400.0, -5.0, 45.0, 21, 0, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_NE(tile.GetErrorBuffer().find("Invalid frequency"), std::string::npos);
    // A finite resolution not above 0 stands for 4000; a non-finite one, or a non-finite
    // frequency or angle, is refused and makes no tile.
    const double nan = std::nan("");
    const struct {
        double res, freq, angle;
        const char* message;
    } refused[] = {{nan, 240, 45, "Invalid resolution"},       {-INFINITY, 240, 45, "Invalid resolution"},
                   {INFINITY, 240, 45, "Invalid resolution"},  {2400, INFINITY, 45, "Invalid frequency"},
                   {2400, nan, 45, "Invalid frequency"},       {2400, 240, nan, "Invalid angle"},
                   {2400, 240, -INFINITY, "Invalid angle"}};
    for (const auto& r : refused) {
        Ssb t;
        EXPECT_EQ(t.MakeVelkor(r.res, r.freq, r.angle, 21, 0, nullptr, nullptr, nullptr, nullptr), -1) << r.message;
        EXPECT_NE(t.GetErrorBuffer().find(r.message), std::string::npos) << t.GetErrorBuffer();
        EXPECT_EQ(t.getB(), 0) << r.message;
    }
}

TEST(DottavelVelkor, PatternSizeAndDuplicateFactor)
{
    EXPECT_EQ(Ssb::GetDuplicateFactorVelkor(2, 3), 6);
    EXPECT_EQ(Ssb::GetDuplicateFactorVelkor(1, 1), 1);
    EXPECT_EQ(Ssb::GetDuplicateFactorVelkor(3, 3), 3);
    EXPECT_EQ(Ssb::GetDuplicateFactorVelkor(4, 6), 12);
    EXPECT_EQ(Ssb::GetDuplicateFactorVelkor(1, 4), 4);
    struct Row {
        int size, largest, factor, P;
    };
    const Row rows[] = {{500, 0, 1, 401}, {400, 0, 1, 401}, {500, 2048, 6, 341}, {0, 0, 6, 341},
                        {21, 0, 1, 21},   {20, 0, 1, 21},   {101, 60, 3, 21},    {5, 2, 6, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(Ssb::VelkorPatternSize(r.size, r.largest, r.factor), r.P) << r.size << " " << r.factor;
}

TEST(DottavelVelkor, FilterTypesWeighTheirOffsets)
{
    Ssb tile;
    const int P = 7, half = 3;
    // Type 201: exponent 2 with the fine weights; type 2: exponent 0.5 with the axis weight.
    ASSERT_GT(tile.FieldfilterInit(P, 201), 0.0f);
    const double K2 = std::pow(7.0, 4);
    auto at = [&](int dy, int dx) { return double(tile.DensityFilter()[(dy + half) * P + dx + half]); };
    EXPECT_FLOAT_EQ(at(0, 1), K2 / 1 * 1.03);
    EXPECT_FLOAT_EQ(at(1, 1), K2 / 4 * 1.02 * 1.1);
    EXPECT_FLOAT_EQ(at(2, 1), K2 / 25 * 1.01);
    EXPECT_FLOAT_EQ(at(-1, 3), K2 / 100 * 1.003);
    EXPECT_FLOAT_EQ(at(2, 3), K2 / 169);
    EXPECT_EQ(tile.DensityFilterSize(), P);
    ASSERT_GT(tile.FieldfilterInit(P, 2), 0.0f);
    const double K = 7.0;
    EXPECT_FLOAT_EQ(at(0, 2), K / 2 * 1.1);
    EXPECT_FLOAT_EQ(at(1, 1), K / std::sqrt(2.0));
    EXPECT_FLOAT_EQ(at(0, 0), (K + 1) * 1.1);
    tile.DeleteStoch();
    EXPECT_EQ(tile.DensityFilter(), nullptr);
}

namespace {

std::map<int, int> velkorHistogram(const Ssb& tile)
{
    std::map<int, int> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            ++out[tile.Pixel(v, h)->thr];
    return out;
}

} // namespace

TEST(DottavelVelkor, SingleDotsSkipTheMultiplication)
{
    Ssb tile;
    ASSERT_EQ(tile.MakeVelkor(1, 1, 0, 0, 20, 0, nullptr), 0) << tile.GetErrorBuffer();
    EXPECT_EQ(tile.getB(), 21);
    EXPECT_EQ(tile.getMaxlevel(), 441);
    EXPECT_EQ(tile.getStatus(), 140);
    const auto h = velkorHistogram(tile);
    ASSERT_EQ(h.size(), 441u);
    EXPECT_EQ(h.begin()->first, 0);
    EXPECT_EQ(h.rbegin()->first, 440);
    EXPECT_NE(tile.DensityFilter(), nullptr); // kept until DeleteStoch
}

TEST(DottavelVelkor, MultiplyAloneKeepsTheNewMaxlevel)
{
    Ssb tile;
    ASSERT_EQ(tile.MakeVelkor(1, 1, 0, 0, 5, 0, nullptr), 0);
    ASSERT_EQ(tile.MultiplyVelkor(2, 3, 1, 0), 0);
    EXPECT_EQ(tile.getB(), 30);
    EXPECT_EQ(tile.getM(), 2);
    EXPECT_EQ(tile.getN(), 3);
    EXPECT_EQ(tile.getMaxlevel(), 900);
    const auto h = velkorHistogram(tile);
    for (int level = 0; level < 25; ++level)
        EXPECT_EQ(h.at(level), 36) << level;
}

TEST(DottavelVelkor, ExportedTileHoldsEveryLevelEqually)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ShapeOptions options;
    options.xaa = 7; // seed 7
    int swapChain = -1, swap = -1, mid = -1;
    testing::internal::CaptureStdout();
    tile.SetDebugLevel(1, 3);
    ASSERT_EQ(tile.MakeVelkor(2400.0, 240.0, 15.0, 15, 0, &options, &swapChain, &swap, &mid), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Velkor pattern size: 15, dot size: 2 x 3, offset: 0 x 2, seed=-7, ftype=2"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Velkor supercell size: 90, maxlevel: 225"), std::string::npos) << out;
    EXPECT_EQ(swap, 1);
    EXPECT_EQ(swapChain, 0);
    EXPECT_EQ(mid, 0);
    EXPECT_EQ(tile.getB(), 90);
    EXPECT_EQ(tile.getMaxlevel(), 225);

    const std::string pgm = (dir / "velkor.pgm").string();
    ASSERT_TRUE(TileSupport::WritePgm(tile, pgm, 8));
    std::istringstream hist(TestSupport::commandOutput("pgmhist '" + pgm + "'"));
    std::map<int, int> counts;
    std::string line;
    while (std::getline(hist, line)) {
        std::istringstream fields(line);
        int value = 0, count = 0;
        if (fields >> value >> count)
            counts[value] = count;
    }
    for (int level = 0; level < 225; ++level)
        EXPECT_EQ(counts[level], 36) << level;
}

// Seamless search within one pixel: divisors, the offsets tried, the environment limits, the
// partner rule of the three-screen construction and the choice between single and three screens.
#include <Dottavel/SeamlessSearch.h>
#include <Dottavel/Ssb.h>

#include "LatticeSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether the candidate's dot lattice has a point within one pixel of (length, 0).
bool repeatsAfter(const SeamlessCandidate& c, double length)
{
    return LatticeSupport::repeatsAfter(c.A, c.B, c.M, c.N, length, 1.0 + 1e-9);
}

SeamlessTuningParameters tuningFor(double angle, int maxSize, int length)
{
    return MakeSeamlessTuningParameters(angle, 2400, maxSize, length, 0);
}

} // namespace

TEST(SeamlessSearch, Divisors)
{
    const int cases[][2] = {{12, 4}, {7, 1}, {10, 5}, {0, 1}, {1, 1}, {9, 3}, {8, 4}, {14, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SeamlessDivisor(c[0]), c[1]) << c[0];
}

TEST(SeamlessSearch, OffsetsTried)
{
    SeamlessTuningParameters t = tuningFor(15, 100, 2400);
    double offset = 0;
    std::vector<double> offsets{offset};
    std::vector<double> sizes{t.currentMaxSize};
    while (AdvanceSeamlessTry(t, offset)) {
        offsets.push_back(offset);
        sizes.push_back(t.currentMaxSize);
    }
    ASSERT_EQ(offsets.size(), 51u);
    EXPECT_EQ(offsets[1], 0.0);
    EXPECT_EQ(sizes[0], 100.0);
    EXPECT_EQ(sizes[1], 200.0);
    EXPECT_NEAR(offsets[2], -0.1, 1e-12);
    EXPECT_NEAR(offsets[3], 0.1, 1e-12);
    EXPECT_NEAR(offsets[49], 2.4, 1e-9);
    EXPECT_NEAR(offsets[50], -2.5, 1e-9);
}

TEST(SeamlessSearch, Environment)
{
    struct Case {
        const char* value;
        double size;
    } cases[] = {{"10", 512}, {"25000", 512}, {"300", 300}};
    for (const Case& c : cases) {
        setenv("SEAMLESS_MAXSUPERCELL", c.value, 1);
        EXPECT_EQ(tuningFor(15, 100, 2400).maxSize, c.size) << c.value;
    }
    unsetenv("SEAMLESS_MAXSUPERCELL");
    EXPECT_EQ(tuningFor(15, 100, 2400).maxSize, 100.0);
    setenv("SEAMLESS_WEIGHT_ANGLE0TO60", "0.25", 1);
    setenv("SEAMLESS_WEIGHT_ANGLE60TO89", "3.5", 1);
    const SeamlessTuningParameters t = tuningFor(15, 100, 2400);
    EXPECT_EQ(t.partnerWeight, 0.25);
    EXPECT_EQ(t.thirdWeight, 3.5);
    unsetenv("SEAMLESS_WEIGHT_ANGLE0TO60");
    unsetenv("SEAMLESS_WEIGHT_ANGLE60TO89");
    EXPECT_EQ(tuningFor(15, 100, 2400).partnerWeight, 0.05);
}

TEST(SeamlessSearch, SingleResultRepeats)
{
    for (double angle : {0.0, 15.0, 45.0, 75.0}) {
        const SeamlessTuningParameters t = tuningFor(angle, 160, 4800);
        SeamlessCandidate c;
        ASSERT_EQ(Find_ParSeamless_Single(t, angle, 150, 0.05, c), 0);
        EXPECT_LE(c.A + c.B, 160);
        EXPECT_NEAR(c.mismatch, std::sqrt(3 * c.along * c.along + c.across * c.across), 1e-12);
        if (std::fabs(c.across) <= 1 && std::fabs(c.along) <= 1) {
            EXPECT_TRUE(repeatsAfter(c, 4800)) << angle;
        }
    }
}

// 600 dpi and 60 lpi: ten pixels a dot, small tiles, quick searches.
TEST(SeamlessSearch, FifteenKeepsFirstPartnerOnlyWithSeamlessThird)
{
    SeamlessTuningParameters t = MakeSeamlessTuningParameters(15, 600, 60, 1200, 0);
    SeamlessCandidate out;
    const int result = Find_ParSeamless_Search(t, 60, out);
    ASSERT_EQ(result, 0);
    // The offset that ended the search gives a triple whose first partner is the result and
    // whose third screen is seamless within a pixel with no moiré or one beyond a metre.
    SeamlessTuningParameters again = MakeSeamlessTuningParameters(15, 600, 60, 1200, 0);
    double offset = 0;
    bool matched = false;
    do {
        SeamlessCandidate first, second, third;
        if (Find_ParSeamless_Triple(again, 60 + offset, first, second, third) == 0 && first.A == out.A &&
            first.B == out.B && first.M == out.M && first.N == out.N) {
            matched = std::fabs(third.across) <= 1 && std::fabs(third.along) <= 1 &&
                      (third.moirePeriod < 0 || third.moirePeriod > 1000);
        }
    } while (!matched && AdvanceSeamlessTry(again, offset));
    EXPECT_TRUE(matched);
    EXPECT_TRUE(repeatsAfter(out, 1200));
}

TEST(SeamlessSearch, ZeroDegreesSingleOrThreeScreens)
{
    // Each thread keeps its own last seamless angle: a fresh thread starts as a fresh process.
    SeamlessCandidate single;
    {
        SeamlessTuningParameters t = MakeSeamlessTuningParameters(0, 600, 20, 1200, 0);
        ASSERT_EQ(Find_ParSeamless_Single(t, 0, 60, t.partnerWeight, single), 0);
    }
    SeamlessCandidate third;
    SeamlessTuningParameters t = MakeSeamlessTuningParameters(0, 600, 20, 1200, 0);
    const int threeScreens = Find_ParSeamless_Search(t, 60, third);
    std::thread([&] {
        Ssb first;
        EXPECT_EQ(first.Find_ParSeamless_PM(0, 60, 600, 20, 1200, 0), 0) << first.GetErrorBuffer();
        EXPECT_EQ(first.getA(), single.A);
        EXPECT_EQ(first.getB(), single.B);
        EXPECT_EQ(first.getN(), single.N);
        Ssb again;
        EXPECT_EQ(again.Find_ParSeamless_PM(0, 60, 600, 20, 1200, 0), 0);
        Ssb thirty;
        thirty.Find_ParSeamless_PM(30, 60, 600, 2, 1200, 0);
        Ssb after;
        const int code = after.Find_ParSeamless_PM(0, 60, 600, 20, 1200, 0);
        EXPECT_EQ(code, threeScreens == 0 ? 0 : 127);
        if (threeScreens == 0) {
            EXPECT_EQ(after.getA(), third.A);
            EXPECT_EQ(after.getB(), third.B);
        }
    }).join();
}

TEST(SeamlessSearch, EntryAndStatus)
{
    Ssb t;
    int ss = -1, sc = -1, mid = -1;
    ASSERT_EQ(t.FindScreenParametersPM(15, 90, 60, 600, 10, 1, 0, 1200, 60, 1000000, 0, &ss, &sc, &mid), 0)
        << t.GetErrorBuffer();
    EXPECT_EQ(mid, 0);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised);
    const int A = t.getA(), B = t.getB();
    EXPECT_EQ(t.Find_ParSeamless_PM(15, 60, 600, 60, 1200, 0), 115);
    EXPECT_EQ(t.getA(), A);
    EXPECT_EQ(t.getB(), B);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised);

    struct Bad {
        double ruling, resolution;
        int accuracy, maxDots, code;
    } bads[] = {{150, 0, 10, 10, 103}, {0, 2400, 10, 10, 102}, {150, 2400, 11, 10, 101},
                {150, 2400, 10, -1, 105}, {150, 2400, 2, 10, 101}};
    for (const Bad& b : bads) {
        Ssb z;
        EXPECT_EQ(z.FindScreenParametersPM(15, 90, b.ruling, b.resolution, b.accuracy, 1, 0, 4800, 120, b.maxDots, 0,
                                           &ss, &sc, &mid),
                  b.code);
    }
}

TEST(SeamlessSearch, NoSeamlessScreenIsReported)
{
    Ssb t;
    // A 31-pixel circumference cannot hold 16-pixel dots within a pixel in a 40-pixel tile.
    EXPECT_EQ(t.Find_ParSeamless_PM(15, 150, 2400, 40, 31, 0), 127);
    EXPECT_NE(t.GetErrorBuffer().find("Screen with angle 15 degrees and ruling 150 lpi (at 2400 dpi) cannot be made "
                                      "seamless for a length of 31 pixels"),
              std::string::npos);
}

// Seamless search within one pixel: divisors, the offsets tried, the environment limits, the
// partner rule of the three-screen construction and the choice between single and three screens.
#include <Dottavel/SeamlessSearch.h>
#include <Dottavel/Ssb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether the dot lattice of (A, B, M, N) has a point within one pixel of (length, 0) and of
// (0, length) in tile coordinates; lattice vectors computed here.
bool repeatsAfter(const SeamlessCandidate& c, double length)
{
    const double D = double(c.M) * c.M + double(c.N) * c.N;
    const double ux = (double(c.B) * c.N - double(c.A) * c.M) / D;
    const double uy = (double(c.B) * c.M + double(c.A) * c.N) / D;
    // Dot lattice spanned by (ux, uy) and (-uy, ux); nearest lattice point to (length, 0).
    const double n2 = ux * ux + uy * uy;
    const double p = std::round((length * ux) / n2);
    const double q = std::round((-length * uy) / n2);
    const double x = p * ux - q * uy;
    const double y = p * uy + q * ux;
    return std::fabs(x - length) <= 1.0 + 1e-9 && std::fabs(y) <= 1.0 + 1e-9;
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

TEST(SeamlessSearch, FifteenKeepsFirstPartnerOnlyWithSeamlessThird)
{
    SeamlessTuningParameters t = tuningFor(15, 120, 4800);
    SeamlessCandidate out;
    const int result = Find_ParSeamless_Search(t, 150, out);
    ASSERT_GE(result, 0);
    // Some offset gives a triple whose first partner is the result and whose third screen is
    // seamless within a pixel with no moiré or one beyond a metre.
    SeamlessTuningParameters again = tuningFor(15, 120, 4800);
    double offset = 0;
    bool matched = false;
    do {
        SeamlessCandidate first, second, third;
        if (Find_ParSeamless_Triple(again, 150 + offset, first, second, third) == 0 && first.A == out.A &&
            first.B == out.B && first.M == out.M && first.N == out.N) {
            const bool thirdOk = std::fabs(third.across) <= 1 && std::fabs(third.along) <= 1 &&
                                 (third.moirePeriod < 0 || third.moirePeriod > 1000);
            if (result == 0 && thirdOk)
                matched = true;
            if (result == 1 && !thirdOk)
                matched = true;
        }
    } while (!matched && AdvanceSeamlessTry(again, offset));
    EXPECT_TRUE(matched);
    if (result == 0) {
        EXPECT_TRUE(repeatsAfter(out, 4800));
    }
}

TEST(SeamlessSearch, ZeroDegreesSingleOrThreeScreens)
{
    // Each thread keeps its own last seamless angle: a fresh thread is a fresh process for it.
    SeamlessCandidate single;
    {
        SeamlessTuningParameters t = tuningFor(0, 120, 4800);
        ASSERT_EQ(Find_ParSeamless_Single(t, 0, 150, t.partnerWeight, single), 0);
    }
    SeamlessCandidate third;
    {
        SeamlessTuningParameters t = tuningFor(0, 120, 4800);
        ASSERT_EQ(Find_ParSeamless_Search(t, 150, third), 0);
    }
    int firstA = -1, firstM = -1, afterA = -1, afterM = -1, firstB = -1, afterB = -1;
    std::thread([&] {
        Ssb t;
        ASSERT_EQ(t.Find_ParSeamless_PM(0, 150, 2400, 120, 4800, 0), 0) << t.GetErrorBuffer();
        firstA = t.getA(), firstB = t.getB(), firstM = t.getM();
        Ssb s;
        ASSERT_EQ(s.Find_ParSeamless_PM(30, 150, 2400, 120, 4800, 0), 0) << s.GetErrorBuffer();
        Ssb u;
        ASSERT_EQ(u.Find_ParSeamless_PM(0, 150, 2400, 120, 4800, 0), 0) << u.GetErrorBuffer();
        afterA = u.getA(), afterB = u.getB(), afterM = u.getM();
    }).join();
    EXPECT_EQ(firstA, single.A);
    EXPECT_EQ(firstB, single.B);
    EXPECT_EQ(firstM, single.M);
    EXPECT_EQ(afterA, third.A);
    EXPECT_EQ(afterB, third.B);
    EXPECT_EQ(afterM, third.M);
}

TEST(SeamlessSearch, EntryAndStatus)
{
    Ssb t;
    int ss = -1, sc = -1, mid = -1;
    ASSERT_EQ(t.FindScreenParametersPM(45, 90, 150, 2400, 10, 1, 0, 4800, 120, 1000000, 0, &ss, &sc, &mid), 0)
        << t.GetErrorBuffer();
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised);
    const int A = t.getA(), B = t.getB();
    EXPECT_EQ(t.Find_ParSeamless_PM(45, 150, 2400, 120, 4800, 0), 115);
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

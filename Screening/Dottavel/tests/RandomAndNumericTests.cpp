// The shared random generator and the numeric functions.
#include <Dottavel/Numeric.h>
#include <Dottavel/Random.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

std::vector<double> draw(int seed, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(rnd(&seed));
    return values;
}

} // namespace

TEST(DottavelRandom, KnownSequences)
{
    // Computed independently from the published generator (Python transcription).
    const std::vector<double> fromMinus1234 = {0.6247862469801477, 0.5404530653688596, 0.0440530793739715,
                                               0.4808557123350023, 0.785134974265607};
    EXPECT_EQ(draw(-1234, 5), fromMinus1234);
    EXPECT_EQ(draw(-1, 3), (std::vector<double>{0.22098245859738805, 0.16709218864885683, 0.5601876684990021}));
}

TEST(DottavelRandom, TheTableIsSharedByEverySeed)
{
    int seed = -1;
    const double first = rnd(&seed);
    int again = -1;
    EXPECT_EQ(rnd(&again), first); // a negative seed re-initialises
    int positive = 1;
    rnd_init();
    int other = 1;
    const double afterInit = rnd(&positive);
    EXPECT_NE(rnd(&other), afterInit); // same seed, but the shared table has moved on
    for (double v : draw(-99, 2000)) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    EXPECT_EQ(rnd_init(), 0.0);
}

TEST(DottavelRandom, ThreadsDrawTheirOwnSequences)
{
    const std::vector<double> alone = draw(-1234, 500);
    std::vector<double> a;
    std::vector<double> b;
    std::thread first([&] { a = draw(-1234, 500); });
    std::thread second([&] { b = draw(-1234, 500); });
    first.join();
    second.join();
    EXPECT_EQ(a, alone);
    EXPECT_EQ(b, alone);
}

TEST(DottavelNumeric, Modulo)
{
    const struct {
        double a, m, dmod, mod2;
    } cases[] = {
        {-90, 90, 90, 0}, {-45, 90, 45, 45}, {100, 90, 10, 10}, {80, 90, 80, 10}, {45, 90, 45, 45}, {0, 90, 0, 0},
        {-100, 90, 80, 10}, {370.5, 360, 10.5, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_DOUBLE_EQ(dmodulo(c.a, c.m), c.dmod);
        EXPECT_NEAR(modulo2(c.a, c.m), c.mod2, 1e-6);
    }
}

TEST(DottavelNumeric, ClosestSqrtIsTheIntegerSquareRoot)
{
    EXPECT_EQ(closest_sqrt(24), 4u);
    EXPECT_EQ(closest_sqrt(25), 5u);
    for (unsigned n = 0; n < (1u << 20); ++n)
        ASSERT_EQ(closest_sqrt(n), static_cast<unsigned>(std::floor(std::sqrt(static_cast<double>(n))))) << n;
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        const unsigned n = static_cast<unsigned>(random());
        const uint64_t r = closest_sqrt(n);
        ASSERT_LE(r * r, n) << n;
        ASSERT_GT((r + 1) * (r + 1), n) << n;
    }
    EXPECT_EQ(closest_sqrt(0xFFFFFFFFu), 65535u);
}

// Screen parameter search: the entry's checks and handlers, the classic, rational, exhaustive
// and seamless searches and the simplification, every result checked from its own A, B, M, N.
#include <Dottavel/Ssb.h>

#include "LatticeSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using LatticeSupport::kPi;
using LatticeSupport::latticeAngle;
using LatticeSupport::latticeRuling;

// The stored angle and ruling belong to the stored lattice; the tile fits the limits.
void expectConsistent(const Ssb& t, int maxSize, int maxDots)
{
    const int A = t.getA(), B = t.getB(), M = t.getM(), N = t.getN();
    // The entry stores the angle in 0..360; a search in 0..90: the same modulo 90.
    const double a = latticeAngle(A, B, M, N);
    const double diff = std::fmod(std::fabs(a - t.getAngle()), 90.0);
    EXPECT_TRUE(diff < 1e-9 || diff > 90 - 1e-9) << a << " vs " << t.getAngle();
    EXPECT_NEAR(latticeRuling(A, B, M, N, t.getResolution()), t.getRuling(), 1e-6);
    EXPECT_LE(A + B, maxSize);
    EXPECT_LT((M + N) * (M + N), maxDots);
}

class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    ~EnvScope()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

int find(Ssb& t, double angle, double ruling, double resolution, int accuracy, int seamless = 0, int maxSize = 512,
         int maxDots = 1000000, int fill = 1)
{
    int ss = -1, sc = -1, mid = -1;
    return t.FindScreenParameters(angle, ruling, resolution, accuracy, fill, 0, seamless, maxSize, maxDots, &ss, &sc,
                                  &mid);
}

} // namespace

TEST(ParameterSearch, EntryErrors)
{
    struct Case {
        double angle, ruling, resolution;
        int accuracy, seamless, maxDots, code;
        const char* text;
    } cases[] = {
        {15, 150, 0, 2, 0, 100, 103, "Invalid output resolution"},
        {15, 150, -5, 2, 0, 100, 103, "Invalid output resolution"},
        {15, 0, 2400, 2, 0, 100, 102, "Invalid ruling"},
        {15, -1, 2400, 2, 0, 100, 102, "Invalid ruling"},
        {15, 3000, 2400, 2, 0, 100, 102, "Invalid ruling"},
        {15, 150, 2400, 11, 0, 100, 101, "Invalid accuracy (0..10)"},
        {15, 150, 2400, -1, 0, 100, 101, "Invalid accuracy (0..10)"},
        {15, 150, 2400, 10, 0, 100, 101, "Invalid accuracy parameter (0..9)"},
        {15, 150, 2400, 2, 0, -1, 105, "Invalid maxnrdots"},
    };
    for (const Case& c : cases) {
        Ssb t;
        int ss = 0, sc = 0, mid = 0;
        EXPECT_EQ(t.FindScreenParameters(c.angle, c.ruling, c.resolution, c.accuracy, 1, 0, c.seamless, 512,
                                         c.maxDots, &ss, &sc, &mid),
                  c.code);
        EXPECT_NE(t.GetErrorBuffer().find(c.text), std::string::npos) << c.text;
        EXPECT_EQ(t.getStatus(), Ssb::kStatusConstructed);
    }
}

TEST(ParameterSearch, ExactAnglesAndTies)
{
    struct Case {
        double angle, ruling, resolution;
    } cases[] = {{45, 150, 2400}, {45, 133, 2540}, {0, 150, 2400}, {0, 175, 4000}, {90, 120, 2400}};
    for (const Case& c : cases) {
        Ssb t;
        ASSERT_EQ(t.Find_ParIrrational(c.angle, c.ruling, c.resolution, 300, 1000000, -1, 0.0) >= -0.5, true);
        const double a = latticeAngle(t.getA(), t.getB(), t.getM(), t.getN());
        if (std::fmod(c.angle, 90) == 0) {
            EXPECT_TRUE(a < 1e-10 || std::fabs(a - 90) < 1e-10) << a;
        } else {
            EXPECT_NEAR(a, 45, 1e-10);
        }
        expectConsistent(t, 300, 1000000);
    }
    // 0 degrees at 150 lpi, 2400 dpi: 16 pixels per dot is exact, the smallest exact tile
    // (A + B least, B ascending first) is B = 16 with one dot.
    Ssb t;
    t.Find_ParIrrational(0, 150, 2400, 300, 1000000, -1, 0.0);
    EXPECT_EQ(t.getA() + t.getB(), 16);
    EXPECT_EQ(t.getM() * t.getM() + t.getN() * t.getN(), 1);
}

TEST(ParameterSearch, NearExactTiesTakeSmallestSize)
{
    // Brute force over the same candidates, written here: among errors below 0.001 the least
    // A + B, first in B then A order.
    const double angle = 18.434948822922010; // atan(1/3): exact tiles exist
    const double ruling = 2400 / std::sqrt(10.0) / 5;
    Ssb t;
    t.Find_ParIrrational(angle, ruling, 2400, 80, 1000000, -1, 0.0);
    int bestSize = 1 << 30, bA = 0, bB = 0;
    for (int B = 1; B < 80; ++B)
        for (int A = 0; A <= 80 - B; ++A) {
            const double phi = (A == 0 ? 0 : std::atan2(B, A)) - angle * kPi / 180;
            const double tt = std::tan(A == 0 ? -angle * kPi / 180 : phi);
            const double r = std::sqrt((A * A + B * B) / (tt * tt + 1)) * ruling / 2400;
            int N = int(r + 0.5), M = int(r * tt >= 0 ? r * tt + 0.5 : r * tt - 0.5);
            if (M == 0 && N == 0)
                N = 1;
            const double ca = latticeAngle(A, B, M, N) * kPi / 180;
            const double cr = latticeRuling(A, B, M, N, 2400);
            const double e = std::pow(cr * std::cos(ca) - ruling * std::cos(angle * kPi / 180), 2) +
                             std::pow(cr * std::sin(ca) - ruling * std::sin(angle * kPi / 180), 2);
            if (e < 0.001 && A + B < bestSize)
                bestSize = A + B, bA = A, bB = B;
        }
    EXPECT_EQ(t.getA() + t.getB(), bestSize);
    EXPECT_EQ(t.getA(), bA);
    EXPECT_EQ(t.getB(), bB);
}

TEST(ParameterSearch, ClassicTable)
{
    struct Case {
        double angle;
        int set, M, N;
        double asked;
    } cases[] = {{30, 1, 7, 4, 30}, {20, 2, 7, 4, 20}, {45, 2, 4, 7, 45}, {75, 2, 0, 8, 75}, {0, 2, 0, 8, 90},
                 {10, 1, 15, 4, 10}, {40, 1, 11, 11, 40}, {50, 1, 4, 15, 50}, {80, 1, 15, 4, 80}};
    for (const Case& c : cases) {
        Ssb t;
        const double diff = t.Find_ParClassic(c.angle, 150, 2400, c.set);
        EXPECT_EQ(t.getM(), c.M) << c.angle;
        EXPECT_EQ(t.getN(), c.N) << c.angle;
        EXPECT_NEAR(diff, t.getAngle() - c.asked, 1e-12);
        EXPECT_EQ(t.getStatus(), Ssb::kStatusReleased);
    }
    Ssb bad;
    bad.Find_ParClassic(10, 150, 2400, 3);
    EXPECT_EQ(bad.GetErrorNr(), 114);
}

TEST(ParameterSearch, AccuracyZeroFallsBackToExhaustive)
{
    Ssb classic;
    classic.Find_ParClassic(15, 150, 2400, 1);
    const int classicSize = classic.getA() + classic.getB();
    Ssb t;
    ASSERT_EQ(find(t, 15, 150, 2400, 0, 0, classicSize - 1), 0) << t.GetErrorBuffer();
    Ssb irr;
    irr.Find_ParIrrational(15, 150, 2400, classicSize - 1, 1000000, -1, 0.0);
    int kind = 0;
    irr.Simplify_Par(1, kind, classicSize - 1);
    EXPECT_EQ(t.getA(), irr.getA());
    EXPECT_EQ(t.getB(), irr.getB());
    EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised);
}

TEST(ParameterSearch, RationalAtZero)
{
    for (double ruling : {150.0, 133.0, 175.0}) {
        Ssb t;
        t.Find_ParRational(0, ruling, 2400);
        EXPECT_EQ(t.getA(), 0);
        EXPECT_EQ(t.getB(), int(2400 / ruling + 0.5));
        EXPECT_EQ(t.getM(), 0);
        EXPECT_EQ(t.getN(), 1);
    }
}

TEST(ParameterSearch, SizeOverrideFromEnvironment)
{
    for (const char* value : {"25", "25000"}) {
        EnvScope env("SCRGEN_MAXSUPERCELL", value);
        Ssb t;
        ASSERT_EQ(find(t, 22.5, 150, 2400, 2, 0, 40), 0);
        Ssb ref;
        ref.Find_ParIrrational(22.5, 150, 2400, 512, 1000000, -1, 0.0);
        int kind = 0;
        ref.Simplify_Par(1, kind, 512);
        EXPECT_EQ(t.getA(), ref.getA()) << value;
        EXPECT_EQ(t.getB(), ref.getB()) << value;
    }
}

TEST(ParameterSearch, ForcedParameters)
{
    Ssb t;
    int ss = -1, sc = -1, mid = -1;
    ASSERT_EQ(t.FindScreenParameters(15, 150, 2400, 2, 1, 0, 123, -2005, 3007, &ss, &sc, &mid), 0);
    EXPECT_EQ(t.getA(), 5);
    EXPECT_EQ(t.getB(), 2);
    EXPECT_EQ(t.getM(), 7);
    EXPECT_EQ(t.getN(), 3);
    EXPECT_EQ(ss, 3);
    EXPECT_EQ(sc, 2);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusReleased);
    EXPECT_EQ(t.Pixel(0, 0), nullptr);
    struct Bad {
        int size, dots;
    } bads[] = {{-2005, 0}, {-2005, -3007}, {-2005, -5}};
    for (const Bad& b : bads) {
        Ssb z;
        EXPECT_EQ(z.FindScreenParameters(15, 150, 2400, 2, 1, 0, 0, b.size, b.dots, &ss, &sc, &mid), 115);
        EXPECT_NE(z.GetErrorBuffer().find("Invalid A,B,M or N parameters"), std::string::npos);
        EXPECT_EQ(z.Pixel(0, 0), nullptr);
    }
}

TEST(ParameterSearch, SeamlessLengthDispatch)
{
    // Accuracy 10 with 500: the seamless search; with -3000 the divisibility search at 3000.
    Ssb seamless;
    ASSERT_EQ(find(seamless, 45, 150, 2400, 10, 500, 200), 0) << seamless.GetErrorBuffer();
    Ssb direct;
    direct.Find_ParSeamless(45, 150, 2400, 200, 1000000, 500);
    int kind = 0;
    direct.Simplify_Par(1, kind, 200);
    EXPECT_EQ(seamless.getA(), direct.getA());
    EXPECT_EQ(seamless.getB(), direct.getB());

    Ssb exact;
    ASSERT_EQ(find(exact, 0, 150, 2400, 10, -3000, 200), 0) << exact.GetErrorBuffer();
    Ssb exactDirect;
    exactDirect.Find_ParIrrational3(0, 150, 2400, 200, 1000000, 3000, 0.0);
    exactDirect.Simplify_Par(1, kind, 200);
    EXPECT_EQ(exact.getA(), exactDirect.getA());
    EXPECT_EQ(exact.getB(), exactDirect.getB());
    // 3000 pixels hold a whole number of side vectors along the lattice.
    EXPECT_EQ(3000 % (exact.getA() + exact.getB()), 0);
    // A seamless length of 0 through accuracy 8 is the plain search.
    Ssb zero;
    zero.Find_ParIrrational(22.5, 150, 2400, 200, 1000000, 0, 0.05);
    Ssb plain;
    plain.Find_ParIrrational(22.5, 150, 2400, 200, 1000000, -1, 0.0);
    EXPECT_EQ(zero.getA(), plain.getA());
    EXPECT_EQ(zero.getB(), plain.getB());
}

TEST(ParameterSearch, SeamlessResultRepeatsAfterLength)
{
    const int L = 2400;
    Ssb t;
    ASSERT_GE(t.Find_ParIrrational3(15, 150, 2400, 300, 1000000, L, 0.0), -90.0);
    ASSERT_FALSE(t.InError()) << t.GetErrorBuffer();
    // Lattice vectors of the dots: u along the cell, w across; some integer combination of them
    // lands within one pixel of (L, 0) in tile coordinates.
    const double A = t.getA(), B = t.getB(), M = t.getM(), N = t.getN();
    const double D = M * M + N * N;
    const double ux = (B * N - A * M) / D, uy = (B * M + A * N) / D;
    bool repeats = false;
    for (int p = -200; p <= 200 && !repeats; ++p)
        for (int q = -200; q <= 200 && !repeats; ++q) {
            const double x = p * uy - q * ux, y = p * ux + q * uy;
            if (std::fabs(std::hypot(x, y) - L) < 1.0 && std::fabs(std::fmod(std::atan2(y, x) + 2 * kPi, kPi / 2)) < 1.0 / L)
                repeats = true;
        }
    EXPECT_TRUE(repeats);
    EXPECT_LE(std::hypot(t.getSeamlessMismatchAcross(), t.getSeamlessMismatchAlong()), 1.0);
}

TEST(ParameterSearch, SimplifyPar)
{
    struct Case {
        int A, B, M, N, fill;
        int eA, eB, eM, eN, kind, code;
    } cases[] = {
        {4, 2, 2, 0, 0, 2, 1, 1, 0, 3, 0},
        {0, 16, 0, 1, 3, 0, 112, 0, 7, 3, 0},
        {0, 16, 0, 1, 7, 0, 16, 0, 1, 3, 123},
        {10, 20, 0, 5, 1, 2, 4, 0, 1, 3, 0},
    };
    for (const Case& c : cases) {
        Ssb t;
        t.setABMN(c.A, c.B, c.M, c.N);
        int kind = 0;
        EXPECT_EQ(t.Simplify_Par(c.fill, kind, 512), c.code);
        EXPECT_EQ(t.getA(), c.eA);
        EXPECT_EQ(t.getB(), c.eB);
        EXPECT_EQ(t.getM(), c.eM);
        EXPECT_EQ(t.getN(), c.eN);
        EXPECT_EQ(kind, c.kind);
    }
    Ssb empty;
    int kind = 0;
    EXPECT_EQ(empty.Simplify_Par(0, kind, 512), -1);
    // FindScreenParameters passes an illegal fill method on.
    Ssb t;
    EXPECT_EQ(find(t, 15, 150, 2400, 2, 0, 200, 1000000, 7), 123);
    EXPECT_NE(t.GetErrorBuffer().find("Illegal fill method"), std::string::npos);
}

TEST(ParameterSearch, AllocatedTileRefusesSearch)
{
    Ssb t;
    ASSERT_EQ(find(t, 15, 150, 2400, 2, 0, 200), 0);
    const int A = t.getA();
    EXPECT_EQ(find(t, 45, 150, 2400, 2, 0, 200), 115);
    EXPECT_EQ(t.getA(), A);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised);
    t.ClearErrors();
    int ss, sc, mid;
    EXPECT_EQ(t.FindScreenParameters(15, 150, 2400, 2, 1, 0, 0, -2005, 3007, &ss, &sc, &mid), 115);
    EXPECT_EQ(t.getA(), A);
}

TEST(ParameterSearch, AccuraciesGiveConsistentTiles)
{
    for (int accuracy = 0; accuracy <= 9; ++accuracy)
        for (double angle : {0.0, 7.5, 15.0, 45.0, 75.0}) {
            Ssb t;
            ASSERT_EQ(find(t, angle, 150, 2400, accuracy, 0, 100), 0) << accuracy << " " << t.GetErrorBuffer();
            expectConsistent(t, accuracy == 0 || accuracy == 3 ? 400 : 100, 1000000);
        }
}

// Non-finite and out-of-range requests through both entries at every accuracy: each is refused
// with the status of the value at fault and leaves the tile without a pixel matrix; angles up to
// 2^31 degrees are still searched and give a tile that belongs to the asked angle modulo 90.
TEST(SsbSearchHostileRequests, RefusedWithTheStatusOfTheValueAtFault)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    const struct {
        double angle, ruling, resolution;
        int code;
    } cases[] = {{nan, 150, 2400, 104},   {inf, 150, 2400, 104},   {-inf, 150, 2400, 104},
                 {1e300, 150, 2400, 104}, {-1e300, 150, 2400, 104}, {2147483648.0, 150, 2400, 104},
                 {15, nan, 2400, 102},    {15, inf, 2400, 102},    {15, -inf, 2400, 102},
                 {15, 1e-300, 2400, 102}, {15, 2400.0 / 32769, 2400, 102},
                 {15, 150, nan, 103},     {15, 150, inf, 103},     {15, 150, -inf, 103},
                 {15, 150, 0, 103},       {15, inf, inf, 103},     {15, 1e-3, 1e300, 102}};
    for (const auto& c : cases)
        for (int accuracy = 0; accuracy <= 10; ++accuracy)
            for (int pm = 0; pm < 2; ++pm) {
                Ssb t(0);
                int ss = 0, sc = 0, mid = 0;
                const int rc = pm ? t.FindScreenParametersPM(c.angle, 90, c.ruling, c.resolution, accuracy, 1, 0,
                                                             0, 400, 1000000, 0, &ss, &sc, &mid)
                                  : t.FindScreenParameters(c.angle, c.ruling, c.resolution, accuracy, 1, 0, 0, 400,
                                                           1000000, &ss, &sc, &mid);
                EXPECT_EQ(rc, c.code) << c.angle << " " << c.ruling << " " << c.resolution << " accuracy "
                                      << accuracy << (pm ? " PM" : "");
                EXPECT_LT(t.getStatus(), Ssb::kStatusAllocated);
            }
}

TEST(SsbSearchHostileRequests, LargeFiniteAnglesStillSearch)
{
    for (const double angle : {1e9 + 15, -1e9 - 75, 2147483647.0 - 30})
        for (const int accuracy : {0, 1, 2, 5}) {
            Ssb t(0);
            int ss = 0, sc = 0, mid = 0;
            ASSERT_EQ(t.FindScreenParameters(angle, 150, 2400, accuracy, 1, 0, 0, 400, 1000000, &ss, &sc, &mid), 0)
                << angle << " " << accuracy;
            expectConsistent(t, 400, 1000000);
            const double asked = std::fmod(std::fmod(angle, 90.0) + 90.0, 90.0);
            const double found = latticeAngle(t.getA(), t.getB(), t.getM(), t.getN());
            const double diff = std::fmod(std::fabs(found - asked), 90.0);
            EXPECT_TRUE(diff < 2 || diff > 88) << angle << " gives " << found;
        }
}

// Ordinary screens keep being found at every search family: classic (with its exhaustive
// fallback), rational, exhaustive and the two seamless searches, at the common rulings and
// resolutions and every 7.5 degrees, each tile close to the request by its own lattice.
TEST(SsbSearchHostileRequests, OrdinaryScreensAreStillFound)
{
    const struct {
        int accuracy, seamless, maxSize;
    } searches[] = {{0, 0, 512}, {1, 0, 512}, {2, 0, 160}, {8, 4800, 160}, {9, -4800, 150}};
    for (const auto& s : searches)
        for (const double resolution : {2400.0, 4000.0})
            for (const double ruling : {100.0, 133.0, 150.0, 175.0, 200.0})
                for (int step = 0; step <= 12; ++step) {
                    const double angle = 7.5 * step;
                    Ssb t(0);
                    ASSERT_EQ(find(t, angle, ruling, resolution, s.accuracy, s.seamless, s.maxSize), 0)
                        << angle << " " << ruling << " " << resolution << " accuracy " << s.accuracy << ": "
                        << t.GetErrorBuffer();
                    const int A = t.getA(), B = t.getB(), M = t.getM(), N = t.getN();
                    // Within 10 % and 5 degrees: the rational search gives 212.1 lpi for 200 lpi at
                    // 45 degrees and 2400 dpi, the divisible seamless tiles up to 4.7 degrees off.
                    EXPECT_NEAR(latticeRuling(A, B, M, N, resolution), ruling, 0.1 * ruling)
                        << angle << " " << ruling << " " << resolution << " accuracy " << s.accuracy;
                    const double turn = std::fmod(std::fabs(latticeAngle(A, B, M, N) - angle), 90.0);
                    EXPECT_LT(std::min(turn, 90 - turn), 5.0)
                        << angle << " " << ruling << " " << resolution << " accuracy " << s.accuracy;
                }
}

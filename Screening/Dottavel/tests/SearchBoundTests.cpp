// The bounds by which the screen parameter search refuses a found tile as another screen than the
// one asked: the ruling bound and the angle bound each held by rows on both sides of its edge,
// seamless searches refused only by the ruling, and forced tiles taken as given.
#include <Dottavel/Ssb.h>

#include "LatticeSupport.h"
#include "TileSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using LatticeSupport::angleMiss;
using LatticeSupport::latticeAngle;
using LatticeSupport::latticeRuling;

namespace {

int search(Ssb& t, double angle, double ruling, double resolution, int accuracy, int seamless, int maxSize)
{
    int ss = 0, sc = 0, mid = 0;
    return t.FindScreenParameters(angle, ruling, resolution, accuracy, 1, 0, seamless, maxSize, 1000000, &ss,
                                  &sc, &mid);
}

// A request of a sweep and the tile its search gave, judged by the lattice.
struct Found {
    double ruling = 0; // the request
    double angle = 0;
    double rulingMiss = 0; // |found - asked| / asked
    double angleMiss = 0;  // degrees, modulo a quarter turn
    bool valid = false;
};

// The first request of the sweep whose tile misses by a fraction within [low, high] on the
// measure of the bound, the other measure staying within otherLimit.
using Sweep = std::function<Found(int step)>;
Found firstWithin(const Sweep& sweep, int steps, bool rulingBound, double low, double high, double otherLimit)
{
    for (int step = 0; step < steps; ++step) {
        const Found f = sweep(step);
        const double measure = rulingBound ? f.rulingMiss : f.angleMiss;
        const double other = rulingBound ? f.angleMiss : f.rulingMiss;
        if (f.valid && measure >= low && measure <= high && other <= otherLimit)
            return f;
    }
    return Found{};
}

Found judge(const Ssb& t, double angle, double ruling, double resolution)
{
    Found f;
    f.ruling = ruling;
    f.angle = angle;
    const int A = t.getA(), B = t.getB(), M = t.getM(), N = t.getN();
    if ((A == 0 && B == 0) || (M == 0 && N == 0))
        return f;
    f.rulingMiss = std::fabs(latticeRuling(A, B, M, N, resolution) - ruling) / ruling;
    f.angleMiss = angleMiss(latticeAngle(A, B, M, N), angle);
    f.valid = true;
    return f;
}

// The entry's answer to a request found by a sweep: taken (0) with the lattice the sweep judged,
// or refused (125) naming the request.
void expectEntry(const Found& f, double resolution, int accuracy, int maxSize, int status,
                 const std::string& row)
{
    ASSERT_TRUE(f.valid) << row << ": the sweep found no such request";
    Ssb t(0);
    const std::string name =
        row + " at " + std::to_string(f.ruling) + " lpi, " + std::to_string(f.angle) + " deg";
    EXPECT_EQ(search(t, f.angle, f.ruling, resolution, accuracy, 0, maxSize), status)
        << name << ": " << t.GetErrorBuffer();
    if (status == 0) {
        const Found got = judge(t, f.angle, f.ruling, resolution);
        EXPECT_NEAR(got.rulingMiss, f.rulingMiss, 1e-9) << name;
        EXPECT_NEAR(got.angleMiss, f.angleMiss, 1e-9) << name;
        EXPECT_EQ(t.getStatus(), Ssb::kStatusInitialised) << name;
    } else {
        EXPECT_NE(t.GetErrorBuffer().find("Requested screen (angle "), std::string::npos) << name;
        EXPECT_EQ(t.getStatus(), Ssb::kStatusConstructed) << name;
    }
}

} // namespace

// The ruling bound alone: the exhaustive search with a largest tile of 100 pixels at 2400 dpi
// cannot make a dot wider than 99 pixels at 0 degrees (24.24 lpi) nor than 70.7 pixels at 45
// (33.94 lpi): coarser rulings get that dot, missing by a fraction that grows as they fall. The sweep finds a
// request about 24 % off (taken) and one about 26 % off (refused), the angle exact within 1 degree.
TEST(SearchBounds, RulingBoundTakesTwentyFourAndRefusesTwentySixPercent)
{
    const double resolution = 2400;
    const int maxSize = 100;
    const struct Row {
        double angle;
        double low, high; // the ruling miss the sweep looks for
        int status;
    } rows[] = {{0, 0.235, 0.245, 0}, {0, 0.255, 0.265, 125}, {45, 0.235, 0.245, 0}, {45, 0.255, 0.265, 125}};
    for (const Row& row : rows) {
        const Sweep sweep = [&](int step) {
            const double ruling = 15.0 + 0.02 * step;
            Ssb t(0);
            t.Find_ParIrrational(row.angle, ruling, resolution, maxSize, 1000000, -1, 0.0);
            return judge(t, row.angle, ruling, resolution);
        };
        const Found f = firstWithin(sweep, 1000, true, row.low, row.high, 1.0);
        expectEntry(f, resolution, 2, maxSize, row.status,
                    std::to_string(row.angle) + " deg, ruling miss " + std::to_string(row.low) + ".." +
                        std::to_string(row.high));
    }
}

// The angle bound alone: the rational search puts one dot in a tile of a few pixels, whose side
// can only point at coarse angles. The sweep over dot periods and angles finds a request whose
// tile lies about 4.5 degrees off (taken) and one about 5.5 degrees off (refused), each with the
// ruling within 5 %.
TEST(SearchBounds, AngleBoundTakesFourAndAHalfAndRefusesFiveAndAHalfDegrees)
{
    const double resolution = 2400;
    const struct Row {
        double low, high; // the angle miss the sweep looks for, degrees
        int status;
    } rows[] = {{4.3, 4.7, 0}, {5.3, 5.7, 125}};
    for (const Row& row : rows) {
        const Sweep sweep = [&](int step) {
            // Dot periods of 3 to 12 pixels, angles 0 to 45 degrees in steps of a quarter.
            const double period = 3.0 + 0.05 * (step / 181);
            const double angle = 0.25 * (step % 181);
            Ssb t(0);
            t.Find_ParRational(angle, resolution / period, resolution);
            return judge(t, angle, resolution / period, resolution);
        };
        const Found f = firstWithin(sweep, 181 * 181, false, row.low, row.high, 0.05);
        expectEntry(f, resolution, 1, 512, row.status,
                    "angle miss " + std::to_string(row.low) + ".." + std::to_string(row.high));
    }
}

// Forced parameters are the tile the caller asks for, whatever the request: A = B = M = N = 1 is
// a ruling of the resolution itself (above half of it, which a search refuses) at 0 degrees, for
// a request of 1500 lpi at 15 degrees. The tile is made and filled.
TEST(SearchBounds, ForcedTileAboveHalfTheResolutionIsMade)
{
    Ssb t(0);
    int ss = 0, sc = 0, mid = 0;
    ASSERT_EQ(t.FindScreenParameters(15, 1500, 2400, 2, 1, 0, 0, -1001, 1001, &ss, &sc, &mid), 0)
        << t.GetErrorBuffer();
    EXPECT_EQ(t.getA(), 1);
    EXPECT_EQ(t.getB(), 1);
    EXPECT_EQ(t.getM(), 1);
    EXPECT_EQ(t.getN(), 1);
    EXPECT_DOUBLE_EQ(latticeRuling(1, 1, 1, 1, 2400), 2400.0);
    ASSERT_EQ(t.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 0) << t.GetErrorBuffer();
    EXPECT_NE(t.Pixel(0, 0), nullptr);
    EXPECT_EQ(t.getStatus(), Ssb::kStatusFilled);
}

// Seamless requests keep the tiles the search gave before it refused far tiles: the seamless
// handlers trade the angle for the length the tile repeats at (87.5 degrees gets 81.87, there is
// no wrap at 90), and only a tile missing the ruling by more than 25 % is refused, naming the
// length. Each tile is justified here by the ruling and angle of its lattice and, where the
// search demands exact divisibility, by its lattice repeating after the length; its thresholds
// after a round-dot fill are the ones recorded before.
TEST(SearchBounds, SeamlessRequestsKeepTheirTiles)
{
    enum Road { Search, SearchPM };
    const struct Row {
        Road road;
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        int status;
        int A, B, M, N;
        double foundRuling, foundAngle; // of the lattice
        unsigned checksum;              // of the filled tile
        const char* refusal;            // the text of a refusal
    } rows[] = {
        // Exact divisibility (a length below -2000, whatever the accuracy, or accuracy 9).
        {Search, 15, 100, 4000, 2, -4400, 120, 0, 77, 11, 0, 2, 102.85, 8.13, 0x8307faf9, ""},
        {Search, 87.5, 100, 4000, 2, -4800, 150, 0, 6, 42, 0, 1, 94.28, 81.87, 0x79d8bcc5, ""},
        {Search, 87.5, 120, 4000, 2, -4800, 150, 0, 48, 96, 3, 1, 117.85, 81.87, 0xdd1b89a2, ""},
        {Search, 87.5, 100, 4000, 0, -4800, 150, 0, 6, 42, 0, 1, 94.28, 81.87, 0x79d8bcc5, ""},
        {Search, 2.5, 140, 4000, 2, -4000, 120, 0, 28, 4, 0, 1, 141.42, 8.13, 0x75c4a583, ""},
        {Search, 85, 130, 4000, 2, -4000, 120, 0, 16, 88, 0, 3, 134.16, 79.70, 0x9a7ee15c, ""},
        {Search, 5, 110, 4000, 2, -4100, 120, 0, 70, 15, 0, 2, 111.75, 12.09, 0x315924c8, ""},
        {Search, 85, 120, 2400, 2, -4300, 120, 0, 50, 50, 3, 2, 122.38, 78.69, 0xb3dd5415, ""},
        {Search, 7.5, 100, 2400, 2, -4300, 120, 0, 0, 25, 0, 1, 96.00, 0.00, 0x9db1ab9a, ""},
        {Search, 82.5, 110, 4000, 2, -4300, 120, 0, 10, 30, 0, 1, 126.49, 71.57, 0x6c9661df, ""},
        {Search, 87.5, 100, 4000, 2, -5600, 190, 0, 56, 112, 3, 1, 101.02, 81.87, 0xace7b616, ""},
        {Search, 12.5, 110, 4000, 2, -5700, 190, 0, 60, 120, 3, 2, 107.50, 7.13, 0xd7ea1f00, ""},
        {Search, 45, 150, 2400, 2, -4800, 150, 0, 12, 12, 0, 1, 141.42, 45.00, 0xc7abc9e1, ""},
        {Search, 12.5, 100, 2400, 9, -1200, 120, 0, 45, 15, 0, 2, 101.19, 18.43, 0x5bb1233e, ""},
        {Search, 2.5, 120, 4000, 9, -1200, 120, 0, 24, 72, 2, 1, 117.85, 8.13, 0xaac30411, ""},
        // The ruling 33 % off: refused, the closest tile as the search found it.
        {Search, 0, 120, 4000, 2, -5000, 120, 125, 25, 25, 1, 1, 160.00, 0.00, 0,
         "Requested seamless screen (angle 0.00 degrees, ruling 120.00 lpi at 4000 dpi) not found: no tile "
         "repeating after 5000 px lies within 25 % of the ruling; the closest tile A 25 B 25 M 1 N 1 gives "
         "angle "
         "0.00 degrees and ruling 160.00 lpi"},
        {Search, 90, 120, 4000, 2, -5000, 120, 125, 25, 25, 1, 1, 160.00, 0.00, 0,
         "Requested seamless screen (angle 90.00 degrees, ruling 120.00 lpi at 4000 dpi) not found: no tile "
         "repeating after 5000 px lies within 25 % of the ruling; the closest tile A 25 B 25 M 1 N 1 gives "
         "angle "
         "0.00 degrees and ruling 160.00 lpi"},
        // The mismatch-weighing seamless searches.
        {Search, 87.5, 120, 2400, 2, 4800, 160, 0, 24, 99, 5, 1, 120.13, 87.68, 0x1000e375, ""},
        {Search, 2.5, 150, 4000, 2, 1600, 120, 0, 52, 29, 1, 2, 150.22, 2.58, 0x2b3273b5, ""},
        {SearchPM, 45, 120, 2400, 10, 2400, 160, 0, 100, 100, 0, 7, 118.79, 45.00, 0xf1456b06, ""},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.road == SearchPM ? "PM " : "") + std::to_string(row.angle) +
                                 " deg " + std::to_string(row.ruling) + " lpi " +
                                 std::to_string(row.resolution) + " dpi accuracy " +
                                 std::to_string(row.accuracy) + " length " + std::to_string(row.seamless) +
                                 " tile " + std::to_string(row.maxSize);
        Ssb t(0);
        int ss = 0, sc = 0, mid = 0;
        const int status =
            row.road == SearchPM
                ? t.FindScreenParametersPM(row.angle, 90, row.ruling, row.resolution, row.accuracy, 1, 0,
                                           row.seamless, row.maxSize, 1000000, 0, &ss, &sc, &mid)
                : search(t, row.angle, row.ruling, row.resolution, row.accuracy, row.seamless, row.maxSize);
        ASSERT_EQ(status, row.status) << name << ": " << t.GetErrorBuffer();
        EXPECT_EQ(t.getA(), row.A) << name;
        EXPECT_EQ(t.getB(), row.B) << name;
        EXPECT_EQ(t.getM(), row.M) << name;
        EXPECT_EQ(t.getN(), row.N) << name;
        EXPECT_NEAR(latticeRuling(row.A, row.B, row.M, row.N, row.resolution), row.foundRuling, 0.005)
            << name;
        EXPECT_LT(angleMiss(latticeAngle(row.A, row.B, row.M, row.N), row.foundAngle), 0.005) << name;
        const bool divisible = row.seamless < -2000 || row.accuracy == 9;
        const int length = divisible ? -row.seamless : row.seamless;
        if (divisible) {
            EXPECT_TRUE(LatticeSupport::repeatsAfter(row.A, row.B, row.M, row.N, length, 1e-6)) << name;
        }
        if (row.status == 0) {
            EXPECT_LE(std::fabs(row.foundRuling - row.ruling), 0.25 * row.ruling) << name;
            ASSERT_EQ(t.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 0) << name;
            EXPECT_EQ(TileSupport::TileChecksum(t), row.checksum)
                << name << std::hex << " checksum 0x" << TileSupport::TileChecksum(t);
        } else {
            EXPECT_GT(std::fabs(row.foundRuling - row.ruling), 0.25 * row.ruling) << name;
            EXPECT_NE(t.GetErrorBuffer().find(row.refusal), std::string::npos)
                << name << ": " << t.GetErrorBuffer();
            EXPECT_EQ(t.getStatus(), Ssb::kStatusConstructed) << name;
        }
    }
}

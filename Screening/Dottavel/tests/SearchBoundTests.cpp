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

// The same through the second entry (pm), with the angle period 90 and no divisor.
int search(bool pm, Ssb& t, double angle, double ruling, double resolution, int accuracy, int seamless,
           int maxSize)
{
    int ss = 0, sc = 0, mid = 0;
    if (!pm)
        return search(t, angle, ruling, resolution, accuracy, seamless, maxSize);
    return t.FindScreenParametersPM(angle, 90, ruling, resolution, accuracy, 1, 0, seamless, maxSize, 1000000, 0,
                                    &ss, &sc, &mid);
}

void expectTile(const Ssb& t, int A, int B, int M, int N, const std::string& name)
{
    EXPECT_EQ(t.getA(), A) << name;
    EXPECT_EQ(t.getB(), B) << name;
    EXPECT_EQ(t.getM(), M) << name;
    EXPECT_EQ(t.getN(), N) << name;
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

namespace {

// Whether the search keeps to the asked angle: 0, 45 and 90 degrees.
bool exactAngle(double angle)
{
    const double a = std::fmod(angle, 90.0);
    return a == 0 || a == 45;
}

// A divisibility search's tile judged by the test's own lattice arithmetic: the tile itself
// repeats after the length, its ruling lies within the bound, and its ruling vector lies as near
// the asked one as that of the nearest such tile the enumeration finds within the size limit (at
// the asked angle for 0, 45 and 90 degrees, where the search keeps to it).
void expectNearestRepeatingTile(const Ssb& t, double angle, double ruling, double resolution, int maxSize,
                                long long length, const std::string& name)
{
    const int A = t.getA(), B = t.getB(), M = t.getM(), N = t.getN();
    EXPECT_TRUE(LatticeSupport::tileRepeatsAfter(A, B, length)) << name;
    EXPECT_LE(std::fabs(latticeRuling(A, B, M, N, resolution) - ruling), Ssb::kMaxRulingMiss * ruling) << name;
    const LatticeSupport::Tile nearest = LatticeSupport::nearestRepeatingTile(
        angle, ruling, resolution, maxSize, length, Ssb::kMaxRulingMiss, exactAngle(angle));
    ASSERT_TRUE(nearest.found) << name;
    EXPECT_NEAR(LatticeSupport::rulingVectorDistance(A, B, M, N, resolution, angle, ruling), nearest.distance,
                1e-9 * (1 + nearest.distance))
        << name << ": the nearest is A " << nearest.A << " B " << nearest.B << " M " << nearest.M << " N "
        << nearest.N;
}

} // namespace

// Seamless requests and their tiles. The weighing searches (a length above 0 through handler 8
// or the second entry) trade the angle for the length their tile repeats at (87.5 degrees gets
// 87.68). The divisibility search measures a lattice's repeat whatever quarter turn its angle was
// reduced by, so lattices along the tile's axes (A = 0) count: its tiles are checked against the
// test's own enumeration of every tile repeating after the length, as the nearest to the request
// within the ruling bound (the eleven tiles that changed when the quarter turn was counted lay 0.7
// to 9.8 lpi nearer the asked ruling vector, and 0 and 90 degrees at 120 lpi, refused until then,
// get exactly 120 lpi). The thresholds of each tile after a round-dot fill are recorded.
TEST(SearchBounds, SeamlessRequestsKeepTheirTiles)
{
    enum Road { Search, SearchPM };
    const struct Row {
        Road road;
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        int A, B, M, N;
        double foundRuling, foundAngle; // of the lattice
        unsigned checksum;              // of the filled tile
    } rows[] = {
        // Exact divisibility (a length below -2000, whatever the accuracy, or accuracy 9).
        {Search, 15, 100, 4000, 2, -4400, 120, 77, 11, 0, 2, 102.85, 8.13, 0x8307faf9},
        {Search, 87.5, 100, 4000, 2, -4800, 150, 0, 40, 0, 1, 100.00, 90.00, 0x3d711853},
        {Search, 87.5, 120, 4000, 2, -4800, 150, 0, 100, 0, 3, 120.00, 90.00, 0x19f3a316},
        {Search, 87.5, 100, 4000, 0, -4800, 150, 0, 40, 0, 1, 100.00, 90.00, 0x3d711853},
        {Search, 2.5, 140, 4000, 2, -4000, 120, 0, 80, 0, 3, 150.00, 90.00, 0xa8970a65},
        {Search, 85, 130, 4000, 2, -4000, 120, 0, 32, 0, 1, 125.00, 90.00, 0x69409b40},
        {Search, 5, 110, 4000, 2, -4100, 120, 70, 15, 0, 2, 111.75, 12.09, 0x315924c8},
        {Search, 85, 120, 2400, 2, -4300, 120, 0, 20, 0, 1, 120.00, 90.00, 0xe608d510},
        {Search, 7.5, 100, 2400, 2, -4300, 120, 0, 100, 4, 1, 98.95, 14.04, 0xff0c97fa},
        {Search, 82.5, 110, 4000, 2, -4300, 120, 0, 100, 0, 3, 120.00, 90.00, 0x19f3a316},
        {Search, 87.5, 100, 4000, 2, -5600, 190, 0, 40, 0, 1, 100.00, 90.00, 0x3d711853},
        {Search, 12.5, 110, 4000, 2, -5700, 190, 0, 150, 4, 1, 109.95, 14.04, 0xd4017142},
        {Search, 45, 150, 2400, 2, -4800, 150, 12, 12, 0, 1, 141.42, 45.00, 0xc7abc9e1},
        {Search, 12.5, 100, 2400, 9, -1200, 120, 0, 100, 4, 1, 98.95, 14.04, 0xff0c97fa},
        {Search, 2.5, 120, 4000, 9, -1200, 120, 0, 100, 0, 3, 120.00, 90.00, 0x19f3a316},
        // Refused before, 33 % off: the lattice along the axes was measured a quarter turn off.
        {Search, 0, 120, 4000, 2, -5000, 120, 0, 100, 0, 3, 120.00, 90.00, 0x19f3a316},
        {Search, 90, 120, 4000, 2, -5000, 120, 0, 100, 0, 3, 120.00, 90.00, 0x19f3a316},
        // The mismatch-weighing seamless searches.
        {Search, 87.5, 120, 2400, 2, 4800, 160, 24, 99, 5, 1, 120.13, 87.68, 0x1000e375},
        {Search, 2.5, 150, 4000, 2, 1600, 120, 52, 29, 1, 2, 150.22, 2.58, 0x2b3273b5},
        {SearchPM, 45, 120, 2400, 10, 2400, 160, 100, 100, 0, 7, 118.79, 45.00, 0xf1456b06},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.road == SearchPM ? "PM " : "") + std::to_string(row.angle) +
                                 " deg " + std::to_string(row.ruling) + " lpi " +
                                 std::to_string(row.resolution) + " dpi accuracy " +
                                 std::to_string(row.accuracy) + " length " + std::to_string(row.seamless) +
                                 " tile " + std::to_string(row.maxSize);
        Ssb t(0);
        ASSERT_EQ(search(row.road == SearchPM, t, row.angle, row.ruling, row.resolution, row.accuracy,
                         row.seamless, row.maxSize),
                  0)
            << name << ": " << t.GetErrorBuffer();
        expectTile(t, row.A, row.B, row.M, row.N, name);
        EXPECT_NEAR(latticeRuling(row.A, row.B, row.M, row.N, row.resolution), row.foundRuling, 0.005)
            << name;
        EXPECT_LT(angleMiss(latticeAngle(row.A, row.B, row.M, row.N), row.foundAngle), 0.005) << name;
        EXPECT_LE(std::fabs(row.foundRuling - row.ruling), 0.25 * row.ruling) << name;
        if (row.seamless < -2000 || row.accuracy == 9)
            expectNearestRepeatingTile(t, row.angle, row.ruling, row.resolution, row.maxSize, -row.seamless,
                                       name);
        ASSERT_EQ(t.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 0) << name;
        EXPECT_EQ(TileSupport::TileChecksum(t), row.checksum)
            << name << std::hex << " checksum 0x" << TileSupport::TileChecksum(t);
    }
}

// The divisibility search takes the tile nearest the request among those within its size limit
// that repeat exactly after the length and lie within the ruling bound, at the asked angle for
// 0, 45 and 90 degrees; only where there is none does it refuse, and its text says so. A lattice
// measured as a quarter turn away from repeating (on a side along an axis, or at 45 degrees with
// the dot vector written turned) or from the asked angle (at 90 for 87.5) was left out before;
// the nearest dot vector of a short side can miss the ruling where another of the same side does
// not. Rows named by a tile take that tile, or one nearer; every row is checked against the
// test's own enumeration, and a refusal row against it finding none (at 0 degrees one lies at
// 45, which the refusal does not claim).
TEST(SearchBounds, DivisibilitySearchTakesTheNearestRepeatingTile)
{
    const struct Row {
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        int A, B, M, N; // the tile named, or none (all 0)
        bool orNearer;  // another tile nearer the request would do
        const char* refusal;
    } rows[] = {
        {0, 75, 2400, 9, -1000, 150, 0, 125, 0, 4, false, ""},
        {0, 120, 4000, 2, -2500, 150, 0, 100, 0, 3, false, ""},
        {0, 120, 4000, 2, -4600, 150, 0, 100, 0, 3, false, ""},
        {0, 120, 4000, 2, -5000, 150, 0, 100, 0, 3, false, ""},
        {0, 120, 4000, 2, -11500, 150, 0, 100, 0, 3, false, ""},
        {90, 120, 4000, 2, -2500, 150, 0, 100, 0, 3, false, ""},
        {90, 120, 4000, 2, -11500, 150, 0, 100, 0, 3, false, ""},
        {45, 85, 4000, 9, -1000, 150, 0, 125, 2, 2, true, ""},
        {87.5, 110, 5080, 2, -4600, 150, 0, 0, 0, 0, false, ""},
        {15, 140, 4000, 9, -1000, 30, 0, 0, 0, 0, false, ""},
        {10, 100, 4000, 9, -1009, 150, 0, 0, 0, 0, false,
         "Requested seamless screen (angle 10.00 degrees, ruling 100.00 lpi at 4000 dpi) not found: no tile "
         "repeating after 1009 px lies within 25 % of the ruling; the closest tile A 28 B 15 M 0 N 1 gives "
         "angle 28.18 degrees and ruling 125.93 lpi"},
        {0, 95, 4000, 9, -1003, 150, 0, 0, 0, 0, false,
         "Requested seamless screen (angle 0.00 degrees, ruling 95.00 lpi at 4000 dpi) not found: no tile at "
         "exactly the asked angle repeating after 1003 px lies within 25 % of the ruling; the closest tile "
         "A 0 B 59 M 0 N 1 gives angle 0.00 degrees and ruling 67.80 lpi"},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.angle) + " deg " + std::to_string(row.ruling) + " lpi " +
                                 std::to_string(row.resolution) + " dpi length " +
                                 std::to_string(-row.seamless) + " tile " + std::to_string(row.maxSize);
        const long long length = -row.seamless;
        Ssb t(0);
        const int status =
            search(t, row.angle, row.ruling, row.resolution, row.accuracy, row.seamless, row.maxSize);
        if (*row.refusal != '\0') {
            EXPECT_EQ(status, Ssb::kErrorScreenMissesRequest) << name;
            EXPECT_NE(t.GetErrorBuffer().find(row.refusal), std::string::npos) << name << ": " << t.GetErrorBuffer();
            EXPECT_EQ(t.getStatus(), Ssb::kStatusConstructed) << name;
            const bool exact = exactAngle(row.angle);
            EXPECT_FALSE(LatticeSupport::nearestRepeatingTile(row.angle, row.ruling, row.resolution, row.maxSize,
                                                              length, Ssb::kMaxRulingMiss, exact)
                             .found)
                << name;
            if (exact) {
                EXPECT_TRUE(LatticeSupport::nearestRepeatingTile(row.angle, row.ruling, row.resolution,
                                                                 row.maxSize, length, Ssb::kMaxRulingMiss, false)
                                .found)
                    << name;
            }
            continue;
        }
        ASSERT_EQ(status, 0) << name << ": " << t.GetErrorBuffer();
        expectNearestRepeatingTile(t, row.angle, row.ruling, row.resolution, row.maxSize, length, name);
        if (row.B == 0)
            continue;
        if (row.orNearer) {
            EXPECT_TRUE(LatticeSupport::tileRepeatsAfter(row.A, row.B, length)) << name;
            EXPECT_LE(LatticeSupport::rulingVectorDistance(t.getA(), t.getB(), t.getM(), t.getN(), row.resolution,
                                                           row.angle, row.ruling),
                      LatticeSupport::rulingVectorDistance(row.A, row.B, row.M, row.N, row.resolution, row.angle,
                                                           row.ruling) +
                          1e-9)
                << name;
        } else {
            expectTile(t, row.A, row.B, row.M, row.N, name);
        }
    }
}

// A divisibility tile stays one that repeats through the simplification that ends the search:
// the single-direction form of a tile is taken only when it repeats after the length too (for
// 10 degrees, 130 lpi after 7300 px it would be A 94 B 17 M 0 N 5, which does not), and the
// enlargement of fill methods 3 and 4 to about 100 pixels uses the largest factor up to its own
// that keeps the tile repeating: 4 for A 0 B 25 after 1000 px, as without a length, but 1 after
// 1025 px (41 steps of 25, a prime).
TEST(SearchBounds, DivisibilityTilesRepeatThroughTheSimplification)
{
    const struct Row {
        double angle, ruling, resolution;
        int accuracy, seamless, fillMethod;
        int A, B, M, N;
    } rows[] = {
        {10, 130, 2400, 2, -7300, 1, 12, 41, 2, 1},
        {0, 96, 2400, 9, -1000, 3, 0, 100, 0, 4},
        {0, 96, 2400, 9, -1025, 3, 0, 25, 0, 1},
        {0, 96, 2400, 9, -1025, 4, 0, 25, 0, 1},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.angle) + " deg " + std::to_string(row.ruling) +
                                 " lpi length " + std::to_string(-row.seamless) + " fill " +
                                 std::to_string(row.fillMethod);
        Ssb t(0);
        int ss = 0, sc = 0, mid = 0;
        ASSERT_EQ(t.FindScreenParameters(row.angle, row.ruling, row.resolution, row.accuracy, row.fillMethod, 0,
                                         row.seamless, 150, 1000000, &ss, &sc, &mid),
                  0)
            << name << ": " << t.GetErrorBuffer();
        EXPECT_TRUE(LatticeSupport::tileRepeatsAfter(t.getA(), t.getB(), -row.seamless)) << name;
        expectTile(t, row.A, row.B, row.M, row.N, name);
    }
}

// A search without a seamless length (0 or below) is no seamless search, whatever its accuracy:
// both bounds judge its tile and no text names a length. 150 lpi at 15 degrees in tiles of up to
// 16 pixels at 2400 dpi has no tile within 5 degrees: accuracy 2 refuses it, and so do accuracy
// 8 with a length of 0, -1 or -1500 (which took the tile at 8.13 degrees) and 9 with a length of
// 0 (which took one at 4.09). The second entry's seamless search at accuracy 10 without a length
// finds 75.52 degrees for 67.5 at 4 lpi, refused alike; where it finds nothing, its text names no
// length.
TEST(SearchBounds, SearchesWithoutALengthAreJudgedByBothBounds)
{
    const char* const tile8 = "Requested screen (angle 15.00 degrees, ruling 150.00 lpi at 2400 dpi) not found: "
                              "the closest tile A 14 B 2 M 0 N 1 gives angle 8.13 degrees and ruling 169.71 lpi";
    const char* const tilePM = "Requested screen (angle 67.50 degrees, ruling 4.00 lpi at 600 dpi) not found: the "
                               "closest tile A 39 B 151 M 0 N 1 gives angle 75.52 degrees and ruling 3.85 lpi";
    const char* const nonePM = "Screen with angle 15 degrees and ruling 100 lpi (at 2400 dpi) cannot be made: "
                               "without a seamless length the seamless search finds no screen within its ruling "
                               "and moire limits";
    const struct Row {
        bool pm;
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        int status;
        const char* text;
    } rows[] = {
        {false, 15, 150, 2400, 2, 0, 16, 125, tile8},
        {false, 15, 150, 2400, 8, 0, 16, 125, tile8},
        {false, 15, 150, 2400, 8, -1, 16, 125, tile8},
        {false, 15, 150, 2400, 8, -1500, 16, 125, tile8},
        {false, 15, 150, 2400, 9, 0, 16, 125,
         "Requested screen (angle 15.00 degrees, ruling 150.00 lpi at 2400 dpi) not found: the closest tile A 14 "
         "B 1 M 0 N 1 gives angle 4.09 degrees and ruling 170.99 lpi"},
        {true, 67.5, 4, 600, 10, 0, 100, 125, tilePM},
        {true, 67.5, 4, 600, 10, -1500, 100, 125, tilePM},
        {true, 15, 100, 2400, 10, 0, 10, 127, nonePM},
        {true, 15, 100, 2400, 10, -1500, 10, 127, nonePM},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.pm ? "PM " : "") + "accuracy " + std::to_string(row.accuracy) +
                                 " length " + std::to_string(row.seamless);
        Ssb t(0);
        const int status =
            search(row.pm, t, row.angle, row.ruling, row.resolution, row.accuracy, row.seamless, row.maxSize);
        EXPECT_EQ(status, row.status) << name << ": " << t.GetErrorBuffer();
        const std::string text = t.GetErrorBuffer();
        EXPECT_NE(text.find(row.text), std::string::npos) << name << ": " << text;
        EXPECT_EQ(text.find("seamless screen"), std::string::npos) << name << ": " << text;
        EXPECT_EQ(text.find(" px"), std::string::npos) << name << ": " << text;
        EXPECT_EQ(text.find("length of"), std::string::npos) << name << ": " << text;
    }
}

// Each seamless search keeps a tile beyond the angle bound when its ruling lies within the ruling
// bound, as nothing else repeats near the request: the weighing search of handler 8 given a
// length (20 lpi at 15 degrees in tiles of 60 pixels at 1200 dpi: 7.48 degrees off), the
// divisibility search of handler 9 by a length below -2000 and by accuracy 9 (6.87 and 8.43
// degrees off), and the second entry's seamless search (6 lpi at 80 degrees: 8.43 degrees off;
// it keeps within 2.24 lpi of the ruling vector, so only a ruling below 26 lpi can leave the
// angle bound).
TEST(SearchBounds, SeamlessSearchesKeepTilesBeyondTheAngleBound)
{
    const struct Row {
        bool pm;
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        int A, B, M, N;
    } rows[] = {
        {false, 15, 20, 1200, 2, 1200, 60, 53, 7, 0, 1},
        {false, 15, 100, 4000, 2, -4400, 120, 77, 11, 0, 2},
        {false, 10, 70, 4000, 9, -1000, 150, 60, 20, 0, 1},
        {true, 80, 6, 600, 10, 1200, 100, 30, 90, 0, 1},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.pm ? "PM " : "") + std::to_string(row.angle) + " deg accuracy " +
                                 std::to_string(row.accuracy) + " length " + std::to_string(row.seamless);
        Ssb t(0);
        const int status =
            search(row.pm, t, row.angle, row.ruling, row.resolution, row.accuracy, row.seamless, row.maxSize);
        ASSERT_EQ(status, 0) << name << ": " << t.GetErrorBuffer();
        expectTile(t, row.A, row.B, row.M, row.N, name);
        EXPECT_GT(angleMiss(latticeAngle(row.A, row.B, row.M, row.N), row.angle), Ssb::kMaxAngleMiss_deg) << name;
        EXPECT_LE(std::fabs(latticeRuling(row.A, row.B, row.M, row.N, row.resolution) - row.ruling),
                  Ssb::kMaxRulingMiss * row.ruling)
            << name;
    }
}

// The weighing seamless searches know only the tile they weighed best, and their refusal says
// that of it: handler 8 with tiles of up to 60 pixels cannot make a dot of 120 at 2400 dpi, and
// the second entry's search stays within 2.24 lpi of the ruling vector, 58 % of 2 lpi.
TEST(SearchBounds, WeighingSeamlessRefusalsNameTheirBestTile)
{
    const struct Row {
        bool pm;
        double angle, ruling, resolution;
        int accuracy, seamless, maxSize;
        const char* text;
    } rows[] = {
        {false, 15, 20, 2400, 2, 1200, 60,
         "Requested seamless screen (angle 15.00 degrees, ruling 20.00 lpi at 2400 dpi) not found: the tile "
         "weighed best for repeating after 1200 px, A 59 B 1 M 0 N 1, gives angle 0.97 degrees and ruling 40.67 "
         "lpi, more than 25 % from the ruling"},
        {true, 15, 2, 300, 10, 600, 100,
         "Requested seamless screen (angle 15.00 degrees, ruling 2.00 lpi at 300 dpi) not found: the tile "
         "weighed best for repeating after 600 px, A 60 B 120 M 1 N 1, gives angle 18.43 degrees and ruling "
         "3.16 lpi, more than 25 % from the ruling"},
    };
    for (const Row& row : rows) {
        Ssb t(0);
        const int status =
            search(row.pm, t, row.angle, row.ruling, row.resolution, row.accuracy, row.seamless, row.maxSize);
        EXPECT_EQ(status, Ssb::kErrorScreenMissesRequest) << row.text;
        EXPECT_NE(t.GetErrorBuffer().find(row.text), std::string::npos) << t.GetErrorBuffer();
        EXPECT_EQ(t.getStatus(), Ssb::kStatusConstructed) << row.text;
    }
}

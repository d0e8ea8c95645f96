// The groove searches: whole multiples, approximate and exact rulings and angles, solid lines and
// the seamless multiplier. Every result is checked from its own lattice: the perforation cell
// vector k (A + iB) / (N + iM) on the tile enlarged k times must have the reported ruling's period
// and the reported angle.
#include "../src/effects/Wendrill_Priv.h"
#include "EffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

constexpr double kPi = 3.141592653589793;

struct Groove {
    scrparams record = EffectSupport::EmptyRecord();
    CWendrill_Priv effect;
    std::unique_ptr<Vindral> tile;

    Groove(int A, int B, int M, int N, int scheme, double angle, double ruling, double resolution)
    {
        tile = EffectSupport::ClassicTile(A, B, M, N, 255, 2540);
        wendrill_properties_t& w = record.wendrill;
        w.pattern_shape = 0;
        w.pattern_scheme = scheme;
        w.approximate_angle = angle;
        w.approximate_ruling = ruling;
        w.resolution = resolution;
        w.perfoexc = -1;
        w.perfoshift = 1;
        record.advanced.follow_chain = 1;
    }
    int run(int& multiplier, int rotation = 0, int mirror = 0)
    {
        if (effect.Init(&record) != 0)
            return -100;
        int levels = 0;
        multiplier = 0;
        return effect.CalcRequiredTileChanges(tile.get(), rotation, mirror, 0.0, multiplier, levels);
    }
};

double mod180(double a)
{
    a = std::fmod(a, 180.0);
    return a < 0 ? a + 180 : a;
}

double angleDistance(double a, double b)
{
    const double d = std::fabs(mod180(a) - mod180(b));
    return std::min(d, 180 - d);
}

// The perforation lattice (M, N) on the tile (A, B) repeated k times has the reported period
// (resolution / ruling) and angle.
void expectLattice(int A, int B, int k, int M, int N, double resolution, double ruling, double angle)
{
    ASSERT_FALSE(M == 0 && N == 0);
    const std::complex<double> w = double(k) * std::complex<double>(A, B) / std::complex<double>(N, M);
    EXPECT_NEAR(std::abs(w), resolution / ruling, 1e-9 * resolution / ruling) << "M=" << M << " N=" << N;
    EXPECT_LT(angleDistance(std::arg(w) * 180 / kPi, angle), 1e-9) << "M=" << M << " N=" << N;
}

} // namespace

TEST(DottavelWendrillSearch, SchemesAgainstTheirLattices)
{
    struct Case {
        int A, B, M, N;
        int scheme;
        double angle, ruling, resolution;
        int kind;
    };
    const Case cases[] = {
        {0, 40, 0, 2, 0, 0, 0, 2540, 1},      {5, 12, 1, 2, 0, 0, 0, 2540, 1},
        {5, 12, 1, 2, 1, 0, 0, 2540, 2},      {0, 40, 0, 2, 2, 0, 0, 2540, 2},
        {5, 12, 1, 2, 3, 30, 600, 2540, 3},   {0, 40, 0, 2, 3, 15, 900, 2400, 3},
        {5, 12, 1, 2, 301, 0, 1000, 2540, 3}, {0, 40, 0, 2, 302, 0, 700, 2540, 3},
        {0, 40, 0, 2, 203, 0, 0, 2540, 2},    {5, 12, 1, 2, 4, 30, 600, 2540, 4},
        {0, 40, 0, 2, 4, 17.3, 850, 2400, 4}, {12, 12, 2, 2, 4, 7.5, 1000, 2540, 4},
        {0, 40, 0, 2, 5, 0, 500, 2540, 5},    {5, 12, 1, 2, 5, 45, 400, 2540, 5},
        {5, 12, 1, 2, 5, 90, 635, 2540, 5},   {12, 12, 2, 2, 5, 135, 300, 2540, 5},
        {0, 40, 0, 2, 5, 20, 700, 2540, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme) + " angle " + std::to_string(c.angle));
        Groove g(c.A, c.B, c.M, c.N, c.scheme, c.angle, c.ruling, c.resolution);
        ASSERT_TRUE(g.tile);
        int k = 0;
        ASSERT_EQ(g.run(k), 0) << g.effect.GetErrorBuffer(false);
        EXPECT_EQ(k, g.effect.getRequiredTileMultiplier());
        const CWendrill_Priv& e = g.effect;
        // The approximate rows and the whole multiples report rulings at 4000 ppi on the tile itself.
        const double R = c.kind <= 3 ? 4000.0 : c.resolution;
        if (c.kind <= 3) {
            EXPECT_EQ(k, 1);
        }
        expectLattice(c.A, c.B, k, e.resultM(), e.resultN(), R, e.resultRuling(), e.resultAngle());
        if (c.kind == 4) {
            // Found within the default faults (1 degree, 5 lpi; any lower ruling passes).
            EXPECT_LE(angleDistance(e.resultAngle(), c.angle), 1.0);
            EXPECT_LE(e.resultRuling() - c.ruling, 5.0);
        }
        if (c.kind == 5) {
            // Lines along an axis or a diagonal, at the requested period within a pixel.
            EXPECT_LT(angleDistance(e.resultAngle(), std::round(c.angle / 45) * 45), 1e-9);
            EXPECT_LT(std::fabs(c.resolution / e.resultRuling() - c.resolution / c.ruling), 1.0);
        }
        if (c.kind == 1) {
            EXPECT_EQ(e.resultM(), 3 * c.M);
            EXPECT_EQ(e.resultN(), 3 * c.N);
            EXPECT_EQ(e.copyComplement(), 0);
        }
    }
}

TEST(DottavelWendrillSearch, CloseTo45Rule)
{
    // Tile (0, 10) with lattice (0, 1): the candidates are (k, l) at 90 - atan(k / l) degrees.
    // The best one for 4 degrees at this ruling is (1, 14) at 85.9 degrees: 40.9 from 45 with
    // t = fmod(85.9, 45) = 40.9; with a distance of 5 it lies too close to 45 and is skipped.
    auto run = [](int prevent, double distance, double angle, double ruling) {
        auto g = std::make_unique<Groove>(0, 10, 0, 1, 3, angle, ruling, 4000);
        g->record.advanced.prevent_close_to_45 = prevent;
        g->record.advanced.distance_from_45_deg = distance;
        int k = 0;
        EXPECT_EQ(g->run(k), 0) << g->effect.GetErrorBuffer(false);
        return g;
    };
    const double ruling = 4000 * std::sqrt(197.0) / 10; // the ruling of (1, 14)
    const double a = 90 - std::atan2(1.0, 14.0) * 180 / kPi;
    auto free = run(0, 5, a, ruling);
    EXPECT_EQ(free->effect.resultM(), 1);
    EXPECT_EQ(free->effect.resultN(), 14);
    auto near = run(1, 5, a, ruling);
    EXPECT_FALSE(near->effect.resultM() == 1 && near->effect.resultN() == 14);
    const double t = std::fabs(std::fmod(near->effect.resultAngle(), 45.0));
    EXPECT_TRUE(t <= 0.001 || t >= 44.999 || (t >= 5 && t <= 40)) << t;
    EXPECT_EQ(run(1, 2, a, ruling)->effect.resultN(), 14);
    // Exactly on an axis (t = 0) is never skipped, whatever the distance.
    auto axis = run(1, 20, 0.0, 4000 * 14 / 10.0);
    EXPECT_EQ(axis->effect.resultM(), 14);
    EXPECT_EQ(axis->effect.resultN(), 0);
    auto diagonal = run(1, 20, 45.0, 4000 * 10 * std::sqrt(2.0) / 10);
    EXPECT_EQ(diagonal->effect.resultM(), 10);
    EXPECT_EQ(diagonal->effect.resultN(), 10);
}

TEST(DottavelWendrillSearch, ApproximateTiesAndNoCandidate)
{
    // (3, 4) at ruling 0.5 and (6, 8) at ruling 1.0 lie at the same angle; a request of 0.75
    // scores both 0.0625: the smaller l wins.
    Groove g(0, 10, 0, 1, 3, 90 - std::atan2(3.0, 4.0) * 180 / kPi, 0.75, 1.0);
    int k = 0;
    ASSERT_EQ(g.run(k), 0);
    EXPECT_EQ(g.effect.resultM(), 3);
    EXPECT_EQ(g.effect.resultN(), 4);

    // Tile (1, 16): no candidate reaches 0, 45 or 90 degrees, and a distance of 22.5 skips all.
    Groove none(1, 16, 0, 1, 3, 30, 600, 2540);
    none.record.advanced.prevent_close_to_45 = 1;
    none.record.advanced.distance_from_45_deg = 22.5;
    none.effect.SetDebugLevel(1, 3); // with the context lines
    EXPECT_NE(none.run(k), 0);
    const std::string errors = none.effect.GetErrorBuffer(false);
    EXPECT_NE(errors.find("every candidate too close to 0/45/90"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error in GetWendrillParams_approx_AngleRuling()"), std::string::npos) << errors;
}

TEST(DottavelWendrillSearch, ExactSearchEnds)
{
    // Tile (0, 10) at 100 ppi, angle 0: repeat n gives M = round(-n ruling / 10), N = 0.
    // 24 lpi: n = 1 gives 20 lpi, lower, accepted.
    Groove lower(0, 10, 0, 1, 4, 0, 24, 100);
    int k = 0;
    ASSERT_EQ(lower.run(k), 0);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(lower.effect.resultM(), -2);
    EXPECT_DOUBLE_EQ(lower.effect.resultRuling(), 20.0);
    // 26 lpi: n = 1 gives 30 (too high), n = 2 gives 25.
    Groove higher(0, 10, 0, 1, 4, 0, 26, 100);
    higher.record.advanced.max_ruling_fault_lpi = 1.0;
    ASSERT_EQ(higher.run(k), 0);
    EXPECT_EQ(k, 2);
    EXPECT_DOUBLE_EQ(higher.effect.resultRuling(), 25.0);
    expectLattice(0, 10, k, higher.effect.resultM(), higher.effect.resultN(), 100, 25.0,
                  higher.effect.resultAngle());

    // Faults never met: the first repeat whose supercell exceeds the limit (100, 400, 900 > 450).
    Groove limited(0, 10, 0, 1, 4, 17.3, 777.7, 2540);
    limited.record.advanced.max_super_size_cell_pix = 450;
    limited.record.advanced.max_angle_fault_deg = 0.0011;
    limited.record.advanced.max_ruling_fault_lpi = 0.0011;
    ASSERT_EQ(limited.run(k), 0);
    EXPECT_EQ(k, 3);
    expectLattice(0, 10, 3, limited.effect.resultM(), limited.effect.resultN(), 2540,
                  limited.effect.resultRuling(), limited.effect.resultAngle());

    // A resolution below 1 and a tile without sides are refused.
    Groove lowRes(0, 10, 0, 1, 4, 0, 26, 0.5);
    lowRes.effect.SetDebugLevel(1, 3);
    EXPECT_NE(lowRes.run(k), 0);
    EXPECT_NE(lowRes.effect.GetErrorBuffer(false).find("Illegal output resolution (0.5)"), std::string::npos);
    EXPECT_NE(lowRes.effect.GetErrorBuffer(false).find("Error in GetWendrillParams_exact_AngleRuling()"),
              std::string::npos);
    Groove empty(0, 10, 0, 1, 4, 0, 26, 100);
    ASSERT_EQ(empty.effect.Init(&empty.record), 0);
    Vindral none;
    int levels = 0;
    EXPECT_NE(empty.effect.CalcRequiredTileChanges(&none, 0, 0, 0.0, k, levels), 0);
    EXPECT_NE(empty.effect.GetErrorBuffer(false).find("A=0, B=0"), std::string::npos)
        << empty.effect.GetErrorBuffer(false);
    EXPECT_NE(empty.effect.CalcRequiredTileChanges(nullptr, 0, 0, 0.0, k, levels), 0);
    EXPECT_NE(empty.effect.GetErrorBuffer(false).find("Invalid Original Screen handle"), std::string::npos);
}

TEST(DottavelWendrillSearch, SolidLinesBoundary)
{
    // Exactly DistanceFrom45_deg (2) from the axis counts as far: the approximate search, no repeat.
    Groove far(0, 40, 0, 2, 5, 2.0, 500, 2540);
    int k = 0;
    ASSERT_EQ(far.run(k), 0);
    EXPECT_EQ(k, 1);
    expectLattice(0, 40, 1, far.effect.resultM(), far.effect.resultN(), 4000, far.effect.resultRuling(),
                  far.effect.resultAngle());
    // Just inside: lines at 0 degrees.
    Groove lines(0, 40, 0, 2, 5, 1.999, 500, 2540);
    ASSERT_EQ(lines.run(k), 0);
    EXPECT_LT(angleDistance(lines.effect.resultAngle(), 0), 1e-9);
    expectLattice(0, 40, k, lines.effect.resultM(), lines.effect.resultN(), 2540, lines.effect.resultRuling(),
                  lines.effect.resultAngle());
    // 45 - 2 is far as well.
    Groove far45(0, 40, 0, 2, 5, 43.0, 500, 2540);
    ASSERT_EQ(far45.run(k), 0);
    EXPECT_EQ(k, 1);
    // A ruling of 0 has no period.
    Groove zero(0, 40, 0, 2, 5, 0, 0, 2540);
    EXPECT_NE(zero.run(k), 0);
}

TEST(DottavelWendrillSearch, SeamlessMultiplier)
{
    struct Case {
        int scheme;
        double angle, ruling, resolution;
        int expected;
    };
    // (|sin| + |cos|) resolution / ruling, half away from zero.
    const Case cases[] = {
        {4, 0, 600, 2540, 4},  {4, 45, 600, 2540, 6}, {5, 30, 100, 1000, 14},        {5, 0, 0, 2540, 1},
        {3, 30, 600, 2540, 1}, {0, 0, 0, 2540, 1},    {4, 90, 2540.0 / 2.5, 2540, 3}};
    for (const Case& c : cases) {
        Groove g(0, 40, 0, 2, c.scheme, c.angle, c.ruling, c.resolution);
        ASSERT_EQ(g.effect.Init(&g.record), 0);
        EXPECT_EQ(g.effect.calculateRequiredTileMultiplierForSeamless(), c.expected)
            << c.scheme << " " << c.angle;
    }
    Groove invalid(0, 40, 0, 2, -1, 0, 600, 2540);
    ASSERT_EQ(invalid.effect.Init(&invalid.record), 0);
    EXPECT_EQ(invalid.effect.calculateRequiredTileMultiplierForSeamless(), 0);
    // The group offers the groove's own multiplier.
    Groove g(0, 40, 0, 2, 4, 45, 600, 2540);
    CEffectGroup group(&g.record, nullptr);
    EXPECT_EQ(group.calculateRequiredTileMultiplierForSeamless(), 6);
}

TEST(DottavelWendrillSearch, CopyComplementOfRotatedTiles)
{
    // A rotated tile with copied complement angles: the whole multiple keeps the flag at 0, the
    // approximate search sets it, the exact search sets it for a mirror as well.
    struct Case {
        int scheme, rotation, mirror, expected;
    };
    const Case cases[] = {{0, 1, 0, 0}, {3, 1, 0, 1}, {3, 0, 1, 0}, {4, 0, 1, 1}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        Groove g(5, 12, 1, 2, c.scheme, 30, 600, 2540);
        g.record.advanced.copy_compl_angles_approx = 1;
        g.record.advanced.copy_compl_angles_exact = 1;
        g.record.advanced.max_super_size_cell_pix = 100000;
        int k = 0;
        ASSERT_EQ(g.run(k, c.rotation, c.mirror), 0) << g.effect.GetErrorBuffer(false);
        EXPECT_EQ(g.effect.copyComplement(), c.expected) << c.scheme << " " << c.rotation << " " << c.mirror;
        if (c.scheme == 0) {
            EXPECT_EQ(g.effect.resultM(), 3);
            EXPECT_EQ(g.effect.resultN(), 6);
        }
    }
}

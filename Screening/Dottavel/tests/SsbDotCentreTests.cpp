// Ssb: angles, rulings, rotation flags and dot centres; the dot order of a supercell and the
// cluster assignment.
#include <Dottavel/Random.h>
#include <Dottavel/Ssb.h>

#include <Nestovar/Nestovar.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(DottavelSsbAngles, Table)
{
    struct Row {
        double angle;
        int period;
        double expected;
    };
    for (const Row& r : {Row{-90, 90, 90}, Row{90, 90, 0}, Row{-100, 90, 80}, Row{45, 90, 45}, Row{400, 360, 40}})
        EXPECT_DOUBLE_EQ(Ssb::NormaliseAngle(r.angle, r.period), r.expected) << r.angle;
    struct Row90 {
        double angle;
        double expected;
        double asked;
    };
    for (const Row90& r : {Row90{-30, 60, 330}, Row90{200, 20, 200}, Row90{135, 45, 135}, Row90{90, 90, 90}}) {
        double asked = -1;
        EXPECT_DOUBLE_EQ(Ssb::NormaliseAngle90(r.angle, asked), r.expected) << r.angle;
        EXPECT_DOUBLE_EQ(asked, r.asked) << r.angle;
    }
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 10, 0, 1, 0, 1), 0);
    EXPECT_DOUBLE_EQ(tile.Calculate_ScreenAngle(), 90);
    EXPECT_DOUBLE_EQ(Ssb::Calculate_ScreenAngle(0, 10, 0, 1, 90), 0);
    EXPECT_DOUBLE_EQ(Ssb::Calculate_ScreenAngle(0, 0, 1, 1, 90), 0);
    // atan2(4*2 - 3*1, 3*2 + 4*1) = atan2(5, 10).
    EXPECT_NEAR(Ssb::Calculate_ScreenAngle(3, 4, 1, 2, 360), std::atan2(5.0, 10.0) * 180 / M_PI, 1e-12);
    EXPECT_NEAR(Ssb::Calculate_Ruling(3, 4, 1, 2, 2400), std::sqrt(5.0) * 2400 / 5, 1e-9);
    EXPECT_DOUBLE_EQ(Ssb::Calculate_Ruling(0, 0, 1, 2, 2400), 0);
    EXPECT_DOUBLE_EQ(Ssb::Calculate_Ruling(3, 4, 1, 2, 0), 0);
    tile.setResolution(2540);
    EXPECT_DOUBLE_EQ(tile.Calculate_Ruling(), 254);
    EXPECT_DOUBLE_EQ(tile.getRuling(), 254);
    // 360 form: atan(A/B) + atan(M/N).
    Ssb turned;
    ASSERT_EQ(turned.Init(3, 4, 1, 2, 0, 1), 0);
    const double sum = std::atan(0.75) * 180 / M_PI + std::atan(0.5) * 180 / M_PI;
    EXPECT_NEAR(turned.Calculate_ScreenAngle360(0), sum, 1e-12);
    EXPECT_NEAR(turned.Calculate_ScreenAngle360(1), 360 - sum, 1e-12);

    int chain = -1;
    int samples = -1;
    struct Flags {
        double reference, found;
        int chain, samples;
    };
    for (const Flags& f : {Flags{100, 10, 1, 0}, Flags{10, 190, 0, 1}, Flags{0, 0, 0, 0}, Flags{270, 0, 1, 1},
                           Flags{0, 90, 1, 1}, Flags{360, 0, 0, 0}}) {
        Ssb::GetRotParams(f.reference, f.found, &chain, &samples);
        EXPECT_EQ(chain, f.chain) << f.reference << " " << f.found;
        EXPECT_EQ(samples, f.samples) << f.reference << " " << f.found;
    }
    EXPECT_DOUBLE_EQ(Ssb::AngleAfterTileRotation(30, 1, 0, 90), 60);    // -30 + 90
    EXPECT_DOUBLE_EQ(Ssb::invAngleAfterTileRotation(30, 0, 1, 90), 30); // 30 - 90 -> 30
    EXPECT_DOUBLE_EQ(Ssb::AngleAfterTileRotation(30, 0, 0, 90), 30);
}

namespace {

// The squared distance between two points over the nine nearest periodic images.
double periodicDistance2(int A, int B, const ssb_point& p, const ssb_point& q)
{
    double best = 1e300;
    for (int k = -1; k <= 1; ++k)
        for (int l = -1; l <= 1; ++l) {
            const double dv = q.v + k * B - l * A - p.v;
            const double dh = q.h + k * A + l * B - p.h;
            best = std::min(best, dv * dv + dh * dh);
        }
    return best;
}

bool sameModuloTile(int A, int B, const ssb_point& p, const ssb_point& q)
{
    // Solve (dv, dh) = k (B, A) + l (-A, B).
    const double dv = q.v - p.v;
    const double dh = q.h - p.h;
    const double d = double(A) * A + double(B) * B;
    const double k = (B * dv + A * dh) / d;
    const double l = (B * dh - A * dv) / d;
    return std::fabs(k - std::round(k)) < 1e-9 && std::fabs(l - std::round(l)) < 1e-9;
}

} // namespace

TEST(DottavelSsbDotCentres, RandomTilesGiveTheDotLattice)
{
    int seed = 77;
    auto next = [&seed](int n) {
        seed = static_cast<int>((seed * 1103515245u + 12345u) & 0x7fffffff);
        return seed % n;
    };
    for (int round = 0; round < 60; ++round) {
        const int M = next(4);
        const int N = 1 + next(4);
        const int k = 1 + next(3);
        // A tile holding the dot lattice (N, M) scaled by k in both directions, turned or not.
        const int A = k * M;
        const int B = k * N;
        Ssb tile;
        ASSERT_EQ(tile.Init(A * (1 + round % 2), B * (1 + round % 2), M * (1 + round % 2), N * (1 + round % 2), 0, 1), 0);
        const int a = tile.getA();
        const int b = tile.getB();
        const int D = tile.getM() * tile.getM() + tile.getN() * tile.getN();
        std::vector<ssb_point> centres(static_cast<size_t>(D));
        ASSERT_EQ(tile.Calculate_DotCenters(centres.data(), 0, 0, 0), D);
        const double period2 = (double(a) * a + double(b) * b) / D;
        for (int i = 0; i < D; ++i) {
            double nearest = 1e300;
            for (int j = 0; j < D; ++j) {
                if (j != i) {
                    EXPECT_FALSE(sameModuloTile(a, b, centres[i], centres[j])) << a << " " << b << " " << i << " " << j;
                }
                const double d2 = periodicDistance2(a, b, centres[i], centres[j]);
                if (d2 > 1e-9)
                    nearest = std::min(nearest, d2);
            }
            if (D == 1) {
                ssb_point image{centres[i].v + b, centres[i].h + a};
                nearest = (image.v - centres[i].v) * (image.v - centres[i].v) +
                          (image.h - centres[i].h) * (image.h - centres[i].h);
            }
            EXPECT_NEAR(nearest, period2, 1e-9) << a << " " << b << " " << i;
        }
    }
}

TEST(DottavelSsbDotCentres, SchemesAndTables)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(10, 20, 1, 2, 0, 1), 0);
    ssb_point* plain = tile.Calculate_DotCenters(0);
    ASSERT_NE(plain, nullptr);
    ssb_point* first = tile.Calculate_DotCenters(3);
    ssb_point* second = tile.Calculate_DotCenters(3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(first[i].v, second[i].v);
        EXPECT_EQ(first[i].h, second[i].h);
        // The fixed quarter-pixel grid lies within 0.3 of the lattice point.
        EXPECT_LT(std::fabs(first[i].v - plain[i].v), 0.3);
        EXPECT_LT(std::fabs(first[i].h - plain[i].h), 0.3);
    }
    delete[] plain;
    delete[] first;
    delete[] second;
    // Scheme 4 draws from the tile's sequence: equal seeds give equal jitter.
    tile.SetGlobalSeed(-5);
    ssb_point* j1 = tile.Calculate_DotCenters(4);
    tile.SetGlobalSeed(-5);
    ssb_point* j2 = tile.Calculate_DotCenters(4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(j1[i].v, j2[i].v);
        EXPECT_EQ(j1[i].h, j2[i].h);
    }
    delete[] j1;
    delete[] j2;
    Ssb none;
    EXPECT_EQ(none.Calculate_DotCenters(0), nullptr);

    // With positions kept, a 1, 1 tile's two dots sit at their walk indexes of a 2 x 2 walk.
    Ssb two;
    ASSERT_EQ(two.Init(2, 4, 1, 1, 0, 1), 0);
    ASSERT_EQ(two.Create_DotCenters(0), 0);
    const ssb_point* theo = two.DotCentersTheo();
    const ssb_point* holes = two.HoleCentersTheo();
    // (i, j) = (0, 0) -> index 1 and (1, 0) -> index 3.
    EXPECT_DOUBLE_EQ(theo[1].v, 2);
    EXPECT_DOUBLE_EQ(theo[1].h, 0);
    EXPECT_DOUBLE_EQ(theo[3].v, (4.0 - 2) / 2 + 2);
    EXPECT_DOUBLE_EQ(theo[3].h, (4.0 + 2) / 2);
    EXPECT_DOUBLE_EQ(holes[1].v, theo[1].v + two.getHalfdiaV());
    EXPECT_DOUBLE_EQ(holes[1].h, theo[1].h + two.getHalfdiaH());
    ASSERT_EQ(two.Create_DotCenters_Velkor(0), 0);
    const double amplitude = 0.2 * std::hypot(two.getCellA(), two.getCellB());
    EXPECT_LE(std::fabs(two.DotCenters()[3].v - theo[3].v), amplitude);
    EXPECT_DOUBLE_EQ(two.HoleCenters()[3].h, two.DotCenters()[3].h + two.getHalfdiaH());
}

TEST(DottavelSsbSequence, DotOrder)
{
    Ssb one;
    ASSERT_EQ(one.Init(0, 8, 0, 1, 0, 1), 0);
    ASSERT_EQ(one.CreateSequence(1234), 0);
    EXPECT_EQ(one.getSequence()[0], 0);
    EXPECT_EQ(one.GetGlobalSeed(), -1234);

    Ssb two;
    ASSERT_EQ(two.Init(2, 4, 1, 1, 0, 1), 0);
    ASSERT_EQ(two.CreateSequence(1234), 0);
    EXPECT_EQ(two.getSequence()[0], -1);
    EXPECT_EQ(two.getSequence()[1], 0);
    EXPECT_EQ(two.getSequence()[2], -1);
    EXPECT_EQ(two.getSequence()[3], 1);

    for (auto mn : {std::pair<int, int>{0, 3}, {1, 2}, {2, 3}, {3, 5}, {0, 7}}) {
        const int M = mn.first;
        const int N = mn.second;
        Ssb tile;
        ASSERT_EQ(tile.Init(4 * M, 4 * N, M, N, 0, 1), 0);
        ASSERT_EQ(tile.CreateSequence(-99), 0);
        const int D = M * M + N * N;
        std::vector<int> order;
        for (int i = 0; i < (M + N) * (M + N); ++i)
            if (tile.getSequence()[i] >= 0)
                order.push_back(tile.getSequence()[i]);
        std::sort(order.begin(), order.end());
        ASSERT_EQ(static_cast<int>(order.size()), D) << M << " " << N;
        for (int k = 0; k < D; ++k)
            EXPECT_EQ(order[static_cast<size_t>(k)], k);
        // The same seed gives the same order.
        std::vector<int> again(tile.getSequence(), tile.getSequence() + (M + N) * (M + N));
        ASSERT_EQ(tile.CreateSequence(99), 0);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), tile.getSequence()));
    }
}

TEST(DottavelSsbSequence, ClusterAssignment)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(10, 20, 1, 2, 0, 1), 0);
    for (int v = 0; v < 30; ++v)
        for (int h = 0; h < 30; ++h)
            if (tile.Pixel(v, h)->thr == -1)
                tile.Pixel(v, h)->thr = 0;
    _clusinfo* info = nullptr;
    ASSERT_EQ(tile.AssignClusterIdx(&info, 0), 0);
    ASSERT_NE(info, nullptr);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(info[k].order, k);
    // Every pixel belongs to the dot whose centre is nearest (periodically).
    for (int v = 0; v < 30; ++v) {
        for (int h = 0; h < 30; ++h) {
            const Ssb::pixel* p = tile.Pixel(v, h);
            if (p->thr == -3)
                continue;
            ASSERT_GE(p->clus, 0);
            double best = 1e300;
            for (int k = 0; k < 5; ++k)
                best = std::min(best, periodicDistance2(10, 20, ssb_point{double(v), double(h)},
                                                        ssb_point{info[k].centre_v, info[k].centre_h}));
            EXPECT_NEAR(p->height * p->height, best, 1e-3) << v << "," << h;
        }
    }
    delete[] info;
}

TEST(DottavelSsbRandom, TileSequence)
{
    // The shuffle table is shared: both runs start from a fresh table.
    Ssb a;
    Ssb b;
    rnd_init();
    const double first = a.rnd_glob(5);
    const double second = a.rnd_glob();
    rnd_init();
    b.SetGlobalSeed(5);
    EXPECT_EQ(b.rnd_glob(), first);
    EXPECT_EQ(b.rnd_glob(), second);
    EXPECT_EQ(a.GetGlobalSeed(), b.GetGlobalSeed());
    Ssb fresh;
    EXPECT_EQ(fresh.GetGlobalSeed(), -1234);
}

TEST(DottavelSsbSequence, HighestPixelPerCluster)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 20, 0, 2, 0, 1), 0); // four dots of 10 x 10
    for (int v = 0; v < 20; ++v)
        for (int h = 0; h < 20; ++h)
            tile.Pixel(v, h)->thr = 1 + (v % 10) * 10 + (h % 10);
    ASSERT_EQ(tile.CreateSequence(1234), 0);
    Ssb pattern;
    ASSERT_EQ(pattern.Init(0, 20, 0, 2, 0, 1), 0);
    for (int v = 0; v < 20; ++v)
        for (int h = 0; h < 20; ++h)
            pattern.Pixel(v, h)->thr = 399; // dark everywhere
    wendrill_properties_t props{};
    props.solid_pattern_percentage = 0.5;
    testing::internal::CaptureStdout();
    ASSERT_EQ(tile.AssignHeighestPixelPerCluster(&props, pattern, 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    int marked = 0;
    for (int v = 0; v < 20; ++v)
        for (int h = 0; h < 20; ++h)
            if (tile.Pixel(v, h)->height >= 1000)
                ++marked;
    EXPECT_EQ(marked, 8); // two per dot
}

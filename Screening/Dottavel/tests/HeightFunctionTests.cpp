// Dot-shape height functions: the shape set-up with its remappings and overrides, heights worked
// by hand in the dot lattice's own frame, the height matrix and the round-to-diamond spot.
#include <Dottavel/HeightFunction.h>
#include <Dottavel/RoundDiamondSpot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// A rotated tile: A 5, B 12, M 1, N 2 (period 13 / sqrt 5).
constexpr int kA = 5;
constexpr int kB = 12;
constexpr int kM = 1;
constexpr int kN = 2;

// Tile position (v, h) of the cell-frame point (X, Y): the frame's axes are (-p, q) / s and
// (-q, -p) / s with p = A N + B M, q = B N - A M, s = |(p, q)|.
double heightAt(HeightFunction& f, double X, double Y, bool fold)
{
    const double p = kA * kN + kB * kM;
    const double q = kB * kN - kA * kM;
    const double s = std::sqrt(p * p + q * q);
    return f.Height((-p * X - q * Y) / s, (q * X - p * Y) / s, fold);
}

} // namespace

TEST(DottavelHeightFunction, GeometryOfTheLattice)
{
    HeightFunction f(kA, kB, kM, kN, 0, nullptr, 3, -7);
    EXPECT_DOUBLE_EQ(f.side, 13.0);
    EXPECT_DOUBLE_EQ(f.period, 13.0 / std::sqrt(5.0));
    // |A M - B N| = 19 does not exceed A N + B M = 22: X = 22.
    EXPECT_DOUBLE_EQ(f.axis_cos, f.period * 22 / 169);
    EXPECT_EQ(f.option, 3);
    EXPECT_EQ(f.seed, -7);
    HeightFunction none(0, 10, 0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(none.period, 0.0);
}

TEST(DottavelHeightFunction, RoundDotWithAndWithoutFold)
{
    for (const int shape : {0, 52}) {
        HeightFunction f(kA, kB, kM, kN, shape, nullptr, 0, 0);
        const double P = f.period;
        EXPECT_NEAR(heightAt(f, 0, 0, false), 0.0, 1e-12);
        EXPECT_NEAR(heightAt(f, P / 2, 0, false), 0.5, 1e-12);
        EXPECT_NEAR(heightAt(f, 0, -P / 2, false), 0.5, 1e-12);
        EXPECT_NEAR(heightAt(f, 0.3 * P, 0.4 * P, false), 0.5, 1e-12);
        for (const double sv : {-1.0, 1.0})
            for (const double sh : {-1.0, 1.0})
                EXPECT_NEAR(heightAt(f, sv * P / 2, sh * P / 2, true), 0.0, 1e-12);
        EXPECT_NEAR(heightAt(f, 0, 0, true), std::sqrt(0.5), 1e-12);
    }
    // Axis-parallel tiles use the M = 0 frame: a period of 8 along the rows.
    HeightFunction g(0, 24, 0, 3, 0, nullptr, 0, 0);
    EXPECT_NEAR(g.Height(4, 0, false), 0.5, 1e-12);
    EXPECT_NEAR(g.Height(0, -2, false), 0.25, 1e-12);
}

TEST(DottavelHeightFunction, ShapeSetUpAndRemapping)
{
    struct Row {
        int shape;
        int becomes;
        double excen;
        double critical; // in periods when negative: -k means k P
    };
    const double P = HeightFunction(kA, kB, kM, kN, 0, nullptr, 0, 0).period;
    const Row rows[] = {{0, 0, 1.0, 0.35},          {19, 0, 1.0, P / 2},        {20, 0, 1.0, P / 2},
                        {27, 0, 1.0, P / 2},        {50, 0, 1.0, P / 2},        {53, 0, 1.0, P / 2},
                        {400, 0, 1.0, P / 2},       {9, 3, 0.2, P / 2},         {10, 3, 0.4, P / 2},
                        {11, 3, 0.6, P / 2},        {12, 3, 0.8, P / 2},        {3, 3, 0.98, P / 2},
                        {18, 18, 0.03, 0.95 * P},   {1, 1, 0.68, P / 2},        {5, 5, std::max(0.8, 0.95 - 2 / P), P / 2 * 1.08},
                        {6, 6, 1.0, 0.4 * P},       {51, 51, 1.0, P / 2 * 0.7}, {15, 15, 0.5, 0.5},
                        {13, 13, 0.5, 0.8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shape);
        HeightFunction f(kA, kB, kM, kN, r.shape, nullptr, 0, 0);
        EXPECT_EQ(f.GetShape(), r.becomes);
        EXPECT_NEAR(f.excen, r.excen, 1e-12);
        EXPECT_NEAR(f.criticalheight, r.critical, 1e-12);
    }
    // Remapped shapes give the heights of their target.
    HeightFunction round(kA, kB, kM, kN, 0, nullptr, 0, 0);
    HeightFunction diamond(kA, kB, kM, kN, 3, nullptr, 0, 0);
    for (const int shape : {19, 33, 60}) {
        HeightFunction f(kA, kB, kM, kN, shape, nullptr, 0, 0);
        EXPECT_DOUBLE_EQ(heightAt(f, 1.3, -0.7, false), heightAt(round, 1.3, -0.7, false));
    }
    HeightFunction nine(kA, kB, kM, kN, 9, nullptr, 0, 0);
    diamond.excen = 0.2;
    EXPECT_DOUBLE_EQ(heightAt(nine, 0.9, 0.4, true), heightAt(diamond, 0.9, 0.4, true));
    // SetShape runs the set-up without options.
    HeightFunction g(kA, kB, kM, kN, 1, nullptr, 0, 0);
    g.SetShape(11);
    EXPECT_EQ(g.GetShape(), 3);
    EXPECT_NEAR(g.excen, 0.6, 1e-12);
}

TEST(DottavelHeightFunction, OptionOverrides)
{
    ShapeOptions keep; // every field at its default
    HeightFunction kept(kA, kB, kM, kN, 2, &keep, 0, 0);
    HeightFunction plain(kA, kB, kM, kN, 2, nullptr, 0, 0);
    EXPECT_EQ(kept.excen, plain.excen);
    EXPECT_EQ(kept.xaa, plain.xaa);
    EXPECT_EQ(kept.power, plain.power);
    EXPECT_EQ(kept.pp, plain.pp);
    EXPECT_EQ(kept.criticalheight, plain.criticalheight);

    ShapeOptions zero;
    zero.criticalheight_factor = 0;
    EXPECT_EQ(HeightFunction(kA, kB, kM, kN, 2, &zero, 0, 0).criticalheight, plain.criticalheight);

    ShapeOptions all;
    all.xaa = 40;
    all.excen = 0.0; // above -0.1: taken
    all.power = 2;
    all.pp = 1;
    all.criticalheight_factor = 2;
    HeightFunction f(kA, kB, kM, kN, 2, &all, 0, 0);
    EXPECT_EQ(f.xaa, 40);
    EXPECT_EQ(f.excen, 0.0);
    EXPECT_EQ(f.power, 2);
    EXPECT_EQ(f.pp, 1);
    EXPECT_DOUBLE_EQ(f.criticalheight, plain.criticalheight * 2);

    // Shape 18 keeps its line form unless options give an eccentricity.
    EXPECT_EQ(HeightFunction(kA, kB, kM, kN, 18, &keep, 0, 0).GetShape(), 18);
    ShapeOptions e;
    e.excen = 0.5;
    HeightFunction diamond(kA, kB, kM, kN, 18, &e, 0, 0);
    EXPECT_EQ(diamond.GetShape(), 3);
    EXPECT_EQ(diamond.excen, 0.5);
}

TEST(DottavelHeightFunction, HandWorkedHeights)
{
    const double P = HeightFunction(kA, kB, kM, kN, 0, nullptr, 0, 0).period;
    const double H = P / 2;
    // Diamond body, unfolded, pp 0 exchanges the frame axes: X = |y| = 0.4, T = |x| = 0.9.
    HeightFunction d(kA, kB, kM, kN, 3, nullptr, 0, 0);
    const double E = 0.98;
    ASSERT_LT(0.9, (H - 0.4) * E); // below the transition zone
    EXPECT_NEAR(heightAt(d, 0.9, 0.4, false), 0.9 / E + 0.4, 1e-12);
    // Chain dot: 3 (E |y| + |x|) without the line power.
    HeightFunction chain(kA, kB, kM, kN, 4, nullptr, 0, 0);
    EXPECT_NEAR(heightAt(chain, 0.8, -1.5, false), 3 * (0.03 * 1.5 + 0.8), 1e-12);
    // Diagonal lines: inside the band the round height, outside -1/P.
    HeightFunction diag(kA, kB, kM, kN, 16, nullptr, 0, 0);
    EXPECT_NEAR(heightAt(diag, 1.0, 1.5, false), std::sqrt(1 + 2.25) / P, 1e-12);
    EXPECT_NEAR(heightAt(diag, 0.1, 2.0, false), -1 / P, 1e-12);
    // Shape 6 at the exact centre: a random value below 1, divided by 1000.
    HeightFunction noise(kA, kB, kM, kN, 6, nullptr, 0, -99);
    const double h6 = heightAt(noise, 0, 0, false);
    EXPECT_GE(h6, 0.0);
    EXPECT_LT(h6, 0.001);
    EXPECT_NE(noise.seed, -99); // the generator moved on
}

TEST(DottavelHeightFunction, OvalAndDiamondShapesSortPixelsBeyondTheCellLast)
{
    for (const int shape : {1, 2, 3, 5, 14}) {
        HeightFunction f(kA, kB, kM, kN, shape, nullptr, 0, 0);
        const double P = f.period;
        for (const double sx : {-1.0, 1.0})
            for (const double sy : {-1.0, 1.0}) {
                SCOPED_TRACE(testing::Message() << "shape " << shape << " " << sx << " " << sy);
                EXPECT_GT(heightAt(f, sx * 0.6 * P, sy * 0.6 * P, false), P);
                EXPECT_GT(heightAt(f, sx * 0.65 * P, sy * 0.55 * P, false), P);
            }
        EXPECT_LT(heightAt(f, 0.1, 0.1, false), 0.5);
    }
}

TEST(DottavelHeightFunction, HeightMatrix)
{
    const double P = HeightFunction(kA, kB, kM, kN, 0, nullptr, 0, 0).period;
    const unsigned short one[] = {200};
    HeightFunction single(kA, kB, kM, kN, 1, 1, one, 0, 0, 0);
    EXPECT_EQ(single.GetShape(), 100);
    EXPECT_EQ(single.criticalheight, 127.5);
    EXPECT_EQ(single.matrix_max, 200);
    EXPECT_EQ(heightAt(single, 0.7, -1.1, false), 0.0);
    single.matrix_max = 1000; // the formula against a larger maximum
    for (const double X : {-2.0, 0.0, 1.5})
        EXPECT_DOUBLE_EQ(heightAt(single, X, 0.3, true), (1000.0 - 200) * 255 / 1000);

    const unsigned short zeros[] = {0, 0, 0, 0};
    HeightFunction flat(kA, kB, kM, kN, 2, 2, zeros, 0, 0, 0);
    EXPECT_EQ(flat.matrix_max, 0);
    EXPECT_EQ(heightAt(flat, 0.5, 0.5, false), 0.0);

    // 2 x 2: the centre is the mean of the four values; the corner x = -P/2, y = +P/2 reads
    // value (row 0, column 0), and with the vertical kept (flags 2) it reads row 1.
    const unsigned short four[] = {0, 100, 200, 300};
    HeightFunction m(kA, kB, kM, kN, 2, 2, four, 0, 0, 0);
    EXPECT_DOUBLE_EQ(heightAt(m, 0, 0, false), (300 - 150.0) * 255 / 300);
    EXPECT_DOUBLE_EQ(heightAt(m, -P / 2, P / 2, false), 255.0);
    HeightFunction kept(kA, kB, kM, kN, 2, 2, four, 2, 0, 0);
    EXPECT_NEAR(heightAt(kept, -P / 2, P / 2, false), (300 - 200.0) * 255 / 300, 1e-9);
    HeightFunction negated(kA, kB, kM, kN, 2, 2, four, 1, 0, 0);
    EXPECT_NEAR(heightAt(negated, -P / 2, P / 2, false), (300 - 300.0) * 255 / 300, 1e-9);
}

TEST(DottavelRoundDiamondSpot, WeightsAndHeights)
{
    RoundDiamondSpot spot;
    spot.Init(0.05, 4095);
    EXPECT_NEAR(spot.c1(), 220 - 100 * (0.02 / 0.058), 1e-9);
    EXPECT_NEAR(spot.c2(), 0.9 + 0.1 * (0.017 / 0.037), 1e-12);
    spot.Init(0.25, 4095);
    EXPECT_NEAR(spot.c1(), 2.0, 1e-12);
    EXPECT_NEAR(spot.c2(), 1.0, 1e-12);
    spot.Init(0.001, 4095); // below the first point: the first segment extended
    EXPECT_NEAR(spot.c1(), 290 + (220 - 290) * (0.001 - 0.0094) / (0.03 - 0.0094), 1e-9);
    EXPECT_EQ(spot.Height(0, 0), 4095);
    EXPECT_EQ(spot.Height(0.5, 0.5), 0);
    EXPECT_EQ(spot.Height(-0.5, 0.5), 0);
    // On the diamond's edge (w = 1 beyond rho = pi/4): (1 - |x|) - |y| = 0.2.
    EXPECT_EQ(spot.Height(0.7, 0.1), static_cast<int>(0.2 * 4095 + 0.5000000001));
}

TEST(DottavelRoundDiamondSpot, ShapeFiftyOneUsesTheThreadsSpot)
{
    HeightFunction f(kA, kB, kM, kN, 51, nullptr, 0, 0);
    const double P = f.period;
    RoundDiamondSpot expected;
    expected.Init(1 / P, 4095);
    EXPECT_EQ(ShapeSpotFunction().c1(), expected.c1());
    EXPECT_EQ(ShapeSpotFunction().scale(), 4095);
    EXPECT_EQ(heightAt(f, 0, 0, false), 0.0);
    EXPECT_EQ(heightAt(f, 0.3 * P, 0.1 * P, false),
              std::fabs(4095.0 - expected.Height(0.3, 0.1)));
    // Another thread's tile of another period leaves this thread's spot alone.
    std::thread([] { HeightFunction other(0, 40, 0, 1, 51, nullptr, 0, 0); }).join();
    EXPECT_EQ(ShapeSpotFunction().c1(), expected.c1());
}

// Spline curve: clean-up of the point list, natural spline, evaluation, inversion, segments.
#include "dgc/DGC_TCurve.h"
#include "dgc/SlopeRotation.h"
#include "dgc/SolveCubic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using Sarnith::DGC_TCurve;

namespace {

struct Segments {
    double* data = nullptr;
    int count = 0;
    ~Segments() { std::free(data); }
    const double* operator[](int i) const { return data + 6 * i; }
};

std::unique_ptr<DGC_TCurve> CurveOf(const std::vector<std::pair<double, double>>& points)
{
    auto curve = std::make_unique<DGC_TCurve>();
    for (auto [x, y] : points)
        curve->AddPoint(x, y);
    return curve;
}

// Textbook natural cubic spline: second derivatives from the symmetric tridiagonal system
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (s[i] - s[i-1]), M[0] = M[n-1] = 0,
// solved by the Thomas algorithm.
std::vector<double> ReferenceSecondDerivatives(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    std::vector<double> m(n, 0.0);
    if (n < 3)
        return m;
    const std::size_t k = n - 2;
    std::vector<double> diag(k), upper(k), rhs(k);
    for (std::size_t r = 0; r < k; ++r) {
        const std::size_t i = r + 1;
        const double h0 = x[i] - x[i - 1];
        const double h1 = x[i + 1] - x[i];
        diag[r] = 2.0 * (h0 + h1);
        upper[r] = h1;
        rhs[r] = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    }
    for (std::size_t r = 1; r < k; ++r) {
        const double lower = x[r + 1] - x[r];
        const double w = lower / diag[r - 1];
        diag[r] -= w * upper[r - 1];
        rhs[r] -= w * rhs[r - 1];
    }
    m[k] = rhs[k - 1] / diag[k - 1];
    for (std::size_t r = k - 1; r-- > 0;)
        m[r + 1] = (rhs[r] - upper[r] * m[r + 2]) / diag[r];
    return m;
}

} // namespace

TEST(SarnithDgcSpline, DiagonalIsDensifiedToSeventeenPointsAndFitsExactly)
{
    DGC_TCurve curve;
    curve.AddPoint(0.0, 0.0);
    curve.AddPoint(1.0, 1.0);
    curve.Prescan(1);
    ASSERT_EQ(curve.GetNrOfPoints(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_DOUBLE_EQ(curve.GetPoint(i)->X, i * 0.0625);
        EXPECT_DOUBLE_EQ(curve.GetPoint(i)->Y, i * 0.0625);
    }

    const double x[] = {0.0, 100.0};
    DGC_TCurve fitted(x, x, 2, 0.03);
    Segments s;
    fitted.GetSegments(&s.data, &s.count);
    ASSERT_EQ(s.count, 16);
    for (int i = 0; i < s.count; ++i) {
        EXPECT_NEAR(s[i][2], 0.0, 1e-12) << i;
        EXPECT_NEAR(s[i][3], 0.0, 1e-12) << i;
        EXPECT_NEAR(s[i][4], 1.0, 1e-12) << i;
        EXPECT_NEAR(s[i][5], 0.0, 1e-9) << i;
        EXPECT_DOUBLE_EQ(s[i][0], 6.25 * i);
        EXPECT_DOUBLE_EQ(s[i][1], 6.25 * (i + 1));
    }
}

TEST(SarnithDgcSpline, ValuesStayInTheUnitSquare)
{
    const double x[] = {0.0, 20.0, 50.0, 80.0, 100.0};
    const double y[] = {0.0, 35.0, 70.0, 92.0, 100.0};
    DGC_TCurve curve(x, y, 5, 0.03);
    const struct {
        double in, out;
    } cases[] = {{-0.1, 0.0}, {1.2, 1.0}, {0.0, 0.0}, {1.0, 1.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(curve.GetValue(c.in), c.out) << c.in;
    for (int i = 0; i <= 200; ++i) {
        const double v = curve.GetValue(i / 200.0);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
}

TEST(SarnithDgcSpline, InverseOutsideTheBoundsAndAtPoints)
{
    const double x[] = {0.0, 30.0, 60.0, 100.0};
    const double y[] = {0.0, 45.0, 75.0, 100.0};
    DGC_TCurve curve(x, y, 4, 0.0);
    EXPECT_EQ(curve.GetInverseValue(1.0001), 1.0);
    EXPECT_EQ(curve.GetInverseValue(-0.0001), 0.0);
    for (int i = 0; i < curve.GetNrOfPoints(); ++i) {
        const Sarnith::DGC_TCurvePoint& p = *curve.GetPoint(i);
        EXPECT_EQ(curve.GetInverseValue(p.Y + 5e-8), p.X) << i;
    }
}

TEST(SarnithDgcSpline, ClusterOfTwoPointsIsSpreadOrMerged)
{
    // With room around them the two points move apart to at least the cluster spacing.
    auto spread = CurveOf({{0.0, 0.0}, {0.3, 0.4}, {0.30004, 0.41}, {1.0, 1.0}});
    spread->Prescan(0);
    ASSERT_EQ(spread->GetNrOfPoints(), 4);
    EXPECT_NEAR(spread->GetPoint(1)->X, 0.29995, 1e-12);
    EXPECT_NEAR(spread->GetPoint(2)->X, 0.30009, 1e-12);
    EXPECT_GE(spread->GetPoint(2)->X - spread->GetPoint(1)->X, 1e-4 - 1e-15);

    // Hemmed in by neighbours within the spacing on both sides they merge with the mean output.
    auto merged =
        CurveOf({{0.0, 0.0}, {0.29990, 0.3}, {0.30005, 0.4}, {0.30009, 0.42}, {0.30019, 0.5}, {1.0, 1.0}});
    merged->Prescan(0);
    bool foundMean = false;
    for (int i = 0; i < merged->GetNrOfPoints(); ++i) {
        if (std::fabs(merged->GetPoint(i)->Y - 0.41) < 1e-12)
            foundMean = true;
        if (i > 0) {
            EXPECT_GT(merged->GetPoint(i)->X, merged->GetPoint(i - 1)->X);
        }
    }
    EXPECT_TRUE(foundMean);
}

TEST(SarnithDgcSpline, PrescanRemovesOutsidePointsAndCompletesFallingEnds)
{
    auto outside = CurveOf({{0.0, 0.0}, {0.5, 1.2}, {1.0, 1.0}});
    outside->Prescan(0);
    ASSERT_EQ(outside->GetNrOfPoints(), 2);
    EXPECT_EQ(outside->GetPoint(1)->X, 1.0);

    // (0, 0.8), (1, 0.3): the point (1, 1) is added, so the curve still ends at the top.
    auto falling = CurveOf({{0.0, 0.8}, {1.0, 0.3}});
    falling->Prescan(0);
    const Sarnith::DGC_TCurvePoint& last = *falling->GetPoint(falling->GetNrOfPoints() - 1);
    EXPECT_EQ(last.X, 1.0);
    EXPECT_EQ(last.Y, 1.0);
}

TEST(SarnithDgcSpline, DensifiedNeighboursAreClose)
{
    auto curve = CurveOf({{0.0, 0.0}, {0.05, 0.3}, {0.9, 0.95}, {1.0, 1.0}});
    curve->Prescan(1);
    EXPECT_GT(curve->GetNrOfPoints(), 4);
    for (int i = 1; i < curve->GetNrOfPoints(); ++i) {
        const double dx = curve->GetPoint(i)->X - curve->GetPoint(i - 1)->X;
        const double dy = curve->GetPoint(i)->Y - curve->GetPoint(i - 1)->Y;
        EXPECT_LE(dx * dx + dy * dy, 0.02 + 1e-15) << i;
    }
}

TEST(SarnithDgcSpline, NaturalSplineModeZeroMatchesTextbookSolve)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> step(0.01, 0.2);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int round = 0; round < 20; ++round) {
        std::vector<double> xs{0.0}, ys{value(random)};
        while (xs.size() < std::size_t(3 + round % 7 * 3)) {
            xs.push_back(xs.back() + step(random));
            ys.push_back(value(random));
        }
        DGC_TCurve curve;
        for (std::size_t i = 0; i < xs.size(); ++i)
            curve.AddPoint(xs[i], ys[i]);
        curve.FitNaturalSpline(0);
        const std::vector<double> m = ReferenceSecondDerivatives(xs, ys);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(curve.GetPoint(int(i))->Y2L, m[i], 1e-12) << round << " " << i;
            EXPECT_NEAR(curve.GetPoint(int(i))->Y2R, m[i], 1e-12) << round << " " << i;
        }
    }
}

TEST(SarnithDgcSpline, FallingPieceBecomesFlatAtItsMean)
{
    auto curve = CurveOf({{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    // Hand-set curvature makes the first piece dip below its start.
    curve->GetPoint(0)->Y2R = 40.0;
    curve->GetPoint(1)->Y2L = -40.0;
    double a, b, c, d;
    int degree;
    ASSERT_TRUE(curve->GetIntervalPolynomial(0, 1, &a, &b, &c, &d, &degree));
    Segments s;
    curve->GetSegments(&s.data, &s.count);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s[0][2], 0.0);
    EXPECT_EQ(s[0][3], 0.0);
    EXPECT_EQ(s[0][4], 0.0);
    EXPECT_DOUBLE_EQ(s[0][5], 25.0);
}

TEST(SarnithDgcSpline, IntervalPolynomialDegrees)
{
    struct Case {
        double y1, m0, m1;
        int degree;
    } cases[] = {{0.00005, 1.0, 2.0, 0}, {0.5, 0.0, 0.0, 1}, {0.5, 0.3, 0.3, 2}, {0.5, 0.3, 0.8, 3}};
    for (const Case& c : cases) {
        auto curve = CurveOf({{0.2, 0.0}, {0.6, c.y1}});
        curve->GetPoint(0)->Y2R = c.m0;
        curve->GetPoint(1)->Y2L = c.m1;
        double a, b, cc, d;
        int degree = -1;
        curve->GetIntervalPolynomial(0, 1, &a, &b, &cc, &d, &degree);
        EXPECT_EQ(degree, c.degree);
        if (degree == 0)
            continue;
        // The global polynomial reproduces the local spline piece.
        for (double t : {0.25, 0.5, 0.75}) {
            const double x = 0.2 + 0.4 * t;
            const double expected = curve->GetValue(x);
            EXPECT_NEAR(((a * x + b) * x + cc) * x + d, expected, 1e-12) << c.degree;
        }
    }
}

TEST(SarnithDgcSpline, SolveCubicInInterval)
{
    double x = -1.0;
    // f(x0) above the tolerance: x0 at once.
    EXPECT_EQ(Sarnith::SolveCubicInInterval(0, 0, 1, 0, 0.3, 0.9, 0.1, 1e-6, &x), 1);
    EXPECT_EQ(x, 0.3);
    EXPECT_EQ(Sarnith::SolveCubicInInterval(0, 0, 1, 0, 0.1, 0.2, 0.5, 1e-6, &x), 1);
    EXPECT_EQ(x, 0.2);
    const struct {
        double a, b, c, d, y;
    } roots[] = {
        {1, 0, 0, 0, 0.125}, {0.5, -0.2, 0.9, 0.01, 0.4}, {0, 0, 2, 0, 1.0}, {-0.3, 0.8, 0.5, 0, 0.6}};
    for (const auto& r : roots) {
        ASSERT_EQ(Sarnith::SolveCubicInInterval(r.a, r.b, r.c, r.d, 0.0, 1.0, r.y, 1e-9, &x), 1);
        EXPECT_NEAR(((r.a * x + r.b) * x + r.c) * x + r.d, r.y, 1e-9);
    }
}

// The unrotated slope follows (1 + s) / (1 - s), and 1.5 (1 + s) / (1 - s / 2) in mode 1 from
// s = 0.5 on, computed here by hand; outside the formula: flat for s <= -1, bounded at s >= 1.
TEST(SarnithDgcSlopeRotation, FollowsTheFormulaAndStaysRisingAndFinite)
{
    const struct {
        double rotated;
        int mode;
        double expected;
    } cases[] = {
        {0.0, 1, 1.0},       {0.25, 1, 1.25 / 0.75}, {0.5, 1, 2.25 / 0.75}, {0.8, 1, 2.7 / 0.6},
        {0.8, 2, 9.0},       {0.999, 2, 1999.0},     {-0.5, 2, 1.0 / 3.0},  {-1.0, 2, 0.0},
        {-3.0, 1, 0.0},      {1.0, 2, 2.0 / 2e-3},   {3.0, 2, 4.0 / 2e-3},  {1.5, 1, 3.75 / 0.25},
    };
    for (const auto& c : cases) {
        const double slope = Sarnith::UnrotateSlope(c.rotated, c.mode);
        EXPECT_NEAR(slope, c.expected, 1e-9 * std::max(1.0, c.expected)) << c.rotated << " " << c.mode;
        EXPECT_GE(slope, 0.0);
        EXPECT_TRUE(std::isfinite(slope));
    }
}

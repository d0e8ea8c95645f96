// Optimised curve: smoothing steps, hard limits, pinning pieces, highlight bump, extended points.
#include "dgc/DGC_TCurve.h"
#include "dgc/DGC_TOptimizedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using Sarnith::DGC_TOptimizedCurve;

namespace {

constexpr double kEps = 1.1920928955078125e-07;

struct OptimizedSegments {
    double* data = nullptr;
    int count = 0;
    ~OptimizedSegments() { std::free(data); }
    const double* operator[](int i) const { return data + 6 * i; }
};

// Records the smoothing passes and shows the limits the calculation ended with.
class Probe : public DGC_TOptimizedCurve {
public:
    using DGC_TOptimizedCurve::DGC_TOptimizedCurve;
    void Smooth(double amount) override
    {
        passes.push_back(amount);
        DGC_TOptimizedCurve::Smooth(amount);
    }
    double yMin() const { return YMin; }
    std::vector<double> passes;
};

const double kX[] = {0.0, 10.0, 30.0, 50.0, 70.0, 90.0, 100.0};
const double kY[] = {0.0, 16.0, 42.0, 63.0, 80.0, 94.0, 100.0};

} // namespace

TEST(SarnithDgcOptimized, SmoothingRunsInSteps)
{
    const struct {
        double factor;
        std::vector<double> passes;
    } cases[] = {{0.12, {0.05, 0.05, 0.02}}, {0.03, {0.03}}, {0.05, {0.05, 0.0}}, {0.0, {0.0}}};
    for (const auto& c : cases) {
        Probe probe(kY, kX, 7, 0.0);
        probe.Reset(c.factor);
        probe.passes.clear();
        probe.SetPoints(kY, kX, 7);
        ASSERT_EQ(probe.passes.size(), c.passes.size()) << c.factor;
        for (std::size_t i = 0; i < c.passes.size(); ++i)
            EXPECT_NEAR(probe.passes[i], c.passes[i], 1e-15) << c.factor;
    }
}

TEST(SarnithDgcOptimized, TwoPointsAtZeroRaiseTheMinimum)
{
    const double x[] = {0.0, 0.0, 60.0, 100.0};
    const double y[] = {5.0, 8.0, 70.0, 100.0};
    Probe probe(x, y, 4, 0.0);
    EXPECT_DOUBLE_EQ(probe.yMin(), 0.08);
    EXPECT_EQ(probe.GetPoint(0)->X, 0.0);
    EXPECT_DOUBLE_EQ(probe.GetPoint(0)->Y, 0.08);
}

TEST(SarnithDgcOptimized, PinningPiecesAtBothEnds)
{
    const struct {
        double min, max, zeroRange;
        double firstEnd;    // end input of the leading piece, 0 for none
        double secondStart; // start input of the first fitted piece
        bool trailing;
    } cases[] = {
        {10.0, 100.0, 5.0, 5.0, 5.0, false},
        {10.0, 100.0, 0.0, kEps, kEps, false},
        {0.0, 90.0, 0.0, 0.0, 0.0, true},
        {0.0, 100.0, 0.0, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        DGC_TOptimizedCurve curve(kY, kX, 7, 0.03, 0, 1.0, 10.0, c.min, c.max, c.zeroRange, 1, 1);
        OptimizedSegments s;
        curve.GetSegments(&s.data, &s.count);
        ASSERT_GT(s.count, 2);
        int first = 0;
        if (c.firstEnd > 0.0) {
            EXPECT_EQ(s[0][0], 0.0);
            EXPECT_EQ(s[0][1], c.firstEnd);
            EXPECT_EQ(s[0][5], 0.0);
            first = 1;
        }
        EXPECT_EQ(s[first][0], c.secondStart);
        const double* last = s[s.count - 1];
        if (c.trailing) {
            EXPECT_EQ(last[0], 99.99999988079071);
            EXPECT_EQ(last[1], 100.0);
            EXPECT_EQ(last[5], 100.0);
            EXPECT_EQ(s[s.count - 2][1], 100.0 - kEps);
        } else {
            EXPECT_EQ(last[1], 100.0);
        }
        if (c.zeroRange > 0.0) {
            EXPECT_DOUBLE_EQ(curve.GetPoint(0)->X, c.zeroRange / 100.0);
            EXPECT_DOUBLE_EQ(curve.GetPoint(0)->Y, c.min / 100.0);
        }
    }
}

TEST(SarnithDgcOptimized, MinimumAboveMaximumGivesTheMinimumThroughout)
{
    const struct {
        double min, max, zeroRange;
    } cases[] = {{60.0, 40.0, 0.0}, {30.0, 10.0, 5.0}, {95.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        // The spline curve's limits: with the maximum not above the minimum, the constant minimum.
        Sarnith::DGC_TCurve old(kX, kY, 7, 0.03);
        old.ApplyLimits(c.min, c.max, 0.0, 0, 0);
        DGC_TOptimizedCurve curve(kY, kX, 7, 0.03, 0, 1.0, 10.0, c.min, c.max, c.zeroRange, 0, 0);
        for (double x = c.zeroRange / 100.0; x <= 1.0; x += 0.05) {
            EXPECT_NEAR(old.GetValue(x), c.min / 100.0, 1e-12) << c.min << " " << x;
            EXPECT_NEAR(curve.GetValue(x), c.min / 100.0, 1e-9) << c.min << " " << c.max << " " << x;
        }
        OptimizedSegments s;
        curve.GetSegments(&s.data, &s.count);
        ASSERT_GT(s.count, 0);
        for (int i = 0; i < s.count; ++i) {
            EXPECT_EQ(s[i][2], 0.0);
            EXPECT_EQ(s[i][3], 0.0);
            EXPECT_NEAR(s[i][4], 0.0, 1e-9);
            EXPECT_NEAR(s[i][5], c.min, 1e-7) << i;
        }
        EXPECT_EQ(s[s.count - 1][1], 100.0);
    }
}

TEST(SarnithDgcOptimized, HighlightBumpReplacesTheFirstPoints)
{
    const double x[] = {0.0, 3.0, 6.0, 20.0, 50.0, 80.0, 100.0};
    const double y[] = {0.0, 8.0, 14.0, 33.0, 64.0, 88.0, 100.0};
    for (double slope : {0.0, 1.0, 3.0, 40.0}) {
        DGC_TOptimizedCurve curve(y, x, 7, 0.0, 1, slope, 10.0, 0.0, 100.0, 0.0, 1, 1);
        double bump[6];
        curve.CopyBumpParams(bump);
        EXPECT_DOUBLE_EQ(bump[0], 10.0);
        EXPECT_GE(curve.GetLeftDerivativeValue(), 0.0);
        EXPECT_FALSE(curve.IterationLimitReached());
        // Between the first point and the bump end only the two inner bump points remain.
        int inner = 0;
        for (int i = 1; i < curve.GetNrOfPoints() && curve.GetPoint(i)->X < 0.1 - 1e-12; ++i)
            ++inner;
        EXPECT_EQ(inner, 2) << slope;
        EXPECT_DOUBLE_EQ(curve.GetPoint(1)->X * 100.0, bump[2]);
        EXPECT_DOUBLE_EQ(curve.GetPoint(2)->X * 100.0, bump[4]);
        EXPECT_GE(curve.GetPoint(0)->Y1R, 0.0);
    }
}

TEST(SarnithDgcOptimized, BumpEndBeyondTheLastPointLeavesNoBump)
{
    DGC_TOptimizedCurve curve(kY, kX, 7, 0.0, 1, 1.0, 100.0, 0.0, 100.0, 20.0, 1, 1);
    double bump[6];
    curve.CopyBumpParams(bump);
    EXPECT_EQ(bump[2], 0.0);
    EXPECT_EQ(bump[4], 0.0);
}

TEST(SarnithDgcOptimized, ExtendedPointsAreClose)
{
    const double x[] = {0.0, 100.0};
    for (double y1 : {100.0, 40.0}) {
        const double y[] = {0.0, y1};
        DGC_TOptimizedCurve curve(y, x, 2, 0.03);
        ASSERT_GT(curve.GetNrOfExtendedPoints(), 2);
        for (int i = 1; i < curve.GetNrOfExtendedPoints(); ++i) {
            const auto& p = curve.GetExtendedPoint(i - 1);
            const auto& q = curve.GetExtendedPoint(i);
            EXPECT_LE((q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y), 0.005 + 1e-15);
        }
    }
}

// Densifying across a step (two points of one input, which the clean-up moves 1e-4 apart) fills
// the step with midpoints; the list stays in order and every neighbour comes close.
TEST(SarnithDgcOptimized, ExtendedPointsStayInOrderAcrossAStep)
{
    const double x[] = {0.0, 20.0, 50.0, 50.0, 100.0};
    for (double low : {30.0, 45.0}) {
        const double y[] = {0.0, 10.0, low, 90.0, 100.0};
        DGC_TOptimizedCurve curve(x, y, 5, 0.0);
        const int n = curve.GetNrOfExtendedPoints();
        ASSERT_GT(n, curve.GetNrOfPoints()) << low;
        ASSERT_LT(n, Sarnith::MaxNrOfPoints) << low;
        int onTheStep = 0;
        for (int i = 1; i < n; ++i) {
            const auto& p = curve.GetExtendedPoint(i - 1);
            const auto& q = curve.GetExtendedPoint(i);
            EXPECT_TRUE(p.X < q.X || (p.X == q.X && p.Y <= q.Y)) << low << " at " << i;
            EXPECT_LE((q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y), 0.005 + 1e-15) << low << " at " << i;
            onTheStep += std::fabs(q.X - 0.5) <= 1e-4 ? 1 : 0;
        }
        EXPECT_GT(onTheStep, 2) << low;
    }
}

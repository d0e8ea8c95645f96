// Single values and inverses of a DGC curve come from an index of its chain: they stay those of
// a walk along the chain, for chains with falling or unreachable ends, and follow a chain that
// was replaced by recalculation or by hand.
#include "dgc/DGC_TDGC.h"
#include "dgc/SegmentChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Sarnith::DGC_TDGC;

namespace {

const Sarnith::Sarnith_TContext kContext;

// The walk the index stands for: the first segment whose end input reaches x.
double Walk(const _dgc_tcurve_segment* chain, double x)
{
    x = std::fmin(std::fmax(x, 0.0), 100.0);
    for (; chain != nullptr; chain = chain->next)
        if (chain->Xe >= x)
            return ((chain->a * x + chain->b) * x + chain->c) * x + chain->d;
    return -1.0;
}

void Replace(DGC_TDGC& curve, const std::vector<double>& records)
{
    Sarnith::FreeSegmentChain(curve.Segments, curve.SegmentsInOneBlock);
    curve.Segments = Sarnith::MakeSegmentChain(records.data(), static_cast<int>(records.size() / 6));
    curve.SegmentsInOneBlock = false;
    curve.NrOfSegments = static_cast<int>(records.size() / 6);
}

TEST(SarnithDgcSegmentIndex, ValuesFollowTheChainAsItIsReplaced)
{
    DGC_TDGC curve;
    ASSERT_EQ(curve.AddMeasuredValue(40.0, 55.0, 0, 1), 1);
    const double first = curve.GetCompensationValue(37.0, kContext);
    EXPECT_EQ(first, Walk(curve.Segments, 37.0));

    // Recalculated: a new chain.
    ASSERT_EQ(curve.SetSmoothingFactor(0.2), 0);
    for (double x : {-3.0, 0.0, 0.004, 12.5, 37.0, 63.25, 99.9})
        EXPECT_EQ(curve.GetCompensationValue(x, kContext), Walk(curve.Segments, x)) << x;

    // Replaced by hand: segment ends out of order and one NaN end, which a walk passes over.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Replace(curve, {0, 30, 0, 0, 1.5, 0,     //
                    30, nan, 0, 0, 0, 77,    //
                    30, 20, 0, 0.01, 0, 1,   //
                    20, 70, 0, 0, 0.5, 30,   //
                    70, 100, 1e-4, 0, 0, 65.7});
    for (double x : {0.0, 10.0, 25.0, 30.0, 30.5, 55.0, 70.0, 85.0, 99.5})
        EXPECT_EQ(curve.GetCompensationValue(x, kContext), Walk(curve.Segments, x)) << x;
    EXPECT_EQ(curve.GetCompensationValue(100.0, kContext), 100.0);
}

TEST(SarnithDgcSegmentIndex, InversesFindTheFirstSegmentThatReaches)
{
    DGC_TDGC curve;
    curve.GetCompensationValueInverted(50.0, kContext);
    // Rising pieces: y = x / 2 up to 40, then y = 20 + (x - 40) up to 100.
    Replace(curve, {0, 40, 0, 0, 0.5, 0,  //
                    40, 100, 0, 0, 1, -20});
    EXPECT_NEAR(curve.GetCompensationValueInverted(10.0, kContext), 20.0, 1e-3);
    EXPECT_NEAR(curve.GetCompensationValueInverted(50.0, kContext), 70.0, 1e-3);
    // Beyond the last end value: the last end input.
    curve.MaxValue = 100.0;
    EXPECT_EQ(curve.GetCompensationValueInverted(90.0, kContext), 100.0);
    // A segment starting at 100 ends the walk before a later one that would reach.
    Replace(curve, {0, 50, 0, 0, 0.5, 0,  //
                    100, 100, 0, 0, 0, 90});
    curve.Keep100 = 0;
    curve.MaxValue = 95.0;
    EXPECT_EQ(curve.GetCompensationValueInverted(60.0, kContext), 95.0);
    EXPECT_NEAR(curve.GetCompensationValueInverted(20.0, kContext), 40.0, 1e-3);
}

} // namespace

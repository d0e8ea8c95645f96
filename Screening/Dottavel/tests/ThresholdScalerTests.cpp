// CThresholdScaler: the conversions between thresholds and data values.
#include <Dottavel/Random.h>
#include <Dottavel/ThresholdScaler.h>

#include <gtest/gtest.h>

#include <vector>

TEST(DottavelThresholdScaler, Table)
{
    CThresholdScaler same(255, 255, 0);
    EXPECT_EQ(same.ScaleThreshold2Data(0), 1u);
    EXPECT_EQ(same.ScaleThreshold2Data(254), 255u);
    EXPECT_EQ(same.ScaleThreshold2Data(255), 256u);
    EXPECT_EQ(same.ScaleData2Threshold(1), 0);
    CThresholdScaler down(1000, 255, 0);
    EXPECT_EQ(down.ScaleThreshold2Data(999), 255u);
    EXPECT_EQ(down.ScaleThreshold2Data(1000), 256u);
    EXPECT_EQ(down.ScaleThreshold2Data(4), 2u); // trunc(1.02) + 1
    EXPECT_EQ(down.ScaleMultiThreshold2Data(4), 2u);
    EXPECT_EQ(down.ScaleWithLimits(-8), -2);    // below 0 is not clamped
    EXPECT_EQ(down.ScaleData2MultiThreshold(1001), 255);
    CThresholdScaler none(0, 0, 0);
    EXPECT_EQ(none.from(), 1);
    EXPECT_EQ(none.to(), 1);
    EXPECT_TRUE(none.isIdentity());
    EXPECT_EQ(none.ScaleWithLimits(77), 77);
    CThresholdScaler toOnly(0, 50, 0);
    EXPECT_EQ(toOnly.from(), 50);
    EXPECT_TRUE(toOnly.isIdentity());
    CThresholdScaler fromOnly(40, -3, 0);
    EXPECT_EQ(fromOnly.to(), 40);
    // Every threshold 0 to from - 1 lands in 1 to to, in order, reaching both ends.
    CThresholdScaler up(255, 4095, 0);
    unsigned previous = 0;
    for (int t = 0; t < 255; ++t) {
        const unsigned d = up.ScaleThreshold2Data(t);
        EXPECT_GE(d, previous);
        EXPECT_GE(d, 1u);
        EXPECT_LE(d, 4095u);
        // trunc(t * 4095 / 255) up to the rounding of the ratio.
        const unsigned exact = static_cast<unsigned>(t * 4095 / 255) + 1;
        EXPECT_TRUE(d == exact || d + 1 == exact) << t;
        previous = d;
    }
}

TEST(DottavelThresholdScaler, NoisyScalersInTurnGiveOneSequence)
{
    auto sequence = [] {
        CThresholdScaler scaler(1000, 255, 1);
        std::vector<int> values;
        for (int t = 0; t < 999; t += 3)
            values.push_back(scaler.ScaleWithLimits(t));
        return values;
    };
    const std::vector<int> first = sequence();
    int seed = -5;
    rnd(&seed); // whatever was drawn between them
    const std::vector<int> second = sequence();
    EXPECT_EQ(first, second);
    // The noise adds less than one source level.
    for (size_t i = 0; i < first.size(); ++i) {
        const int t = static_cast<int>(i) * 3;
        EXPECT_GE(first[i], t * 255 / 1000);
        EXPECT_LE(first[i], (t + 1) * 255 / 1000);
    }
}

// Neutral print density, its inverse and the neutral gray Lab, against hand-worked G7 values.
#include <cmath>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_NeutralGray.h>

using namespace CorvaneCalculator;

namespace {

double round4(double v) { return std::round(v * 1e4) / 1e4; }

TEST(BrimtalNeutralGray, NpdValues)
{
    struct Case { int mode; double t, ds, expected; };
    const Case cases[] = {
        {0, 0.5, 1.363, 0.5391}, {1, 0.5, 1.662, 0.4936}, {0, 0.5, 1.6, 0.5475},
        {2, 0.5, 0.0, 0.5487},   {0, 1.0, 1.363, 1.363},  {2, 1.0, 0.0, 1.662},
        {0, 1.0, 0.0, 1.363},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(round4(cvcalc_calcNPD(c.mode, c.t, c.ds)), c.expected)
            << c.mode << " " << c.t << " " << c.ds;
    // The paper gives positive zero, not -0.0.
    const double paper = cvcalc_calcNPD(0, 0.0, 1.363);
    EXPECT_EQ(paper, 0.0);
    EXPECT_FALSE(std::signbit(paper));
}

TEST(BrimtalNeutralGray, NpdPastTheSolidStaysFinite)
{
    for (double ds : {0.5, 1.363, 2.5, 3.0})
        for (double t : {1.0001, 1.01, 1.05, 1.2}) {
            const double d = cvcalc_calcNPD(2, t, ds);
            EXPECT_FALSE(std::isnan(d)) << t << " " << ds;
            EXPECT_GE(d, 0.0);
            EXPECT_LE(d, ds);
        }
    EXPECT_TRUE(std::isnan(cvcalc_calcNPD(0, NAN, 1.0)));
}

TEST(BrimtalNeutralGray, InverseMeetsTheCurve)
{
    for (int mode : {0, 1, 2})
        for (double ds = 0.5; ds <= 3.0001; ds += 0.25)
            for (double t = 0.0; t <= 1.0001; t += 0.05) {
                const double d = cvcalc_calcNPD(mode, t, ds);
                const double back = cvcalc_calcNPDInverse(mode, d, ds);
                EXPECT_NEAR(cvcalc_calcNPD(mode, back, ds), d, 0.001)
                    << mode << " " << ds << " " << t;
            }
}

TEST(BrimtalNeutralGray, InverseTerminatesOnBadTargets)
{
    for (double ds : {2.5, 3.0}) {
        const double d = cvcalc_calcNPD(2, 1.05, ds);
        const double t = cvcalc_calcNPDInverse(2, d, ds);
        EXPECT_TRUE(std::isfinite(t));
        // Targets above the solid are clamped to it, below the paper to 0.
        EXPECT_NEAR(cvcalc_calcNPD(2, cvcalc_calcNPDInverse(2, ds + 5.0, ds), ds), ds, 0.001);
        EXPECT_NEAR(cvcalc_calcNPD(2, cvcalc_calcNPDInverse(2, -1.0, ds), ds), 0.0, 0.001);
    }
    EXPECT_TRUE(std::isnan(cvcalc_calcNPDInverse(0, NAN, 1.5)));
    EXPECT_TRUE(std::isnan(cvcalc_calcNPDInverse(0, 0.5, NAN)));
}

TEST(BrimtalNeutralGray, LightnessAndTone)
{
    // L* 50 is Y = ((50 + 16) / 116)^3.
    const double f = 66.0 / 116.0;
    EXPECT_NEAR(cvcalc_labLToDensity(50.0), -std::log10(f * f * f), 1e-12);
    EXPECT_NEAR(cvcalc_labLToDensity(100.0), 0.0, 1e-12);
    const double dp = cvcalc_labLToDensity(95.0);
    const double dSolid = cvcalc_labLToDensity(20.0);
    EXPECT_EQ(cvcalc_labLToNPDTone(dp, dSolid, 95.0), 0.0);
    EXPECT_EQ(cvcalc_labLToNPDTone(dp, dSolid, 20.0), 1.0);
    const double mid = cvcalc_labLToNPDTone(dp, dSolid, 57.5);
    EXPECT_GT(mid, 0.0);
    EXPECT_LT(mid, 1.0);
}

TEST(BrimtalNeutralGray, NeutralGrayExamples)
{
    const CVCALC_CLab paper(95, 1, -4);
    struct Case { CVCALC_CLab result, expected; };
    const Case cases[] = {
        {cvcalc_calcNeutralGrayLabAtLightness(1.0, paper, CVCALC_CLab(20, 0, 0), 57.5), {57.5, 0.5, -2}},
        {cvcalc_calcNeutralGrayLabAtLightness(0.5, paper, CVCALC_CLab(22, 1, 2), 40), {40, 0.7366, -0.0063}},
        {cvcalc_calcNeutralGrayLab(1.0, paper, CVCALC_CLab(20, 0, 0), 0.5), {57.1322, 0.4951, -1.9804}},
        // Lighter than the paper: the paper itself.
        {cvcalc_calcNeutralGrayLabAtLightness(0.5, paper, CVCALC_CLab(20, 0, 0), 97), paper},
        // At the solid: the solid, neutral when w reaches 1.
        {cvcalc_calcNeutralGrayLabAtLightness(0.5, paper, CVCALC_CLab(22, 1, 2), 22), {22, 1, 2}},
        {cvcalc_calcNeutralGrayLabAtLightness(1.0, paper, CVCALC_CLab(22, 1, 2), 10), {22, 0, 0}},
        {cvcalc_calcNeutralGrayLab(0.5, paper, CVCALC_CLab(22, 1, 2), 0.0), paper},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.result.L, c.expected.L, 5e-5);
        EXPECT_NEAR(c.result.a, c.expected.a, 5e-5);
        EXPECT_NEAR(c.result.b, c.expected.b, 5e-5);
    }
}

} // namespace

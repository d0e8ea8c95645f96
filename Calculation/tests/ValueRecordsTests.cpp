// Screen information and gray balance elements: equality, order, moves and texts.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCVCalcResults.h>
#include <Brimtal/CVCALC_CGray_element.h>
#include <Brimtal/CVCALC_CScreenInfo.h>

using namespace CorvaneCalculator;

namespace {

TEST(BrimtalValueRecords, ScreenInfoEqualityAndMove)
{
    const CVCALC_CScreenInfo base("Round 150", 22.5, 150.0, 3, 0.05, true);
    EXPECT_EQ(base, CVCALC_CScreenInfo("Round 150", 22.5, 150.0, 3, 0.05, true));
    const CVCALC_CScreenInfo different[] = {
        {"round 150", 22.5, 150.0, 3, 0.05, true}, {"Round 150", 22.5000001, 150.0, 3, 0.05, true},
        {"Round 150", 22.5, 133.0, 3, 0.05, true}, {"Round 150", 22.5, 150.0, 4, 0.05, true},
        {"Round 150", 22.5, 150.0, 3, 0.06, true}, {"Round 150", 22.5, 150.0, 3, 0.05, false},
    };
    for (const CVCALC_CScreenInfo& other : different)
        EXPECT_NE(base, other) << other.screenName;

    const CVCALC_CScreenInfo empty;
    EXPECT_EQ(empty, CVCALC_CScreenInfo("", 0, 0, 0, 0, false));

    CVCALC_CScreenInfo source(base);
    CVCALC_CScreenInfo moved(std::move(source));
    EXPECT_EQ(moved, base);
    EXPECT_TRUE(source.screenName.empty());
    EXPECT_EQ(source.ruling, 150.0);
    CVCALC_CScreenInfo assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, base);
    EXPECT_TRUE(moved.screenName.empty());
}

TEST(BrimtalValueRecords, GrayElementOrderIgnoresComposition)
{
    const CVCALC_CColorComposition a(std::vector<double>{0.1, 0.2, 0.3});
    const CVCALC_CColorComposition b(std::vector<double>{0.9, 0.8, 0.7});
    EXPECT_EQ(CVCALC_CGray_element(0.50000, a), CVCALC_CGray_element(0.50009, b));
    EXPECT_FALSE(CVCALC_CGray_element(0.5, a) < CVCALC_CGray_element(0.50009, b));
    EXPECT_FALSE(CVCALC_CGray_element(0.50009, a) < CVCALC_CGray_element(0.5, b));
    EXPECT_TRUE(CVCALC_CGray_element(0.5, a) < CVCALC_CGray_element(0.5002, a));
    EXPECT_FALSE(CVCALC_CGray_element(0.5002, a) < CVCALC_CGray_element(0.5, a));
    EXPECT_FALSE(CVCALC_CGray_element(0.5, a) == CVCALC_CGray_element(0.5002, a));

    const CVCALC_CGray_element empty;
    EXPECT_EQ(empty.getGrayTint(), 0.0);
    EXPECT_EQ(empty.getGrayComposition().GetTVComponents(), (std::vector<double>{0, 0, 0}));
    CVCALC_CGray_element element;
    element.getGrayTint() = 0.25;
    element.getGrayComposition()[1] = 0.5;
    EXPECT_EQ(element.getGrayComposition()[1], 0.5);
}

TEST(BrimtalValueRecords, GrayElementText)
{
    const CVCALC_CGray_element element(0.5, CVCALC_CColorComposition(std::vector<double>{0.4, 0.3, 0.3}));
    EXPECT_EQ(element.toString(), "Gray: 50.0%, Composition: 0.40000 0.30000 0.30000 ");
    // Long compositions are cut at 59 characters.
    const CVCALC_CGray_element longer(
        0.125, CVCALC_CColorComposition(std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}));
    const std::string text = longer.toString();
    EXPECT_EQ(text.size(), 59u);
    EXPECT_EQ(text.substr(0, 35), "Gray: 12.5%, Composition: 0.10000 0");
}

TEST(BrimtalValueRecords, NewCalculationResult)
{
    const CVCALC_CCVCalcResults result(nullptr, CVCALC_CInk::CyanInk());
    EXPECT_FALSE(result.resultFlag);
    EXPECT_EQ(result.fitDeviation, 0.0);
    EXPECT_TRUE(result.toneCompensationPoints.empty());
    EXPECT_TRUE(result.grayCompensationPoints.empty());
    EXPECT_TRUE(result.thirdPoints.empty());
    EXPECT_TRUE(result.usedCurve.IsLinear());
    EXPECT_TRUE(result.newCurve.IsLinear());
    for (double v : result.metric.maximumDot)
        EXPECT_EQ(v, 1.0);
    for (double v : result.metric.minimumDot)
        EXPECT_EQ(v, 0.0);
    for (double v : result.metric.transitionPoint)
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(result == CVCALC_CInk::CyanInk());
    EXPECT_FALSE(result == CVCALC_CInk::MagentaInk());

    CVCALC_CCVCalcResults filled(nullptr, CVCALC_CInk::BlackInk());
    filled.resultFlag = true;
    filled.fitDeviation = 0.004;
    filled.toneCompensationPoints.emplace_back(0.5, 0.42);
    ASSERT_TRUE(filled.newCurve.SetCorvaneParameters("<D55>"));
    filled.metric.metricName = "Density";
    filled.metric.maximumDot[2] = 0.97;
    CVCALC_CCVCalcResults copy(result);
    copy = filled;
    EXPECT_TRUE(copy.resultFlag);
    EXPECT_EQ(copy.fitDeviation, 0.004);
    ASSERT_EQ(copy.toneCompensationPoints.size(), 1u);
    EXPECT_EQ(copy.toneCompensationPoints[0].y, 0.42);
    EXPECT_EQ(copy.newCurve.toShortName(), "<D55>");
    EXPECT_EQ(copy.metric.metricName, "Density");
    EXPECT_EQ(copy.metric.maximumDot[2], 0.97);
    EXPECT_TRUE(copy == CVCALC_CInk::BlackInk());
}

TEST(BrimtalValueRecords, FitModeReadings)
{
    struct Case { int word; int mode; bool advanced; ECorvaneMatchWeightingOption weighting; };
    // Bit 0: fit mode 1 (else 2); bit 1: plus 100.
    const Case cases[] = {{2, 102, true, eCorvaneMatchStandard},
                          {3, 101, true, eCorvaneMatchRobust},
                          {1, 1, false, eCorvaneMatchRobust}};
    for (const Case& c : cases) {
        const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, c.word);
        EXPECT_EQ(options.GetCurveFitPowerMode(), c.mode);
        EXPECT_EQ(options.GetCVMatchUseAdvancedCorvaneCurves(), c.advanced);
        EXPECT_EQ(options.GetCVMatchWeighting(), c.weighting);
    }
    EXPECT_EQ(CVCALC_CCVCalcOptions::kMinNumMeasurementsPerInk_CGATS, 4);
}

} // namespace

// Tone setup channels: default patches, patch lists, default paper and solid values, metric
// changes with their target curves, desired values and the family check.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CSetup_i.h"
#include "CVCALC_CToneSetupChannel_i.h"
#include "SetupTestSupport.h"

using namespace CorvaneCalculator;

namespace {

const CVCALC_CInk kSpot("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");
const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};

std::vector<double> tonesOf(const CVCALC_CToneSetupChannel_i& channel, int type)
{
    std::vector<double> tones;
    for (const auto& patch : *channel.GetTonePatches(type))
        tones.push_back(patch.first);
    return tones;
}

class BrimtalToneChannel : public ::testing::Test {
protected:
    CVCALC_CToneSetupChannel_i single(const CVCALC_CInk& ink)
    {
        return CVCALC_CToneSetupChannel_i(&handler, ink, nullptr);
    }
    CVCALC_CToneSetupChannel_i composed() { return CVCALC_CToneSetupChannel_i(&handler, kComposedChannelCMY, kCMY); }

    CErrorHandler handler;
};

TEST_F(BrimtalToneChannel, DefaultPatches)
{
    const std::vector<double> quarters{0.25, 0.5, 0.75};
    struct Case {
        bool composed;
        EMetric metric;
    };
    for (const Case c : {Case{false, eMetricDotArea}, Case{true, eMetricDensity}}) {
        CVCALC_CToneSetupChannel_i channel = c.composed ? composed() : single(CVCALC_CInk::CyanInk());
        ASSERT_EQ(channel.InitDefaultPatches(3, 3), 0);
        EXPECT_EQ(channel.GetMetric(), c.metric);
        EXPECT_EQ(tonesOf(channel, eMeasurementTestChart), quarters);
        EXPECT_EQ(tonesOf(channel, eMeasurementControlStrip), quarters);
        EXPECT_FALSE(channel.HasValidPaperAndSolid());
        EXPECT_EQ(channel.GetMeasurementCondition().rfind("Density Standard Filter: ", 0), 0u);
        EXPECT_EQ(channel.IsComposedChannel(), c.composed);
    }

    CVCALC_CToneSetupChannel_i noTest = single(CVCALC_CInk::CyanInk());
    EXPECT_EQ(noTest.InitDefaultPatches(0, 3), -201);
    EXPECT_STREQ(handler.GetEventString(), "No test chart patches\n");
    EXPECT_EQ(noTest.GetNumTonePatches(eMeasurementTestChart), 0);
    EXPECT_EQ(noTest.GetNumTonePatches(eMeasurementControlStrip), 0);
    handler.ClearEvent();

    CVCALC_CToneSetupChannel_i noStrip = single(CVCALC_CInk::CyanInk());
    EXPECT_EQ(noStrip.InitDefaultPatches(3, 0), -202);
    EXPECT_EQ(noStrip.GetNumTonePatches(eMeasurementTestChart), 3);
    EXPECT_EQ(noStrip.GetNumTonePatches(eMeasurementControlStrip), 0);
}

TEST_F(BrimtalToneChannel, PatchListsDropEndsAndMergeCloseTones)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::BlackInk());
    channel.SetTonePatches(eMeasurementTestChart,
                           {{0.0, 1.0}, {0.4, 0.41}, {0.40005, 0.9}, {0.7, 0.72}, {1.0, 1.0}, {0.2, 0.22}});
    EXPECT_EQ(tonesOf(channel, eMeasurementTestChart), (std::vector<double>{0.2, 0.4, 0.7}));
    EXPECT_DOUBLE_EQ(channel.GetTonePatches(eMeasurementTestChart)->at(0.4), 0.41);
    EXPECT_TRUE(channel.HasTonePatch(eMeasurementTestChart, 0.40009));
    EXPECT_FALSE(channel.HasTonePatch(eMeasurementControlStrip, 0.4));
}

TEST_F(BrimtalToneChannel, DefaultPaperAndSolid)
{
    struct Case {
        CVCALC_CInk ink;
        bool composed;
        EMetric metric;
        double solid;
    };
    const Case cases[] = {
        {CVCALC_CInk::BlackInk(), false, eMetricDensity, 1.7},   {CVCALC_CInk(), true, eMetricDensity, 1.37},
        {CVCALC_CInk::CyanInk(), false, eMetricDotArea, 1.45},   {CVCALC_CInk::MagentaInk(), false, eMetricDensity, 1.45},
        {CVCALC_CInk::YellowInk(), false, eMetricDensity, 1.0},  {kSpot, false, eMetricDotArea, 1.4},
        {CVCALC_CInk::OrangeInk(), false, eMetricDeltaE, 78.0}, {CVCALC_CInk(), true, eMetricRelativeSCTV, 72.0},
    };
    for (const Case& c : cases) {
        CVCALC_CToneSetupChannel_i channel = c.composed ? composed() : single(c.ink);
        channel.InitDefaultPatches(3, 3);
        channel.SetMetric(c.metric);
        ASSERT_EQ(channel.SetPaperAndSolidValues(0.0, 0.005), 0);
        double paper = -5.0;
        double solid = -5.0;
        ASSERT_EQ(channel.GetPaperAndSolidValues(paper, solid), 0) << c.ink.toString();
        EXPECT_DOUBLE_EQ(paper, 0.0) << c.ink.toString();
        EXPECT_DOUBLE_EQ(solid, c.solid) << c.ink.toString() << " metric " << c.metric;
    }
}

TEST_F(BrimtalToneChannel, InvalidPaperAndSolidFailWithBothOutputsUnknown)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::CyanInk());
    channel.InitDefaultPatches(3, 3);
    double paper = 0.3;
    double solid = 1.2;
    EXPECT_EQ(channel.GetPaperAndSolidValues(paper, solid), -510);
    EXPECT_STREQ(handler.GetEventString(), "No valid paper or solid value\n");
    EXPECT_DOUBLE_EQ(paper, -1.0);
    EXPECT_DOUBLE_EQ(solid, -1.0);
    handler.ClearEvent();

    // The list operation reports on standard output only.
    std::vector<CVCALC_TonePatch> patches;
    EXPECT_EQ(channel.GetToneDesiredValues(eMeasurementTestChart, 0.0, 1.0, patches), -510);
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(BrimtalToneChannel, FromCGATSTonesAreSortedAndMerged)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::CyanInk());
    channel.InitDefaultPatches(3, 3);
    channel.SetPaperAndSolidValues(0.0, 1.5);
    std::vector<CVCALC_TonePatch> patches{{0.5, 0.0}, {0.25, 0.0}, {0.50001, 0.0}};
    ASSERT_EQ(channel.GetToneDesiredValues(eMeasurementFromCGATS, 0.0, 1.5, patches), 0);
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_DOUBLE_EQ(patches[0].x, 0.25);
    EXPECT_DOUBLE_EQ(patches[1].x, 0.5);
    // A linear %DotArea target gives the tone itself.
    EXPECT_NEAR(patches[0].y, 0.25, 1e-6);
    EXPECT_NEAR(patches[1].y, 0.5, 1e-6);
}

TEST_F(BrimtalToneChannel, InvalidTargetCurveType)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::BlackInk());
    EXPECT_EQ(channel.SetTargetCurve(7, nullptr, static_cast<const CVCALC_CSetup*>(nullptr)), -150);
    const std::string expected = "Could not set target curve for channel " + CVCALC_CInk::BlackInk().GetID() +
                                 ": Invalid TargetCurveType 7\n";
    EXPECT_EQ(handler.GetEventString(), expected);
    handler.ClearEvent();
    EXPECT_EQ(channel.SetTargetCurve(2, "crom_offs", static_cast<const CVCALC_CSetup*>(nullptr)), -901);
}

TEST_F(BrimtalToneChannel, DGCNamesStayInTheCurveFolder)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::BlackInk());
    ASSERT_EQ(channel.SetTargetCurve(3, "ISO12647-2_B.dgc", static_cast<const CVCALC_CSetup*>(nullptr)), 0)
        << handler.GetEventString();
    for (const char* name : {"missing.dgc", "../refdgc/ISO12647-2_B.dgc", "refdgc/ISO12647-2_B.dgc", ".."}) {
        handler.ClearEvent();
        EXPECT_LT(channel.SetTargetCurve(3, name, static_cast<const CVCALC_CSetup*>(nullptr)), 0) << name;
        const std::string text = handler.GetEventString();
        EXPECT_NE(text.find(std::string("Could not set target curve ") + name + " for channel"), std::string::npos)
            << text;
    }
}

TEST_F(BrimtalToneChannel, MetricFamiliesMustMatch)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::CyanInk());
    channel.InitDefaultPatches(3, 3);
    channel.SetMetric(eMetricDeltaE);
    channel.SetTargetCurve(0, nullptr, static_cast<const CVCALC_CSetup*>(nullptr));
    channel.SetMetric(eMetricDensity);
    double value = 0.0;
    EXPECT_EQ(channel.GetToneDesiredValue(0.5, 0.0, 1.5, value), -1);
    EXPECT_STREQ(handler.GetEventString(),
                 "Metric used for measurements and metric of target curve not the  same type\n");
}

TEST_F(BrimtalToneChannel, ChangeMetricWithinAFamilyConvertsUserValues)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kCMY);
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::CyanInk());
    channel.InitDefaultPatches(3, 3);
    channel.SetPaperAndSolidValues(0.05, 1.45);
    channel.SetTonePatches(eMeasurementTestChart, {{0.25, 0.3}, {0.5, 0.6}, {0.75, 0.85}});
    ASSERT_EQ(channel.SetTargetCurve(1, nullptr, &setup), 0) << handler.GetEventString();
    ASSERT_EQ(channel.ChangeMetric(setup, eMetricDensity), 0) << handler.GetEventString();
    EXPECT_EQ(channel.GetMetric(), eMetricDensity);
    for (const auto& patch : *channel.GetTonePatches(eMeasurementTestChart)) {
        const double area = patch.first == 0.25 ? 0.3 : patch.first == 0.5 ? 0.6 : 0.85;
        EXPECT_NEAR(patch.second, BrimtalTest::murrayDaviesDensity(area, 0.05, 1.45), 1e-9) << patch.first;
    }
    double paper = 0.0;
    double solid = 0.0;
    channel.GetPaperAndSolidValues(paper, solid);
    EXPECT_DOUBLE_EQ(paper, 0.05);
    EXPECT_DOUBLE_EQ(solid, 1.45);
}

TEST_F(BrimtalToneChannel, ChangeMetricAcrossFamilies)
{
    struct Case {
        ELogic logic;
        CVCALC_CInk ink;
        bool composed;
        int type;
        std::string name;
    };
    const Case cases[] = {
        {eLogicCMYK, CVCALC_CInk::BlackInk(), false, 3, "ISO12647-2_B.dgc"},
        {eLogicCMYK, kSpot, false, 3, "ISO12647-2_C.dgc"},
        {eLogicCMYK, CVCALC_CInk::MagentaInk(), false, 3, "ISO12647-2_A.dgc"},
        {eLogic3C_K, CVCALC_CInk(), true, 5, "NPD CMY"},
        {eLogic3C_K, CVCALC_CInk::BlackInk(), false, 4, "NPD K"},
    };
    for (const Case& c : cases) {
        CVCALC_CSetup_i setup(&handler, c.logic, 1, kCMY);
        CVCALC_CToneSetupChannel_i channel = c.composed ? composed() : single(c.ink);
        channel.InitDefaultPatches(3, 3);
        channel.SetMetric(eMetricDeltaE);
        channel.SetTargetCurve(0, nullptr, &setup);
        ASSERT_EQ(channel.ChangeMetric(setup, eMetricDensity), 0) << handler.GetEventString();
        int type = -1;
        std::string name;
        CVCALC_TargetCurveSettings settings;
        channel.GetTargetCurve(type, name, settings);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(channel.HasValidPaperAndSolid());
    }

    // %DotArea to DeltaE with a linear target: linear again, paper 0 and solid 78.
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kCMY);
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::CyanInk());
    channel.InitDefaultPatches(3, 3);
    ASSERT_EQ(channel.ChangeMetric(setup, eMetricDeltaE), 0) << handler.GetEventString();
    int type = -1;
    std::string name;
    CVCALC_TargetCurveSettings settings;
    channel.GetTargetCurve(type, name, settings);
    EXPECT_EQ(type, 0);
    double paper = 0.0;
    double solid = 0.0;
    ASSERT_EQ(channel.GetPaperAndSolidValues(paper, solid), 0);
    EXPECT_DOUBLE_EQ(paper, 0.0);
    EXPECT_DOUBLE_EQ(solid, 78.0);
}

TEST_F(BrimtalToneChannel, CopiesAndTexts)
{
    CVCALC_CToneSetupChannel_i channel = single(CVCALC_CInk::BlackInk());
    channel.InitDefaultPatches(3, 3);
    channel.SetScreenInfo(CVCALC_CScreenInfo("Round", 45.0, 60.0, 0, 0.0, false));
    CErrorHandler other;
    CVCALC_CToneSetupChannel_i templated(&other, kSpot, &channel);
    EXPECT_EQ(templated.GetChannelID(), kSpot.GetID());
    EXPECT_EQ(templated.GetInks().size(), 1u);
    EXPECT_EQ(templated.GetScreenInfo(), channel.GetScreenInfo());
    EXPECT_EQ(templated.GetNumTonePatches(eMeasurementControlStrip), 3);
    EXPECT_FALSE(templated.IsSameChannel(channel));
    EXPECT_TRUE(CVCALC_CToneSetupChannel_i(channel).IsSameChannel(channel));

    EXPECT_EQ(channel.toString(0, "Channel"), "");
    EXPECT_EQ(channel.toString(1, "Channel"),
              "<u><b>" + CVCALC_CInk::BlackInk().toString() + "</b></u><br/>\nDesired Curve Type: Linear<br/>\n<br/>\n");
    CVCALC_CToneSetupChannel_i gray = composed();
    EXPECT_EQ(gray.toString(1, nullptr).rfind(std::string("<u><b>") + kComposedChannelCMY + "</b></u> " +
                                                  CVCALC_CInk::CyanInk().toString(),
                                              0),
              0u);
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;
    channel.SetMetric(eMetricDeltaE);
    EXPECT_EQ(channel.GetMetricDescription(eMetricSCTV, minimum, maximum, decimals),
              "CIE 1976 (L*,a*,b*) color space (CIELAB)");
    EXPECT_DOUBLE_EQ(maximum, 1000.0);
    EXPECT_EQ(decimals, 3);
}

} // namespace

// Target curves: relative metrics and their conversion, the kinds and their texts, the NPD
// kinds, DGC files of the tone target folder, the colour-management ink profile and a user
// print profile.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CProfile_i.h"
#include "CVCALC_CTargetCurve.h"
#include "Fogra39Patches.h"
#include "ProfileTestProcess.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const double kNoTransition[3] = {0.0, 0.0, 0.0};

TEST(BrimtalTargetCurve, RelativeMetric)
{
    const EMetric expected[] = {eMetricDotArea,        eMetricDotArea,      eMetricRelativeDeltaE,
                                eMetricRelativeDeltaE, eMetricRelativeSCTV, eMetricRelativeSCTV,
                                eMetricDotArea,        eMetricDotArea};
    for (int metric = 0; metric < 8; ++metric)
        EXPECT_EQ(cvcalc_getRelativeMetric(metric), expected[metric]) << metric;
    EXPECT_EQ(cvcalc_getRelativeMetric(-1), eMetricDotArea);
}

TEST(BrimtalTargetCurve, ConvertToRelativeMetricValue)
{
    struct Case {
        int metric;
        double v, p, s, expected;
    };
    // Murray-Davies worked by hand: (1 - 10^-0.5) / (1 - 10^-1.4) = 0.683772 / 0.960189.
    const Case cases[] = {
        {eMetricDensity, 0.6, 0.1, 1.5, 0.683772234 / 0.960189283},
        {eMetricDensity, 1.5, 0.1, 1.5, 1.0},
        {eMetricDensity, 0.1, 0.1, 1.5, 0.0},
        {eMetricDensity, 0.7, 0.4, 0.4, -1.0},
        {eMetricDeltaE, 30.0, 10.0, 60.0, 0.4},
        {eMetricDeltaE, 30.0, 10.0, 10.0, -1.0},
        {eMetricSCTV, 25.0, 0.0, 100.0, 0.25},
        {eMetricSCTV, 25.0, 5.0, 2.0, -1.0},
        {eMetricDotArea, 0.37, 0.1, 0.1, 0.37},
        {eMetricRelativeDeltaE, 42.0, 1.0, 0.0, 42.0},
        {eMetricRelativeSCTV, 0.5, 1.0, 2.0, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertToRelativeMetricValue(c.metric, c.v, c.p, c.s), c.expected, 1e-8)
            << c.metric << " " << c.v;
}

class BrimtalTargetCurveKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root.path() / "refdgc");
        CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(root.str());
        CVCALC_CFileSpecs::GetInstance()->SetToneTargetCurve_Path(root.str());
        // Built again on this test's curve folder.
        curve.Reset();
    }

    TestSupport::TempDir root;
    CErrorHandler handler;
    CVCALC_CTargetCurve curve{&handler};
};

TEST_F(BrimtalTargetCurveKinds, StartsLinearAndNamesItsKinds)
{
    EXPECT_EQ(curve.GetTargetCurveType(), 0);
    EXPECT_EQ(curve.GetValueMetric(), eMetricDotArea);
    EXPECT_EQ(curve.GetTargetCurveTypeString(true), "_LINEAR_");
    EXPECT_EQ(curve.GetTargetCurveName(), "Linear");
    EXPECT_EQ(curve.GetMaxDensity(), -1.0);
    double value = 0.0;
    EXPECT_EQ(curve.GetDesiredValue(0.4, 0.0, 1.0, value), 0);
    EXPECT_NEAR(value, 0.4, 1e-6);
    EXPECT_EQ(curve.toString(0, nullptr, nullptr), "");
    EXPECT_EQ(curve.toString(1, nullptr, "> "), "> Desired Curve:\n> \tType: Linear\n");
    EXPECT_EQ(curve.toString(1, "Target", nullptr), "Target\n\tType: Linear\n");
}

TEST_F(BrimtalTargetCurveKinds, LinearTakesTheRelativeMetric)
{
    const std::pair<int, EMetric> cases[] = {
        {eMetricDensity, eMetricDotArea}, {eMetricDeltaE, eMetricRelativeDeltaE},
        {eMetricSCTV, eMetricRelativeSCTV}, {7, eMetricDotArea}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve.SetTargetCurve_Linear(c.first, kNoTransition), 0);
        EXPECT_EQ(curve.GetValueMetric(), c.second) << c.first;
    }
    const double transition[3] = {0.0, 10.0, 20.0};
    EXPECT_EQ(curve.SetTargetCurve_Linear(eMetricDensity, transition), 0);
    EXPECT_TRUE(curve.mDGCCurve.HasAdvancedReference());
    const double outside[3] = {0.0, 60.0, 20.0};
    EXPECT_EQ(curve.SetTargetCurve_Linear(eMetricDensity, outside), -1);
}

TEST_F(BrimtalTargetCurveKinds, UserPointsAndDGCFile)
{
    const CVCALC_PointSet points{{0.0, 0.0}, {0.5, 0.68}, {1.0, 1.0}};
    ASSERT_EQ(curve.SetTargetCurve_Points(points, 7, 1.4, kNoTransition), 0);
    EXPECT_EQ(curve.GetTargetCurveType(), 1);
    EXPECT_EQ(curve.GetValueMetric(), eMetricDotArea);
    EXPECT_DOUBLE_EQ(curve.GetMaxDensity(), 1.4);
    double value = 0.0;
    ASSERT_EQ(curve.GetDesiredValue(0.5, 0.0, 1.0, value), 0);
    EXPECT_NEAR(value, 0.68, 1e-3);
    double tone = 0.0;
    ASSERT_EQ(curve.GetDesiredValue_Inverse(value, 0.0, 1.0, tone), 0);
    EXPECT_NEAR(tone, 0.5, 1e-4);
    ASSERT_EQ(curve.mDGCCurve.SaveAs("target.dgc", "", true), 0);

    CVCALC_CTargetCurve file(&handler);
    ASSERT_EQ(file.SetTargetCurve_DGC(eMetricDeltaE, "target.dgc", kNoTransition), 0);
    EXPECT_EQ(file.GetTargetCurveType(), 3);
    EXPECT_EQ(file.GetValueMetric(), eMetricRelativeDeltaE);
    EXPECT_EQ(file.GetTargetCurveTypeString(true), "target.dgc");
    EXPECT_EQ(file.GetTargetCurveTypeString(false), "target.dgc");
    EXPECT_EQ(file.GetTargetCurveName(), "target.dgc");
    ASSERT_EQ(file.GetDesiredValue(0.5, 0.0, 1.0, value), 0);
    EXPECT_NEAR(value, 0.68, 1e-3);

    // The name stays through later setters of other kinds; a failed setter leaves kind 0.
    EXPECT_EQ(file.SetTargetCurve_DGC(eMetricDensity, "../target.dgc", kNoTransition), -1);
    EXPECT_STREQ(handler.GetEventString(), "Error -2 in mDGCCurve.FromDGCFile(../target.dgc)\n");
    EXPECT_EQ(file.GetTargetCurveType(), 0);
    EXPECT_EQ(file.GetTargetCurveTypeString(true), "_LINEAR_");
}

TEST_F(BrimtalTargetCurveKinds, NeutralPrintDensityKinds)
{
    const double transition[3] = {0.0, 10.0, 12.0};
    ASSERT_EQ(curve.SetTargetCurve_NPD(4, transition), 0);
    EXPECT_EQ(curve.GetTargetCurveType(), 4);
    EXPECT_EQ(curve.GetValueMetric(), eMetricDensity);
    EXPECT_EQ(curve.GetNPDMode(), 1);
    EXPECT_FALSE(curve.mDGCCurve.HasAdvancedReference());
    EXPECT_EQ(curve.GetTargetCurveTypeString(true), "_NPD_K_");

    double value = -1.0;
    ASSERT_EQ(curve.GetDesiredValue(0.0, 0.07, 1.6, value), 0);
    EXPECT_NEAR(value, 0.07, 1e-12);
    ASSERT_EQ(curve.GetDesiredValue(0.5, 0.07, 1.6, value), 0);
    EXPECT_NEAR(value, cvcalc_calcNPD(1, 0.5, 1.53) + 0.07, 1e-12);
    double tone = -1.0;
    ASSERT_EQ(curve.GetDesiredValue_Inverse(value, 0.07, 1.6, tone), 0);
    EXPECT_NEAR(tone, 0.5, 2e-3);

    ASSERT_EQ(curve.SetTargetCurve_NPD(5, transition), 0);
    EXPECT_EQ(curve.GetTargetCurveType(), 5);
    EXPECT_EQ(curve.GetNPDMode(), 2);
    EXPECT_TRUE(curve.mDGCCurve.HasAdvancedReference());
    EXPECT_EQ(curve.GetTargetCurveName(), "NPD CMY");

    EXPECT_EQ(curve.SetTargetCurve_NPD(3, transition), -1);
    EXPECT_STREQ(handler.GetEventString(), "3 is No NPD target curve type\n");
}

TEST_F(BrimtalTargetCurveKinds, InkProfileAsksTwentyOneTints)
{
    // The demo ink database has no spectral data, so no densities: DeltaE to paper.
    ASSERT_EQ(curve.SetTargetCurve_CMSInkProfile(CVCALC_CInk::CyanInk(), eMetricDeltaE, kNoTransition), 0)
        << handler.GetEventString();
    EXPECT_EQ(curve.GetTargetCurveType(), 6);
    EXPECT_EQ(curve.GetTargetCurveTypeString(true), "_CMSINKROFILE_");
    EXPECT_EQ(curve.GetValueMetric(), eMetricRelativeDeltaE);
    // Against the distance to paper of the database's samples, relative to the solid's.
    CMSWrapper* cms = CMSWrapper::getCMSWrapper();
    CVCALC_CColorSample paper, half, solid;
    ASSERT_EQ(cms->GetCMSSpotColorSample(CVCALC_CInk::CyanInk(), 0.0, paper, nullptr), 0);
    ASSERT_EQ(cms->GetCMSSpotColorSample(CVCALC_CInk::CyanInk(), 0.5, half, nullptr), 0);
    ASSERT_EQ(cms->GetCMSSpotColorSample(CVCALC_CInk::CyanInk(), 1.0, solid, nullptr), 0);
    const auto distance = [](const CVCALC_CLab& a, const CVCALC_CLab& b) {
        return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
    };
    double value = 0.0;
    ASSERT_EQ(curve.GetDesiredValue(0.5, 0.0, 1.0, value), 0);
    EXPECT_NEAR(value, distance(half.getLab(), paper.getLab()) / distance(solid.getLab(), paper.getLab()), 0.02);

    EXPECT_LT(curve.SetTargetCurve_CMSInkProfile(CVCALC_CInk("Nowhere", "Foo", "Foo"), eMetricDensity,
                                                 kNoTransition),
              0);
    EXPECT_NE(std::string(handler.GetEventString()).find("Could not extract Paper sample from CMS Ink Profile"),
              std::string::npos)
        << handler.GetEventString();
    EXPECT_EQ(curve.GetTargetCurveType(), 0);
}

TEST_F(BrimtalTargetCurveKinds, ProfileWithoutProfileOrInk)
{
    EXPECT_EQ(curve.SetTargetCurve_Profile("none", nullptr, {CVCALC_CInk::CyanInk()}, 1, kNoTransition), -1);
    EXPECT_STREQ(handler.GetEventString(), "No valid target profile name\n");
    handler.ClearEvent();

    // An empty profile has no paper.
    CVCALC_CProfile_i empty(&handler);
    EXPECT_LT(curve.SetTargetCurve_Profile("empty", &empty, {CVCALC_CInk::CyanInk()}, 1, kNoTransition), 0);
    EXPECT_NE(std::string(handler.GetEventString()).find("No Paper sample in target profile"), std::string::npos)
        << handler.GetEventString();
}

// A user profile over cyan, magenta and yellow: paper and single-ink ramps in steps of 0.05,
// Lab (95 - 60 t^2, 10 t (i + 1), -2 + 30 t) for ink i at tint t.
CVCALC_CColorSample rampSample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const double xyz[3] = {L / 2, L / 3, L / 4};
    const double densities[4] = {L / 100, L / 90, L / 80, L / 70};
    s.setFullSample(CVCALC_CLab(L, a, b), xyz, 3, densities, L / 200, L / 10, L / 300, L / 20, L / 400, true, 2);
    return s;
}

void cmyProfile(CVCALC_CProfile_i& profile)
{
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
    std::vector<CVCALC_CColorComposition> compositions{CVCALC_CColorComposition(3)};
    std::vector<CVCALC_CColorSample> samples{rampSample(95.0, 0.0, -2.0)};
    for (unsigned int i = 0; i < 3; ++i)
        for (int k = 1; k <= 20; ++k) {
            const double t = k / 20.0;
            compositions.emplace_back(3, i, t);
            samples.push_back(rampSample(95.0 - 60.0 * t * t, 10.0 * t * (i + 1), -2.0 + 30.0 * t));
        }
    ASSERT_EQ(profile.ChangeProfilePatches(inks, compositions, samples), 0);
    profile.mProfileName = "ramps";
}

TEST_F(BrimtalTargetCurveKinds, PrintProfileSingleInk)
{
    CVCALC_CProfile_i profile(&handler);
    cmyProfile(profile);
    ASSERT_EQ(curve.SetTargetCurve_Profile("ramps", &profile, {CVCALC_CInk::CyanInk()}, eMetricDeltaE, kNoTransition),
              0)
        << handler.GetEventString();
    EXPECT_EQ(curve.GetTargetCurveType(), 2);
    EXPECT_EQ(curve.GetTargetCurveName(), "ramps");
    EXPECT_EQ(curve.GetTargetCurveTypeString(false), "Desired Printing Condition");
    EXPECT_EQ(curve.GetValueMetric(), eMetricRelativeDeltaE);
    // At 0.5: Lab (80, 5, 13) against paper (95, 0, -2) and solid (35, 10, 28).
    double value = 0.0;
    ASSERT_EQ(curve.GetDesiredValue(0.5, 0.0, 1.0, value), 0);
    EXPECT_NEAR(value, std::sqrt(475.0) / std::sqrt(4600.0), 0.01);
}

TEST_F(BrimtalTargetCurveKinds, PrintProfileMissingInkFallsBackToTheInkProfile)
{
    CVCALC_CProfile_i profile(&handler);
    cmyProfile(profile);
    EXPECT_EQ(curve.SetTargetCurve_Profile("ramps", &profile, {CVCALC_CInk::BlackInk()}, eMetricDeltaE, kNoTransition),
              13)
        << handler.GetEventString();
    EXPECT_EQ(curve.GetTargetCurveType(), 6);
    EXPECT_EQ(handler.GetEventNr(), 13);
    EXPECT_EQ(std::string(handler.GetEventString()),
              "Ink black (process) not in profile ramps. Hint: Use 'Linear' or 'CMS Ink Profile' as target\n");
}

TEST_F(BrimtalTargetCurveKinds, ComposedChannelNeedsCyanInTheProfile)
{
    CVCALC_CProfile_i profile(&handler);
    cmyProfile(profile);
    const std::vector<std::vector<CVCALC_CInk>> channels{
        {CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()},
        {CVCALC_CInk::CyanInk(), CVCALC_CInk::BlackInk()}};
    for (const auto& inks : channels) {
        handler.ClearEvent();
        EXPECT_EQ(curve.SetTargetCurve_Profile("ramps", &profile, inks, eMetricDeltaE, kNoTransition), -905);
        EXPECT_EQ(std::string(handler.GetEventString()).rfind("No CMY inks in target profile\n", 0), 0u)
            << handler.GetEventString();
        EXPECT_EQ(curve.GetTargetCurveType(), 0);
    }
}

TEST_F(BrimtalTargetCurveKinds, InkProfileAsksTwentyOneTintsInFivePercentSteps)
{
    std::vector<double> asked;
    curve.SetSpotSampleSource([&asked](const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample,
                                       CErrorHandler* events) {
        asked.push_back(tint);
        return CMSWrapper::getCMSWrapper()->GetCMSSpotColorSample(ink, tint, sample, events);
    });
    ASSERT_EQ(curve.SetTargetCurve_CMSInkProfile(CVCALC_CInk::MagentaInk(), eMetricDeltaE, kNoTransition), 0)
        << handler.GetEventString();
    // Paper and solid first, then the 21 tints 0.00 to 1.00.
    ASSERT_EQ(asked.size(), 2u + 21u);
    EXPECT_EQ(asked[0], 0.0);
    EXPECT_EQ(asked[1], 1.0);
    for (int i = 0; i <= 20; ++i)
        EXPECT_DOUBLE_EQ(asked[2 + i], i * 0.05) << i;

    // A tint the ink profile cannot give is named in percent.
    curve.SetSpotSampleSource([](const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample,
                                 CErrorHandler* events) {
        if (std::fabs(tint - 0.35) < 1e-9)
            return events->SetEvent("test", -4, CErrorHandler::eError, "Cannot get ink tint");
        return CMSWrapper::getCMSWrapper()->GetCMSSpotColorSample(ink, tint, sample, events);
    });
    handler.ClearEvent();
    handler.SetDetailLevel(1); // appended lines are kept
    EXPECT_EQ(curve.SetTargetCurve_CMSInkProfile(CVCALC_CInk::CyanInk(), eMetricDeltaE, kNoTransition), -4);
    EXPECT_EQ(std::string(handler.GetEventString()),
              "Cannot get ink tint\nCould not find tone 35.0% of ink cyan (process) from CMS Ink profile\n"
              "Error in getTargetCurveFromCMSInkProfile()\n");
    EXPECT_EQ(curve.GetTargetCurveType(), 0);
}

TEST_F(BrimtalTargetCurveKinds, OutsideMetricGivesDotAreaInEverySetter)
{
    CVCALC_CProfile_i profile(&handler);
    cmyProfile(profile);
    const CVCALC_PointSet points{{0.0, 0.0}, {0.5, 0.6}, {1.0, 1.0}};
    ASSERT_EQ(curve.SetTargetCurve_Points(points, 7, 1.0, kNoTransition), 0);
    EXPECT_EQ(curve.GetValueMetric(), eMetricDotArea);
    ASSERT_EQ(curve.SetTargetCurve_Profile("ramps", &profile, {CVCALC_CInk::CyanInk()}, 7, kNoTransition), 0)
        << handler.GetEventString();
    EXPECT_EQ(curve.GetValueMetric(), eMetricDotArea);
    // The demo ink database has no spectra, so the ink profile has no dot areas to offer.
    EXPECT_LT(curve.SetTargetCurve_CMSInkProfile(CVCALC_CInk::CyanInk(), 7, kNoTransition), 0);
    EXPECT_NE(std::string(handler.GetEventString()).find("Cannot create density curve from measurement"),
              std::string::npos);
}

// Kind 2 over the demo process made from FOGRA39L.ti3: the desired dot areas at the measured
// tone steps against Murray-Davies dot areas of the measured patches themselves. The file has
// no spectra, so the process is asked for its colour alone: the densities of the profile's
// samples are then tristimulus densities, as those of the measured patches.
TEST_F(BrimtalTargetCurveKinds, PrintProfileOfFogra39MatchesTheMeasuredDotAreas)
{
    if (!std::filesystem::exists(kFogra39))
        GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
    const ScopedColorimetricProcess colorimetric;
    const std::vector<Fogra39Patch> patches = readFogra39Patches(kFogra39);
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                        CVCALC_CInk::BlackInk()};
    CVCALC_CProfile_i profile(&handler);
    CVCALC_CColorSample paper, cmy;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_ProfilePatches grays;
    ASSERT_EQ(profile.LoadProfile("FOGRA39L coated", inks, 1, paper, solids, ramps, cmy, grays, nullptr, nullptr,
                                  nullptr),
              0)
        << handler.GetEventString();
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(inks[channel].toString());
        ASSERT_EQ(curve.SetTargetCurve_Profile("FOGRA39L coated", &profile, {inks[channel]}, eMetricDotArea,
                                               kNoTransition),
                  0)
            << handler.GetEventString();
        EXPECT_EQ(curve.GetTargetCurveType(), 2);
        const std::map<double, Fogra39Patch> ramp = fogra39Ramp(patches, channel);
        ASSERT_GE(ramp.size(), 8u);
        for (const auto& [tone, patch] : ramp) {
            double value = -1.0;
            ASSERT_EQ(curve.GetDesiredValue(tone, 0.0, 1.0, value), 0);
            const double measured = fogra39ToneValue(channel, ramp.at(0.0), patch, ramp.at(1.0));
            EXPECT_NEAR(value, measured, 0.02) << "tone " << tone;
        }
    }
}

} // namespace

// Desired samples of a setup on a hand-made print profile: the six tone metrics with and without
// profile samples, the special inks, and the gray balance correction of CMY compositions.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

#include "CVCALC_CSetup_i.h"
#include "SetupTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::murrayDavies;
using BrimtalTest::murrayDaviesDensity;
using BrimtalTest::sampleOf;

namespace {

const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
const std::vector<CVCALC_CInk> kCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};
const CVCALC_CInk kSpot("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");

const double kPaperDensities[4] = {0.06, 0.06, 0.06, 0.06};
const double kHalfDensities[4] = {0.60, 0.20, 0.10, 0.30};
const double kSolidDensities[4] = {1.45, 0.50, 0.20, 0.60};

double cie76(const CVCALC_CLab& a, const CVCALC_CLab& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

class BrimtalDesiredSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const CVCALC_CInk& ink : {CVCALC_CInk::CyanInk(), kSpot})
            ASSERT_EQ(setup.InitToneSetupChannel(ink.GetID(), kCMY), 0);
        profile().Reset(&kCMYK);
        profile().AddProfilePatch(CVCALC_CColorComposition(4), paper);
        profile().AddProfilePatch(CVCALC_CColorComposition(4, 0, 0.5), half);
        profile().AddProfilePatch(CVCALC_CColorComposition(4, 0, 1.0), solid);
        profile().AddProfilePatch(CVCALC_CColorComposition(std::vector<double>{0.5, 0.1, 0.1, 0.0}), grayish);
    }
    CVCALC_CProfile_i& profile() { return const_cast<CVCALC_CProfile_i&>(setup.GetTargetProfile()); }
    CVCALC_CToneSetupChannel_i& channel(const CVCALC_CInk& ink) { return *setup.GetToneSetupChannel_i(ink.GetID()); }
    // A linear target in metric between paper p and solid s.
    void target(const CVCALC_CInk& ink, EMetric metric, double p, double s)
    {
        channel(ink).SetMetric(metric);
        ASSERT_EQ(channel(ink).SetTargetCurve(0, nullptr, &setup), 0);
        channel(ink).SetPaperAndSolidValues(p, s);
    }

    CErrorHandler handler;
    CVCALC_CSetup_i setup{&handler, eLogicCMYK, 1, kCMY};
    CVCALC_CColorSample paper = sampleOf(95.0, 0.0, -2.0, 3, kPaperDensities, 0.0, 0.0);
    CVCALC_CColorSample half = sampleOf(72.0, -22.0, -30.0, 0, kHalfDensities, -1.0, -1.0);
    CVCALC_CColorSample solid = sampleOf(55.0, -37.0, -50.0, 0, kSolidDensities, 70.0, 60.0);
    CVCALC_CColorSample grayish = sampleOf(70.0, -10.0, -5.0, 3, kHalfDensities, 30.0, 25.0);
};

// Step h with profile samples (cyan) and without (the spot ink), tone 0.5 on linear targets.
TEST_F(BrimtalDesiredSample, ToneMetrics)
{
    struct Expected {
        int filter;
        double densities[4];
        double dotArea, deltaE, deltaERelative, ctv, ctvRelative;
        bool spectral;
    };
    struct Case {
        EMetric metric;
        double p, s;
        Expected valid;
        Expected notValid;
    };
    const double dHalf = murrayDaviesDensity(0.5, 0.0, 1.4);
    const double ctv = CMSWrapper::calcCTV(half.getLab(), paper.getLab());
    const double ctvRelative = ctv / CMSWrapper::calcCTV(solid.getLab(), paper.getLab());
    const double dE = cie76(half.getLab(), paper.getLab());
    const double dERelative = dE / cie76(solid.getLab(), paper.getLab());
    const double u = -1.0;
    const Case cases[] = {
        {eMetricDensity, 0.0, 1.4,
         {0, {dHalf + 0.06, 0.20, 0.10, 0.30}, 0.5, u, u, u, u, true},
         {3, {u, u, u, dHalf}, 0.5, u, u, u, u, true}},
        {eMetricDotArea, 0.0, 1.4,
         {0, {murrayDaviesDensity(0.5, 0.06, 1.46), 0.20, 0.10, 0.30}, 0.5, u, u, u, u, true},
         {3, {u, u, u, dHalf}, 0.5, u, u, u, u, true}},
        {eMetricDeltaE, 0.0, 70.0,
         {0, {0.60, 0.20, 0.10, 0.30}, u, 35.0, 0.5, ctv, ctvRelative, true},
         {3, {u, u, u, u}, u, 35.0, 0.5, u, u, false}},
        {eMetricRelativeDeltaE, 0.0, 70.0,
         {0, {0.60, 0.20, 0.10, 0.30}, u, 35.0, 0.5, ctv, ctvRelative, true},
         {3, {u, u, u, u}, u, 35.0, 0.5, u, u, false}},
        {eMetricSCTV, 0.0, 60.0,
         {0, {0.60, 0.20, 0.10, 0.30}, u, dE, dERelative, 30.0, 0.5, true},
         {3, {u, u, u, u}, u, u, u, 30.0, 0.5, false}},
        {eMetricRelativeSCTV, 0.0, 60.0,
         {0, {0.60, 0.20, 0.10, 0.30}, u, dE, dERelative, 30.0, 0.5, true},
         {3, {u, u, u, u}, u, u, u, 30.0, 0.5, false}},
    };
    for (const Case& c : cases) {
        for (const bool valid : {true, false}) {
            const CVCALC_CInk& ink = valid ? CVCALC_CInk::CyanInk() : kSpot;
            const Expected& e = valid ? c.valid : c.notValid;
            SCOPED_TRACE(std::string("metric ") + std::to_string(c.metric) + (valid ? " valid" : " not valid"));
            target(ink, c.metric, c.p, c.s);
            CVCALC_CColorSample x;
            ASSERT_EQ(setup.GetDesiredSampleForComposition(ink, 0.5, x, true, false), 0) << handler.GetEventString();
            EXPECT_EQ(x.getNumMeasurements(), 1);
            EXPECT_EQ(x.getDensityFilterIndex(), e.filter);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(x.getDensity(i), e.densities[i], 1e-9) << "density " << i;
            EXPECT_NEAR(x.getDotArea(), e.dotArea, 1e-9);
            EXPECT_NEAR(x.getDeltaE_P(), e.deltaE, 1e-6);
            EXPECT_NEAR(x.getDeltaE_PS(), e.deltaERelative, 1e-6);
            EXPECT_NEAR(x.getCTV_P(), e.ctv, 1e-6);
            EXPECT_NEAR(x.getCTV_PS(), e.ctvRelative, 1e-6);
            EXPECT_EQ(x.hasSpectralData(), e.spectral);
            // The colour stays the profile's (or none).
            EXPECT_EQ(x.getLab(), valid ? half.getLab() : CVCALC_CLab());
        }
    }
}

TEST_F(BrimtalDesiredSample, SpecialInks)
{
    CVCALC_CColorSample x;
    EXPECT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::SubstrateInk(), 0.0, x, true, true), 0);
    EXPECT_EQ(x.getLab(), paper.getLab());

    EXPECT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::OtherInks(), 0.5, x, true, true), -1);
    EXPECT_EQ(x.getNumMeasurements(), 0);
    EXPECT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::RedComposedInk(), 1.0, x, true, true), -1);

    const CVCALC_CInk unknown("No Such Book", "No Such Ink", "No Such Ink");
    EXPECT_EQ(setup.GetDesiredSampleForComposition(unknown, 0.5, x, true, true), 0);
    EXPECT_EQ(x.getNumMeasurements(), 0);
    EXPECT_FALSE(handler.hasEvent());

    // Without adjusting, a process ink's sample is the profile's.
    CVCALC_CColorSample expected;
    profile().GetSampleSingleInk(CVCALC_CInk::CyanInk(), 0.5, expected);
    EXPECT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::CyanInk(), 0.5, x, false, true), 0);
    EXPECT_EQ(x.getLab(), expected.getLab());
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(x.getDensity(i), expected.getDensity(i));
    EXPECT_DOUBLE_EQ(x.getDeltaE_P(), expected.getDeltaE_P());

    // An empty profile has no paper.
    profile().Reset(&kCMYK);
    EXPECT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::SubstrateInk(), 0.0, x, true, true), -1);
}

TEST_F(BrimtalDesiredSample, EdgeValues)
{
    // Paper equal to solid: no dot area, the density is still written.
    target(CVCALC_CInk::CyanInk(), eMetricDensity, 1.0, 1.0);
    double d = 0.0;
    channel(CVCALC_CInk::CyanInk()).GetToneDesiredValue(0.5, 1.0, 1.0, d);
    CVCALC_CColorSample x;
    ASSERT_EQ(setup.GetDesiredSampleForComposition(CVCALC_CInk::CyanInk(), 0.5, x, true, false), 0);
    EXPECT_DOUBLE_EQ(x.getDotArea(), -1.0);
    EXPECT_DOUBLE_EQ(x.getDensity(0), d + 0.06);

    // %DotArea at the solid without profile samples: the channel's solid and a dot area of 1.
    target(kSpot, eMetricDotArea, 0.0, 1.3);
    ASSERT_EQ(setup.GetDesiredSampleForComposition(kSpot, 1.0, x, true, false), 0);
    EXPECT_NEAR(x.getDensity(3), 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(x.getDotArea(), 1.0);
    EXPECT_NEAR(murrayDavies(x.getDensity(3), 0.0, 1.3), 1.0, 1e-9);
}

TEST_F(BrimtalDesiredSample, ChannelWithoutPaperAndSolidStops)
{
    channel(kSpot).InitDefaultPatches(3, 3);
    CVCALC_CColorSample x;
    EXPECT_EQ(setup.GetDesiredSampleForComposition(kSpot, 0.5, x, true, false), -510);
    EXPECT_EQ(handler.GetEventNr(), -510);
    EXPECT_EQ(x.getNumMeasurements(), 0);
}

TEST_F(BrimtalDesiredSample, GrayCompositions)
{
    ASSERT_EQ(setup.GetGraySetup_i().InitGraySetupToGracolDefaults(nullptr, 2, 3), 0) << handler.GetEventString();
    const CVCALC_CColorComposition off(std::vector<double>{0.5, 0.1, 0.1, 0.0});
    CVCALC_CColorSample x;
    // Away from the gray balance by more than 0.01: the profile sample and 1.
    ASSERT_GT(std::fabs(setup.GetGraySetup().GetGrayComposition(0.5)[1] - 0.1), 0.01);
    EXPECT_EQ(setup.GetDesiredGraySampleForComposition(true, off, x), 1);
    EXPECT_EQ(x.getLab(), grayish.getLab());
    EXPECT_EQ(setup.GetDesiredGraySampleForComposition(false, off, x), 1);
    EXPECT_EQ(setup.GetDesiredGraySampleForComposition(false, CVCALC_CColorComposition(std::vector<double>{0.2, 0.2, 0.2, 0.0}), x), 0);

    // On a linear gray balance (equal tints): the gray target's colour.
    int kind = 1;
    ASSERT_EQ(setup.GetGraySetup().ChangeGrayTarget(kCMY, kind, "", "", "", ""), 0) << handler.GetEventString();
    const CVCALC_CColorComposition cmy = setup.GetGraySetup().GetGrayComposition(0.5);
    ASSERT_NEAR(cmy[0], 0.5, 1e-9);
    const CVCALC_CColorComposition on(std::vector<double>{cmy[0], cmy[1], cmy[2], 0.0});
    // The corrected sample keeps the profile sample's count of measurements.
    profile().AddProfilePatch(on, grayish);
    CVCALC_CGray_element element;
    CVCALC_CColorSample gray;
    ASSERT_EQ(setup.GetGraySetup().GetGrayDesiredValue(1.0, 0.5, element, gray), 0);
    EXPECT_EQ(setup.GetDesiredGraySampleForComposition(true, on, x), 1);
    EXPECT_EQ(x.getLab(), gray.getLab());
    EXPECT_EQ(x.getDensityFilterIndex(), 3);

    // A profile without yellow has no gray balance to correct with: the sample as it is.
    const std::vector<CVCALC_CInk> noYellow{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::BlackInk()};
    profile().Reset(&noYellow);
    profile().AddProfilePatch(CVCALC_CColorComposition(std::vector<double>{0.5, 0.4, 0.0}), grayish);
    EXPECT_EQ(setup.GetDesiredGraySampleForComposition(true, CVCALC_CColorComposition(std::vector<double>{0.5, 0.4, 0.0}), x), 1);
    EXPECT_EQ(x.getLab(), grayish.getLab());
}

} // namespace

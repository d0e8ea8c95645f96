// The compensation routines on hand-made measurements: test-chart points through the used press
// curve, the measured and reference tone curves, the control-strip tone points, the merge of
// tone and gray points with its feather window, the gray balance paths and the checks of values
// that cannot be used.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_TuningSettings.h>

#include "CVCALC_CDGCCurve.h"
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>

#include "MeasurementTestSupport.h"
#include "TestEnvironment.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using BrimtalTest::MeasurementFixture;

namespace {

// The packed options word: fit power mode, gray finder mode, feather mode and window.
CVCALC_CCVCalcOptions options(EGreyBalanceAim aim, int featherMode = 0, double start = 0.5, double end = 1.0,
                              int finder = 1, int fitMode = 2)
{
    const int extra = (fitMode % 100 == 1 ? 1 : 0) | (fitMode >= 100 ? 2 : 0) | (finder << 2) |
                      (featherMode << 3) | ((static_cast<int>(std::lround(start * 100.0)) + 1) << 8) |
                      ((static_cast<int>(std::lround(end * 100.0)) + 1) << 16);
    return CVCALC_CCVCalcOptions(aim, extra);
}

CVCALC_CCorvaneCurve curve(CErrorHandler* handler, const char* name)
{
    CVCALC_CCorvaneCurve c(handler);
    EXPECT_TRUE(c.SetCorvaneParameters(name)) << name;
    return c;
}

void expectPoints(const std::vector<SarnithPoint>& actual, const std::vector<SarnithPoint>& expected,
                  double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << i;
        EXPECT_EQ(actual[i].z, 0.0) << i;
    }
}

// A CMYK fixture whose used strategy bends every ink, with a calculator on the measurement.
struct Bent {
    explicit Bent(EMeasurementType type, ELogic logic = eLogicCMYK,
                  std::vector<CVCALC_CInk> strategyInks = {})
        : f({})
    {
        const std::vector<CVCALC_CInk> process{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
        f.setup.CreateDefaultSetup(logic, logic == eLogic3C_K ? BrimtalTest::cmyInks() : process, nullptr);
        if (logic == eLogic3C_K) {
            f.setup.AddToneSetupChannel(CVCALC_CInk::BlackInk());
            f.setup.GetToneSetupChannel_i(CVCALC_CInk::BlackInk().GetID())->InitDefaultPatches(3, 3);
        }
        for (const std::string& id : f.setup.GetToneSetupChannelIDs())
            f.setup.GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.0);
        if (strategyInks.empty())
            strategyInks = f.setup.GetInks(false);
        std::vector<CVCALC_CCorvaneCurve> curves;
        const char* names[] = {"<D45>", "<D55>", "<C48>", "<E40>", "<D60>"};
        for (std::size_t i = 0; i < strategyInks.size(); ++i)
            curves.push_back(curve(&f.handler, names[i % 5]));
        f.strategy.SetInks(strategyInks, curves);
        f.handler.ClearEvent();
        m = f.make(type);
        calculator = std::make_unique<CVCALC_CCalculator_i>(&f.handler);
        calculator->mMeasurement = m.get();
    }
    const CVCALC_CCorvaneCurve& used(const CVCALC_CInk& ink) const
    {
        return m->GetUsedCorvaneStrategy().GetCorvaneCurve(ink);
    }
    CVCALC_CColorComposition gray(double t) const { return f.setup.GetGraySetup().GetGrayComposition(t); }

    MeasurementFixture f;
    std::unique_ptr<CVCALC_CMeasurement_i> m;
    std::unique_ptr<CVCALC_CCalculator_i> calculator;
};

const std::vector<SarnithPoint> kSearched{{0.25, 0.3}, {0.5, 0.58}, {0.75, 0.82}};

// ---- Test charts

TEST(BrimtalCompensationTestChart, SingleInkPointsThroughTheUsedCurve)
{
    Bent b(eMeasurementTestChart);
    const CVCALC_CInk cyan = CVCALC_CInk::CyanInk();
    ASSERT_EQ(b.m->SetToneMeasuredValues(cyan.GetID(), kSearched), 0);
    const CVCALC_CCorvaneCurve& U = b.used(cyan);
    ASSERT_FALSE(U.IsLinear());
    std::vector<SarnithPoint> expected{{0.0, U.GetCVMinimum()}};
    for (const SarnithPoint& p : kSearched)
        expected.emplace_back(p.x, U.GetY(p.y));
    expected.emplace_back(1.0, U.GetCVMaximum());

    std::vector<SarnithPoint> points;
    ASSERT_EQ(b.calculator->TestChart_Tone_SingleInk(cyan.GetID(), points), 0);
    expectPoints(points, expected);

    // Aim NONE: no gray points, the fit points are the tone points.
    CVCALC_PointLists tone, gray{{}}, fit;
    ASSERT_EQ(
        b.calculator->CalculateCompensationPoints_SingleInkedChannel_TestChart(cyan.GetID(), tone, gray, fit),
        0);
    ASSERT_EQ(tone.size(), 1u);
    expectPoints(tone[0], expected);
    EXPECT_TRUE(gray.empty());
    ASSERT_EQ(fit.size(), 1u);
    expectPoints(fit[0], expected);

    // No measured pairs: the two end points.
    ASSERT_EQ(b.calculator->TestChart_Tone_SingleInk(CVCALC_CInk::BlackInk().GetID(), points), 0);
    expectPoints(points, {{0.0, b.used(CVCALC_CInk::BlackInk()).GetCVMinimum()},
                          {1.0, b.used(CVCALC_CInk::BlackInk()).GetCVMaximum()}});

    EXPECT_EQ(b.calculator->TestChart_Tone_SingleInk("no such channel", points), -401);
    EXPECT_STREQ(b.f.handler.GetEventString(), "Tone channel no such channel not setup\n");
}

TEST(BrimtalCompensationTestChart, MissingInksAndSetup)
{
    // The used strategy lacks magenta: -402 after the cyan list was made.
    Bent b(eMeasurementTestChart, eLogic3C_K,
           {CVCALC_CInk::CyanInk(), CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()});
    CVCALC_PointLists lists;
    std::vector<SarnithPoint> measured;
    EXPECT_EQ(b.calculator->TestChart_Tone_ComposedInk(kComposedChannelCMY, lists, measured), -402);
    EXPECT_EQ(lists.size(), 1u);
    const std::string text = b.f.handler.GetEventString();
    EXPECT_NE(text.find(CVCALC_CInk::MagentaInk().toString()), std::string::npos) << text;
    b.f.handler.ClearEvent();
    EXPECT_EQ(b.calculator->TestChart_Gray(0, lists), -402);
    EXPECT_EQ(lists.size(), 1u);
    b.f.handler.ClearEvent();
    // A single-ink channel is not composed.
    EXPECT_EQ(b.calculator->TestChart_Tone_ComposedInk(CVCALC_CInk::BlackInk().GetID(), lists, measured),
              -403);
    b.f.handler.ClearEvent();

    CVCALC_CCalculator_i empty(&b.f.handler);
    std::vector<SarnithPoint> points;
    EXPECT_EQ(empty.TestChart_Tone_SingleInk(CVCALC_CInk::BlackInk().GetID(), points), -410);
    EXPECT_EQ(empty.TestChart_Gray(0, lists), -410);
}

TEST(BrimtalCompensationTestChart, ComposedChannelAndAscendingGrayWalk)
{
    Bent b(eMeasurementTestChart, eLogic3C_K);
    ASSERT_EQ(b.m->SetToneMeasuredValues(kComposedChannelCMY, kSearched), 0);
    CVCALC_PointLists lists;
    std::vector<SarnithPoint> measured;
    ASSERT_EQ(b.calculator->TestChart_Tone_ComposedInk(kComposedChannelCMY, lists, measured), 0);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(measured.size(), kSearched.size());
    for (unsigned int i = 0; i < 3; ++i) {
        const CVCALC_CCorvaneCurve& U = b.used(BrimtalTest::cmyInks()[i]);
        std::vector<SarnithPoint> expected{{0.0, U.GetCVMinimum()}};
        for (const SarnithPoint& p : kSearched)
            expected.emplace_back(b.gray(p.x)[i], U.GetY(b.gray(p.y)[i]));
        expected.emplace_back(1.0, U.GetCVMaximum());
        SCOPED_TRACE(i);
        expectPoints(lists[i], expected);
    }

    // Gray compositions set in descending tone order come out ascending.
    CVCALC_CGraySetup& graySetup = b.f.setup.GetGraySetup();
    CVCALC_GrayDesiredValues desired;
    graySetup.GetGrayDesiredValues(1.0, eMeasurementTestChart, desired);
    ASSERT_EQ(desired.size(), 2u);
    std::vector<double> tints;
    std::vector<CVCALC_CColorComposition> searched;
    for (auto it = desired.rbegin(); it != desired.rend(); ++it) {
        const double t = it->first.getGrayTint();
        tints.push_back(t);
        searched.push_back(CVCALC_CColorComposition(std::vector<double>{t + 0.02, t - 0.01, t + 0.03}));
    }
    ASSERT_EQ(b.m->SetGrayMeasuredCompositions(tints, searched), 0) << b.f.handler.GetEventString();
    ASSERT_EQ(b.calculator->TestChart_Gray(0, lists), 0);
    ASSERT_EQ(lists.size(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        const CVCALC_CCorvaneCurve& U = b.used(BrimtalTest::cmyInks()[i]);
        std::vector<SarnithPoint> expected{{0.0, U.GetCVMinimum()}};
        for (int j = 1; j >= 0; --j)
            expected.emplace_back(b.gray(tints[j])[i], U.GetY(searched[j][i]));
        expected.emplace_back(1.0, U.GetCVMaximum());
        SCOPED_TRACE(i);
        expectPoints(lists[i], expected);
    }
}

// ---- Measured tone curves

TEST(BrimtalCompensationCurves, CalcCompensationCurveEdges)
{
    Bent b(eMeasurementControlStrip);
    const CVCALC_CInk cyan = CVCALC_CInk::CyanInk();
    const CVCALC_CToneSetupChannel_i& channel = *b.f.setup.GetToneSetupChannel_i(cyan.GetID());
    const CVCALC_PointSet few{{0.25, 0.3, 0.0}, {0.5, 0.6, 0.0}, {0.75, 0.85, 0.0}};
    CVCALC_CDGCCurve reference, dotGain;
    EXPECT_EQ(b.calculator->CalcCompensationCurve(0.2, 0.21, 0.21, 1.0, channel, few, reference, dotGain),
              -1);
    EXPECT_STREQ(b.f.handler.GetEventString(), "Invalid measured paper (0.2) and solid (0.2)\n");
    EXPECT_FALSE(dotGain.IsOpen());
    b.f.handler.ClearEvent();

    // Not adjusted: relative values unchanged, end point 1, the larger smoothing for few points.
    ASSERT_EQ(b.calculator->CalcCompensationCurve(0.0, 1.0, 1.2, 0.75, channel, few, reference, dotGain), 0);
    for (const SarnithPoint& p : few)
        EXPECT_NEAR(dotGain.GetValue(p.x), p.y, 1e-9);
    EXPECT_NEAR(dotGain.GetValue(1.0), 1.0, 1e-9);
    int minPoints = 0;
    double smoothMin = 0, smoothMax = 0;
    cvcalc_getSmoothing_MeasuredCurve_Tones(minPoints, smoothMin, smoothMax);
    EXPECT_EQ(dotGain.GetSmoothingFactor(), smoothMax);
    // The linear target as reference.
    EXPECT_NEAR(reference.GetValue(0.4), 0.4, 1e-6);
    const CVCALC_PointSet many{
        {0.1, 0.14, 0.0}, {0.2, 0.27, 0.0}, {0.4, 0.5, 0.0}, {0.6, 0.7, 0.0}, {0.8, 0.88, 0.0}};
    ASSERT_EQ(b.calculator->CalcCompensationCurve(0.0, 1.0, 1.0, 1.0, channel, many, reference, dotGain), 0);
    EXPECT_EQ(dotGain.GetSmoothingFactor(), smoothMin);

    // Adjusted maximum in Density: densities above paper rescaled to the maximum, and the solid's
    // own value as end point.
    CVCALC_CCorvaneStrategy adjustment(b.m->GetUsedCorvaneStrategy());
    CVCALC_CCorvaneCurve lowered = adjustment.GetCorvaneCurve(cyan);
    ASSERT_TRUE(lowered.SetCVMaximum(0.95));
    adjustment.SetCorvaneCurve(cyan, lowered);
    ASSERT_EQ(b.m->ChangeAdjustmentCorvaneStrategy(adjustment), 0);
    ASSERT_TRUE(b.m->IsMaximumAdjusted(cyan));
    ASSERT_EQ(b.f.setup.GetToneSetupChannel_i(cyan.GetID())->SetMetric(eMetricDensity), 0);
    const double P = 0.1, S = 1.4, Vmax = 1.5;
    const CVCALC_PointSet densities{{0.25, 0.3, 0.0}, {0.5, 0.7, 0.0}, {0.75, 1.38, 0.0}};
    ASSERT_EQ(b.calculator->CalcCompensationCurve(P, S, Vmax, 0.75, channel, densities, reference, dotGain),
              0);
    for (const SarnithPoint& p : densities)
        EXPECT_NEAR(dotGain.GetValue(p.x), (1 - std::pow(10.0, -p.y)) / (1 - std::pow(10.0, -(Vmax - P))),
                    1e-9);
    EXPECT_NEAR(dotGain.GetValue(1.0), (1 - std::pow(10.0, P - S)) / (1 - std::pow(10.0, P - Vmax)), 1e-9);
    EXPECT_NEAR(dotGain.GetMaxDensity(), Vmax - P, 1e-9);
    // The maximum tone at 1 keeps the solid.
    ASSERT_EQ(b.calculator->CalcCompensationCurve(P, S, Vmax, 1.0, channel, densities, reference, dotGain),
              0);
    EXPECT_NEAR(dotGain.GetValue(1.0), 1.0, 1e-9);
}

TEST(BrimtalCompensationCurves, ControlStripSingleInkTonePoints)
{
    Bent b(eMeasurementControlStrip);
    const CVCALC_CInk cyan = CVCALC_CInk::CyanInk();
    const std::vector<SarnithPoint> printed{{0.25, 0.34}, {0.5, 0.63}, {0.75, 0.86}};
    ASSERT_EQ(b.m->SetToneMeasuredValues(cyan.GetID(), printed), 0);
    CVCALC_PointLists tone, gray, fit;
    ASSERT_EQ(b.calculator->CalculateCompensationPoints_SingleInkedChannel_ControlStrip(cyan.GetID(), tone,
                                                                                        gray, fit),
              0)
        << b.f.handler.GetEventString();
    ASSERT_EQ(tone.size(), 1u);
    EXPECT_TRUE(gray.empty());
    ASSERT_EQ(fit.size(), 1u);
    const CVCALC_CCorvaneCurve& U = b.used(cyan);
    const std::vector<SarnithPoint>& points = tone[0];
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front().x, 0.0);
    EXPECT_EQ(points.front().y, U.GetCVMinimum());
    EXPECT_EQ(points.back().x, 1.0);
    EXPECT_EQ(points.back().y, U.GetCVMaximum());
    // Each point asks the used curve for the tone t at which the press prints the linear
    // target's value x: t = U^-1(y) printed as x by the measured curve through the patches.
    CVCALC_CDGCCurve reference, dotGain;
    ASSERT_EQ(b.calculator->ControlStrip_GetToneCurves_SingleInk(cyan.GetID(), reference, dotGain), 0);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_EQ(points[i].x, printed[i - 1].x);
        EXPECT_NEAR(dotGain.GetValue(U.GetX(points[i].y)), points[i].x, 0.003) << i;
        // More dot gain than the target: less tone is needed.
        EXPECT_LT(U.GetX(points[i].y), points[i].x);
    }
    expectPoints(fit[0], points);
    const CVCALC_CCVCalcResults& result = b.calculator->mResults.at(cyan);
    EXPECT_EQ(result.metric.metricName, "%DotArea");
    EXPECT_EQ(result.metric.maximumDot[1], 1.0);
    EXPECT_NEAR(result.metric.maximumDot[0], U.GetCVMaximum(), 1e-12);
}

// ---- Merging tone and gray points

TEST(BrimtalCompensationMerge, FeatherWindowTable)
{
    Bent b(eMeasurementControlStrip);
    const std::vector<SarnithPoint> tone{{0.0, 0.0}, {0.25, 0.2}, {0.75, 0.7}, {1.0, 1.0}};
    // Empty gray points: the gray curve is the diagonal.
    struct Case {
        const char* name;
        EGreyBalanceAim aim;
        int mode;
        double start, end;
        double w25, w75; // weights of the difference at 0.25 and 0.75 (none at 1)
    };
    const Case cases[] = {
        {"defaults", eGreyBalanceAimFull, 0, 0.5, 1.0, 1.0, 0.5},
        {"half", eGreyBalanceAimHalf, 0, 0.5, 1.0, 0.5, 0.25},
        {"mode 1 end 1", eGreyBalanceAimFull, 1, 0.5, 1.0, 1.0, 1.0},
        {"mode 1 end 0.5", eGreyBalanceAimFull, 1, 0.2, 0.5, 1.0, 0.5},
        {"window below start", eGreyBalanceAimFull, 0, 0.8, 0.3, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.calculator->mOptions = options(c.aim, c.mode, c.start, c.end);
        std::vector<SarnithPoint> grayOut, merged;
        ASSERT_EQ(b.calculator->MergeToneAndGrayCompensationPoints_SingleInk(CVCALC_CInk::CyanInk(), tone, {},
                                                                             grayOut, merged),
                  0);
        expectPoints(grayOut, {{0.0, 0.0}, {1.0, 1.0}});
        expectPoints(merged, {{0.0, 0.0}, {0.25, 0.2 + c.w25 * 0.05}, {0.75, 0.7 + c.w75 * 0.05}, {1.0, 1.0}},
                     1e-6);
    }
}

TEST(BrimtalCompensationMerge, GraySmoothingByPointCount)
{
    Bent b(eMeasurementControlStrip);
    b.calculator->mOptions = options(eGreyBalanceAimFull);
    const std::vector<SarnithPoint> tone{{0.0, 0.0},  {0.2, 0.17}, {0.4, 0.36},
                                         {0.6, 0.57}, {0.8, 0.78}, {1.0, 1.0}};
    const std::vector<SarnithPoint> six{{0.1, 0.09}, {0.25, 0.26}, {0.35, 0.31},
                                        {0.5, 0.52}, {0.65, 0.6},  {0.9, 0.91}};
    for (const std::size_t count : {std::size_t(5), std::size_t(6)}) {
        SCOPED_TRACE(count);
        const std::vector<SarnithPoint> gray(six.begin(), six.begin() + static_cast<long>(count));
        CVCALC_PointSet G(gray.begin(), gray.end());
        G.insert(SarnithPoint(0.0, 0.0, 0.0));
        G.insert(SarnithPoint(1.0, 1.0, 0.0));
        CVCALC_CDGCCurve expected;
        ASSERT_EQ(expected.FromCurvePoints(G, 1.0, count >= 6 ? 0.02 : 0.05, false, 0, false), 0);
        std::vector<SarnithPoint> grayOut, merged;
        ASSERT_EQ(b.calculator->MergeToneAndGrayCompensationPoints_SingleInk(CVCALC_CInk::CyanInk(), tone,
                                                                             gray, grayOut, merged),
                  0);
        EXPECT_EQ(grayOut.size(), count + 2);
        ASSERT_EQ(merged.size(), tone.size());
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double x = tone[i].x;
            const double w = x < 0.5 ? 1.0 : 1.0 - (x - 0.5) / 0.5;
            EXPECT_NEAR(merged[i].y, tone[i].y + w * (expected.GetValue(x) - tone[i].y), 1e-9) << x;
        }
    }
}

TEST(BrimtalCompensationCurves, UnusableCurveValuesAreErrors)
{
    Bent b(eMeasurementControlStrip);
    const CVCALC_CInk cyan = CVCALC_CInk::CyanInk();
    ASSERT_EQ(b.m->SetToneMeasuredValues(cyan.GetID(), {{0.25, 0.34}, {0.5, 0.63}, {0.75, 0.86}}), 0);
    CVCALC_CDGCCurve reference, dotGain;
    ASSERT_EQ(b.calculator->ControlStrip_GetToneCurves_SingleInk(cyan.GetID(), reference, dotGain), 0);
    // A curve that is not open gives -1 for every value: no point is made of it.
    const CVCALC_CDGCCurve closed;
    ASSERT_EQ(closed.GetValue(0.5), -1.0);
    std::vector<SarnithPoint> points;
    EXPECT_LT(b.calculator->CalcCompensationPoints_Tone_SingleInk(cyan.GetID(), reference, closed, points),
              0);
    EXPECT_TRUE(points.empty());
    const std::string text = b.f.handler.GetEventString();
    EXPECT_NE(text.find("For Channel " + cyan.GetID() + " - Ink " + cyan.toString()), std::string::npos)
        << text;
    b.f.handler.ClearEvent();
    EXPECT_LT(b.calculator->CalcCompensationPoints_Tone_SingleInk(cyan.GetID(), closed, dotGain, points), 0);
    EXPECT_TRUE(points.empty());
    b.f.handler.ClearEvent();
    // The linear model and the composed tone points refuse them too.
    b.calculator->mOptions = options(eGreyBalanceAimFull, 0, 0.5, 1.0, 0);
    CVCALC_GrayDesiredValues desired;
    b.f.setup.GetGraySetup().GetGrayDesiredValues(1.0, eMeasurementControlStrip, desired);
    for (const auto& entry : desired)
        ASSERT_EQ(b.m->SetGrayMeasuredValues({entry.first.getGrayTint()}, {BrimtalTest::labSample(50, 0, 0)}),
                  0);
    points.clear();
    EXPECT_LT(b.calculator->ControlStrip_Gray_SingleInk_FromLinearModel(false, 0, closed, dotGain, points),
              0);
    for (const SarnithPoint& p : points)
        EXPECT_NE(p.y, -1.0);
}

TEST(BrimtalCompensationMerge, ToneAndGrayTogetherAndComposed)
{
    Bent b(eMeasurementControlStrip, eLogic3C_K);
    b.calculator->mOptions = options(eGreyBalanceAimFull);
    const std::vector<SarnithPoint> tone{{0.0, 0.0}, {0.25, 0.2}, {0.75, 0.7}, {1.0, 1.0}};
    const std::vector<SarnithPoint> gray{{0.0, 0.0}, {0.25, 0.23}, {0.4, 0.37}, {1.0, 1.0}};
    std::vector<SarnithPoint> grayOut, merged;
    ASSERT_EQ(b.calculator->MergeToneAndGrayCompensationPoints_SingleInk(CVCALC_CInk::CyanInk(), tone, gray,
                                                                         grayOut, merged),
              0);
    EXPECT_EQ(merged.size(), 4u);
    {
        const BrimtalTest::ScopedEnv both(kEnv_CVCALC_GRAYTARGET_USETONEANDGRAY, std::string("1"));
        ASSERT_EQ(b.calculator->MergeToneAndGrayCompensationPoints_SingleInk(CVCALC_CInk::CyanInk(), tone,
                                                                             gray, grayOut, merged),
                  0);
    }
    // The gray point at 0.4 joins; the one at the x of a tone point adds nothing.
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_NEAR(merged[2].x, 0.4, 1e-12);
    EXPECT_NEAR(merged[1].y, 0.23, 1e-3);

    // The composed merge places each ink's lists by its gray ink position.
    CVCALC_PointLists tones{tone, tone, tone}, grays{gray, {}, gray}, grayLists, mergedLists;
    ASSERT_EQ(b.calculator->MergeToneAndGrayCompensationPoints_ComposedInk(BrimtalTest::cmyInks(), tones,
                                                                           grays, grayLists, mergedLists),
              0);
    ASSERT_EQ(mergedLists.size(), 3u);
    EXPECT_EQ(grayLists[1].size(), 2u);
    // An ink that is no gray ink has no lists: an Error.
    EXPECT_LT(b.calculator->MergeToneAndGrayCompensationPoints_ComposedInk(
                  {CVCALC_CInk::CyanInk(), CVCALC_CInk::BlackInk()}, tones, grays, grayLists, mergedLists),
              0);
    EXPECT_TRUE(b.f.handler.hasError());
    EXPECT_EQ(mergedLists.size(), 1u);
}

// ---- Gray balance of control strips

TEST(BrimtalCompensationGray, LinearModelWithoutPatchesAndWithoutThreeGrayInks)
{
    Bent b(eMeasurementControlStrip);
    b.calculator->mOptions = options(eGreyBalanceAimFull, 0, 0.5, 1.0, 0);
    CVCALC_CDGCCurve reference, dotGain;
    ASSERT_EQ(reference.SetToLinear(1.0), 0);
    ASSERT_EQ(dotGain.SetToLinear(1.0), 0);
    std::vector<SarnithPoint> points;
    ASSERT_EQ(b.calculator->ControlStrip_Gray_SingleInk(false, 1, reference, dotGain, points), 0);
    const CVCALC_CCorvaneCurve& A =
        b.m->GetAdjustmentCorvaneStrategy().GetCorvaneCurve(CVCALC_CInk::MagentaInk());
    expectPoints(points, {{0.0, A.GetCVMinimum()}, {1.0, A.GetCVMaximum()}});

    // Gray ink 3 does not exist.
    points.clear();
    EXPECT_LT(b.calculator->ControlStrip_Gray_SingleInk_FromLinearModel(false, 3, reference, dotGain, points),
              0);
    EXPECT_TRUE(points.empty());
    b.f.handler.ClearEvent();
    CVCALC_PointLists lists;
    EXPECT_EQ(b.calculator->ControlStrip_Gray_FromGrayFinder(-1, reference, dotGain, lists), 0);
    EXPECT_TRUE(lists.empty());
}

// Gray-finder samples printed through the demo process: the 175 P2P25 patches, or grids around
// the gray at two cyan levels only.
struct PrintedGrays {
    PrintedGrays()
    {
        std::vector<CVCALC_CCorvaneCurve> linear(4, CVCALC_CCorvaneCurve(&handler));
        for (CVCALC_CCorvaneCurve& c : linear)
            c.SetLinear();
        press = BrimtalTest::SimulatedPress::ProcessPress(linear);
    }
    CVCALC_CLab print(const CVCALC_CColorComposition& c) const
    {
        double lab[3];
        press->PrintLab({c[0], c[1], c[2], 0.0}, lab);
        return CVCALC_CLab(lab[0], lab[1], lab[2]);
    }
    CVCALC_GrayFinderPatches p2p25() const
    {
        const double cyans[7] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
        const double values[7][5] = {
            {0.03331, 0.06331, 0.09331, 0.12331, 0.15331}, {0.08878, 0.13878, 0.18878, 0.23878, 0.28878},
            {0.14986, 0.21986, 0.28986, 0.35986, 0.42986}, {0.22, 0.31, 0.4, 0.49, 0.58},
            {0.34238, 0.43251, 0.52264, 0.61277, 0.7029},  {0.48068, 0.57095, 0.66122, 0.75149, 0.84176},
            {0.63839, 0.72879, 0.81919, 0.90959, 0.99999}};
        CVCALC_GrayFinderPatches patches;
        for (int level = 0; level < 7; ++level)
            for (double m : values[level])
                for (double y : values[level]) {
                    const CVCALC_CColorComposition c(std::vector<double>{cyans[level], m, y});
                    patches.emplace(c, print(c));
                }
        return patches;
    }
    CVCALC_GrayFinderPatches twoLevels() const
    {
        CVCALC_GrayFinderPatches patches;
        for (const double cyan : {0.25, 0.5})
            for (const CVCALC_CColorComposition& c :
                 CVCALC_CP2P25GrayFinder::getGrayFinder()->GetCompositionsAroundGray(cyan, 6, 3))
                patches.emplace(c, print(c));
        return patches;
    }
    CErrorHandler handler;
    std::unique_ptr<BrimtalTest::SimulatedPress> press;
};

TEST(BrimtalCompensationGray, GrayFinderFillsOneListOrFallsBack)
{
    PrintedGrays grays;
    ASSERT_TRUE(grays.press);
    Bent b(eMeasurementControlStrip);
    b.calculator->mOptions = options(eGreyBalanceAimFull);
    const CVCALC_CColorComposition white(3);
    const CVCALC_CColorComposition black(std::vector<double>{1.0, 1.0, 1.0});
    ASSERT_EQ(b.m->SetGrayMeasuredPaperAndSolidValue(
                  BrimtalTest::labSample(grays.print(white).L, grays.print(white).a, grays.print(white).b),
                  BrimtalTest::labSample(grays.print(black).L, grays.print(black).a, grays.print(black).b)),
              0);
    ASSERT_EQ(b.m->setGrayFinderMeasurements(grays.p2p25()), 175);
    CVCALC_CDGCCurve reference, dotGain;
    ASSERT_EQ(reference.SetToLinear(1.0), 0);
    ASSERT_EQ(dotGain.SetToLinear(1.0), 0);

    // Gray ink 1: only the second list is filled, one point per cyan level and the ends.
    CVCALC_PointLists lists;
    ASSERT_EQ(b.calculator->ControlStrip_Gray_FromGrayFinder(1, reference, dotGain, lists), 1);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[2].empty());
    ASSERT_EQ(lists[1].size(), 9u);
    const CVCALC_CCorvaneCurve& U = b.used(CVCALC_CInk::MagentaInk());
    EXPECT_EQ(lists[1].front().y, U.GetCVMinimum());
    EXPECT_EQ(lists[1].back().y, U.GetCVMaximum());
    for (std::size_t i = 1; i < lists[1].size(); ++i)
        EXPECT_GT(lists[1][i].x, lists[1][i - 1].x) << i;
    // Mode 0: the gray finder gives nothing.
    b.calculator->mOptions = options(eGreyBalanceAimFull, 0, 0.5, 1.0, 0);
    lists.clear();
    EXPECT_EQ(b.calculator->ControlStrip_Gray_FromGrayFinder(1, reference, dotGain, lists), 0);
    EXPECT_TRUE(lists.empty());

    // Two cyan levels: fewer than three solved levels send the selection to the linear model.
    b.calculator->mOptions = options(eGreyBalanceAimFull);
    ASSERT_GE(b.m->setGrayFinderMeasurements(grays.twoLevels()), 175);
    EXPECT_EQ(b.calculator->ControlStrip_Gray_FromGrayFinder(1, reference, dotGain, lists), 0);
    CVCALC_GrayDesiredValues desired;
    b.f.setup.GetGraySetup().GetGrayDesiredValues(1.0, eMeasurementControlStrip, desired);
    for (const auto& entry : desired) {
        const CVCALC_CLab lab = grays.print(entry.first.getGrayComposition());
        ASSERT_EQ(b.m->SetGrayMeasuredValues({entry.first.getGrayTint()},
                                             {BrimtalTest::labSample(lab.L, lab.a, lab.b)}),
                  0);
    }
    std::vector<SarnithPoint> selected, linear;
    ASSERT_EQ(b.calculator->ControlStrip_Gray_SingleInk(false, 1, reference, dotGain, selected), 0);
    ASSERT_EQ(b.calculator->ControlStrip_Gray_SingleInk_FromLinearModel(false, 1, reference, dotGain, linear),
              0);
    EXPECT_EQ(selected.size(), desired.size() + 2);
    expectPoints(selected, linear);
}

} // namespace

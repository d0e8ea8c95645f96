// A print that is its own target, through the exported curve-set classes: FOGRA39L's
// characterisation data (Lab and XYZ only) measured against the demo process made from it, with
// linear curves in use, must give identity curves for every metric; the template solids of a
// Lab-only target follow the tristimulus density rule that measured samples follow, computed
// here from the file's XYZ values.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/Brimtal.h>
#include <TestSupport/TempDir.h>

#include "Fogra39Patches.h"
#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const char* const kFograProcess = "FOGRA39L coated";
// The press curves' midpoint is a whole percent: a fit to points on the diagonal may end one
// step beside it.
const double kMidpointStep = 0.0105;

struct MetricCase {
    EMetric metric;
    const char* name;
};

const MetricCase kMetrics[] = {
    {eMetricDensity, "density"},          {eMetricDotArea, "dot area"}, {eMetricDeltaE, "DeltaE"},
    {eMetricRelativeDeltaE, "DeltaE %"},  {eMetricSCTV, "SCTV"},        {eMetricRelativeSCTV, "SCTV %"},
};

// The calculated curves of one FOGRA39L measurement with every channel on metric, against the
// profile's own tone curves (target kind 2) with linear curves in use.
class BrimtalMatchingPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kFogra39))
            GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
        std::filesystem::create_directories(dir.path() / "refdgc");
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        ASSERT_EQ(specs->SetCVCurveSet_Path(dir.str()), 0);
        ASSERT_EQ(specs->SetCVCurveSetTemplate_Path(dir.str()), 0);
    }

    // The setup of c on the FOGRA39L process, every channel on metric and the profile's curve.
    void makeSetup(CVCALC_CCVCurveSet& c, EMetric metric)
    {
        ASSERT_GE(c.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = c.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->SetTargetProfileName(kFograProcess), 0) << handler.GetEventString();
        for (const CVCALC_CInk& ink : SimulatedPress::Inks()) {
            const std::string id = ink.GetID();
            CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
            ASSERT_NE(channel, nullptr) << id;
            ASSERT_EQ(channel->SetMetric(metric), 0) << id;
            ASSERT_GE(channel->SetTargetCurve(2, kFograProcess, setup), 0) << id << handler.GetEventString();
            channel->SetPaperAndSolidValues(-1.0, -1.0);
            ASSERT_TRUE(channel->HasValidPaperAndSolid()) << id;
        }
        handler.ClearEvent();
        ASSERT_GE(c.CloseSetup(true), 0) << handler.GetEventString();
    }

    TestSupport::TempDir dir;
    CErrorHandler handler{1};
    CurveSetFolders folders;
};

TEST_F(BrimtalMatchingPrint, EveryMetricGivesIdentityCurvesOnFogra39)
{
    for (const MetricCase& mc : kMetrics) {
        SCOPED_TRACE(mc.name);
        CVCALC_CCVCurveSet c(handler);
        makeSetup(c, mc.metric);
        if (HasFatalFailure())
            return;
        CVCALC_CCorvaneStrategy linear = c.GetCurveSetCVStrategy();
        linear.SetAllCVCurvesLinear();
        CVCALC_CMeasurement* m = c.StartNewMeasurement(eMeasurementFromCGATS, &linear);
        ASSERT_NE(m, nullptr) << handler.GetEventString();
        std::string report;
        std::vector<std::string> texts;
        ASSERT_GE(m->ImportMeasuredDataFiles({kFogra39}, {2}, nullptr, report, texts), 0)
            << handler.GetEventString();
        handler.ClearEvent();
        // The plain press curves (fit power mode 2), no gray balance.
        ASSERT_GE(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0)), 0)
            << handler.GetEventString();
        for (const CVCALC_CInk& ink : SimulatedPress::Inks()) {
            SCOPED_TRACE(ink.GetInkName());
            const CVCALC_CCVCalcResults result = m->GetCalculatedResult(ink);
            ASSERT_TRUE(result.newCurve.IsValid());
            // Measured equals target: every compensation point on the diagonal (to the
            // process's reproduction of the file), and the fitted curve as close to it as the
            // fit reports, plus one step of the curve's whole-percent midpoint.
            double pointOff = 0.0;
            for (const SarnithPoint& p : result.toneCompensationPoints)
                pointOff = std::fmax(pointOff, std::fabs(p.y - p.x));
            EXPECT_FALSE(result.toneCompensationPoints.empty());
            EXPECT_LT(pointOff, 0.005);
            double curveOff = 0.0;
            for (int t = 5; t <= 95; t += 5)
                curveOff = std::fmax(curveOff, std::fabs(result.newCurve.GetY(t / 100.0) - t / 100.0));
            EXPECT_LT(curveOff, result.fitDeviation + kMidpointStep) << "at 50 %: " << result.newCurve.GetY(0.5) << " " << result.newCurve.toShortName();
        }
        c.CloseMeasurement(false, false);
        c.CloseCurveSet();
    }
}

// The density of a tristimulus value against its white: -log10 of the ratio.
double density(double value, double white)
{
    return -std::log10(value / white);
}

TEST_F(BrimtalMatchingPrint, TemplateSolidsOfALabOnlyTargetFollowTheTristimulusRule)
{
    const std::vector<Fogra39Patch> patches = readFogra39Patches(kFogra39);
    ASSERT_GT(patches.size(), 1000u);
    CVCALC_CCVCurveSet c(handler);
    makeSetup(c, eMetricDensity);
    if (HasFatalFailure())
        return;
    const CVCALC_CSetup* setup = c.GetActiveSetup();
    ASSERT_NE(setup, nullptr);
    // X density for cyan, Y for magenta and black, Z for yellow, each against the paper's.
    const int axis[4] = {0, 1, 2, 1};
    for (int k = 0; k < 4; ++k) {
        const CVCALC_CInk& ink = SimulatedPress::Inks()[static_cast<std::size_t>(k)];
        SCOPED_TRACE(ink.GetInkName());
        const std::map<double, Fogra39Patch> ramp = fogra39Ramp(patches, k);
        ASSERT_TRUE(ramp.count(0.0) && ramp.count(1.0));
        const Fogra39Patch& paper = ramp.at(0.0);
        const Fogra39Patch& solid = ramp.at(1.0);
        double paperDensity = 0.0;
        double solidDensity = 0.0;
        ASSERT_EQ(setup->GetToneSetupChannel(ink.GetID())->GetPaperAndSolidValues(paperDensity, solidDensity), 0);
        // The D50 white of the 2 degree observer.
        const double white[3] = {96.422, 100.0, 82.521};
        const int a = axis[k];
        // The template's values are relative to the paper; the process reproduces the file's
        // colours to within 0.01 in density.
        EXPECT_DOUBLE_EQ(paperDensity, 0.0);
        EXPECT_NEAR(solidDensity, density(solid.xyz[a], white[a]) - density(paper.xyz[a], white[a]), 0.01);
    }
}

} // namespace

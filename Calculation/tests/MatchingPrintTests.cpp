// A print that is its own target, through the exported curve-set classes: FOGRA39L's
// characterisation data (Lab and XYZ only) measured against the demo process made from it, and a
// chart of spectra printed by the simulated press measured against itself as characterisation
// data, with linear curves in use, must give identity curves for every metric; the template
// solids of a Lab-only target follow the tristimulus density rule that measured samples follow,
// computed here from the file's XYZ values.
#include <cmath>
#include <filesystem>
#include <locale>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/Brimtal.h>
#include <Nucleorin/TOneMeasurement.h>
#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "Fogra39Patches.h"
#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const char* const kFograProcess = "FOGRA39L coated";
// How far a curve calculated for a print that is its own target may lie from the diagonal,
// anywhere from 0 to 100 %. The press curves hold no curve on the diagonal: the two nearest it,
// E50 (on it at 50 %, 0.0088 under at 15 %) and E51 (0.0102 over at 50 %), are both right
// answers, and their ends (below 5 % and above 95 %) lie nearer the diagonal than their
// middles, so that the bound holds over the whole range. The next curves further off, E49
// (0.0145) and E52 (0.0204), lie beyond it.
const double kIdentityBound = 0.0105;
// A second characterisation set, measured against itself as the target's characterisation data.
const char* const kFogra29 = "/usr/share/color/icc/FOGRA29L.ti3";

struct MetricCase {
    EMetric metric;
    const char* name;
};

const MetricCase kMetrics[] = {
    {eMetricDensity, "density"},         {eMetricDotArea, "dot area"}, {eMetricDeltaE, "DeltaE"},
    {eMetricRelativeDeltaE, "DeltaE %"}, {eMetricSCTV, "SCTV"},        {eMetricRelativeSCTV, "SCTV %"},
};

// The calculated curves of one FOGRA39L measurement with every channel on metric, against the
// profile's own tone curves (target kind 2) with linear curves in use.
class BrimtalMatchingPrint : public ::testing::Test {
public:
    void SetUp() override
    {
        if (!std::filesystem::exists(kFogra39))
            GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
        std::filesystem::create_directories(dir.path() / "refdgc");
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        ASSERT_EQ(specs->SetCVCurveSet_Path(dir.str()), 0);
        ASSERT_EQ(specs->SetCVCurveSetTemplate_Path(dir.str()), 0);
    }

    // The setup of c on the profile, every channel on metric and the profile's curve.
    void makeSetup(CVCALC_CCVCurveSet& c, EMetric metric, const std::string& profile = kFograProcess)
    {
        ASSERT_GE(c.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = c.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->SetTargetProfileName(profile.c_str()), 0) << handler.GetEventString();
        for (const CVCALC_CInk& ink : SimulatedPress::Inks()) {
            const std::string id = ink.GetID();
            CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
            ASSERT_NE(channel, nullptr) << id;
            ASSERT_EQ(channel->SetMetric(metric), 0) << id;
            ASSERT_GE(channel->SetTargetCurve(2, profile.c_str(), setup), 0)
                << id << handler.GetEventString();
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

// The largest distance of a curve from the diagonal over 0 to 100 %, in 1 % steps.
double distanceFromDiagonal(const CVCALC_CCorvaneCurve& curve)
{
    double worst = 0.0;
    for (int t = 0; t <= 100; ++t)
        worst = std::fmax(worst, std::fabs(curve.GetY(t / 100.0) - t / 100.0));
    return worst;
}

// The curves of a measurement of file against the target profile's own tone curves, with every
// channel on metric and linear curves in use: each within the stated bound of the diagonal,
// whatever fit deviation the calculation reports, every compensation point on the diagonal.
void expectIdentity(BrimtalMatchingPrint& fixture, const std::string& profile, const std::string& file)
{
    CErrorHandler& handler = fixture.handler;
    for (const MetricCase& mc : kMetrics) {
        SCOPED_TRACE(mc.name);
        CVCALC_CCVCurveSet c(handler);
        fixture.makeSetup(c, mc.metric, profile);
        if (::testing::Test::HasFatalFailure())
            return;
        CVCALC_CCorvaneStrategy linear = c.GetCurveSetCVStrategy();
        linear.SetAllCVCurvesLinear();
        CVCALC_CMeasurement* m = c.StartNewMeasurement(eMeasurementFromCGATS, &linear);
        ASSERT_NE(m, nullptr) << handler.GetEventString();
        std::string report;
        std::vector<std::string> texts;
        ASSERT_GE(m->ImportMeasuredDataFiles({file}, {2}, nullptr, report, texts), 0)
            << handler.GetEventString();
        handler.ClearEvent();
        // The plain press curves (fit power mode 2), no gray balance.
        ASSERT_GE(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0)), 0)
            << handler.GetEventString();
        for (const CVCALC_CInk& ink : SimulatedPress::Inks()) {
            SCOPED_TRACE(ink.GetInkName());
            const CVCALC_CCVCalcResults result = m->GetCalculatedResult(ink);
            ASSERT_TRUE(result.newCurve.IsValid());
            double pointOff = 0.0;
            for (const SarnithPoint& p : result.toneCompensationPoints)
                pointOff = std::fmax(pointOff, std::fabs(p.y - p.x));
            EXPECT_FALSE(result.toneCompensationPoints.empty());
            // The target is the profile's tone curve, a spline through its patches: within 1 %.
            EXPECT_LT(pointOff, 0.01);
            EXPECT_LE(distanceFromDiagonal(result.newCurve), kIdentityBound)
                << "at 50 %: " << result.newCurve.GetY(0.5) << " " << result.newCurve.toShortName();
        }
        c.CloseMeasurement(false, false);
        c.CloseCurveSet();
    }
}

// The bound tells the curves nearest the diagonal from the next ones further off.
TEST_F(BrimtalMatchingPrint, IdentityBoundHoldsTheTwoCurvesNearestTheDiagonalAndNoneFurther)
{
    CVCALC_CCorvaneCurve curve(&handler);
    ASSERT_TRUE(curve.SetCVFamily('E'));
    const std::map<int, bool> within = {{48, false}, {49, false}, {50, true},
                                        {51, true},  {52, false}, {53, false}};
    for (const auto& [midpoint, near] : within) {
        ASSERT_TRUE(curve.SetCVMidpoint(midpoint));
        EXPECT_EQ(distanceFromDiagonal(curve) <= kIdentityBound, near) << curve.toShortName();
    }
}

// Lab and XYZ only on both sides: FOGRA39L's characterisation data against the process made
// from it.
TEST_F(BrimtalMatchingPrint, EveryMetricGivesIdentityCurvesOnFogra39)
{
    expectIdentity(*this, kFograProcess, kFogra39);
}

// Lab and XYZ only, FOGRA29L (uncoated paper): its characterisation data as the target's and as
// the measurement.
TEST_F(BrimtalMatchingPrint, EveryMetricGivesIdentityCurvesOnFogra29)
{
    if (!std::filesystem::exists(kFogra29))
        GTEST_SKIP() << kFogra29 << " is not installed (package icc-profiles-free)";
    std::filesystem::copy_file(kFogra29, dir.path() / "FOGRA29L.txt");
    // The characterisation folder is process-wide: the test's own while it runs.
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string characterisation, extension;
    specs->GetCharsetTarget_Spec(characterisation, extension);
    ASSERT_EQ(specs->SetCharsetTarget_Path(dir.str()), 0);
    expectIdentity(*this, "FOGRA29L.txt", kFogra29);
    specs->SetCharsetTarget_Path(characterisation);
}

// Spectra on both sides: a chart printed by the simulated press, which prints reflectance
// spectra, serves as the target's characterisation data and as the measurement.
TEST_F(BrimtalMatchingPrint, EveryMetricGivesIdentityCurvesOnSpectra)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.4);
    ASSERT_TRUE(press);
    CVCALC_CCVCurveSet layoutSet(handler);
    makeSetup(layoutSet, eMetricDotArea, kFograProcess);
    if (HasFatalFailure())
        return;
    CVCALC_TCGats* made = nullptr;
    ASSERT_EQ(layoutSet.GetActiveSetup()->CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
    const std::unique_ptr<CVCALC_TCGats> layout(made);
    CVCALC_CCorvaneStrategy linear = layoutSet.GetCurveSetCVStrategy();
    linear.SetAllCVCurvesLinear();
    const std::string chart = (dir.path() / "press.txt").string();
    ASSERT_EQ(press->PrintChart(*layout, linear, chart, handler), 0) << handler.GetEventString();
    const CVCALC_TCGats printed(chart.c_str(), &handler);
    ASSERT_TRUE(printed.ContainsWaveLengths(0));
    layoutSet.CloseCurveSet();
    // The characterisation folder is process-wide: the test's own while it runs.
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string characterisation, extension;
    specs->GetCharsetTarget_Spec(characterisation, extension);
    ASSERT_EQ(specs->SetCharsetTarget_Path(dir.str()), 0);
    expectIdentity(*this, "press.txt", chart);
    specs->SetCharsetTarget_Path(characterisation);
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
        ASSERT_EQ(setup->GetToneSetupChannel(ink.GetID())->GetPaperAndSolidValues(paperDensity, solidDensity),
                  0);
        // The D50 white of the 2 degree observer.
        const double white[3] = {96.422, 100.0, 82.521};
        const int a = axis[k];
        // The template's values are relative to the paper; the process reproduces the file's
        // colours to within 0.01 in density.
        EXPECT_DOUBLE_EQ(paperDensity, 0.0);
        EXPECT_NEAR(solidDensity, density(solid.xyz[a], white[a]) - density(paper.xyz[a], white[a]), 0.01);
    }
}

// Status T densities of the spectral set (paper, 50 % and solid of each ink from the simulated
// press), as the library gives them for measured spectra, against python3-colormath's Status T
// filters over the same spectra (run by /usr/bin/python3, whose packages hold it).
TEST_F(BrimtalMatchingPrint, StatusTOfTheSpectralSetAgainstColormath)
{
    if (!std::filesystem::exists("/usr/bin/python3") ||
        TestSupport::commandOutput("/usr/bin/python3 -c 'import colormath; print(1)'") != "1\n")
        GTEST_SKIP() << "python3-colormath is not installed";
    ASSERT_EQ(CMSWrapper::getCMSWrapper()->getDensityFilterStandardName(), std::string("ISO Status T"));
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.4);
    ASSERT_TRUE(press);
    std::vector<std::vector<double>> plates{{0, 0, 0, 0}};
    for (int k = 0; k < 4; ++k)
        for (const double t : {0.5, 1.0}) {
            std::vector<double> plate(4, 0.0);
            plate[static_cast<std::size_t>(k)] = t;
            plates.push_back(plate);
        }
    std::string input;
    std::vector<CVCALC_CColorSample> samples;
    for (const std::vector<double>& plate : plates) {
        const std::shared_ptr<TOneMeasurement> m = press->Print(plate);
        ASSERT_TRUE(m);
        double start = 0, interval = 0;
        int count = 0;
        const std::vector<double> spectrum = m->GetUniformSpectrum(&start, &interval, &count);
        ASSERT_FALSE(spectrum.empty());
        input += NumberText::format("%g %g", start, interval);
        for (const double v : spectrum)
            input += NumberText::format(" %.9g", v);
        input += "\n";
        CVCALC_CColorSample sample;
        ASSERT_EQ(CMSWrapper::getCMSWrapper()->getMeasurementValues(CVCALC_CInk::BlackInk(), m.get(), nullptr,
                                                                    nullptr, nullptr, nullptr, sample),
                  0);
        ASSERT_TRUE(sample.hasSpectralData());
        samples.push_back(sample);
    }
    const std::filesystem::path spectra = dir.path() / "spectra.txt";
    TestSupport::writeFile(spectra, input);
    const std::string script = std::string(HALVORN_TEST_SOURCE_DIR) + "/tools/status_t_densities.py";
    std::istringstream out(
        TestSupport::commandOutput("/usr/bin/python3 '" + script + "' < '" + spectra.string() + "'"));
    out.imbue(std::locale::classic());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        double r = 0, g = 0, b = 0;
        ASSERT_TRUE(out >> r >> g >> b);
        EXPECT_NEAR(samples[i].getDensity(0), r, 0.01);
        EXPECT_NEAR(samples[i].getDensity(1), g, 0.01);
        EXPECT_NEAR(samples[i].getDensity(2), b, 0.01);
    }
}

} // namespace

// The curve set's setup report and its one-call workflows: the report's two forms, a setup
// version for a modified curve, a measurement for a modified target with the bending of its
// highlights, and the report document.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>
#include <NumberText/NumberText.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_ModifiedTarget.h"
#include "CurveSetXmlSupport.h"
#include "support/CurveSetFolders.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A curve root that serves as template and curve-set folder while the test runs.
class CurveSetWorkflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
    }
    // A curve set of logic "CMYK" on the print profile, every channel with paper 0 and solid.
    void createCmyk(double solid = 1.0)
    {
        ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->SetTargetProfileName("FOGRA39L coated"), 0) << handler.GetEventString();
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, solid), 0) << id;
    }

    CurveRoot root;
    std::string folder;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    BrimtalTest::CurveSetFolders savedFolders;
};

// ---- The setup report ----------------------------------------------------------------------------

TEST_F(CurveSetWorkflow, SetupInfoWithoutSetupShowsTheDescription)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    curveSet.GetCurveSetInfo().mAnnotation = "press 4\nwhite film";
    EXPECT_EQ(curveSet.GetSetupInfo("Setup of press 4"),
              "<p>Setup of press 4</p><p><table cellspacing=\"10\"><tr><td>Description:</td>"
              "<td>press 4<br/>white film</td></tr></table></p>");
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(CurveSetWorkflow, SetupInfoOfTheActiveSetupWithEachUnit)
{
    createCmyk(1.2);
    curveSet.GetCurveSetInfo().mAnnotation = "press 4";
    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    const struct {
        const CVCALC_CInk& ink;
        EMetric metric;
        const char* unit; // null: the density standard
    } channels[] = {
        {CVCALC_CInk::CyanInk(), eMetricDensity, nullptr},
        {CVCALC_CInk::MagentaInk(), eMetricDeltaE, "(&#916;E_P)"},
        {CVCALC_CInk::YellowInk(), eMetricRelativeSCTV, "(SCTV)"},
        {CVCALC_CInk::BlackInk(), eMetricDotArea, nullptr},
    };
    for (const auto& c : channels)
        ASSERT_EQ(setup->GetToneSetupChannel(c.ink.GetID())->SetMetric(c.metric), 0);
    // ISO 12647-2 curve A: a tone value increase of 13 % at 50 %.
    CVCALC_CToneSetupChannel* cyan = setup->GetToneSetupChannel(CVCALC_CInk::CyanInk().GetID());
    ASSERT_EQ(cyan->SetTargetCurve(3, "ISO12647-2_A.dgc", setup), 0) << handler.GetEventString();
    int type = 0;
    std::string cyanCurve;
    CVCALC_TargetCurveSettings settings;
    cyan->GetTargetCurve(type, cyanCurve, settings);
    ASSERT_FALSE(cyanCurve.empty());

    const int standardBefore = CVCALC_CCVCurveSet::getDensityFilterStandard();
    int count = 0;
    const char* const* names = CMSWrapper::GetDensityList(count);
    ASSERT_NE(names, nullptr);
    ASSERT_GE(count, 2);
    for (int standard = 0; standard < 2; ++standard) {
        SCOPED_TRACE(names[standard]);
        CVCALC_CCVCurveSet::setDensityFilterStandard(standard);
        const std::string density = std::string("(Density ") + names[standard] + ")";
        std::string expected = "<p><b>Setup of press 4</b></p><hr><p><table cellspacing = \"10\">"
                               "<tr><td>Description:</td><td  colspan=\"4\">press 4</td></tr>"
                               "<tr><td>Print&nbsp;Profile:</td><td  colspan=\"3\">FOGRA39L coated</td></tr>"
                               "<tr><td colspan=\"4\">Desired Tone Curves:</td></tr>";
        const char* inkNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
        for (int i = 0; i < 4; ++i) {
            const std::string curve = i == 0 ? cyanCurve : "Linear";
            const std::string value = i == 0 ? "TV50 = 63%" : "TV50 = 50%";
            expected += std::string("<tr><td>&nbsp;&nbsp;&nbsp;") + inkNames[i] + "</td><td>" + curve +
                        "</td><td>" + value + "</td><td>" + (channels[i].unit ? channels[i].unit : density) +
                        "</td></tr>";
        }
        expected += "<tr><td>&nbsp;&nbsp;&nbsp;Other Inks</td><td>Linear</td><td>TV50 = 50%</td><td>" +
                    density + "</td></tr></table></p>";
        EXPECT_EQ(curveSet.GetSetupInfo("Setup of press 4"), expected);
    }
    CVCALC_CCVCurveSet::setDensityFilterStandard(standardBefore);
    EXPECT_FALSE(handler.hasEvent()) << handler.GetEventString();
}

} // namespace

// ---- The bending rule and the report document --------------------------------------------------

namespace {

TEST(BrimtalModifiedTarget, BreakValueByMetric)
{
    const struct {
        const char* name;
        EMetric metric;
        double paper, solid, target, expected;
    } cases[] = {
        // P - log10(1 - (1 - 10^(P - S)) t), worked out with Python.
        {"density halfway", eMetricDensity, 0.1, 1.5, 0.5, 0.3840757063844481},
        {"density 2 %", eMetricDensity, 0.05, 1.45, 0.02, 0.05842121910414766},
        {"density at paper", eMetricDensity, 0.1, 1.5, 0.0, 0.1},
        {"density at solid", eMetricDensity, 0.1, 1.5, 1.0, 1.5},
        {"DeltaE a quarter", eMetricDeltaE, 2.0, 62.0, 0.25, 17.0},
        {"SCTV a quarter", eMetricSCTV, 0.0, 80.0, 0.25, 20.0},
        {"density solid at paper", eMetricDensity, 0.1, 0.1, 0.5, -1.0},
        {"density solid below paper", eMetricDensity, 0.3, 0.1, 0.5, -1.0},
        {"DeltaE solid at paper", eMetricDeltaE, 5.0, 5.0, 0.5, -1.0},
        {"SCTV solid below paper", eMetricSCTV, 5.0, 1.0, 0.5, -1.0},
        {"dot area is the target", eMetricDotArea, 0.1, 1.5, 0.05, 0.05},
        {"relative DeltaE is the target", eMetricRelativeDeltaE, 0.0, 0.0, 0.05, 0.05},
        {"relative SCTV is the target", eMetricRelativeSCTV, 3.0, 1.0, 0.07, 0.07},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ModifiedTargetBreakValue(c.metric, c.paper, c.solid, c.target), c.expected, 1e-12)
            << c.name;
}

TEST(BrimtalModifiedTarget, WhenTheHighlightsBend)
{
    const struct {
        const char* name;
        double B, V, T, Y;
        bool applies;
    } cases[] = {
        {"break below the transition", 0.1, 0.2, 0.3, 0.5, true},
        {"break value at paper", 0.1, 0.0, 0.3, 0.5, true},
        {"no transition", 0.0, 0.2, 0.0, 0.5, false},
        {"transition scale 0", 0.0, 0.2, 0.3, 0.5, false},
        {"break tone at the lower bound", 0.0001, 0.2, 0.3, 0.5, false},
        {"break tone at the transition", 0.3, 0.2, 0.3, 0.5, false},
        {"break value at the printed value", 0.1, 0.5, 0.3, 0.5, false},
        {"solid not above paper", 0.1, -1.0, 0.3, 0.5, false},
    };
    for (const auto& c : cases) {
        CVCALC_HighlightBend bend;
        bend.breakTone = c.B;
        bend.breakValue = c.V;
        bend.transitionTone = c.T;
        bend.transitionValue = c.Y;
        EXPECT_EQ(bend.Applies(), c.applies) << c.name;
    }
}

TEST(BrimtalModifiedTarget, BendingRewritesTheHighlightsOnly)
{
    CVCALC_HighlightBend bend;
    bend.breakTone = 0.1;
    bend.breakValue = 0.2;
    bend.transitionTone = 0.3;
    bend.transitionValue = 0.5;
    const CVCALC_ToneRecords records{{0.0, 0.01, 0.0}, {0.05, 0.9, 0.0}, {0.1, 0.9, 0.0},
                                     {0.2, 0.9, 0.0},  {0.3, 0.9, 0.0},  {0.5, 0.9, 0.7}};
    // Below B: x V / B; from B to T: slope (0.5 - 0.2) / (0.3 - 0.1) = 1.5; the rest as it was,
    // every point with z 0.
    const std::vector<SarnithPoint> expected{{0.0, 0.01, 0.0}, {0.05, 0.1, 0.0}, {0.1, 0.2, 0.0},
                                             {0.2, 0.35, 0.0}, {0.3, 0.9, 0.0},  {0.5, 0.9, 0.0}};
    const std::vector<SarnithPoint> bent = bend.Bend(records);
    ASSERT_EQ(bent.size(), expected.size());
    for (size_t i = 0; i < bent.size(); ++i) {
        EXPECT_DOUBLE_EQ(bent[i].x, expected[i].x) << i;
        EXPECT_NEAR(bent[i].y, expected[i].y, 1e-12) << i;
        EXPECT_EQ(bent[i].z, 0.0) << i;
    }
}

const char* const kReportHead =
    "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN' 'http://www.w3.org/TR/html4/strict.dtd'>"
    "<HTML><HEAD><LINK href='Trevalle_MeasReport.css' rel='stylesheet' type='text/css'></HEAD>";

TEST(BrimtalModifiedTarget, ReportDocument)
{
    EXPECT_EQ(
        WrapMeasurementReport(
            "<h1>R</h1><h2>Tones</h2>__DeltaChar__E_P<h2>Gray</h2><p>__ZOOMCHART_GRAYBALANCE__</p>"),
        std::string(kReportHead) +
            "<body><h1>R</h1><p class=page-break-before></p><h2>Tones</h2>&#916E_P"
            "<p class=page-break-before></p><h2>Gray</h2><p>__ZOOMCHART_GRAYBALANCE__</p></body></html>");
    EXPECT_EQ(WrapMeasurementReport(""), std::string(kReportHead) + "<body></body></html>");
}

} // namespace

// ---- The modified curve -------------------------------------------------------------------------

namespace {

using TargetData = CVCALC_CCVCurveSet::CSetupModifiedTargetData;

// extra 2: the advanced curves; gray finder 1; feather-off from 50 % to 100 %.
const int kCalcParameters = 2 | (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16);
const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

TargetData cyanData()
{
    TargetData d;
    d.userName = "anna";
    d.measurementInfo = "run 1";
    d.setupInfo = "FM screen";
    d.ink = CVCALC_CInk::CyanInk();
    d.screen = CVCALC_CScreenInfo("FM 25", 0.0, 150.0, 2, 0.05, false);
    d.transitionScale = 0.5;
    d.transitionTarget = 0.05;
    d.calcParameters = kCalcParameters;
    return d;
}

class ModifiedCurve : public CurveSetWorkflow {
protected:
    void SetUp() override
    {
        CurveSetWorkflow::SetUp();
        createCmyk(1.5);
        ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
        handler.ClearEvent();
    }
    const CVCALC_CToneSetupChannel& activeChannel(const CVCALC_CInk& ink) const
    {
        return *curveSet.GetActiveSetup()->GetToneSetupChannel(ink.GetID());
    }
};

TEST_F(ModifiedCurve, ScreenAlwaysTransitionAboveTheThreshold)
{
    const struct {
        double target;
        bool transition;
    } cases[] = {{0.002, false}, {0.0038, false}, {0.05, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const unsigned int records = curveSet.GetHistory().GetNumRecords();
        double beforeX = 0, beforeY = 0;
        activeChannel(CVCALC_CInk::CyanInk()).GetTargetCurveTransition(beforeX, beforeY);
        TargetData d = cyanData();
        d.transitionTarget = c.target;
        d.screen.ruling += c.target; // a screen of its own per case
        EXPECT_EQ(curveSet.createSetupForModifiedCurve(d, {"not used"}), 0) << handler.GetEventString();
        EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
        ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), records + 1);
        const CVCALC_CHistory_element& record = *curveSet.GetHistory().GetRecord(records);
        EXPECT_EQ(record.GetActionType(), 1);
        const CVCALC_CSetup* setup = curveSet.GetActiveSetup();
        EXPECT_EQ(record.GetSetupID(), setup->GetID());
        std::string user, info;
        setup->GetUserInfo(user, info);
        EXPECT_EQ(user, "anna");
        EXPECT_EQ(info, "FM screen");
        const CVCALC_CToneSetupChannel& cyan = activeChannel(CVCALC_CInk::CyanInk());
        EXPECT_EQ(cyan.GetScreenInfo(), d.screen);
        EXPECT_NE(activeChannel(CVCALC_CInk::MagentaInk()).GetScreenInfo(), d.screen);
        double x = -1, y = -1;
        cyan.GetTargetCurveTransition(x, y);
        if (c.transition) {
            EXPECT_DOUBLE_EQ(x, 0.38);
            EXPECT_DOUBLE_EQ(y, 5.0);
        } else {
            EXPECT_EQ(x, beforeX);
            EXPECT_EQ(y, beforeY);
        }
    }
}

TEST_F(ModifiedCurve, Failures)
{
    handler.SetDetailLevel(1);
    // A channel the setup lacks: the setup stays open for the caller to discard.
    TargetData d = cyanData();
    d.ink = CVCALC_CInk::OrangeInk();
    EXPECT_EQ(curveSet.createSetupForModifiedCurve(d, {}), -1);
    EXPECT_TRUE(contains(handler.GetEventString(), "Channel does not exist: Orange (")) << handler.GetEventString();
    EXPECT_NE(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    EXPECT_GE(curveSet.CloseSetup(false), 0);

    // A transition target that is not a number reaches neither the setup nor a file.
    d = cyanData();
    d.transitionTarget = std::nan("");
    EXPECT_EQ(curveSet.createSetupForModifiedCurve(d, {}), -1);
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);

    // A curve set without logic has no setups; the handler starts empty, so the appended line
    // is the event.
    CErrorHandler h(1);
    CVCALC_CCVCurveSet none(h);
    ASSERT_EQ(none.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    h.SetEvent("earlier", 7, CErrorHandler::eWarning, "an earlier warning");
    EXPECT_EQ(none.createSetupForModifiedCurve(cyanData(), {}), -1);
    EXPECT_TRUE(h.hasError());
    EXPECT_TRUE(contains(h.GetEventString(), "Error in StartNewSetup()")) << h.GetEventString();
    EXPECT_FALSE(contains(h.GetEventString(), "an earlier warning")) << h.GetEventString();
}

} // namespace

// ---- The modified target ------------------------------------------------------------------------

namespace {

std::vector<SarnithPoint> toneValues(const CVCALC_CMeasurement& m, const CVCALC_CInk& ink)
{
    double paper = -1, solid = -1, maximum = -1, maximumTone = -1;
    CVCALC_ToneRecords records;
    EXPECT_EQ(m.GetToneMeasurements(ink.GetID(), paper, solid, maximum, maximumTone, records), 0);
    return std::vector<SarnithPoint>(records.begin(), records.end());
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ModifiedTarget : public ModifiedCurve {
protected:
    void SetUp() override
    {
        ModifiedCurve::SetUp();
        if (!std::filesystem::exists(kFogra))
            GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    }
    // Cyan's target curve gets the transition point of a 5 % target.
    void withTransition()
    {
        ASSERT_EQ(curveSet.createSetupForModifiedCurve(cyanData(), {}), 0) << handler.GetEventString();
        double x = 0, y = 0;
        activeChannel(CVCALC_CInk::CyanInk()).GetTargetCurveTransition(x, y);
        ASSERT_GT(y, 0.0);
    }
    // FOGRA39L imported into a measurement on the active setup, as it comes; the measurement
    // stays open.
    CVCALC_CMeasurement* imported()
    {
        CVCALC_CMeasurement* m = curveSet.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
        EXPECT_NE(m, nullptr) << handler.GetEventString();
        if (!m)
            return nullptr;
        std::string report;
        std::vector<std::string> texts;
        EXPECT_GE(m->ImportMeasuredDataFiles({kFogra}, {2}, nullptr, report, texts), 0)
            << handler.GetEventString();
        return m;
    }
    const CVCALC_CHistory_element& lastRecord() const
    {
        const CVCALC_CHistory& h = curveSet.GetHistory();
        return *h.GetRecord(h.GetNumRecords() - 1);
    }
    const CVCALC_CMeasurement& lastMeasurement() const
    {
        return *curveSet.GetHistory().GetMeasurement(lastRecord());
    }
};

TEST_F(ModifiedTarget, ValuesStayAsImportedWithoutTransitionOrWithScaleZero)
{
    const struct {
        const char* name;
        bool transition;
        double scale;
    } cases[] = {{"no transition", false, 0.5}, {"transition scale 0", true, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.transition)
            withTransition();
        TargetData d = cyanData();
        d.transitionScale = c.scale;
        d.measuredFiles = {kFogra};
        d.outputText = "run";
        // The first case also asks for the curve files: one name per ink, in the curve folder.
        std::vector<std::string> files{"old"};
        EXPECT_GE(curveSet.createMeasurementForModifiedTarget(d, curveSet.GetCurveSetCVStrategy(),
                                                              c.transition ? nullptr : &files, nullptr),
                  0)
            << handler.GetEventString();
        if (!c.transition) {
            ASSERT_EQ(files.size(), 4u);
            EXPECT_EQ(files[0], "run_Comp_Tone_cyan.dgc");
            for (const std::string& name : files)
                EXPECT_TRUE(std::filesystem::exists(root.file(name))) << name;
        }
        ASSERT_EQ(lastRecord().GetActionType(), 2);
        const std::vector<SarnithPoint> recorded = toneValues(lastMeasurement(), CVCALC_CInk::CyanInk());
        CVCALC_CMeasurement* plain = imported();
        ASSERT_NE(plain, nullptr);
        const std::vector<SarnithPoint> asImported = toneValues(*plain, CVCALC_CInk::CyanInk());
        ASSERT_GE(asImported.size(), 7u);
        ASSERT_EQ(recorded.size(), asImported.size());
        for (size_t i = 0; i < recorded.size(); ++i) {
            EXPECT_EQ(recorded[i].x, asImported[i].x) << i;
            EXPECT_EQ(recorded[i].y, asImported[i].y) << i;
        }
        EXPECT_EQ(curveSet.CloseMeasurement(false, false), 0);
    }
}

TEST_F(ModifiedTarget, HighlightsBendTowardsTheTransitionAndTheReportIsADocument)
{
    // Cyan measured in density, so that the break value follows the density rule.
    CVCALC_CSetup* setup = curveSet.StartNewSetup(nullptr, nullptr);
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->GetToneSetupChannel(CVCALC_CInk::CyanInk().GetID())->SetMetric(eMetricDensity), 0);
    ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
    withTransition();
    // What the workflow finds before it bends: the values as imported and the calculated
    // transition of cyan.
    CVCALC_CMeasurement* first = imported();
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, kCalcParameters)), 0)
        << handler.GetEventString();
    const CVCALC_CCVCalcResults result = first->GetCalculatedResult(CVCALC_CInk::CyanInk());
    const std::vector<SarnithPoint> asImported = toneValues(*first, CVCALC_CInk::CyanInk());
    ASSERT_EQ(curveSet.CloseMeasurement(false, false), 0);
    handler.ClearEvent();

    // Density: V = P - log10(1 - (1 - 10^(P - S)) t), B = scale T.
    const double P = result.metric.paperValue, S = result.metric.solidValue;
    const double T = result.metric.transitionPoint[1], Y = result.metric.transitionPoint[3];
    const TargetData base = cyanData();
    const double B = base.transitionScale * T;
    const double V = P - std::log10(1.0 - (1.0 - std::pow(10.0, P - S)) * base.transitionTarget);
    ASSERT_GT(S, P);
    ASSERT_GT(B, 0.0001);
    ASSERT_LT(B, T);
    ASSERT_LT(V, Y);
    std::vector<SarnithPoint> expected = asImported;
    int changed = 0;
    for (SarnithPoint& p : expected) {
        const double before = p.y;
        if (p.x > 0.0 && p.x < B)
            p.y = p.x * V / B;
        else if (p.x >= B && p.x < T)
            p.y = V + (p.x - B) * (Y - V) / (T - B);
        changed += p.y != before;
    }
    ASSERT_GT(changed, 0);

    const unsigned int records = curveSet.GetHistory().GetNumRecords();
    const CVCALC_CCorvaneStrategy before = curveSet.GetCurveSetCVStrategy();
    TargetData d = base;
    d.measuredFiles = {kFogra};
    std::string report = "old";
    EXPECT_GE(curveSet.createMeasurementForModifiedTarget(d, before, nullptr, &report), 0)
        << handler.GetEventString();
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), records + 1);
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
    EXPECT_TRUE(curveSet.IsDirty());

    // One completed "Measurement" record whose curves the curve set carries now.
    const CVCALC_CHistory_element& record = lastRecord();
    EXPECT_EQ(record.GetActionType(), 2);
    EXPECT_TRUE(record.IsCompleted());
    const CVCALC_CMeasurement& m = lastMeasurement();
    EXPECT_EQ(m.GetMeasurementType(), eMeasurementFromCGATS);
    std::string user, info;
    m.GetUserInfo(user, info);
    EXPECT_EQ(user, "anna");
    EXPECT_EQ(info, "run 1");
    EXPECT_EQ(record.GetCorvaneStrategy(), curveSet.GetCurveSetCVStrategy());
    EXPECT_NE(curveSet.GetCurveSetCVStrategy(), before);
    // The press curve of cyan was fitted with the transition as its minimum.
    EXPECT_DOUBLE_EQ(m.GetAdjustmentCorvaneStrategy().GetCorvaneCurve(CVCALC_CInk::CyanInk()).GetCVMinimum(),
                     d.screen.FMTransitionGrayLevel * d.transitionScale);

    const std::vector<SarnithPoint> bent = toneValues(m, CVCALC_CInk::CyanInk());
    ASSERT_EQ(bent.size(), expected.size());
    for (size_t i = 0; i < bent.size(); ++i) {
        EXPECT_EQ(bent[i].x, expected[i].x) << i;
        // The measurement keeps values as the document stores them: five decimals.
        EXPECT_DOUBLE_EQ(bent[i].y, NumberText::atof(NumberText::format("%.5f", expected[i].y).c_str()))
            << i << " at " << bent[i].x;
    }
    // Magenta is not the ink of the workflow: as imported.
    CVCALC_CMeasurement* again = imported();
    ASSERT_NE(again, nullptr);
    const std::vector<SarnithPoint> magenta = toneValues(*again, CVCALC_CInk::MagentaInk());
    EXPECT_EQ(curveSet.CloseMeasurement(false, false), 0);
    const std::vector<SarnithPoint> recordedMagenta = toneValues(m, CVCALC_CInk::MagentaInk());
    ASSERT_EQ(recordedMagenta.size(), magenta.size());
    for (size_t i = 0; i < magenta.size(); ++i)
        EXPECT_EQ(recordedMagenta[i].y, magenta[i].y) << i;

    // The report: the recorded measurement's report as a document of its own.
    const std::string plain = m.GetMeasurementReport(0);
    ASSERT_TRUE(contains(plain, "<h2>")) << plain;
    ASSERT_TRUE(contains(plain, "__DeltaChar__")) << plain;
    std::string body = replaced(plain, "__DeltaChar__", "&#916");
    body = replaced(body, "<h2>", "<p class=page-break-before></p><h2>");
    EXPECT_EQ(report, std::string(kReportHead) + "<body>" + body + "</body></html>");
    EXPECT_FALSE(contains(report, "__DeltaChar__"));
    EXPECT_TRUE(contains(report, "__ZOOMCHART_")) << "chart placeholders stay for the caller";
}

TEST_F(ModifiedTarget, Failures)
{
    handler.SetDetailLevel(1);
    TargetData d = cyanData();
    d.measuredFiles = {(root.file("missing.it8")).string()};
    const unsigned int records = curveSet.GetHistory().GetNumRecords();
    std::string report = "untouched";
    EXPECT_LT(
        curveSet.createMeasurementForModifiedTarget(d, curveSet.GetCurveSetCVStrategy(), nullptr, &report),
        0);
    EXPECT_TRUE(contains(handler.GetEventString(), "Error in StartNewSetup()")) << handler.GetEventString();
    EXPECT_NE(curveSet.GetNewMeasurement(), nullptr) << "left open for the caller";
    EXPECT_EQ(report, "untouched");
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), records);
    EXPECT_EQ(curveSet.CloseMeasurement(false, false), 0);

    // A strategy of other inks: no measurement.
    handler.ClearEvent();
    handler.SetDetailLevel(1);
    CVCALC_CCorvaneStrategy other(nullptr);
    other.SetInks({CVCALC_CInk::CyanInk()}, {});
    d.measuredFiles = {kFogra};
    EXPECT_EQ(curveSet.createMeasurementForModifiedTarget(d, other, nullptr, nullptr), -1);
    EXPECT_TRUE(
        contains(handler.GetEventString(), "Used Strategy has different ink nodes than active setup."));
    EXPECT_TRUE(contains(handler.GetEventString(), "Error in StartNewSetup()"));
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);

    // Numbers that are not finite are refused before anything starts.
    d = cyanData();
    d.measuredFiles = {kFogra};
    d.transitionScale = std::numeric_limits<double>::infinity();
    EXPECT_EQ(
        curveSet.createMeasurementForModifiedTarget(d, curveSet.GetCurveSetCVStrategy(), nullptr, nullptr),
        -1);
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), records);
}

} // namespace

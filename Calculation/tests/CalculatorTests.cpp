// The curve calculator: channels without measurements, the gray balance condition, the
// dispatch, fitted results, an ink in two channels, the results handed out and calculated curve
// files.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CFileSpecs.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CDGCCurve.h"
#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::MeasurementFixture;

namespace {

const std::vector<SarnithPoint> kComplete{{0.25, 0.3}, {0.5, 0.6}, {0.75, 0.8}};

std::vector<std::string> idsOf(const std::vector<CVCALC_CCVCalcResults>& results)
{
    std::vector<std::string> ids;
    for (const CVCALC_CCVCalcResults& r : results)
        ids.push_back(r.ink.GetID());
    return ids;
}

TEST(BrimtalCalculator, NoChannels)
{
    MeasurementFixture f({});
    ASSERT_TRUE(f.setup.GetToneSetupChannelIDs().empty());
    auto m = f.make(eMeasurementTestChart);
    EXPECT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions()), 0);
    EXPECT_FALSE(f.handler.hasEvent());
    EXPECT_FALSE(m->IsCalculated());
    std::vector<CVCALC_CCVCalcResults> results(1, CVCALC_CCVCalcResults(&f.handler, CVCALC_CInk::CyanInk()));
    EXPECT_EQ(m->GetCalculatedResults(results), -406);
    EXPECT_TRUE(results.empty());
    EXPECT_STREQ(f.handler.GetEventString(), "Corvane Calculation was not OK\n");
}

TEST(BrimtalCalculator, NoCompleteChannel)
{
    MeasurementFixture f({CVCALC_CInk::CyanInk(), CVCALC_CInk::BlackInk(), BrimtalTest::spotInk()});
    auto m = f.make(eMeasurementControlStrip);
    EXPECT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions()), -412);
    EXPECT_EQ(f.handler.GetEventType(), CErrorHandler::eError);
    EXPECT_FALSE(m->IsCalculated());
    EXPECT_TRUE(m->GetCalculatedCorvaneStrategy() == m->GetUsedCorvaneStrategy());
    const CVCALC_CCalculator_i& calculator = m->GetCalculator();
    ASSERT_EQ(calculator.mResults.size(), 3u);
    for (const auto& entry : calculator.mResults) {
        EXPECT_FALSE(entry.second.resultFlag);
        EXPECT_EQ(entry.second.metric.maximumDot[0], 1.0);
    }
    // A failed calculation hands out fresh results, also where one is stored.
    const CVCALC_CCVCalcResults cyan = m->GetCalculatedResult(CVCALC_CInk::CyanInk());
    EXPECT_FALSE(cyan.resultFlag);
    EXPECT_TRUE(cyan.ink == CVCALC_CInk::CyanInk());
    EXPECT_EQ(cyan.metric.maximumDot[0], 1.0);
    EXPECT_TRUE(cyan.usedCurve.IsLinear());
    f.handler.ClearEvent();

    // The list follows the used strategy's inks and leaves out inks it does not name.
    CVCALC_CCorvaneStrategy without(&f.handler);
    without.SetInks({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                     CVCALC_CInk::BlackInk()},
                    {});
    const CVCALC_CMeasurement_i* noSpot = nullptr;
    auto other = std::make_unique<CVCALC_CMeasurement_i>(&f.handler, CVCALC_TimeStamp(5), eMeasurementControlStrip,
                                                         without, &f.setup, CVCALC_CCVCalcOptions());
    noSpot = other.get();
    EXPECT_EQ(other->CalculateCorvaneCurves(CVCALC_CCVCalcOptions()), -412);
    EXPECT_EQ(noSpot->GetCalculator().mResults.size(), 3u);
    std::vector<CVCALC_CCVCalcResults> results;
    EXPECT_EQ(other->GetCalculatedResults(results), -406);
    EXPECT_EQ(idsOf(results), (std::vector<std::string>{CVCALC_CInk::CyanInk().GetID(), CVCALC_CInk::BlackInk().GetID()}));
}

// A used strategy without the channel's inks makes every routine stop with an Error: the gray
// balance condition shows in whether a routine was reached, the dispatcher's line in the text.
TEST(BrimtalCalculator, GrayBalanceConditionAndDispatch)
{
    struct Case {
        ELogic logic;
        EMeasurementType type;
        EGreyBalanceAim aim;
        bool grayComplete;
        int result;             // 0: the routine's Error
        const char* appended;   // the dispatcher's line
    };
    const Case cases[] = {
        {eLogicCMYK, eMeasurementControlStrip, eGreyBalanceAimHalf, false, -412, nullptr},
        {eLogicCMYK, eMeasurementControlStrip, eGreyBalanceAimFull, false, -412, nullptr},
        {eLogicCMYK, eMeasurementControlStrip, eGreyBalanceAimNone, false, 0,
         "Error in CalculateCompensationPoints_SingleInkedChannel_ControlStrip()"},
        {eLogicCMYK, eMeasurementControlStrip, eGreyBalanceAimFull, true, 0,
         "Error in CalculateCompensationPoints_SingleInkedChannel_ControlStrip()"},
        {eLogicCMYK, eMeasurementTestChart, eGreyBalanceAimNone, false, 0,
         "Error in CalculateCompensationPoints_SingleInkedChannel_TestChart()"},
        {eLogicCMYK, eMeasurementFromCGATS, eGreyBalanceAimNone, false, 0,
         "Error in CalculateCompensationPoints_SingleInkedChannel()"},
        {eLogic3C_K, eMeasurementTestChart, eGreyBalanceAimNone, false, 0,
         "Error in CalculateCompensationPoints_ComposedChannel()"},
        {eLogic3C_K, eMeasurementControlStrip, eGreyBalanceAimNone, false, 0,
         "Error in CalculateCompensationPoints_ComposedChannel_ControlStrip()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kMeasurementTypeNames[c.type]) + " aim " + kGreyBalanceAimNames[c.aim] +
                     (c.logic == eLogic3C_K ? " composed" : ""));
        MeasurementFixture f({});
        f.setup.CreateDefaultSetup(c.logic, {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                             CVCALC_CInk::YellowInk()},
                                   nullptr);
        for (const std::string& channel : f.setup.GetToneSetupChannelIDs())
            f.setup.GetToneSetupChannel_i(channel)->SetPaperAndSolidValues(0.0, 1.0);
        f.strategy.SetInks({CVCALC_CInk::BlackInk()}, {});
        f.handler.ClearEvent();
        // Appended lines are kept in the text from detail level 1.
        f.handler.SetDetailLevel(1);
        auto m = f.make(c.type);
        const std::string id = f.setup.GetToneSetupChannelIDs().front();
        ASSERT_EQ(m->SetToneMeasuredValues(id, c.type == eMeasurementFromCGATS ? std::vector<SarnithPoint>{{0.4, 0.5}}
                                                                                : kComplete),
                  0);
        if (c.grayComplete) {
            CVCALC_GrayDesiredValues desired;
            f.setup.GetGraySetup_i().GetGrayDesiredValues(1.0, c.type, desired);
            for (const auto& entry : desired)
                ASSERT_EQ(m->SetGrayMeasuredValues({entry.first.getGrayTint()}, {entry.second}), 0);
            ASSERT_TRUE(m->IsGrayMeasurementComplete());
        }
        const int r = m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(c.aim, -1));
        EXPECT_FALSE(m->IsCalculated());
        if (c.result != 0) {
            EXPECT_EQ(r, c.result);
            continue;
        }
        EXPECT_TRUE(f.handler.hasError());
        const std::string text = f.handler.GetEventString();
        EXPECT_EQ(r, -402) << text;
        EXPECT_NE(text.find(c.appended), std::string::npos) << text;
        EXPECT_NE(text.find("Error in CalculateCompensationPoints()"), std::string::npos) << text;
        // The options of the stopped run are kept.
        EXPECT_EQ(m->GetCalcOptions().GetGrayBalanceAim(), c.aim);
    }
}

TEST(BrimtalCalculator, InvalidPressCurveAndUnknownType)
{
    MeasurementFixture f({CVCALC_CInk::CyanInk()});
    auto m = f.make(eMeasurementControlStrip);
    // A copied strategy rebuilds its curves, so the broken curve is made in place.
    auto& adjustment = const_cast<CVCALC_CCorvaneStrategy&>(m->GetAdjustmentCorvaneStrategy());
    adjustment.GetCorvaneCurve(CVCALC_CInk::CyanInk()).SetCorvaneParameters("no curve at all");
    ASSERT_FALSE(m->GetAdjustmentCorvaneStrategy().GetCorvaneCurve(CVCALC_CInk::CyanInk()).IsValid());
    EXPECT_LT(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions()), 0);
    const std::string text = f.handler.GetEventString();
    EXPECT_NE(text.find(CVCALC_CInk::CyanInk().toString()), std::string::npos) << text;
    EXPECT_NE(text.find("adjustment"), std::string::npos) << text;
    EXPECT_TRUE(m->GetCalculator().mResults.empty());
    f.handler.ClearEvent();

    // A measurement type outside the three has no routine (3 is the one such value the enumeration
    // can hold).
    auto odd = f.make(static_cast<EMeasurementType>(3));
    CVCALC_CCalculator_i calculator(&f.handler);
    calculator.mMeasurement = odd.get();
    CVCALC_PointLists tone, gray, fit;
    EXPECT_LT(calculator.CalculateCompensationPoints(CVCALC_CInk::CyanInk().GetID(), tone, gray, fit), 0);
    EXPECT_TRUE(f.handler.hasError());
    EXPECT_TRUE(tone.empty() && gray.empty() && fit.empty());
}

// ---- Calculations that reach their routines

// Control-strip dot areas of a press with more dot gain than the linear target.
const std::vector<SarnithPoint> kPrinted{{0.25, 0.34}, {0.5, 0.63}, {0.75, 0.86}};

TEST(BrimtalCalculator, FitThatSucceeds)
{
    MeasurementFixture f({CVCALC_CInk::CyanInk(), CVCALC_CInk::BlackInk()});
    auto m = f.make(eMeasurementControlStrip);
    ASSERT_EQ(m->SetToneMeasuredValues(CVCALC_CInk::CyanInk().GetID(), kPrinted), 0);
    ASSERT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0)), 0)
        << f.handler.GetEventString();
    EXPECT_FALSE(f.handler.hasEvent());
    EXPECT_TRUE(m->IsCalculated());
    const CVCALC_CCVCalcResults cyan = m->GetCalculatedResult(CVCALC_CInk::CyanInk());
    ASSERT_TRUE(cyan.resultFlag);
    EXPECT_FALSE(m->GetCalculatedResult(CVCALC_CInk::BlackInk()).resultFlag);
    ASSERT_EQ(cyan.thirdPoints.size(), 5u);
    EXPECT_TRUE(cyan.grayCompensationPoints.empty());
    // The fitted curve runs through its fit points within the reported deviation (plus the
    // rounding of the fit), and lowers the tones against the used linear curve.
    for (const SarnithPoint& p : cyan.thirdPoints)
        EXPECT_NEAR(cyan.newCurve.GetY(p.x), p.y, 3.0 * cyan.fitDeviation + 0.005) << p.x;
    EXPECT_LT(cyan.newCurve.GetY(0.5), 0.45);
    EXPECT_NEAR(cyan.metric.transitionPoint[4], cyan.newCurve.GetX(cyan.metric.transitionPoint[0]), 1e-12);
    const CVCALC_CCorvaneStrategy strategy = m->GetCalculatedCorvaneStrategy();
    EXPECT_EQ(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).toShortName(), cyan.newCurve.toShortName());
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::BlackInk()).IsLinear());
    std::vector<CVCALC_CCVCalcResults> results;
    EXPECT_EQ(m->GetCalculatedResults(results), 0);
    EXPECT_EQ(results.size(), 2u);
}

TEST(BrimtalCalculator, InkInTwoChannels)
{
    MeasurementFixture f({});
    f.setup.CreateDefaultSetup(eLogic3C_K, BrimtalTest::cmyInks(), nullptr);
    ASSERT_EQ(f.setup.AddToneSetupChannel(CVCALC_CInk::CyanInk()), 0);
    ASSERT_EQ(f.setup.GetToneSetupChannel_i(CVCALC_CInk::CyanInk().GetID())->InitDefaultPatches(3, 3), 0);
    for (const std::string& id : f.setup.GetToneSetupChannelIDs())
        f.setup.GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.0);
    // Only the cyan channel's target has a transition point.
    ASSERT_EQ(f.setup.GetToneSetupChannel_i(CVCALC_CInk::CyanInk().GetID())->SetTargetCurveTransition(0.1, 0.2), 0);
    f.strategy.SetInks(f.setup.GetInks(false), {});
    f.handler.ClearEvent();
    auto m = f.make(eMeasurementControlStrip);
    const std::vector<std::string> ids = f.setup.GetToneSetupChannelIDs();
    ASSERT_EQ(ids.front(), kComposedChannelCMY);
    ASSERT_EQ(m->SetToneMeasuredValues(kComposedChannelCMY, {{0.25, 0.2}, {0.5, 0.45}, {0.75, 0.75}}), 0);
    ASSERT_EQ(m->SetToneMeasuredValues(CVCALC_CInk::CyanInk().GetID(), kPrinted), 0);
    ASSERT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0)), 0)
        << f.handler.GetEventString();
    const CVCALC_CCVCalcResults cyan = m->GetCalculatedResult(CVCALC_CInk::CyanInk());
    ASSERT_TRUE(cyan.resultFlag);
    // Created by the composed channel (no transition point), points from the cyan channel.
    EXPECT_EQ(cyan.metric.furtherValues[0], 0.0);
    EXPECT_EQ(cyan.metric.furtherValues[1], 0.0);
    CVCALC_CCalculator_i alone(&f.handler);
    alone.mMeasurement = m.get();
    alone.mOptions = CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0);
    CVCALC_PointLists tone, gray, fit;
    ASSERT_EQ(alone.CalculateCompensationPoints(CVCALC_CInk::CyanInk().GetID(), tone, gray, fit), 0);
    ASSERT_EQ(tone.size(), 1u);
    ASSERT_EQ(cyan.toneCompensationPoints.size(), tone[0].size());
    for (std::size_t i = 0; i < tone[0].size(); ++i)
        EXPECT_DOUBLE_EQ(cyan.toneCompensationPoints[i].y, tone[0][i].y);
    // Magenta has only the composed channel's points: its own list there.
    ASSERT_EQ(alone.CalculateCompensationPoints(kComposedChannelCMY, tone, gray, fit), 0);
    ASSERT_EQ(tone.size(), 3u);
    const CVCALC_CCVCalcResults magenta = m->GetCalculatedResult(CVCALC_CInk::MagentaInk());
    ASSERT_EQ(magenta.toneCompensationPoints.size(), tone[1].size());
    for (std::size_t i = 0; i < tone[1].size(); ++i)
        EXPECT_DOUBLE_EQ(magenta.toneCompensationPoints[i].y, tone[1][i].y);
}

// ---- Calculated curve files

class BrimtalCalculatedCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string extension;
        CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(previousFolder, extension);
        std::filesystem::create_directories(root.path() / "refdgc");
        CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(root.str());
        ASSERT_EQ(curve.FromCurvePoints({{0.0, 0.0}, {0.5, 0.6}, {1.0, 1.0}}, 1.5, 0.0, false, 0, false), 0);
    }
    // The curve folder is process-wide: later tests get theirs back.
    void TearDown() override { CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(previousFolder); }
    bool exists(const std::string& name) const { return std::filesystem::exists(root / name); }

    std::string previousFolder;
    TestSupport::TempDir root;
    CVCALC_CDGCCurve curve;
    CVCALC_CCalculatedCurves record;
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::MagentaInk(), CVCALC_CInk::CyanInk()};
};

TEST_F(BrimtalCalculatedCurves, Names)
{
    std::string name = "x";
    EXPECT_EQ(record.BuildCurveFileName(CVCALC_CInk::CyanInk(), "run", 6, name), -1);
    EXPECT_EQ(name, "");
    struct Case {
        unsigned int kind;
        const char* name;
    };
    const Case cases[] = {{0, "run_Ref_Tone_cyan"},         {1, "run_Ref_ToneAndGray_cyan"},
                          {2, "run_Ref_Gray_cyan"},         {3, "run_Comp_Tone_cyan.dgc"},
                          {4, "run_Comp_ToneAndGray_cyan.dgc"}, {5, "run_Comp_Gray_cyan.dgc"}};
    for (const Case& c : cases) {
        ASSERT_EQ(record.BuildCurveFileName(CVCALC_CInk::CyanInk(), "run", c.kind, name), 0);
        EXPECT_EQ(name, c.name);
    }
    const CVCALC_CInk slashed("book", "A/B\\C", "A/B\\C");
    ASSERT_EQ(record.BuildCurveFileName(slashed, "run", 3, name), 0);
    EXPECT_EQ(name, "run_Comp_Tone_A_B_C.dgc");
    EXPECT_TRUE(CVCALC_CCalculatedCurves::IsReferenceCurveKind(2));
    EXPECT_FALSE(CVCALC_CCalculatedCurves::IsReferenceCurveKind(3));

    for (const char* bad : {"../up", "a/b", "a\\b", ".."}) {
        EXPECT_EQ(record.Init(true, true, bad, inks), -5) << bad;
        EXPECT_FALSE(record.IsOpen());
    }
}

TEST_F(BrimtalCalculatedCurves, StoringAndTheStickyError)
{
    // Closed: -2, and it sticks.
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 3, ""), -2);
    ASSERT_EQ(record.Init(true, false, "run", inks), 0);
    EXPECT_TRUE(record.HasInk(CVCALC_CInk::CyanInk()));
    EXPECT_FALSE(record.HasInk(CVCALC_CInk::BlackInk()));
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::BlackInk(), 3, ""), -2);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 3, ""), -2);
    std::vector<std::string> first{"x"}, second;
    EXPECT_EQ(record.GetCurves(first, second), -2);
    EXPECT_TRUE(first.empty() && second.empty());

    ASSERT_EQ(record.Init(true, false, "run", inks), 0);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 3, "tone"), 0);
    EXPECT_TRUE(exists("run_Comp_Tone_cyan.dgc"));
    EXPECT_EQ(record.GetCurveFileName(CVCALC_CInk::CyanInk(), 3), "run_Comp_Tone_cyan.dgc");
    EXPECT_EQ(record.GetCurveFileName(CVCALC_CInk::CyanInk(), 0), "");
    EXPECT_EQ(record.GetCurves(first, second), 0);
    // One entry per ink in ink order, the same in both lists.
    EXPECT_EQ(first, (std::vector<std::string>{"run_Comp_Tone_cyan.dgc", ""}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 9, ""), -1);
    EXPECT_EQ(record.GetCurveFileName(CVCALC_CInk::CyanInk(), 3), "");

    // The file exists now: refused without the overwrite flag, replaced with it.
    ASSERT_EQ(record.Init(true, false, "run", inks), 0);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 3, ""), -3);
    const auto before = TestSupport::readFile(root / "run_Comp_Tone_cyan.dgc");
    ASSERT_EQ(record.Init(true, true, "run", inks), 0);
    ASSERT_EQ(curve.FromCurvePoints({{0.0, 0.0}, {0.5, 0.7}, {1.0, 1.0}}, 1.5, 0.0, false, 0, false), 0);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::CyanInk(), 3, ""), 0);
    EXPECT_NE(TestSupport::readFile(root / "run_Comp_Tone_cyan.dgc"), before);

    // Without the save flag nothing is written or recorded.
    ASSERT_EQ(record.Init(false, true, "dry", inks), 0);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::MagentaInk(), 4, ""), 0);
    EXPECT_EQ(record.StoreCurve(curve, CVCALC_CInk::MagentaInk(), 1, ""), 0);
    EXPECT_FALSE(exists("dry_Comp_ToneAndGray_magenta.dgc"));
    EXPECT_EQ(record.GetCurves(first, second), 0);
    EXPECT_EQ(first, (std::vector<std::string>{"", ""}));
}

TEST_F(BrimtalCalculatedCurves, MeasurementVariant)
{
    MeasurementFixture f({});
    auto m = f.make(eMeasurementTestChart);
    std::vector<std::string> files{"old"};
    EXPECT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(), "../escape", true, true, files), -5);
    EXPECT_TRUE(f.handler.hasError());
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(m->GetCalculator().GetCalculatedCurves().IsOpen());
    f.handler.ClearEvent();
    // Nothing to calculate: one empty name per ink of the setup, and the record is closed.
    EXPECT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(), "run", true, true, files), 0);
    EXPECT_EQ(files, std::vector<std::string>(4, ""));
    EXPECT_FALSE(m->GetCalculator().GetCalculatedCurves().IsOpen());
    EXPECT_FALSE(f.handler.hasEvent());
}

TEST_F(BrimtalCalculatedCurves, MeasurementVariantWritesAndFailsToStore)
{
    MeasurementFixture f({CVCALC_CInk::CyanInk()});
    auto m = f.make(eMeasurementControlStrip);
    ASSERT_EQ(m->SetToneMeasuredValues(CVCALC_CInk::CyanInk().GetID(), kPrinted), 0);
    std::vector<std::string> files;
    ASSERT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0), "run", true, false, files), 0)
        << f.handler.GetEventString();
    const std::string cyanFile = "run_Comp_Tone_cyan.dgc";
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], cyanFile);
    EXPECT_TRUE(exists(cyanFile));
    std::string written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
        written += entry.path().lexically_relative(root.path()).string() + " ";
    EXPECT_NE(written.find("refdgc/run_Ref_Tone_cyan"), std::string::npos) << written;

    // The reference file reopens through the curve library and gives the desired values of the
    // linear target within its smoothing.
    CVCALC_CDGCCurve desired;
    ASSERT_EQ(desired.FromDGCFile("run_Ref_Tone_cyan.dgc", root.str()), 0) << written;
    for (const SarnithPoint& p : kPrinted)
        EXPECT_NEAR(desired.GetValue(p.x), p.x, 0.01) << p.x;
    // The compensation file, read back as a curve (the reader opens curves of the reference
    // folder), prints the desired value at each compensation point.
    std::filesystem::copy_file(root.path() / cyanFile, root.path() / "refdgc" / "readback.dgc");
    CVCALC_CDGCCurve compensation;
    ASSERT_EQ(compensation.FromDGCFile("readback.dgc", root.str()), 0);
    const CVCALC_CCVCalcResults result = m->GetCalculatedResult(CVCALC_CInk::CyanInk());
    ASSERT_EQ(result.toneCompensationPoints.size(), 5u);
    for (std::size_t i = 1; i + 1 < result.toneCompensationPoints.size(); ++i) {
        const SarnithPoint& p = result.toneCompensationPoints[i];
        EXPECT_NEAR(compensation.GetValue(p.y), desired.GetValue(p.x), 0.01) << p.x;
    }

    // The files exist now and may not be replaced: the calculation runs, storing fails.
    ASSERT_EQ(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0), "run", true, false, files), -3);
    EXPECT_TRUE(f.handler.hasError());
    EXPECT_TRUE(m->IsCalculated());
    EXPECT_NE(std::string(f.handler.GetEventString()).find("Calculated curves could not be stored (error -3)"),
              std::string::npos);
    EXPECT_TRUE(files.empty());
}

} // namespace

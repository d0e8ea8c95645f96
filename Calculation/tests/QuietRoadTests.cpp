// The library prints nothing: the whole road of a curve set through the exported classes
// (create, setup, import, calculate, save, reload) and a save that fails, with standard output
// captured.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/Brimtal.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CDGCCurve.h"
#include "Fogra39Patches.h"
#include "HandlerLog.h"
#include "TestEnvironment.h"
#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

// The test installation's curve folders, with curve sets and templates in a folder of their own.
struct CurveSetsInTemp {
    CurveSetsInTemp()
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        EXPECT_EQ(specs->SetCVCurveSet_Path(dir.str()), 0);
        EXPECT_EQ(specs->SetCVCurveSetTemplate_Path(dir.str()), 0);
    }
    CurveSetFolders folders;
    TestSupport::TempDir dir;
};

TEST(BrimtalQuietRoad, NothingOnStandardOutput)
{
    if (!std::filesystem::exists(kFogra39))
        GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
    const CurveSetsInTemp sets;
    const TestSupport::TempDir& dir = sets.dir;

    testing::internal::CaptureStdout();
    CErrorHandler handler(1);
    {
        CVCALC_CCVCurveSet c(handler);
        EXPECT_GE(c.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = c.GetNewSetup();
        EXPECT_NE(setup, nullptr);
        if (setup) {
            EXPECT_EQ(setup->SetTargetProfileName(SimulatedPress::kProcess), 0) << handler.GetEventString();
            for (const CVCALC_CInk& ink : SimulatedPress::Inks()) {
                CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(ink.GetID());
                EXPECT_GE(channel->SetTargetCurve(2, SimulatedPress::kProcess, setup), 0);
                channel->SetPaperAndSolidValues(-1.0, -1.0);
            }
            for (const std::string& id : setup->GetToneSetupChannelIDs())
                if (!setup->GetToneSetupChannel(id)->HasValidPaperAndSolid())
                    setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5);
        }
        handler.ClearEvent();
        EXPECT_GE(c.CloseSetup(true), 0) << handler.GetEventString();
        CVCALC_CMeasurement* m = c.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
        EXPECT_NE(m, nullptr) << handler.GetEventString();
        if (m) {
            std::string report;
            std::vector<std::string> texts;
            EXPECT_GE(m->ImportMeasuredDataFiles({kFogra39}, {2}, nullptr, report, texts), 0)
                << handler.GetEventString();
            handler.ClearEvent();
            EXPECT_GE(m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0)), 0)
                << handler.GetEventString();
        }
        EXPECT_GE(c.CloseMeasurement(true, true), 0) << handler.GetEventString();
        EXPECT_GE(c.SaveCurveSet("quiet", false, false, nullptr), 0) << handler.GetEventString();
        // A save into a folder that is not there fails, through the error handler alone.
        EXPECT_LT(c.SaveCurveSet("quiet", false, true, (dir.str() + "gone/").c_str()), 0);
        handler.ClearEvent();
        CVCALC_CCVCurveSet again(handler);
        EXPECT_EQ(again.LoadCurveSet("quiet"), 0) << handler.GetEventString();
        EXPECT_EQ(again.GetHistory().GetNumRecords(), c.GetHistory().GetNumRecords());
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");
}

} // namespace

namespace {

// The checks that report a failure without an event write their line to the log of the handler
// at hand (or of the thread's log target), never to standard output or error: a press curve that
// cannot be built, a fit without points, an ink identifier that does not parse, a missing
// installation, a tone curve file that is not there, a save with nothing to save, and the
// switching of the log file itself.
TEST(BrimtalQuietRoad, FailingChecksPrintNothing)
{
    const CurveSetsInTemp sets;
    const TestSupport::TempDir& dir = sets.dir;
    CErrorHandler handler(1);
    std::string logged;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        HandlerLog log(handler);
        CVCALC_CCorvaneCurve invalid(&handler);
        EXPECT_FALSE(invalid.SetCorvaneParameters("<I50>"));
        EXPECT_EQ(invalid.GetY(0.5), -101.0);
        CVCALC_CCorvaneCurve unfitted(nullptr);
        ASSERT_TRUE(unfitted.SetCorvaneParameters("<B40>"));
        double deviation = 0.0;
        EXPECT_EQ(unfitted.FitCorvaneCurveToPoints({}, 2, deviation), -54);
        CVCALC_CInk ink;
        EXPECT_EQ(ink.SetInkFromID("book"), -610);
        {
            const ScopedEnv env("XJ_DATA_MONDAVEL", std::nullopt);
            std::string folder;
            EXPECT_EQ(CVCALC_CFileSpecs::GetInstance()->GetApplicationDataPath(folder),
                      CVCALC_CFileSpecs::kNotInstalled);
        }
        CVCALC_CDGCCurve toneCurve;
        EXPECT_LT(toneCurve.FromDGCFile("missing.dgc", dir.str()), 0);
        // The curve library's failure lines reached the thread's log target as an event.
        EXPECT_TRUE(handler.hasError());
        handler.ClearEvent();
        {
            CVCALC_CCVCurveSet c(handler);
            EXPECT_EQ(c.CreateCurveSet(eLogicNone, SimulatedPress::Inks(), {}), 0)
                << handler.GetEventString();
            EXPECT_GE(c.SaveCurveSet("clean", false, false, nullptr), 0) << handler.GetEventString();
            EXPECT_EQ(c.SaveCurveSet("clean", false, false, nullptr), 0) << handler.GetEventString();
        }
        logged = log.take();
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string printedOnError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(printedOnError, "");
    for (const char* line :
         {"ConstructCVCurve: Corvane Parameters not valid", "GetY: Error -101 in ConstructCVCurve()",
          "FitCorvaneCurveToPoints: No points to fit", "Invalid InkID book",
          "Trevalle not properly installed", "FromDGCFile: could not open missing.dgc",
          "(DBG) CorvaneCalculator::CVCALC_CCVCurveSet_i::SaveCurveSet: Nothing to save."})
        EXPECT_NE(logged.find(line), std::string::npos) << line << " not in\n" << logged;
}

} // namespace

namespace {

// A gray tint measured twice (a second reading added to the imported one) is kept as the saved
// document keeps it: one measurement of the mean, in memory as after a reload.
TEST(BrimtalGrayMeanRoundTrip, TwiceMeasuredGraysReloadTheSame)
{
    if (!std::filesystem::exists(kFogra39))
        GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
    const CurveSetsInTemp sets;
    CErrorHandler handler(1);
    CVCALC_CCVCurveSet c(handler);
    ASSERT_GE(c.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << handler.GetEventString();
    CVCALC_CSetup* setup = c.GetNewSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->SetTargetProfileName(SimulatedPress::kProcess), 0) << handler.GetEventString();
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5);
    handler.ClearEvent();
    ASSERT_GE(c.CloseSetup(true), 0) << handler.GetEventString();
    CVCALC_CMeasurement* m = c.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
    ASSERT_NE(m, nullptr) << handler.GetEventString();
    std::string report;
    std::vector<std::string> texts;
    ASSERT_GE(m->ImportMeasuredDataFiles({kFogra39}, {2}, nullptr, report, texts), 0)
        << handler.GetEventString();
    handler.ClearEvent();
    CVCALC_CColorSample paper, solid;
    CVCALC_GrayMeasurementMap grays;
    ASSERT_EQ(m->GetGrayMeasurements(paper, solid, grays), 0) << handler.GetEventString();
    ASSERT_FALSE(grays.empty());
    // A second reading of the first gray, 2 units lighter: the mean lies 1 unit above the first.
    const double tint = grays.begin()->first;
    const CVCALC_CColorSample first = grays.begin()->second.second;
    CVCALC_CColorSample second;
    const double xyz[3] = {first.getXYZ()[0], first.getXYZ()[1], first.getXYZ()[2]};
    second.setSampleWithNoPaperInfo(CVCALC_CLab(first.getLab().L + 2.0, first.getLab().a, first.getLab().b),
                                    xyz, -1, nullptr, false, 1);
    ASSERT_EQ(m->SetGrayMeasuredValues({tint}, {second}), 0) << handler.GetEventString();
    grays.clear();
    ASSERT_EQ(m->GetGrayMeasurements(paper, solid, grays), 0) << handler.GetEventString();
    EXPECT_NEAR(grays.at(tint).second.getLab().L, first.getLab().L + 1.0, 0.051);
    ASSERT_GE(c.CloseMeasurement(true, false), 0) << handler.GetEventString();
    ASSERT_GE(c.SaveCurveSet("grays", false, false, nullptr), 0) << handler.GetEventString();

    CErrorHandler reloadedHandler(1);
    CVCALC_CCVCurveSet reloaded(reloadedHandler);
    ASSERT_EQ(reloaded.LoadCurveSet("grays"), 0) << reloadedHandler.GetEventString();
    const CVCALC_CHistory& history = reloaded.GetHistory();
    const CVCALC_CMeasurement* again =
        history.GetMeasurement(*history.GetRecord(history.GetNumRecords() - 1));
    ASSERT_NE(again, nullptr);
    CVCALC_GrayMeasurementMap reloadedGrays;
    ASSERT_EQ(again->GetGrayMeasurements(paper, solid, reloadedGrays), 0);
    ASSERT_EQ(reloadedGrays.size(), grays.size());
    for (const auto& [gray, entry] : grays) {
        SCOPED_TRACE(gray);
        ASSERT_EQ(reloadedGrays.count(gray), 1u);
        const CVCALC_CColorSample& kept = reloadedGrays.at(gray).second;
        EXPECT_EQ(entry.second.getNumMeasurements(), 1);
        EXPECT_EQ(entry.second.getNumMeasurements(), kept.getNumMeasurements());
        EXPECT_EQ(entry.second.getLab().toString(), kept.getLab().toString());
    }
}

} // namespace

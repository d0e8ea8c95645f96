// The curve set's state: a new curve set, the initialising step, the active setup, the
// incomplete measurement, closing, its text and the file folders.
#include <gtest/gtest.h>

#include <memory>

#include "CVCALC_CCVCurveSet_i.h"
#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

// Reaches the setup and measurement being edited, which the editing operations fill.
class EditedCurveSet : public CVCALC_CCVCurveSet_i {
public:
    using CVCALC_CCVCurveSet_i::CVCALC_CCVCurveSet_i;
    using CVCALC_CCVCurveSet_i::mMeasurementSetup;
    using CVCALC_CCVCurveSet_i::mNewMeasurement;
    using CVCALC_CCVCurveSet_i::mNewSetup;
};

class CurveSetState : public ::testing::Test {
protected:
    CurveSetState() : fixture(cmyInks()), curveSet(fixture.handler) {}

    CErrorHandler& handler() { return fixture.handler; }
    std::unique_ptr<CVCALC_CSetup_i> setup(long long id)
    {
        return std::make_unique<CVCALC_CSetup_i>(fixture.setup, &handler(), id);
    }
    std::unique_ptr<CVCALC_CMeasurement_i> measurement(long long id, CVCALC_CSetup_i* s)
    {
        auto m = std::make_unique<CVCALC_CMeasurement_i>(&handler(), CVCALC_TimeStamp(id), eMeasurementTestChart,
                                                         fixture.strategy, s, CVCALC_CCVCalcOptions());
        handler().ClearEvent();
        return m;
    }
    // Files a setup and an incomplete measurement action for it; returns the measurement.
    CVCALC_CMeasurement_i* fileIncompleteMeasurement()
    {
        CVCALC_CSetup_i* s = setup(1000).release();
        CVCALC_CMeasurement_i* m = measurement(2000, s).release();
        CVCALC_CHistory_element_i templ(handler());
        templ.SetActionType(CVCALC_CHistory_element_i::eSetup);
        EXPECT_EQ(curveSet.GetHistory().AddHistoryAction(templ, s, nullptr), 0);
        templ.SetActionType(CVCALC_CHistory_element_i::eMeasurement);
        EXPECT_EQ(curveSet.GetHistory().AddHistoryAction(templ, s, m), 0);
        return m;
    }

    MeasurementFixture fixture;
    EditedCurveSet curveSet;
};

TEST_F(CurveSetState, NewCurveSetIsEmpty)
{
    EXPECT_FALSE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetLogic(), eLogicNone);
    EXPECT_EQ(curveSet.GetActiveSetup(), nullptr);
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
    EXPECT_EQ(curveSet.GetIncompleteMeasurement(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
    EXPECT_TRUE(curveSet.GetProcessInks().empty());
    EXPECT_EQ(curveSet.GetCurveSetInfo().mCreationDate, "");
}

TEST_F(CurveSetState, DirtyFlagAndInfoForChange)
{
    EXPECT_TRUE(curveSet.SetDirty(true));
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_FALSE(curveSet.SetDirty(false));
    curveSet.GetCurveSetInfoForChange().mAnnotation = "changed";
    EXPECT_TRUE(curveSet.IsDirty());
    curveSet.SetDebugLevel(3);
    EXPECT_EQ(handler().GetDetailLevel(), 3);
}

TEST_F(CurveSetState, InitialisingWithoutStrategyGivesDefaultCurves)
{
    curveSet.GetCurveSetInfoForChange().mAnnotation = "old";
    curveSet.SetLogic(eLogicCMYK);
    curveSet.mNewSetup = setup(5);
    fileIncompleteMeasurement();
    ASSERT_EQ(curveSet.InitCurveSet(cmyInks(), nullptr), 0);
    EXPECT_EQ(curveSet.GetLogic(), eLogicNone);
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
    EXPECT_EQ(curveSet.GetProcessInks(), cmyInks());
    const CVCALC_CCurveSetInfo& info = curveSet.GetCurveSetInfo();
    EXPECT_EQ(info.mAnnotation, "");
    EXPECT_EQ(info.mCreationDate, info.mModificationDate);
    EXPECT_EQ(info.mCreationDate.size(), std::string("2018-06-19T09:41:21+0").size()) << info.mCreationDate;
    const CVCALC_CCorvaneStrategy_i& strategy = curveSet.GetCorvaneStrategy();
    for (const CVCALC_CInk& ink : cmyInks()) {
        ASSERT_TRUE(strategy.HasInk(ink)) << ink.toString();
        EXPECT_TRUE(strategy.GetCorvaneCurve(ink).IsLinear());
    }
    // The curve set's own inks and strategy may be given back to it.
    ASSERT_EQ(curveSet.InitCurveSet(curveSet.GetProcessInks(), &curveSet.GetCorvaneStrategy()), 0);
    EXPECT_EQ(curveSet.GetProcessInks(), cmyInks());
}

TEST_F(CurveSetState, InitialisingWithStrategyCopiesIt)
{
    CVCALC_CCorvaneCurve curve(&handler());
    ASSERT_TRUE(curve.SetCorvaneParameters("<B40>"));
    const CVCALC_CCorvaneStrategy_i given(&handler(), {CVCALC_CInk::BlackInk()}, {curve});
    ASSERT_EQ(curveSet.InitCurveSet(cmyInks(), &given), 0);
    EXPECT_EQ(curveSet.GetCorvaneStrategy().GetInks(), given.GetInks());
    EXPECT_FALSE(curveSet.GetCorvaneStrategy().GetCorvaneCurve(CVCALC_CInk::BlackInk()).IsLinear());
    EXPECT_EQ(curveSet.GetProcessInks(), cmyInks());
}

TEST_F(CurveSetState, ActiveSetupIsTheNumberedNewSetupElseTheActiveRecords)
{
    fileIncompleteMeasurement();
    const CVCALC_CSetup* recorded = curveSet.GetHistory().GetSetup(curveSet.GetHistory().GetActiveRecord());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(curveSet.GetActiveSetup(), recorded);
    curveSet.mNewSetup = setup(-1);
    EXPECT_EQ(curveSet.GetActiveSetup(), recorded);
    curveSet.mNewSetup = setup(3000);
    EXPECT_EQ(curveSet.GetActiveSetup(), curveSet.GetNewSetup());
}

TEST_F(CurveSetState, IncompleteMeasurementIsTakenUpOnce)
{
    const CVCALC_CMeasurement_i* stored = fileIncompleteMeasurement();
    CVCALC_CMeasurement_i* taken = curveSet.GetIncompleteMeasurement();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, stored);
    EXPECT_EQ(taken->GetID().count(), 2000);
    EXPECT_EQ(curveSet.GetNewMeasurement(), taken);
    EXPECT_EQ(curveSet.GetIncompleteMeasurement(), taken);
}

TEST_F(CurveSetState, CompletedMeasurementIsNotTakenUp)
{
    CVCALC_CSetup_i* s = setup(1000).release();
    CVCALC_CMeasurement_i* m = measurement(2000, s).release();
    CVCALC_CHistory_element_i templ(handler());
    templ.SetActionType(CVCALC_CHistory_element_i::eSetup);
    ASSERT_EQ(curveSet.GetHistory().AddHistoryAction(templ, s, nullptr), 0);
    templ.SetActionType(CVCALC_CHistory_element_i::eMeasurement);
    templ.SetCompleted(true);
    ASSERT_EQ(curveSet.GetHistory().AddHistoryAction(templ, s, m), 0);
    EXPECT_EQ(curveSet.GetIncompleteMeasurement(), nullptr);
}

TEST_F(CurveSetState, ClosingEmptiesEverythingButInfoStrategyAndInks)
{
    ASSERT_EQ(curveSet.InitCurveSet(cmyInks(), nullptr), 0);
    curveSet.GetCurveSetInfoForChange().mAnnotation = "kept";
    curveSet.SetLogic(eLogicCMYK);
    fileIncompleteMeasurement();
    curveSet.mNewSetup = setup(3000);
    curveSet.mMeasurementSetup = setup(3001);
    curveSet.mNewMeasurement = measurement(3002, curveSet.mMeasurementSetup.get());
    curveSet.CloseCurveSet();
    EXPECT_FALSE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetLogic(), eLogicNone);
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
    EXPECT_EQ(curveSet.mMeasurementSetup, nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
    EXPECT_EQ(curveSet.GetActiveSetup(), nullptr);
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, "kept");
    EXPECT_EQ(curveSet.GetProcessInks(), cmyInks());
    EXPECT_TRUE(curveSet.GetCorvaneStrategy().HasInk(CVCALC_CInk::CyanInk()));
}

TEST_F(CurveSetState, TextByLevel)
{
    EXPECT_EQ(curveSet.toString(0, "CS", nullptr), "");
    ASSERT_EQ(curveSet.InitCurveSet(cmyInks(), nullptr), 0);
    const std::string text = curveSet.toString(1, "CS", "ignored");
    EXPECT_EQ(text.rfind("<u><b>CS</b></u><br/>Is Dirty: 0<br/>Logic: NONE<br/>CurveSet Info:\n", 0), 0u) << text;
    const std::string inks = "Process Inks:<ul><li>" + CVCALC_CInk::CyanInk().toString() + "</li><li>" +
                             CVCALC_CInk::MagentaInk().toString() + "</li><li>" +
                             CVCALC_CInk::YellowInk().toString() + "</li></ul><br/>";
    EXPECT_NE(text.find(inks), std::string::npos) << text;
    EXPECT_LT(text.find(inks), text.find("<u><b>History:</b></u>"));
    EXPECT_EQ(text.substr(text.size() - 11), "<br/>\n<br/>");
    curveSet.SetLogic(eLogic3C_K);
    curveSet.SetDirty(true);
    EXPECT_NE(curveSet.toString(1, "CS", nullptr).find("Is Dirty: 1<br/>Logic: 3C_K<br/>"), std::string::npos);
}

TEST_F(CurveSetState, FilePathsWithoutFoldersChangeNothing)
{
    EXPECT_EQ(curveSet.SetFilePaths(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(handler().hasEvent());
}

TEST(CurveSetInfo, TextCopiesAndMoves)
{
    CVCALC_CCurveSetInfo info;
    EXPECT_EQ(info.toString(0, "t", nullptr), "");
    info.mCreationDate = "c";
    info.mModificationDate = "m";
    info.mAnnotation = "a";
    info.mTagNames = {"n1", "n2"};
    info.mTagValues = {"v1", "v2"};
    EXPECT_EQ(info.toString(1, "t", ">"), ">CurveSet Info:\n>\tCreation Date: c\n>\tModification Date: m\n"
                                          ">\tAnnotation: a\n>\tTags:\n>\t\tTag Name: n1 ,Value: v1\n"
                                          ">\t\tTag Name: n2 ,Value: v2\n");
    CVCALC_CCurveSetInfo copy(info);
    EXPECT_EQ(copy.toString(1, "t", nullptr), info.toString(1, "t", nullptr));
    CVCALC_CCurveSetInfo moved(std::move(copy));
    EXPECT_EQ(moved.mTagValues.size(), 2u);
    EXPECT_TRUE(copy.mTagNames.empty()); // NOLINT(bugprone-use-after-move): a moved-from record is empty
    EXPECT_EQ(copy.mAnnotation, "");
    moved.Empty();
    EXPECT_EQ(moved.toString(1, "", nullptr), "CurveSet Info:\n\tCreation Date: \n\tModification Date: \n"
                                              "\tAnnotation: \n\tTags:\n");
}

} // namespace

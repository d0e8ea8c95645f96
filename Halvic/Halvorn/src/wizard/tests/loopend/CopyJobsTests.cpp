// The copy jobs over the record's own stage step 18: a real curve set made from the demo
// template with a simulated-press tone measurement of cyan, and the demo screen server.
#include "CurveSetFixture.h"

#include <HalvornWizard/HVN_CopyLinearizationJobs.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/Brimtal.h>
#include <Zentrofar/ScreenServerProxy.h>

#include "support/SimulatedPress.h"

#include <gtest/gtest.h>

#include <map>

using namespace Halvic;
using namespace HalvornTest;
using CorvaneCalculator::CVCALC_CInk;

namespace {

class CopyJobs : public CurveRootTest {
protected:
    void SetUp() override
    {
        CurveRootTest::SetUp();
        HVN_ApplicationContext::setScreenServices(nullptr, std::make_shared<ScreenServerProxy>("localhost"));
        record.name = "Film 1";
        record.outputResolution = 4000;
        for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"}) {
            PrintingConditionPrintUnit unit;
            unit.inkData.inkName = ink;
            unit.screenTechnologyData = {"AM", 22.5f, 150};
            record.printUnits.push_back(unit);
        }
        record.inkLinearizations.resize(4);
        record.curveSet.reset(HVN_CurveSet::create("TQZ_Film_1", kTemplateName, &handler));
        ASSERT_TRUE(record.curveSet);
        // Cyan is printed by a simulated press, measured and linearised on the demo screen "C".
        const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        const CorvaneCalculator::CVCALC_TCGats layout(
            (std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(), &handler);
        const std::string chart = (m_root.path() / "P2P25_measured.it8").string();
        ASSERT_EQ(press->PrintChart(layout, record.curveSet->GetCurveSetCVStrategy(), chart, handler), 0);
        record.curveSet->makeMeasurementFromData("Cyan", {chart}, "<D50>");
        record.printUnits[0].screenName = "C";
        record.printUnits[0].screenTechnologyData = {"AM", 15.0f, 133};
        record.inkLinearizations[0].setScreenTechnology("PRISMEL", 1.0f, 8, 0.1);
    }
    void TearDown() override
    {
        HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
        CurveRootTest::TearDown();
    }
    std::string curve(const CVCALC_CInk& ink) const
    {
        return record.curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(ink).toString(0);
    }

    HVN_PrintingCondition record;
};

}  // namespace

TEST_F(CopyJobs, OneLinearisedInkGivesEveryOtherInkItsScreenAndCurve)
{
    ASSERT_NE(curve(CVCALC_CInk::CyanInk()), curve(CVCALC_CInk::MagentaInk()));
    std::string detail;
    EXPECT_EQ(linearizationDoneJob(&record, detail, 0), "") << detail;
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}}));
    for (int unit = 1; unit < 4; ++unit) {
        EXPECT_EQ(record.printUnits[unit].screenName, "C");
        EXPECT_EQ(record.printUnits[unit].screenTechnologyData.screenRuling, 133);
    }
    for (const CVCALC_CInk& ink : {CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()})
        EXPECT_EQ(curve(ink), curve(CVCALC_CInk::CyanInk())) << ink.toString();
}

TEST_F(CopyJobs, TheCopyJobFollowsTheMapAndReportsTheRecordsFailure)
{
    record.copyLinearizationFrom = {{2, 0}};
    std::string detail;
    EXPECT_EQ(copyLinearizationJob(&record, detail), "") << detail;
    EXPECT_EQ(record.printUnits[2].screenName, "C");
    EXPECT_EQ(record.printUnits[1].screenName, "");
    EXPECT_EQ(curve(CVCALC_CInk::YellowInk()), curve(CVCALC_CInk::CyanInk()));
    EXPECT_NE(curve(CVCALC_CInk::MagentaInk()), curve(CVCALC_CInk::CyanInk()));

    // Without a curve set the record's own key comes back with "hvn." and its detail.
    record.curveSetName = "TQZ_Film_1";
    record.curveSet.reset();
    record.copyLinearizationFrom = {{3, 0}};
    detail.clear();
    EXPECT_EQ(copyLinearizationJob(&record, detail), "hvn.curveset_does_not_exist");
    EXPECT_EQ(detail, "TQZ_Film_1");
}

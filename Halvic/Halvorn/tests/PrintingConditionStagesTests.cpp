// Stage completion over the real curve set, screen tables and screen data.
#include "PrintingConditionOperations.h"

#include "MinDotChart.h"

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include "support/SimulatedPress.h"
#include <Forvani/TaskRunners.h>
#include <TestSupport/Files.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace Halvic;
using namespace HalvornTest;
using CorvaneCalculator::CVCALC_CInk;

namespace {

class Stages : public PrintingConditionOperations {
protected:
    HVN_PrintingCondition opened(int units)
    {
        HVN_PrintingCondition pc = record("Press", 9, units);
        pc.curveSet.reset(HVN_CurveSet::create("TQZ_Press", kTemplateName, &handler));
        pc.indexSelectedForLinearizing = 1;
        pc.inkLinearizations.resize(static_cast<std::size_t>(units));
        pc.inkLinearizations[1].setMatchingCondition({"Set150", "MDS_Test", "<D50>"});
        return pc;
    }
};

} // namespace

TEST_F(Stages, StepFourSizesTheEntriesOnlyWhenTheCountDiffers)
{
    for (int units : {2, 3}) {
        SCOPED_TRACE(units);
        HVN_PrintingCondition pc = record("Press", 4, units);
        pc.inkLinearizations.resize(2);
        pc.inkLinearizations[0].setScreenTechnology("PRISMEL", 0.5f, 8, 0.2);
        pc.completeStep(CompletenessData(4));
        ASSERT_EQ(pc.inkLinearizations.size(), static_cast<std::size_t>(units));
        EXPECT_EQ(pc.inkLinearizations[0].getScreenTechnology(), units == 2 ? "PRISMEL" : "");
        EXPECT_EQ(pc.inkLinearizations[0].getMinDot(), units == 2 ? 8 : 0);
    }
}

TEST_F(Stages, StepEightMatchesTheSelectedInkWithoutResizing)
{
    HVN_PrintingCondition pc = opened(3);
    pc.inkLinearizations.resize(2);
    pc.inkLinearizations[1] = HVN_InkLinearization();
    pc.completeStep(CompletenessData(8));
    EXPECT_EQ(pc.inkLinearizations.size(), 2u);
    EXPECT_EQ(pc.inkLinearizations[1].getMatchingCondition().screenSet, "Set150");
    EXPECT_EQ(pc.curveSet->getDefaultCurveInk(), CVCALC_CInk::MagentaInk());
    pc.printUnits[1].screenTechnologyData.screenRuling = 133;
    EXPECT_EQ(raised([&] { pc.completeStep(CompletenessData(8)); }).getMessage(), "screenset_error");
}

TEST_F(Stages, StepThirteenAnalysesTheLatestFile)
{
    HVN_PrintingCondition pc = opened(2);
    pc.analysisPending = true;
    // No files: nothing analysed, an empty list entered.
    pc.completeStep(CompletenessData(13));
    EXPECT_FALSE(pc.measurementAnalyser);
    EXPECT_TRUE(pc.analysisPending);
    ASSERT_EQ(pc.minDotMeasurementFiles.count(1), 1u);
    EXPECT_TRUE(pc.minDotMeasurementFiles[1].empty());

    // A (no chart at all) then B: B is analysed.
    TestSupport::writeFile(m_tables / "mindot.it8", MinDotChart::write(MinDotChart::fullChartSamples(),
                                                                       MinDotChart::fullChartOptions()));
    pc.minDotMeasurementFiles[1] = {(m_tables / "missing.it8").string(), (m_tables / "mindot.it8").string()};
    pc.completeStep(CompletenessData(13));
    ASSERT_TRUE(pc.measurementAnalyser);
    EXPECT_FALSE(pc.analysisPending);
    EXPECT_FALSE(pc.measurementAnalyser->getSelectedPatches().empty());

    // A failed analysis keeps the analyser and the flag.
    const std::shared_ptr<HVN_MeasurementAnalyser> before = pc.measurementAnalyser;
    pc.analysisPending = true;
    pc.minDotMeasurementFiles[1] = {(m_tables / "missing.it8").string()};
    EXPECT_ANY_THROW(pc.completeStep(CompletenessData(13)));
    EXPECT_EQ(pc.measurementAnalyser, before);
    EXPECT_TRUE(pc.analysisPending);
}

TEST_F(Stages, StepFourteenEmptiesTheScreenNameWhenTheSetupFails)
{
    for (int step : {14, 16}) {
        SCOPED_TRACE(step);
        HVN_PrintingCondition pc = opened(2);
        pc.printUnits[1].screenName = "old";
        // The server has "Circular": the screen is found; the setup fails without a measurement.
        pc.inkLinearizations[1].setScreenTechnology("PRISMEL C", 1.0f, 14, 0.1);
        const HVN_Exception e = raised([&] { pc.completeStep(CompletenessData(step)); });
        EXPECT_FALSE(e.getMessage().empty());
        EXPECT_EQ(pc.printUnits[1].screenName, "");
        // A failing createScreen leaves the unit as it was.
        pc.printUnits[1].screenName = "old";
        pc.inkLinearizations[1].setScreenTechnology("PRISMEL", 1.0f, 0, 0.1);
        EXPECT_EQ(raised([&] { pc.completeStep(CompletenessData(step)); }).getMessage(),
                  "screen_technology_error");
        EXPECT_EQ(pc.printUnits[1].screenName, "old");
    }
}

TEST_F(Stages, StepEighteenCopiesScreensToEveryTarget)
{
    HVN_PrintingCondition pc = opened(4);
    pc.printUnits[0].screenName = "c";
    pc.printUnits[0].screenTechnologyData = {"AM", 7.5f, 133};
    pc.copyLinearizationFrom = {{3, 0}, {2, 0}};
    pc.curveSet->setDefaultCurve("Cyan", "<D50>");
    const std::string before = pc.printUnits[1].screenName;
    try {
        pc.completeStep(CompletenessData(18));
    } catch (const HVN_Exception&) {
        // Copying the modified curve needs a measured setup; the units are copied before it.
    }
    for (int target : {2, 3}) {
        EXPECT_EQ(pc.printUnits[target].screenName, "c");
        EXPECT_EQ(pc.printUnits[target].screenTechnologyData, pc.printUnits[0].screenTechnologyData);
    }
    EXPECT_EQ(pc.printUnits[1].screenName, before);
    // The source's curve reached both targets and no other ink.
    const CorvaneCalculator::CVCALC_CCorvaneStrategy strategy = pc.curveSet->GetCurveSetCVStrategy();
    EXPECT_FALSE(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).IsLinear());
    EXPECT_FALSE(strategy.GetCorvaneCurve(CVCALC_CInk::YellowInk()).IsLinear());
    EXPECT_FALSE(strategy.GetCorvaneCurve(CVCALC_CInk::BlackInk()).IsLinear());
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::MagentaInk()).IsLinear());
}

TEST_F(Stages, StepsWithoutWorkReturnAtOnce)
{
    HVN_PrintingCondition pc = record("Press", 15, 0); // no curve set, no units
    for (int step : {0, 3, 5, 9, 12, 15, 17, 19})
        EXPECT_NO_THROW(pc.completeStep(CompletenessData(step))) << step;
    pc.completeStep(CompletenessData(18)); // no pairs
}

// A record continued past its ink's tone measurement: the curve set was opened without it, the
// stored tone files make the measurement and the setup is the ink's.
TEST_F(Stages, StepFourteenOfAContinuedRecordMeasuresFromTheStoredToneFiles)
{
    const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    const CorvaneCalculator::CVCALC_TCGats layout((std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(),
                                                  &handler);
    HVN_PrintingCondition pc = opened(2);
    const std::string chart = (m_root.path() / "P2P25_measured.it8").string();
    ASSERT_EQ(press->PrintChart(layout, pc.curveSet->GetCurveSetCVStrategy(), chart, handler), 0)
        << handler.GetEventString();
    pc.toneMeasurementFiles[1] = {chart};
    pc.inkLinearizations[1].setScreenTechnology("PRISMEL C", 1.0f, 14, 0.1);
    try {
        pc.completeStep(CompletenessData(14));
    } catch (const HVN_Exception& e) {
        FAIL() << e.getMessage() << ": " << e.getDetail();
    }
    EXPECT_FALSE(pc.printUnits[1].screenName.empty());
    EXPECT_EQ(pc.curveSet->getMeasurementFiles(), std::vector<std::string>{chart});
    const CorvaneCalculator::CVCALC_CToneSetupChannel* channel =
        pc.curveSet->GetActiveSetup()->GetToneSetupChannel(CVCALC_CInk::MagentaInk().GetID());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetScreenInfo().ruling, 150.0);
}

TEST_F(Stages, StepsThirteenAndFourteenInTheTaskRunner)
{
    HVN_PrintingCondition pc = opened(2);
    TestSupport::writeFile(m_tables / "mindot.it8", MinDotChart::write(MinDotChart::fullChartSamples(),
                                                                       MinDotChart::fullChartOptions()));
    pc.minDotMeasurementFiles[1] = {(m_tables / "mindot.it8").string()};
    pc.analysisPending = true;
    std::thread::id worker;
    runVoidTask(nullptr, [&] {
        worker = std::this_thread::get_id();
        pc.completeStep(CompletenessData(13));
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    ASSERT_TRUE(pc.measurementAnalyser);
    EXPECT_FALSE(pc.analysisPending);
    EXPECT_FALSE(pc.measurementAnalyser->getSelectedPatches().empty());

    // The setup's failure comes back on this thread; the screen name is empty again.
    pc.printUnits[1].screenName = "old";
    pc.inkLinearizations[1].setScreenTechnology("PRISMEL C", 1.0f, 14, 0.1);
    const HVN_Exception e =
        raised([&] { runVoidTask(nullptr, [&] { pc.completeStep(CompletenessData(14)); }); });
    EXPECT_FALSE(e.getMessage().empty());
    EXPECT_EQ(pc.printUnits[1].screenName, "");
}

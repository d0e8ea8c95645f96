// The printing condition under edit and its ink linearisation entries.
#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CMSWrapper.h>

#include "TestInstallation.h"

#include <gtest/gtest.h>

using namespace Halvic;

namespace {

// A handle that is never dereferenced: copies only pass the shared pointers on.
template <typename T>
std::shared_ptr<T> opaqueHandle()
{
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<T>(owner, reinterpret_cast<T*>(owner.get()));
}

}  // namespace

TEST(InkLinearization, StoresWhatIsSetAndCopiesIndependently)
{
    HVN_InkLinearization entry;
    EXPECT_EQ(entry.getDotPopulation(), 1.0f);
    EXPECT_EQ(entry.getMinDot(), 0);
    EXPECT_EQ(entry.getToneValue(), 0.0);
    EXPECT_EQ(entry.getScreenTechnology(), "");
    EXPECT_EQ(entry.getMatchingCondition().defaultCurve, "");

    entry.setScreenTechnology("", 0.25f, 0, 0.0);
    EXPECT_EQ(entry.getScreenTechnology(), "");
    EXPECT_EQ(entry.getDotPopulation(), 0.25f);
    entry.setScreenTechnology("AM", 0.5f, 3, 0.031);
    entry.setMatchingCondition({"Set", "Job", "A50"});

    HVN_InkLinearization copy = entry;
    entry.setScreenTechnology("FM", 1.0f, 9, 0.5);
    entry.setMatchingCondition({"Other", "", ""});
    EXPECT_EQ(copy.getScreenTechnology(), "AM");
    EXPECT_EQ(copy.getDotPopulation(), 0.5f);
    EXPECT_EQ(copy.getMinDot(), 3);
    EXPECT_EQ(copy.getToneValue(), 0.031);
    EXPECT_EQ(copy.getMatchingCondition().screenSet, "Set");
    EXPECT_EQ(copy.getMatchingCondition().calibrationJob, "Job");
    EXPECT_EQ(copy.getMatchingCondition().defaultCurve, "A50");
}

TEST(PrintingCondition, StartsEmptyAndCopiesShareCurveSetAndAnalyser)
{
    HVN_PrintingCondition p;
    EXPECT_EQ(p.indexSelectedForLinearizing, -1);
    EXPECT_FALSE(p.analysisPending);
    EXPECT_FALSE(p.reviewScreenPatches);
    EXPECT_TRUE(p.inkLinearizations.empty() && p.copyLinearizationFrom.empty() && p.toneMeasurementFiles.empty());
    EXPECT_EQ(p.curveSet, nullptr);

    p.curveSet = opaqueHandle<HVN_CurveSet>();
    p.measurementAnalyser = opaqueHandle<HVN_MeasurementAnalyser>();
    p.copyLinearizationFrom[2] = 0;
    const HVN_PrintingCondition copy = p;
    EXPECT_EQ(copy.curveSet.get(), p.curveSet.get());
    EXPECT_EQ(copy.measurementAnalyser.get(), p.measurementAnalyser.get());
    EXPECT_EQ(copy.copyLinearizationFrom.at(2), 0);
}

TEST(PrintingCondition, PrintUnitsFollowTheInkSet)
{
    HalvornTest::ensureDemoEnvironment();
    ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    HVN_PrintingCondition p;
    p.inkLinearizations.resize(2);
    p.inkSetName = "CMYKO";
    p.makePrintUnitsFromInkSet();
    ASSERT_EQ(p.printUnits.size(), 5u);
    PrintingConditionPrintUnit defaults;
    makePrintUnitDefaults(defaults);
    for (std::size_t i = 0; i < p.printUnits.size(); ++i) {
        PrintingConditionPrintUnit expected = defaults;
        expected.inkData.inkName = HVN_ApplicationContext::getInksInInkSet("CMYKO")[i];
        EXPECT_TRUE(p.printUnits[i] == expected) << i;
    }
    EXPECT_EQ(p.inkLinearizations.size(), 2u);

    p.inkSetName = "no such set";
    p.makePrintUnitsFromInkSet();
    EXPECT_TRUE(p.printUnits.empty());
    EXPECT_EQ(p.inkLinearizations.size(), 2u);
}

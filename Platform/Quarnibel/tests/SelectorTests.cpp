// The queries over small hand-made tables.
#include "Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

using Halvic::HVNScreenSelector;
using Halvic::PatchPosition;
using Halvic::PrintingConditionFilterItem;
using Halvic::ScreenSelectionException;
using QuarnibelTest::kConditions;
using QuarnibelTest::kPatches;
using QuarnibelTest::kScreens;
using QuarnibelTest::Tables;

namespace {

std::vector<PrintingConditionFilterItem> filters(const std::string& optics, const std::string& exposure,
                                                 const std::string& application, const std::string& ruling)
{
    return {{"RWMOpticsType", optics}, {"Exposure", exposure}, {"Application", application},
            {"ScreenRulingLPI", ruling}};
}

}  // namespace

TEST(ScreenSelector, MatchingTakesTheFirstRowAndStarMatchesAnyValue)
{
    const Tables tables;
    const auto selector = tables.selector();
    struct Case {
        std::vector<PrintingConditionFilterItem> filters;
        std::string set, job, curve;
    };
    const std::vector<Case> cases = {
        {filters("Optics80", "KVB", "Corrugated", "120"), "Coarse", "JobC", "<B50>"},
        {filters("Optics80", "KVB", "Label", "120"), "Fine", "JobF", "<D50>"},
        {filters("Optics40", "Other", "Label", "150"), "Fine", "JobF", "<D45>"},
        {filters("Optics40", "KVB", "Label", "120"), "", "", ""},
        {filters("optics80", "KVB", "Label", "120"), "", "", ""},  // byte for byte
        // A key that names no column is not looked at; a missing key is not a condition.
        {{{"Unknown", "x"}, {"RWMOpticsType", "Optics40"}, {"ScreenRulingLPI", "150"}}, "Fine", "JobF", "<D45>"},
        {{}, "Coarse", "JobC", "<B50>"},
    };
    for (const Case& c : cases) {
        const Halvic::PrintingCondition found = selector->getMatchingCondition(c.filters);
        EXPECT_EQ(found.screenSet, c.set);
        EXPECT_EQ(found.calibrationJob, c.job);
        EXPECT_EQ(found.defaultCurve, c.curve);
    }
}

TEST(ScreenSelector, ScreensOfASet)
{
    const Tables tables;
    const auto selector = tables.selector();
    EXPECT_EQ(selector->getAllAvailableScreenTechnologies(), (std::vector<std::string>{"PRISMEL", "PRISMEL C"}));
    EXPECT_EQ(selector->getAvailableScreenTechnologies("Coarse"), (std::vector<std::string>{"PRISMEL C"}));
    EXPECT_TRUE(selector->getAvailableScreenTechnologies("None").empty());
    EXPECT_EQ(selector->getAvailableMinDots("Fine", "PRISMEL"), (std::vector<unsigned>{8, 10}));
    EXPECT_EQ(selector->getScreenIDs("Fine", 8, "PRISMEL"), (std::vector<unsigned>{1, 4}));
    EXPECT_EQ(selector->getScreenIDs("Fine", 10, "PRISMEL"), (std::vector<unsigned>{3}));
    EXPECT_TRUE(selector->getScreenIDs("Fine", 10, "PRISMEL C").empty());

    const Halvic::ScreenGenerationParams p = selector->getScreenGenerationParams("Fine", 2);
    EXPECT_EQ(p.longName, "Round PC16");
    EXPECT_EQ(p.screenTechnology, "PRISMEL C");
    EXPECT_EQ(p.originalDot, "C");
    EXPECT_EQ(p.screenID, 2u);
    EXPECT_EQ(p.minRuling, 90u);
    EXPECT_EQ(p.maxRuling, 200u);
    EXPECT_FALSE(p.flexoAngles);
    EXPECT_TRUE(p.offsetAngles);
    EXPECT_EQ(p.parameters, "DB:[5;  2;16;0;0;0.00000;]");

    try {
        selector->getScreenGenerationParams("Coarse", 2);
        FAIL() << "no screen 2 in Coarse";
    } catch (const ScreenSelectionException& e) {
        EXPECT_EQ(e.GetMessage(), "hvn.scrsel_unknown_screen");
        EXPECT_STREQ(e.GetDescription(), "screen set \"Coarse\" has no screen 2");
        EXPECT_STREQ(e.GetSourceModule(), "Quarnibel");
    }
}

TEST(ScreenSelector, PatchesOfAJobInChartOrder)
{
    const Tables tables;
    const auto selector = tables.selector();
    EXPECT_TRUE(selector->hasCalibrationJob("JobF"));
    EXPECT_FALSE(selector->hasCalibrationJob("jobf"));
    EXPECT_EQ(selector->getPatchTypes("JobF"), (std::vector<std::string>{"Paper", "Screened", "Solid"}));
    EXPECT_TRUE(selector->getPatchTypes("None").empty());
    const std::vector<PatchPosition> screened = selector->getPatchPositions("JobF", "Screened");
    EXPECT_EQ(screened, (std::vector<PatchPosition>{{1, 3}, {1, 2}, {2, 2}, {2, 3}, {3, 2}}));

    EXPECT_EQ(selector->getLabel("JobF", {2, 2}), "Prismel_0_10_0.5_false");
    EXPECT_EQ(selector->getMindotValue("JobF", {2, 2}), 10u);
    EXPECT_EQ(selector->getDotPopulation("JobF", {2, 2}), 0.5f);
    EXPECT_EQ(selector->getDotPopulation("JobF", {3, 2}), 0.25f);
    EXPECT_THROW(selector->getLabel("JobC", {2, 2}), ScreenSelectionException);
    EXPECT_THROW(selector->getMindotValue("JobF", {9, 9}), ScreenSelectionException);

    EXPECT_EQ(selector->getDotTechnology("JobF", "PRISMEL"), "Prismel_0");
    EXPECT_EQ(selector->getDotTechnology("JobF", "PRISMEL C"), "PrismelC_0");
    EXPECT_THROW(selector->getDotTechnology("JobC", "PRISMEL"), ScreenSelectionException);
    EXPECT_THROW(selector->getDotTechnology("JobF", ""), ScreenSelectionException);
    EXPECT_EQ(selector->getDotPopulationTypes("JobF", "Prismel_0"), (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(selector->getDotPopulationTypes("JobF", "Prismel_0"), selector->getDotPopulationTypes("JobF", "Prismel_0"));
    EXPECT_EQ(selector->getMindotValues("JobF", "Prismel_0"), (std::vector<unsigned>{8, 10}));
    EXPECT_TRUE(selector->getMindotValues("JobF", "").empty());
    EXPECT_TRUE(selector->hasProtection("JobF", "Prismel_0", 1.0f));
    EXPECT_TRUE(selector->hasProtection("JobF", "Prismel_0", 1.000001f));
    EXPECT_FALSE(selector->hasProtection("JobF", "Prismel_0", 0.5f));
    EXPECT_FALSE(selector->hasProtection("JobF", "PrismelC_0", 0.25f));
}

TEST(ScreenSelectorLocale, DotPopulationTextIsCLocale)
{
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(HVNScreenSelector::to_string(0.5f), "0.5");
    EXPECT_EQ(HVNScreenSelector::to_string(0.25f), "0.25");
    EXPECT_EQ(HVNScreenSelector::to_string(1.0f), "1.0");
    EXPECT_EQ(HVNScreenSelector::to_string(0.1f), "0.1");
    EXPECT_EQ(HVNScreenSelector::to_string(12.0f), "12.0");
}

TEST(ScreenSelectorLocale, TablesReadTheSameUnderAnyLocale)
{
    std::setlocale(LC_ALL, "");
    const Tables tables;
    EXPECT_EQ(tables.selector()->getDotPopulation("JobF", {2, 3}), 0.5f);
}

TEST(ScreenSelector, TablesWithOnlyTheirHeaderAnswerNothing)
{
    auto header = [](const std::string& table) { return table.substr(0, table.find('\n') + 1); };
    const Tables tables(header(kConditions), header(kScreens), header(kPatches));
    const auto selector = tables.selector();
    const Halvic::PrintingCondition none = selector->getMatchingCondition(filters("Optics80", "KVB", "Label", "120"));
    EXPECT_EQ(none.screenSet, "");
    EXPECT_EQ(none.calibrationJob, "");
    EXPECT_EQ(none.defaultCurve, "");
    EXPECT_TRUE(selector->getAllAvailableScreenTechnologies().empty());
    EXPECT_TRUE(selector->getAvailableScreenTechnologies("Fine").empty());
    EXPECT_TRUE(selector->getAvailableMinDots("Fine", "PRISMEL").empty());
    EXPECT_TRUE(selector->getScreenIDs("Fine", 8, "PRISMEL").empty());
    EXPECT_FALSE(selector->hasCalibrationJob("JobF"));
    EXPECT_TRUE(selector->getPatchTypes("JobF").empty());
    EXPECT_TRUE(selector->getDotPopulationTypes("JobF", "Prismel_0").empty());
    EXPECT_TRUE(selector->getMindotValues("JobF", "Prismel_0").empty());
    EXPECT_FALSE(selector->hasProtection("JobF", "Prismel_0", 1.0f));
    EXPECT_THROW(selector->getDotTechnology("JobF", "PRISMEL"), ScreenSelectionException);
    EXPECT_THROW(selector->getScreenGenerationParams("Fine", 1), ScreenSelectionException);
}

TEST(ScreenSelector, TechnologyOnTheChartWithoutScreens)
{
    // The chart has patches of a technology that no screen set holds: it is no available
    // technology anywhere and has no minimum dots to offer, while its strip still reads.
    const std::string patches = std::string(kPatches) +
                                "JobF\t4\t2\tScreened\tPrismelC_4_2_12_1_true\tPRISMEL C S4R2\tPrismelC_4_2\t12\t1\ttrue\n"
                                "JobF\t4\t3\tScreened\tPrismelC_4_2_14_1_false\tPRISMEL C S4R2\tPrismelC_4_2\t14\t1\tfalse\n";
    const Tables tables(kConditions, kScreens, patches);
    const auto selector = tables.selector();
    const std::vector<std::string> all = selector->getAllAvailableScreenTechnologies();
    EXPECT_EQ(std::count(all.begin(), all.end(), "PRISMEL C S4R2"), 0);
    const std::vector<std::string> fine = selector->getAvailableScreenTechnologies("Fine");
    EXPECT_EQ(std::count(fine.begin(), fine.end(), "PRISMEL C S4R2"), 0);
    EXPECT_TRUE(selector->getAvailableMinDots("Fine", "PRISMEL C S4R2").empty());
    EXPECT_TRUE(selector->getScreenIDs("Fine", 12, "PRISMEL C S4R2").empty());
    const std::string dot = selector->getDotTechnology("JobF", "PRISMEL C S4R2");
    EXPECT_EQ(dot, "PrismelC_4_2");
    EXPECT_EQ(selector->getMindotValues("JobF", dot), (std::vector<unsigned>{12, 14}));
    EXPECT_EQ(selector->getDotPopulationTypes("JobF", dot), (std::vector<float>{1.0f}));
    EXPECT_TRUE(selector->hasProtection("JobF", dot, 1.0f));
    // A technology the set offers but the set's job has no patches of.
    EXPECT_EQ(selector->getAvailableMinDots("Coarse", "PRISMEL C"), (std::vector<unsigned>{20}));
    try {
        selector->getDotTechnology("JobC", "PRISMEL C");
        FAIL() << "JobC has no screened patches";
    } catch (const ScreenSelectionException& e) {
        EXPECT_EQ(e.GetMessage(), "hvn.scrsel_unknown_technology");
        EXPECT_STREQ(e.GetDescription(), "calibration job \"JobC\" has no patches of screen technology \"PRISMEL C\"");
    }
}

#include "TestPages.h"

#include <HalvornWizard/HVN_WizardStep.h>
#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Quarnibel/HVNScreenSelector.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <QWizard>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class Registry : public ::testing::Test {
protected:
    void build(std::vector<std::string> technologies)
    {
        table = std::make_unique<TestPageTable>(log, std::move(technologies));
        wizard = std::make_unique<QWizard>();
        registry = std::make_unique<WizardPageRegistry>(&record, wizard.get());
        registry->createWizardPages();
    }

    PageLog log;
    HVN_PrintingCondition record;
    std::unique_ptr<TestPageTable> table;
    std::unique_ptr<QWizard> wizard;
    std::unique_ptr<WizardPageRegistry> registry;
};

void addUnits(HVN_PrintingCondition& record, std::vector<std::string> screens)
{
    record.printUnits.clear();
    for (const auto& screen : screens) {
        PrintingConditionPrintUnit unit;
        unit.screenName = screen;
        record.printUnits.push_back(unit);
    }
}

}  // namespace

TEST_F(Registry, ThreeTechnologiesNumberThePagesInCreationOrder)
{
    build({"AM", "FM", "HYBRID"});
    for (int step = 1; step <= 15; ++step)
        EXPECT_EQ(registry->pageIdOfStep(step), step - 1);
    EXPECT_EQ(registry->pageIdOfStep(16), 15);
    EXPECT_EQ(registry->pageIdOfStep(17), 18);
    EXPECT_EQ(registry->pageIdOfStep(18), 19);
    EXPECT_EQ(registry->pageIdOfStep(19), 20);
    EXPECT_EQ(registry->pageIdOfStep(20), 21);
    EXPECT_EQ(wizard->pageIds().size(), 22);
    for (int id = 0; id <= 21; ++id) {
        auto* page = dynamic_cast<TestPage*>(wizard->page(id));
        ASSERT_NE(page, nullptr) << id;
        EXPECT_EQ(page->number, id);
    }
}

TEST_F(Registry, NextIdFollowsEveryRule)
{
    build({"AM", "FM", "HYBRID"});
    struct Case {
        const char* what;
        int from;
        int expected;
        int stageStep = 0;
        bool review = false;
        std::vector<std::string> screens = {};
        bool copy = false;
        std::set<int> notRequired = {};
    };
    const Case cases[] = {
        {"name to press", 0, 1},
        {"anilox to tape", 6, 7},
        {"tape to ink selection", 7, 8},
        {"tape of a completed record to the report", 7, 21, 19},
        {"ink selection to chart", 8, 9},
        {"min-dot measuring to accept", 13, 14},
        {"accept without review to linearisation done", 14, 19},
        {"accept with review to the first min-dot page", 14, 15, 0, true},
        {"first min-dot page to the second", 15, 16},
        {"second min-dot page to the third", 16, 17},
        {"third min-dot page to the technology selection", 17, 18},
        {"technology selection to linearisation done", 18, 19},
        {"done without print units to the report", 19, 21},
        {"done with every unit screened to the report", 19, 21, 0, false, {"CRS01", "CRS02"}},
        {"done with an unscreened unit to ink selection", 19, 8, 0, false, {"CRS01", ""}},
        {"done with an unscreened unit and copy chosen to copy", 19, 20, 0, false, {"", "CRS02"}, true},
        {"copy to the report", 20, 21},
        {"report ends", 21, -1},
        {"unknown id", 99, -1},
        {"no page", -1, -1},
        {"an unoffered min-dot page is passed over", 15, 17, 0, false, {}, false, {16}},
        {"every following unrequired page too", 15, 18, 0, false, {}, false, {16, 17}},
        {"accept with review skips an unoffered first page", 14, 16, 0, true, {}, false, {15}},
    };
    for (const Case& c : cases) {
        record.completenessData = CompletenessData(c.stageStep);
        record.reviewScreenPatches = c.review;
        addUnits(record, c.screens);
        log.copySelected = c.copy;
        log.notRequired = c.notRequired;
        EXPECT_EQ(registry->nextId(c.from), c.expected) << c.what;
    }
}

TEST_F(Registry, WithoutTechnologiesReviewLeadsToTechnologySelection)
{
    build({});
    EXPECT_EQ(registry->pageIdOfStep(16), -1);
    EXPECT_EQ(registry->pageIdOfStep(17), 15);
    EXPECT_EQ(registry->pageIdOfStep(20), 18);
    record.reviewScreenPatches = true;
    EXPECT_EQ(registry->nextId(14), 15);
    record.reviewScreenPatches = false;
    EXPECT_EQ(registry->nextId(14), 16);
    EXPECT_EQ(registry->pageIdAfterStep(15), 15);
}

TEST_F(Registry, ResumePageOfEveryStageStep)
{
    build({"AM", "FM", "HYBRID"});
    const int expected[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 21};
    for (int step = 0; step <= 20; ++step)
        EXPECT_EQ(registry->pageIdAfterStep(step), expected[step]) << step;
    EXPECT_EQ(registry->pageIdAfterStep(99), 0);
    EXPECT_EQ(registry->pageIdAfterStep(-1), 0);
}

TEST_F(Registry, CurrentIdIsTheWizardsAndPlaceholdersFillMissingSteps)
{
    PageLog unused;
    auto saved = wizardPageMakers();
    wizardPageMakers() = WizardPageMakers();
    wizardPageMakers().screenTechnologies = [] { return std::vector<std::string>{"AM"}; };
    QWizard plain;
    WizardPageRegistry placeholders(&record, &plain);
    placeholders.createWizardPages();
    wizardPageMakers() = saved;
    EXPECT_EQ(plain.pageIds().size(), 20);
    for (int id : plain.pageIds())
        EXPECT_NE(dynamic_cast<HVN_WizardStep*>(plain.page(id)), nullptr);
    plain.show();
    EXPECT_EQ(placeholders.currentId(), 0);
    EXPECT_EQ(placeholders.nextIdAfterCurrent(), 1);
    EXPECT_EQ(plain.currentPage()->title().toStdString(), translateKey("hvn.collect_settings"));
}

namespace {

// The min-dot pages as the screen selector of the program names them: the test table's pages
// without its fixed list of technologies, and the names the min-dot makers were given.
class SelectorRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        registry.reset();
        wizard.reset();
        table.reset();
        HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    }

    // Sets the selector over the demo tables, the screen-set table replaced when given.
    void useTables(const std::string& screenSetTable = {})
    {
        const std::filesystem::path resources = std::filesystem::path(HALVORN_SOURCE_DIR) / "data/resources";
        std::string screens = (resources / "ScreenSetTable.tsv").string();
        if (!screenSetTable.empty()) {
            screens = (dir.path() / "ScreenSetTable.tsv").string();
            TestSupport::writeFile(screens, screenSetTable);
        }
        HVN_ApplicationContext::setScreenServices(
            std::make_shared<HVNScreenSelector>((resources / "HalvicTable.tsv").string(), screens,
                                                (resources / "CalibrationJobsTable.tsv").string()),
            nullptr);
    }
    void build()
    {
        registry.reset();
        wizard.reset();
        // The old table gives back the makers it found before the new one takes them.
        table.reset();
        table = std::make_unique<TestPageTable>(log, std::vector<std::string>{"unused"});
        wizardPageMakers().screenTechnologies = nullptr;
        wizardPageMakers().mindot = [this](HVN_PrintingCondition* r, const std::string& technology) -> HVN_WizardStep* {
            names.push_back(&technology);
            return new TestPage(r, CompletenessData::SelectMindot, 100 + static_cast<int>(names.size()), log);
        };
        wizard = std::make_unique<QWizard>();
        registry = std::make_unique<WizardPageRegistry>(&record, wizard.get());
        registry->createWizardPages();
    }

    TestSupport::TempDir dir;
    PageLog log;
    HVN_PrintingCondition record;
    std::unique_ptr<TestPageTable> table;
    std::unique_ptr<QWizard> wizard;
    std::unique_ptr<WizardPageRegistry> registry;
    std::vector<const std::string*> names;
};

}  // namespace

TEST_F(SelectorRegistry, OneMinDotPagePerTechnologyOfTheScreenTables)
{
    useTables();
    build();
    const std::vector<std::string> expected = HVN_ApplicationContext::getScreenSelector()->getAllAvailableScreenTechnologies();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each page got a name that outlives the building: the registry's own list.
        EXPECT_EQ(*names[i], expected[i]);
        EXPECT_EQ(names[i], &registry->getScreenTechnologies()[i]);
    }
    const int count = static_cast<int>(expected.size());
    EXPECT_EQ(registry->pageIdOfStep(16), 15);
    EXPECT_EQ(registry->pageIdOfStep(17), 15 + count);
    EXPECT_EQ(registry->pageIdOfStep(20), 18 + count);
    EXPECT_EQ(wizard->pageIds().size(), 19 + count);
    EXPECT_EQ(dynamic_cast<TestPage*>(wizard->page(15))->number, 101);
}

TEST_F(SelectorRegistry, NoTechnologiesNoSelectorNoMinDotPage)
{
    const std::string headerOnly =
        "ScreenSet\tScreenTechnology\tMinDot\tScreenID\tLongName\tOriginalDot\tMinRuling\tMaxRuling\t"
        "FlexoAngles\tOffsetAngles\tParameters\n";
    for (bool withSelector : {true, false}) {
        if (withSelector)
            useTables(headerOnly);
        else
            HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
        names.clear();
        build();
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(registry->getScreenTechnologies().empty());
        EXPECT_EQ(registry->pageIdOfStep(16), -1);
        EXPECT_EQ(registry->pageIdOfStep(17), 15);
        EXPECT_EQ(wizard->pageIds().size(), 19);
        record.reviewScreenPatches = true;
        EXPECT_EQ(registry->nextId(14), 15);
    }
}

TEST(WizardStep, StageTitles)
{
    EXPECT_EQ(HVN_WizardStep::stageTitle(2, "Cyan"), translateKey("hvn.linearize_screen") + " - Cyan");
    EXPECT_EQ(HVN_WizardStep::stageTitle(0, "Cyan"), "Cyan");
    EXPECT_EQ(HVN_WizardStep::stageTitle(1, ""), translateKey("hvn.collect_settings"));
    EXPECT_EQ(HVN_WizardStep::stageTitle(3, "x"), translateKey("hvn.create_printing_condition") + " - x");
    EXPECT_EQ(HVN_WizardStep::stageTitle(4, "x"), translateKey("hvn.check_and_refine") + " - x");
    EXPECT_EQ(HVN_WizardStep::stageTitle(5, "x"), "x");
}

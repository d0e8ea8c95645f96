// The select min-dot page in the wizard over the full chart's analysis and the tests' screen
// tables: the strip's grid and outline, choices and rejections by real clicks, help links.
#include "PageTexts.h"
#include "TechnologyFixture.h"

#include <HalvornWizard/HVNW_SelectMindot.h>
#include <HalvornWizard/HVN_InfoDetails.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;

namespace {

const Lumidra::ScreenTechnology kPrismel{Lumidra::Prismel, 0, 1};
const Lumidra::ScreenTechnology kPrismelC{Lumidra::PrismelC, 0, 1};
const Lumidra::ScreenTechnology kPrismelCS4R2{Lumidra::PrismelC, 4, 2};

class SelectMindot : public TechnologyTest {
protected:
    // The wizard on the first min-dot page (PRISMEL), reached through the accept page's review.
    HVNW_SelectMindot* openPrismel()
    {
        record.reviewScreenPatches = true;
        WizardDriver driver = open(CompletenessData::SelectMindot);
        EXPECT_EQ(driver.currentId(), 15);
        return page<HVNW_SelectMindot>(15);
    }
    void click(HVN_MinDotControlStrip* strip, int row, int column)
    {
        const int size = strip->patchSize();
        const int pitch = size + 2;
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                          QPoint(20 + (column + 1) * pitch + size / 2, 20 + (row + 1) * pitch + size / 2));
        QApplication::processEvents();
    }
    std::vector<HVN_InfoDetails*> infoWindows() const
    {
        std::vector<HVN_InfoDetails*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* info = dynamic_cast<HVN_InfoDetails*>(widget))
                if (info->isVisible())
                    found.push_back(info);
        return found;
    }
    // A click on the box's indicator.
    static void toggle(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QApplication::processEvents();
    }
    std::pair<int, int> outline(const HVN_MinDotControlStrip* strip) const
    {
        return {strip->selectedRow(), strip->selectedColumn()};
    }
};

}  // namespace

TEST_F(SelectMindot, GridFromTheScreenTablesAndPatchesFromTheAnalysis)
{
    HVNW_SelectMindot* mindot = openPrismel();
    ASSERT_TRUE(mindot);
    EXPECT_EQ(wizard->currentPage()->title().toStdString(),
              HVN_WizardStep::stageTitle(CompletenessData(CompletenessData::SelectMindot).stage(),
                                         translateKey("hvn.select_mindot") + "Magenta"));
    const HVN_MinDotControlStrip* strip = mindot->getStrip();
    EXPECT_EQ(strip->rows(), (std::vector<DotPopulationType>{1.0f, 1.0f, 0.5f, 0.25f}));
    EXPECT_EQ(strip->columns(), (std::vector<MinDotType>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100}));
    const std::vector<HVN_StripPatch>& patches = strip->patches();
    ASSERT_EQ(patches.size(), 40u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(patches[i].toneValue, 0.0);
        EXPECT_FALSE(patches[i].selectable || patches[i].recommended || patches[i].rejected);
        EXPECT_EQ(patches[i].toolTip, "");
    }
    const HVN_MeasurementAnalyser& analyser = *record.measurementAnalyser;
    const Lumidra::DotPopulation populations[] = {Lumidra::Population100, Lumidra::Population50, Lumidra::Population25};
    for (int r = 1; r <= 3; ++r)
        for (unsigned minDot = 1; minDot <= 10; ++minDot) {
            SCOPED_TRACE(std::to_string(r) + "/" + std::to_string(minDot));
            const HVN_StripPatch& patch = patches[10 * r + minDot - 1];
            const Lumidra::DotPopulation p = populations[r - 1];
            EXPECT_EQ(patch.toneValue, analyser.getPatchValue(kPrismel, minDot, p));
            EXPECT_EQ(patch.recommended, analyser.isRecommendedPatch(kPrismel, minDot, p));
            EXPECT_EQ(patch.selectable, analyser.isPatchSelectable(kPrismel, minDot, p));
            EXPECT_EQ(patch.rejected, analyser.isPatchRejected(kPrismel, minDot, p));
            // Min dots 1 and 2 cannot print, 3 is unstable in this chart.
            const QString tip = QString::fromStdString(patch.toolTip);
            if (minDot <= 2)
                EXPECT_EQ(tip, tr("hvn.rejectedNotPossible"));
            else if (minDot == 3)
                EXPECT_EQ(tip, tr("hvn.rejectedUnstableMinDot"));
            else
                EXPECT_EQ(tip, QString());
        }
    // The analysis recommends min dot 4, which the screen set does not offer: no outline.
    EXPECT_EQ(outline(strip), std::make_pair(-1, -1));
    EXPECT_FALSE(mindot->getRejectBox()->isChecked());
    // Save and quit is off on the page.
    EXPECT_FALSE(WizardDriver(wizard.get()).isEnabled(WizardButton::SaveAndQuit));
    TestSupport::expectMatchesReference(WizardDriver(wizard.get()).grabWindow(), "technology-select-mindot");
}

TEST_F(SelectMindot, TitleReadsAsASentenceAndEveryTextFitsThePage)
{
    ASSERT_TRUE(openPrismel());
    WizardDriver(wizard.get()).grabWindow();
    EXPECT_TRUE(wizard->currentPage()->title().endsWith("Select the minimum dot for Magenta"))
        << wizard->currentPage()->title().toStdString();
    EXPECT_EQ(pageTextFaults(wizard.get(), wizard->currentPage()), std::vector<std::string>());
}

TEST_F(SelectMindot, OutlineStandsInTheStripsOwnRowAndColumn)
{
    struct Case {
        const char* what;
        std::string screenSet;
        std::string job;
        Lumidra::ScreenTechnology technology;
        unsigned minDot;
        Lumidra::DotPopulation population;
        int page;
        std::pair<int, int> cell;
    };
    const std::vector<Case> cases = {
        {"first available min dot, 0.5 below the protection row", "SetA", "JobA", kPrismel, 7, Lumidra::Population50, 15, {2, 7}},
        {"last available min dot, 1.0 after its protection row", "SetA", "JobA", kPrismel, 10, Lumidra::Population100, 15, {1, 10}},
        {"0.25 in the last row", "SetA", "JobA", kPrismel, 9, Lumidra::Population25, 15, {3, 9}},
        {"a min dot the screen set lacks", "SetA", "JobA", kPrismel, 5, Lumidra::Population50, 15, {-1, -1}},
        {"an eight-value chart without protection", "SetEight", "JobEight", kPrismelC, 8, Lumidra::Population50, 16, {1, 8}},
        {"a population the chart lacks", "SetEight", "JobEight", kPrismelC, 8, Lumidra::Population25, 16, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectInk(c.screenSet, c.job);
        record.measurementAnalyser = analyse();
        record.measurementAnalyser->selectPatch(c.technology, c.minDot, c.population);
        record.reviewScreenPatches = true;
        wizard.reset();
        open(CompletenessData::MeasureMindot + 1);
        // The accept page; on to the first min-dot page the ink's set offers.
        WizardDriver driver(wizard.get());
        driver.clickNext();
        ASSERT_EQ(driver.currentId(), c.page);
        const HVNW_SelectMindot* mindot = page<HVNW_SelectMindot>(c.page);
        if (c.screenSet == "SetEight") {
            EXPECT_EQ(mindot->getStrip()->columns(), (std::vector<MinDotType>{0, 1, 2, 3, 4, 5, 6, 7, 8, 100}));
            EXPECT_EQ(mindot->getStrip()->rows(), (std::vector<DotPopulationType>{1.0f, 0.5f}));
        }
        EXPECT_EQ(outline(mindot->getStrip()), c.cell);
    }
}

TEST_F(SelectMindot, ClicksChooseSelectablePatchesOnly)
{
    HVNW_SelectMindot* mindot = openPrismel();
    ASSERT_TRUE(mindot);
    HVN_MinDotControlStrip* strip = mindot->getStrip();
    ASSERT_GT(strip->patchSize(), 0);
    EXPECT_FALSE(record.analysisPending);

    // Min dot 2 of 1.0 is not selectable: nothing changes.
    click(strip, 1, 2);
    EXPECT_EQ(outline(strip), std::make_pair(-1, -1));
    EXPECT_FALSE(record.analysisPending);
    EXPECT_EQ(record.measurementAnalyser->getSelectedPatch(kPrismel).minDot, 4u);

    click(strip, 2, 8);
    EXPECT_EQ(outline(strip), std::make_pair(2, 8));
    EXPECT_TRUE(record.analysisPending);
    const HVN_AnalysedPatch chosen = record.measurementAnalyser->getSelectedPatch(kPrismel);
    EXPECT_EQ(chosen.minDot, 8u);
    EXPECT_EQ(chosen.dotPopulation, Lumidra::Population50);
    EXPECT_TRUE(chosen.selected);

    // The protection row does not choose anything.
    click(strip, 0, 9);
    EXPECT_EQ(outline(strip), std::make_pair(2, 8));
    EXPECT_EQ(record.measurementAnalyser->getSelectedPatch(kPrismel).minDot, 8u);
}

TEST_F(SelectMindot, RejectingAndUnrejectingTheTechnology)
{
    HVNW_SelectMindot* mindot = openPrismel();
    ASSERT_TRUE(mindot);
    HVN_MinDotControlStrip* strip = mindot->getStrip();
    QCheckBox* reject = mindot->getRejectBox();
    click(strip, 3, 9);
    ASSERT_EQ(outline(strip), std::make_pair(3, 9));
    record.analysisPending = false;

    toggle(reject);
    EXPECT_TRUE(reject->isChecked());
    EXPECT_EQ(reject->toolTip(), tr("hvn.noBestPatch"));
    EXPECT_EQ(outline(strip), std::make_pair(-1, -1));
    EXPECT_TRUE(record.analysisPending);
    EXPECT_EQ(record.measurementAnalyser->getSelectedPatch(kPrismel).minDot, 0u);

    // Un-rejecting brings the earlier choice back.
    toggle(reject);
    EXPECT_FALSE(reject->isChecked());
    EXPECT_EQ(reject->toolTip(), QString());
    EXPECT_EQ(outline(strip), std::make_pair(3, 9));
}

TEST_F(SelectMindot, TechnologyWithoutAnyPatchWarnsOnUnrejecting)
{
    record.reviewScreenPatches = true;
    open(CompletenessData::SelectMindot);
    WizardDriver driver(wizard.get());
    driver.clickNext();
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), 17);
    HVNW_SelectMindot* mindot = page<HVNW_SelectMindot>(17);
    EXPECT_EQ(mindot->getScreenTechnology(), "PRISMEL C S4R2");
    QCheckBox* reject = mindot->getRejectBox();
    // Nothing recommended and nothing chosen: checked on entry.
    EXPECT_TRUE(reject->isChecked());
    EXPECT_EQ(reject->toolTip(), tr("hvn.noBestPatch"));

    bool warned = false;
    answerBox(tr("hvn.warning"), tr("hvn.select_mindot_patch"), QMessageBox::Ok, &warned);
    toggle(reject);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(reject->isChecked());
    EXPECT_EQ(outline(mindot->getStrip()), std::make_pair(-1, -1));

    // A patch of 0.5 (selectable) unchecks the box.
    HVN_MinDotControlStrip* strip = mindot->getStrip();
    const std::vector<MinDotType>& columns = strip->columns();
    const int column = static_cast<int>(std::find(columns.begin(), columns.end(), 16u) - columns.begin());
    click(strip, 2, column);
    EXPECT_FALSE(reject->isChecked());
    EXPECT_EQ(outline(strip), std::make_pair(2, column));
    EXPECT_EQ(record.measurementAnalyser->getSelectedPatch(kPrismelCS4R2).minDot, 16u);
}

TEST_F(SelectMindot, PagesOfTechnologiesTheSetLacksAreSkipped)
{
    record.reviewScreenPatches = true;
    WizardDriver driver = open(CompletenessData::SelectMindot);
    ASSERT_EQ(driver.currentId(), 15);
    EXPECT_TRUE(page<HVNW_SelectMindot>(17)->isStepRequired());
    EXPECT_FALSE(page<HVNW_SelectMindot>(18)->isStepRequired());
    EXPECT_EQ(page<HVNW_SelectMindot>(18)->getScreenTechnology(), "PRISMEL S7R3");
    driver.clickNext();
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 17);
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 19);

    // No ink to linearise: no page is required.
    record.inkLinearizations.clear();
    EXPECT_FALSE(page<HVNW_SelectMindot>(15)->isStepRequired());
}

TEST_F(SelectMindot, HelpLinks)
{
    const QString formula0 = HVNW_SelectMindot::measurementText(0, "ISO Status T");
    EXPECT_TRUE(formula0.startsWith("<p><b><font color='#1e89fc' >" + tr("hvn.select_mindot_measure_formula") + "</b></p>"));
    EXPECT_TRUE(formula0.contains("<b>Murray Davis</b>"));
    EXPECT_TRUE(formula0.endsWith("<br>" + tr("hvn.select_mindot_measure_formula_3") + "<b>ISO Status T</b>."));
    const QString formula1 = HVNW_SelectMindot::measurementText(1, "ISO Status T");
    EXPECT_EQ(formula1, HVN_InfoDetails::header("hvn.select_mindot_measure_formula") +
                            tr("hvn.select_mindot_measure_formula_1") + "<b>Delta E 76</b>" +
                            tr("hvn.select_mindot_measure_formula_2"));
    EXPECT_TRUE(HVNW_SelectMindot::measurementText(2, "x").contains("<b>SCTV (Spot Color Tone Value)</b>"));
    EXPECT_FALSE(HVNW_SelectMindot::measurementText(2, "x").contains("<br>"));
    EXPECT_TRUE(HVNW_SelectMindot::measurementText(7, "x").contains("<b>Delta E 76</b>"));

    HVNW_SelectMindot* mindot = openPrismel();
    ASSERT_TRUE(mindot);
    for (const char* nothing : {"#rm_screenname", "#rm_other", "", "rm_mindot"}) {
        mindot->onLinkActivated(nothing);
        EXPECT_TRUE(infoWindows().empty()) << nothing;
    }
    mindot->onLinkActivated("#rm_dotpopulation");
    std::vector<HVN_InfoDetails*> windows = infoWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->windowTitle(), tr("hvn.info"));
    EXPECT_EQ(windows[0]->windowModality(), Qt::ApplicationModal);
    const QList<QLabel*> labels = windows[0]->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), HVN_InfoDetails::header("hvn.info.dot_population") + tr("hvn.info.dot_population_details"));
    ASSERT_TRUE(labels[1]->movie());
    EXPECT_EQ(labels[1]->movie()->frameCount(), 3);
    // Closing the window deletes it.
    QPointer<HVN_InfoDetails> closed(windows[0]);
    windows[0]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    mindot->onLinkActivated("#rm_mindot");
    windows = infoWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->findChildren<QLabel*>().size(), 1);
    windows[0]->close();

    // The measurement text needs the curve set's formula: without a curve set the error shows.
    bool shown = false;
    answerBox(tr("hvn.error"), tr("hvn.curveset_does_not_exist"), QMessageBox::Ok, &shown);
    mindot->onLinkActivated("#rm_measurement");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(infoWindows().empty());
}

TEST_F(SelectMindot, LeavingCompletesTheStepAndKeepsTheChoices)
{
    HVNW_SelectMindot* mindot = openPrismel();
    ASSERT_TRUE(mindot);
    click(mindot->getStrip(), 1, 7);
    WizardDriver driver(wizard.get());
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 16);
    EXPECT_EQ(record.measurementAnalyser->getSelectedPatch(kPrismel).minDot, 7u);
    EXPECT_TRUE(record.analysisPending);
}

TEST_F(SelectMindot, AnalysisAndNameFailuresAreShownAndLeaveTheStripEmpty)
{
    // The screen tables know technologies that the analysed chart lacks or that are no
    // technology name at all.
    const std::vector<unsigned> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    useTables({{"SetX", "PRISMEL S9R1", 7}, {"SetX", "BOGUS", 7}},
              {{"JobX", "PRISMEL S9R1", "Prismel_9_1", ten, {1.0, 0.5}, true},
               {"JobX", "BOGUS", "Bogus_0", ten, {1.0}, false}});
    selectInk("SetX", "JobX");
    struct Case {
        const char* technology;
        QString text;
        QString detail;
    };
    for (const Case& c : {Case{"PRISMEL S9R1", tr("hvn.missing patch"), QString()},
                          Case{"BOGUS", tr("hvn.init_error"), tr("hvn.error_missing_data")}}) {
        SCOPED_TRACE(c.technology);
        HVNW_SelectMindot mindot(&record, c.technology);
        EXPECT_TRUE(mindot.isStepRequired());
        BoxRecorder boxes;
        mindot.initializePage();
        for (int i = 0; i < 50 && boxes.boxes().empty(); ++i)
            QTest::qWait(5);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].detail, c.detail);
        EXPECT_TRUE(mindot.getStrip()->rows().empty());
        EXPECT_TRUE(mindot.getStrip()->patches().empty());
        // The slots show the same failure and change nothing.
        mindot.updateDotPopAndMinDot(1.0f, 7);
        for (int i = 0; i < 50 && boxes.boxes().size() < 3; ++i)
            QTest::qWait(5);
        EXPECT_GE(boxes.boxes().size(), 2u);
        EXPECT_FALSE(record.analysisPending);
    }
}

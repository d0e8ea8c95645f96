// The linearisation-done, copy and report pages in the wizard, reached through test pages for
// the steps before them, driven with real clicks.
#include "LoopEndFixture.h"
#include "TestPages.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVNW_CopyLinearization.h>
#include <HalvornWizard/HVNW_LinearizationDone.h>
#include <HalvornWizard/HVNW_Report.h>
#include <HalvornWizard/HVN_CopyLinearizationJobs.h>
#include <HalvornWizard/HVN_InksCopyFromTable.h>
#include <HalvornWizard/HVN_InksCopyToTable.h>
#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_CurveSet.h>

#include <TestSupport/ImageReference.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

QString title(int stageStep, const char* key)
{
    return QString::fromStdString(
        HVN_WizardStep::stageTitle(CompletenessData(stageStep).stage(), translateKey(key)));
}

class LoopEndPages : public LoopEnd {
protected:
    void SetUp() override
    {
        LoopEnd::SetUp();
        const WizardPageMakers landed = landedWizardPages();
        for (int step : {18, 19, 20})
            wizardPageMakers().byStep[step] = landed.byStep.at(step);
        setWizardCurveSetCalls({[](HVN_PrintingCondition&) {}, [](HVN_PrintingCondition&) {}});
    }
    void TearDown() override
    {
        wizard.reset();
        setWizardCurveSetCalls({});
        LoopEnd::TearDown();
    }

    // A continued record at the given stage step (shown, not modal).
    WizardDriver open(int stageStep)
    {
        record.completenessData = CompletenessData(stageStep);
        wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
        wizard->show();
        QApplication::processEvents();
        return WizardDriver(wizard.get());
    }
    int idOf(int registryStep) const { return wizard->getRegistry().pageIdOfStep(registryStep); }
    template <typename Page> Page* page(int registryStep) const
    {
        return dynamic_cast<Page*>(wizard->page(idOf(registryStep)));
    }
    // The linearisation-done page with the choice clicked.
    HVNW_LinearizationDone* donePage(WizardDriver& driver, bool copy)
    {
        EXPECT_EQ(driver.currentId(), idOf(18));
        auto* done = page<HVNW_LinearizationDone>(18);
        if (!done)
            return nullptr;
        QRadioButton* radio = copy ? done->copyButton() : done->linearizeButton();
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
        EXPECT_EQ(done->copyChosen, copy ? 1 : 0);
        return done;
    }
    void chooseOrigin(HVN_InksCopyToTable* table, int row, int item)
    {
        QPointer<QComboBox> box = openOriginEditor(*table, row);
        ASSERT_FALSE(box.isNull());
        for (int i = box->currentIndex(); i < item && box; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QApplication::processEvents();
        // Where the editor kept the focus it is still open: Return closes it as the operator would.
        if (box)
            QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PageLog log;
    TestPageTable table{log, {"AM", "FM", "HYBRID"}};
    std::unique_ptr<HVN_Wizard> wizard;
};

}  // namespace

TEST_F(LoopEndPages, CopyWithOneLinearisedInkRunsTheJobAndLeadsToTheReport)
{
    linearize({1});
    record.indexSelectedForLinearizing = 1;
    WizardDriver driver = open(17);
    EXPECT_EQ(driver.pageTitle(), title(17, "hvn.linearization_done"));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    HVNW_LinearizationDone* done = donePage(driver, true);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->isCopySelected());
    driver.clickNext();
    EXPECT_EQ(completedSteps, (std::vector<int>{18}));
    EXPECT_TRUE(completedOnWorker);
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{0, 1}, {2, 1}, {3, 1}}));
    for (const PrintingConditionPrintUnit& unit : record.printUnits) {
        EXPECT_EQ(unit.screenName, "C");
        EXPECT_EQ(unit.screenTechnologyData.screenRuling, 133);
    }
    EXPECT_EQ(driver.currentId(), idOf(20));
}

TEST_F(LoopEndPages, CopyWithTwoLinearisedInksRunsNoJobAndLeadsToTheCopyPage)
{
    linearize({0, 1});
    WizardDriver driver = open(17);
    donePage(driver, true);
    driver.clickNext();
    EXPECT_TRUE(completedSteps.empty());
    EXPECT_TRUE(record.copyLinearizationFrom.empty());
    EXPECT_EQ(driver.currentId(), idOf(19));
    EXPECT_EQ(driver.pageTitle(), title(18, "hvn.copy_Linearization"));
}

TEST_F(LoopEndPages, LineariseChosenRunsNoJobAndForgetsTheSelectedInk)
{
    linearize({1});
    record.indexSelectedForLinearizing = 1;
    WizardDriver driver = open(17);
    HVNW_LinearizationDone* done = donePage(driver, true);
    ASSERT_NE(done, nullptr);
    donePage(driver, false);
    EXPECT_FALSE(done->isCopySelected());
    driver.clickNext();
    EXPECT_TRUE(completedSteps.empty());
    EXPECT_EQ(record.indexSelectedForLinearizing, -1);
    // The ink selection page (a test page here) comes next; the record is as it was.
    EXPECT_EQ(driver.currentId(), idOf(9));
    EXPECT_TRUE(record.copyLinearizationFrom.empty());
    EXPECT_EQ(record.printUnits[0].screenName, "");
}

TEST_F(LoopEndPages, AFailingJobShowsItsKeyAndDetailAndStays)
{
    // The record's own stage step without a curve set.
    setCopyStageCompletion({});
    linearize({1});
    record.indexSelectedForLinearizing = 1;
    WizardDriver driver = open(17);
    donePage(driver, true);
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.curveset_does_not_exist"));
        EXPECT_NE(tr("hvn.curveset_does_not_exist"), QString("hvn.curveset_does_not_exist"));
        EXPECT_EQ(boxes.boxes()[0].detail, "TQZ_Film_1");
    }
    EXPECT_EQ(driver.currentId(), idOf(18));
    EXPECT_EQ(record.indexSelectedForLinearizing, 1);
}

TEST_F(LoopEndPages, AFailingStandInShowsTheKeyWithHvnAndAnUnknownFailureTheFixedPair)
{
    linearize({1});
    WizardDriver driver = open(17);
    donePage(driver, true);
    failure = HVN_Exception("failed_to_copy_curveset", "Channel does not exist");
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.failed_to_copy_curveset"));
        EXPECT_EQ(boxes.boxes()[0].detail, "Channel does not exist");
    }
    EXPECT_EQ(driver.currentId(), idOf(18));

    setCopyStageCompletion([](HVN_PrintingCondition&, const CompletenessData&) { throw 7; });
    std::string detail;
    EXPECT_EQ(copyLinearizationJob(&record, detail), "hvn.screen_curve_error");
    EXPECT_EQ(detail, "unknown exception");
}

TEST_F(LoopEndPages, ResumingRunsNoJob)
{
    linearize({1});
    record.indexSelectedForLinearizing = 1;
    WizardDriver driver = open(17);
    donePage(driver, true);
    wizard->resuming = true;
    driver.clickNext();
    wizard->resuming = false;
    EXPECT_TRUE(completedSteps.empty());
    EXPECT_EQ(record.indexSelectedForLinearizing, 1);
    // Save and quit's processStep does not copy either.
    EXPECT_TRUE(page<HVNW_LinearizationDone>(18)->processStep(false, true));
    EXPECT_TRUE(completedSteps.empty());
}

TEST_F(LoopEndPages, CopyPageIsCompleteOnceEveryOpenInkHasAnOrigin)
{
    linearize({0, 1});
    WizardDriver driver = open(17);
    donePage(driver, true);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(19));
    auto* copy = page<HVNW_CopyLinearization>(19);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_EQ(copy->copyToTable()->model()->rowCount(), 2);
    EXPECT_EQ(copy->copyFromTable()->model()->rowCount(), 2);

    chooseOrigin(copy->copyToTable(), 0, 2);  // Y takes M
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{2, 1}}));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    chooseOrigin(copy->copyToTable(), 1, 1);  // K takes C
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{2, 1}, {3, 0}}));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));

    driver.clickNext();
    EXPECT_EQ(completedSteps, (std::vector<int>{18}));
    EXPECT_TRUE(completedOnWorker);
    EXPECT_EQ(record.printUnits[2].screenTechnologyData.screenRuling, 133);
    EXPECT_EQ(driver.currentId(), idOf(20));
}

TEST_F(LoopEndPages, CopyPageResumingRunsNoJobAndAFailingJobKeepsThePage)
{
    linearize({0, 1});
    record.copyLinearizationFrom = {{2, 1}, {3, 0}};
    WizardDriver driver = open(17);
    donePage(driver, true);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(19));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));

    wizard->resuming = true;
    EXPECT_TRUE(page<HVNW_CopyLinearization>(19)->processStep(true, false));
    wizard->resuming = false;
    EXPECT_TRUE(completedSteps.empty());

    failure = HVN_Exception("screenset_error", "no screen set");
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.screenset_error"));
        EXPECT_EQ(boxes.boxes()[0].detail, "no screen set");
    }
    EXPECT_EQ(completedSteps.size(), 1u);
    EXPECT_EQ(driver.currentId(), idOf(19));
}

TEST_F(LoopEndPages, ReportOnFirstArrivalHoldsCancelAndTheOwnBack)
{
    linearize({1});
    record.curveSet = std::make_shared<HVN_CurveSet>("TQZ_Film_1");
    WizardDriver driver = open(17);
    donePage(driver, true);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(20));
    EXPECT_EQ(driver.pageTitle(), title(19, "hvn.report"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Cancel));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Back));
    auto* report = page<HVNW_Report>(20);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->inksTable()->isEnabled());
    EXPECT_EQ(report->inksTable()->model()->rowCount(), 4);
    EXPECT_EQ(report->curveSetNameLabel()->text(), "TQZ_Film_1");
    // Leaving it gives Cancel back.
    EXPECT_TRUE(report->processStep(false, true));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Cancel));
}

TEST_F(LoopEndPages, ReportOfACompletedRecordWithoutCurveSet)
{
    linearize({0, 1, 2, 3});
    WizardDriver driver = open(19);
    // From the tape page straight to the report.
    for (int i = 0; i < 8; ++i)
        driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(20));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Cancel));
    EXPECT_EQ(page<HVNW_Report>(20)->curveSetNameLabel()->text(), "");
}

TEST_F(LoopEndPages, PagesLookAsTheirReferences)
{
    linearize({0, 1});
    WizardDriver driver = open(17);
    TestSupport::expectMatchesReference(driver.grabWindow(), "loopend-linearization-done");
    donePage(driver, true);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(19));
    chooseOrigin(page<HVNW_CopyLinearization>(19)->copyToTable(), 0, 2);
    TestSupport::expectMatchesReference(driver.grabWindow(), "loopend-copy-linearization");
    chooseOrigin(page<HVNW_CopyLinearization>(19)->copyToTable(), 1, 1);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), idOf(20));
    TestSupport::expectMatchesReference(driver.grabWindow(), "loopend-report");
}

TEST_F(LoopEndPages, ARecordLeftOnTheCopyPageResumesThere)
{
    linearize({0, 1});
    record.copyLinearizationFrom = {{2, 1}};
    WizardDriver driver = open(18);
    EXPECT_EQ(driver.currentId(), idOf(19));
    EXPECT_TRUE(completedSteps.empty());
    // The choice shows the road taken.
    EXPECT_TRUE(page<HVNW_LinearizationDone>(18)->copyButton()->isChecked());
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
}

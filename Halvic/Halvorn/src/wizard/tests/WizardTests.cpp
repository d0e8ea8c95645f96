#include "TestInstallation.h"
#include "TestPages.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Scribbon/ErrorLogger.h>

#include <TestSupport/ImageReference.h>
#include <TestSupport/TempDir.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

QString tr(const char* key) { return QString::fromStdString(translateKey(key)); }

void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Over a copy of the demo installation, so the texts are the demo's English ones.
class Wizard : public HalvornTest::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        setWizardCurveSetCalls({[this](HVN_PrintingCondition&) { ++opens; },
                                [this](HVN_PrintingCondition&) {
                                    ++saves;
                                    if (failSave)
                                        throw HVN_Exception("failed_to_save_curveset_file", "read-only folder");
                                }});
    }
    void TearDown() override
    {
        wizard.reset();
        setWizardCurveSetCalls({});
        Installation::TearDown();
    }

    // Opens the wizard (shown, not modal) over the record.
    WizardDriver open(int mode = kWizardNewRecord)
    {
        wizard = std::make_unique<HVN_Wizard>(&record, mode);
        wizard->show();
        QApplication::processEvents();
        return WizardDriver(wizard.get());
    }

    std::vector<std::string> processLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : log.lines)
            if (line.find(":process:") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    PageLog log;
    TestPageTable table{log, {"AM", "FM", "HYBRID"}};
    HVN_PrintingCondition record;
    std::unique_ptr<HVN_Wizard> wizard;
    int opens = 0;
    int saves = 0;
    bool failSave = false;
};

}  // namespace

TEST_F(Wizard, NewRecordOpensOnTheFirstPageCentredAndAtLeast1200By800)
{
    WizardDriver driver = open();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(driver.currentId(), 0);
    EXPECT_EQ(driver.windowTitle(), QString("Make printing condition"));
    EXPECT_EQ(driver.pageTitle(), tr("hvn.collect_settings") + " - Page 0");
    EXPECT_NE(tr("hvn.collect_settings"), QString("hvn.collect_settings"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Back));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_FALSE(wizard->button(QWizard::FinishButton)->isVisible());
    EXPECT_FALSE(wizard->button(QWizard::BackButton)->isVisible());
    EXPECT_EQ(driver.button(WizardButton::SaveAndQuit)->text(), tr("hvn.save_and_quit"));
    EXPECT_GE(wizard->width(), 1200);
    EXPECT_GE(wizard->height(), 800);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred within the few pixels by which the platform's window frame shifts the client area.
    EXPECT_LE(std::abs(wizard->geometry().center().x() - available.center().x()), 3);
    EXPECT_LE(std::abs(wizard->geometry().center().y() - available.center().y()), 3);
    EXPECT_TRUE(processLines().empty());
}

TEST_F(Wizard, TitlesByModeStageAndName)
{
    record.name = "Film 1";
    record.completenessData = CompletenessData(3);
    EXPECT_EQ(open(kWizardExistingRecord).windowTitle(), tr("hvn.make_printing_condition_continue") + " - Film 1");
}

TEST_F(Wizard, ContinuedRecordWalksToItsStepRunningEachEarlierPageOnce)
{
    record.completenessData = CompletenessData(12);
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(driver.currentId(), 12);
    std::vector<std::string> expected;
    for (int id = 0; id < 12; ++id)
        expected.push_back(std::to_string(id) + ":process:10");
    EXPECT_EQ(processLines(), expected);
    EXPECT_FALSE(wizard->resuming);
    // Forward again is no longer resuming.
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 13);
    EXPECT_EQ(processLines().back(), "12:process:00");
}

TEST_F(Wizard, RefusingPageStopsTheWalk)
{
    record.completenessData = CompletenessData(12);
    log.refusing = {5};
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(driver.currentId(), 5);
    EXPECT_EQ(processLines().size(), 6u);
    EXPECT_FALSE(wizard->resuming);
}

TEST_F(Wizard, CompletedRecordOpensForViewingWithoutWalking)
{
    record.name = "Done";
    record.completenessData = CompletenessData(19);
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(driver.windowTitle(), tr("hvn.view_printing_condition") + " - Done");
    EXPECT_EQ(driver.currentId(), 0);
    EXPECT_TRUE(processLines().empty());
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    // From the tape page straight to the report.
    for (int i = 0; i < 8; ++i)
        driver.clickNext();
    EXPECT_EQ(driver.currentId(), 21);
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
}

TEST_F(Wizard, OwnBackIsOffAfterACommitPageAndBackThenNextInitialisesAnew)
{
    WizardDriver driver = open();
    driver.clickNext();
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 2);
    log.lines.clear();
    driver.clickBack();
    EXPECT_EQ(driver.currentId(), 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"2:process:01"}));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 2);
    EXPECT_EQ(log.lines.back(), "2:init");

    wizard->page(2)->setCommitPage(true);
    EXPECT_TRUE(driver.isVisible(WizardButton::Next));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 3);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Back));
}

TEST_F(Wizard, LinearisationLoopReturnsToInkSelectionAndInitialisesItAgain)
{
    PrintingConditionPrintUnit unit;
    record.printUnits = {unit, unit};
    record.completenessData = CompletenessData(17);
    WizardDriver driver = open(kWizardExistingRecord);
    ASSERT_EQ(driver.currentId(), 19);
    log.lines.clear();
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 8);
    EXPECT_EQ(log.lines.back(), "8:init");
    // The loop's pages are new in the history: forward runs through them again.
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 9);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));
    driver.clickBack();
    EXPECT_EQ(driver.currentId(), 8);
}

TEST_F(Wizard, SaveAndQuitOfAnUnnamedRecordClosesUnsaved)
{
    WizardDriver driver = open();
    driver.clickNext();
    driver.clickSaveAndQuit();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(record.completenessData.stageStep(), 1);  // page 1's stage step
    EXPECT_EQ(log.lines.back(), "1:process:01");
}

TEST_F(Wizard, SaveAndQuitOfANamedRecordStoresTheStepAndClosesSaved)
{
    record.name = "Film 1";
    record.completenessData = CompletenessData(5);
    WizardDriver driver = open(kWizardExistingRecord);
    ASSERT_EQ(driver.currentId(), 5);
    driver.clickSaveAndQuit();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->isUnsaved(), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(record.completenessData.stageStep(), 5);
}

TEST_F(Wizard, FailedSaveShowsItsBoxAndStaysOpenUnsaved)
{
    record.name = "Film 1";
    failSave = true;
    WizardDriver driver = open();
    bool seen = false;
    WizardDriver::whenMessageBox(tr("hvn.error"), tr("hvn.failed_to_save_curveset_file"), QMessageBox::Ok, &seen);
    driver.clickSaveAndQuit();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
}

TEST_F(Wizard, RefusingPageOnSaveAndQuitStaysOpenButSavesTheCurveSet)
{
    record.name = "Film 1";
    log.refusing = {0};
    WizardDriver driver = open();
    driver.clickSaveAndQuit();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(Wizard, CancelClosesUnsaved)
{
    record.name = "Film 1";
    WizardDriver driver = open();
    driver.clickCancel();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
    EXPECT_EQ(saves, 0);
}

TEST_F(Wizard, RegistersTheFilesOfThePrintUnitFoldersAndDeletesOnlyNewOnes)
{
    record.name = "Film 1";
    const auto folder = std::filesystem::path(root()) / "measurements" / "Film_1";
    touch(folder / "0" / "tone" / "a.it8");
    touch(folder / "0" / "mindot" / "m.it8");
    touch(folder / "3" / "tone" / "b.it8");
    touch(folder / "3" / "tone" / "c.it8");
    touch(folder / "tqz.state");
    wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
    ASSERT_EQ(wizard->existingToneFiles.size(), 2u);
    EXPECT_EQ(wizard->existingToneFiles[0].size(), 1u);
    EXPECT_EQ(wizard->existingToneFiles[3].size(), 2u);
    ASSERT_EQ(wizard->existingMindotFiles.size(), 1u);
    EXPECT_NE(wizard->existingMindotFiles[0].at(0).find("m.it8"), std::string::npos);
    for (const auto& entry : wizard->existingToneFiles)
        for (const auto& path : entry.second)
            EXPECT_EQ(path.find("tqz.state"), std::string::npos);

    const auto fresh = folder / "3" / "tone" / "new.it8";
    const auto freshMindot = folder / "0" / "mindot" / "new.it8";
    touch(fresh);
    touch(freshMindot);
    wizard->newToneFiles[3].push_back(fresh.string());
    wizard->newMindotFiles[0].push_back(freshMindot.string());
    wizard->deleteMeasurementFiles();
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(freshMindot));
    EXPECT_TRUE(std::filesystem::exists(folder / "3" / "tone" / "b.it8"));
    EXPECT_TRUE(std::filesystem::exists(folder / "0" / "mindot" / "m.it8"));
    EXPECT_TRUE(std::filesystem::exists(folder / "tqz.state"));
}

TEST_F(Wizard, UnnamedRecordListsNoMeasurementFolder)
{
    const auto measurements = std::filesystem::path(root()) / "measurements";
    const bool before = std::filesystem::exists(measurements);
    wizard = std::make_unique<HVN_Wizard>(&record, kWizardNewRecord);
    EXPECT_TRUE(wizard->existingToneFiles.empty());
    EXPECT_EQ(std::filesystem::exists(measurements), before);
}

namespace {
class FramedPage : public HVN_WizardStep {
public:
    explicit FramedPage(HVN_PrintingCondition* record) : HVN_WizardStep(record)
    {
        auto* rows = new QVBoxLayout;
        rows->addWidget(new QLabel("Content of the page"));
        addDescription(contentLayout, "hvn.test_description", rows);
        sidePanelLayout->addWidget(new QLabel("Help in the side panel"));
        showSidePanel(true);
    }
    void initializePage() override { makeStageHeader(CompletenessData(4), "Cyan"); }
    bool processStep(bool, bool) override { return true; }
};
}  // namespace

TEST_F(Wizard, PageWithContentAndSidePanelLooksAsItsReference)
{
    wizardPageMakers().byStep[1] = [](HVN_PrintingCondition* r) -> HVN_WizardStep* { return new FramedPage(r); };
    WizardDriver driver = open();
    EXPECT_EQ(driver.pageTitle(), tr("hvn.linearize_screen") + " - Cyan");
    TestSupport::expectMatchesReference(driver.grabWindow(), "wizard-page");
}

TEST_F(Wizard, ProgramWizardIsInstalledByAnExplicitCall)
{
    setProgramWizardFactory({});
    std::unique_ptr<HVN_WizardRun> none = makeWizard(&record, kWizardNewRecord);
    EXPECT_EQ(dynamic_cast<HVN_Wizard*>(none.get()), nullptr);
    EXPECT_NE(none->isUnsaved(), 0);

    installProgramWizard();
    std::unique_ptr<HVN_WizardRun> run = makeWizard(&record, kWizardNewRecord);
    auto* made = dynamic_cast<HVN_Wizard*>(run.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->windowTitle(), tr("hvn.make_printing_condition"));
    setProgramWizardFactory({});
}

namespace {
class RecordingLogger : public Scribbon::ErrorLogger {
public:
    explicit RecordingLogger(std::vector<std::string>& lines) : lines(lines) {}

private:
    void infoPrintImpl(const std::string& message) override { lines.push_back(message); }
    void errorPrintImpl(const std::string& message) override { lines.push_back("error: " + message); }
    std::vector<std::string>& lines;
};
}  // namespace

TEST_F(Wizard, FailedListingLogsALineAndKeepsWhatWasListed)
{
    record.name = "Film 1";
    const auto folder = std::filesystem::path(root()) / "measurements" / "Film_1";
    touch(folder / "0" / "tone" / "a.it8");
    // A link to itself: asking whether it is a folder fails.
    std::filesystem::create_directories(folder / "7");
    std::filesystem::create_symlink("tone", folder / "7" / "tone");
    std::vector<std::string> lines;
    Scribbon::ErrorLogger::install(new RecordingLogger(lines));
    wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
    Scribbon::ErrorLogger::install(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Error listing measurement files \n"}));
    EXPECT_EQ(wizard->existingToneFiles[0].size(), 1u);
}

TEST_F(Wizard, DriverAnswersFileDialogsByTitle)
{
    const std::string target = root() + "chart.len";
    bool seen = false;
    WizardDriver::whenFileDialog("Save chart", QString::fromStdString(target), &seen);
    const QString chosen = QFileDialog::getSaveFileName(nullptr, "Save chart", QString::fromStdString(root()));
    EXPECT_TRUE(seen);
    EXPECT_EQ(chosen.toStdString(), target);

    WizardDriver::whenFileDialog("Open chart", QString());
    EXPECT_TRUE(QFileDialog::getOpenFileName(nullptr, "Open chart", QString::fromStdString(root())).isEmpty());
}

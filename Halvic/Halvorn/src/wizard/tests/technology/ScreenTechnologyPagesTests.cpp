// The accept and select screen technology pages in the wizard: the review choice, the creation
// question and job, what Back and Save and quit keep, the empty table.
#include "TechnologyFixture.h"

#include <HalvornWizard/HVNW_AcceptScreenTechnology.h>
#include <HalvornWizard/HVNW_SelectMindot.h>
#include <HalvornWizard/HVNW_SelectScreenTechnology.h>
#include <HalvornWizard/HVN_InfoDetails.h>
#include <HalvornWizard/HVN_ScreenCurvesJob.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>

#include <HalvornWizard/HVN_RunWithProgress.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Quarnibel/HVNScreenSelector.h>
#include <Zentrofar/ScreenServerProxy.h>

#include "support/SimulatedPress.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/WhenShown.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class TechnologyPages : public TechnologyTest {
protected:
    HVNW_AcceptScreenTechnology* accept() const { return page<HVNW_AcceptScreenTechnology>(14); }
    HVNW_SelectScreenTechnology* select() const { return page<HVNW_SelectScreenTechnology>(19); }
    static QString question() { return tr("hvn.screen_curve_creation_description"); }
    // The key and detail with which completing the stage step fails on a copy of the record.
    std::pair<std::string, std::string> failureOf(int stageStep) const
    {
        HVN_PrintingCondition copy = record;
        try {
            copy.completeStep(CompletenessData(stageStep));
        } catch (const HVN_Exception& e) {
            return {e.getMessage(), e.getDetail()};
        }
        ADD_FAILURE() << "the step did not fail";
        return {};
    }
    int rowOf(const HVN_ScreenTechnologiesTable* table, const std::string& name) const
    {
        const auto& rows = table->getModel()->getRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(TechnologyPages, AcceptPageWithTheReviewFlagGoesToTheMinDotPagesWithoutAsking)
{
    record.reviewScreenPatches = true;
    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    ASSERT_EQ(driver.currentId(), 14);
    HVNW_AcceptScreenTechnology* page = accept();
    EXPECT_TRUE(page->getInspectButton()->isChecked());
    EXPECT_FALSE(page->getAcceptButton()->isChecked());
    EXPECT_FALSE(page->getTable()->getModel()->isSelectable());
    EXPECT_TRUE(page->isReviewRequested());
    EXPECT_TRUE(page->isComplete());
    EXPECT_FALSE(page->getErrorLabel()->isVisible());
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(driver.pageTitle().toStdString(),
              HVN_WizardStep::stageTitle(CompletenessData(14).stage(), translateKey("hvn.select_technology")));
    {
        BoxRecorder boxes;
        driver.clickNext();
        EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_EQ(driver.currentId(), 15);
    EXPECT_EQ(record.printUnits[1].screenName, "");
}

TEST_F(TechnologyPages, RadioButtonsSetTheReviewFlagAndTheTablesSelectability)
{
    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    ASSERT_EQ(driver.currentId(), 14);
    HVNW_AcceptScreenTechnology* page = accept();
    EXPECT_TRUE(page->getAcceptButton()->isChecked());
    EXPECT_TRUE(page->getTable()->getModel()->isSelectable());
    EXPECT_TRUE(page->isComplete());
    QTest::mouseClick(page->getInspectButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, page->getInspectButton()->height() / 2));
    EXPECT_TRUE(record.reviewScreenPatches);
    EXPECT_FALSE(page->getTable()->getModel()->isSelectable());
    QTest::mouseClick(page->getAcceptButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, page->getAcceptButton()->height() / 2));
    EXPECT_FALSE(record.reviewScreenPatches);
    EXPECT_TRUE(page->getTable()->getModel()->isSelectable());
}

TEST_F(TechnologyPages, AnsweringNoCreatesNothingAndYesRunsTheJob)
{
    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    ASSERT_EQ(driver.currentId(), 14);
    bool asked = false;
    answerBox(QString(), question(), QMessageBox::No, &asked);
    driver.clickNext();
    EXPECT_TRUE(asked);
    EXPECT_EQ(driver.currentId(), 14);
    EXPECT_EQ(record.printUnits[1].screenName, "");

    // Yes: the job completes step 14, which fails here (no screen server, no curve set); its
    // key and detail reach the error box and the page stays.
    const auto [key, detail] = failureOf(CompletenessData::ScreenTechnology);
    const QString detailText = QString::fromStdString(detail);
    bool failed = false;
    TestSupport::whenShown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), question());
        EXPECT_EQ(box->informativeText(), tr("hvn.screen_curve_creation_question"));
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        answerBox(tr("hvn.error"), tr(("hvn." + key).c_str()), QMessageBox::Ok, &failed, &detailText);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    driver.clickNext();
    for (int i = 0; i < 100 && !failed; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(failed);
    EXPECT_EQ(driver.currentId(), 14);
}

TEST_F(TechnologyPages, ScreenCurvesJobReportsTheExceptionsKeyAndDetail)
{
    const auto [key, detail] = failureOf(CompletenessData::ScreenCreation);
    std::string got = "untouched";
    EXPECT_EQ(createScreenCurvesJob(&record, CompletenessData::ScreenCreation, &got), "hvn." + key);
    EXPECT_EQ(got, detail);
    // A step without work succeeds and leaves the detail alone.
    got = "untouched";
    EXPECT_EQ(createScreenCurvesJob(&record, CompletenessData::CreatePlate, &got), "");
    EXPECT_EQ(got, "untouched");
}

TEST_F(TechnologyPages, SaveAndQuitStoresTheSelectedTechnology)
{
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        record.selectedScreenTechnology = "PRISMEL C";
        WizardDriver driver = open(CompletenessData::ScreenTechnology);
        HVN_ScreenTechnologiesTable* table = accept()->getTable();
        const std::string name = table->selectedTechnologyName();
        ASSERT_EQ(name, "PRISMEL C");
        if (!selected)
            table->clearSelection();
        driver.clickSaveAndQuit();
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(record.selectedScreenTechnology, selected ? name : "");
        wizard.reset();
    }
}

TEST_F(TechnologyPages, ClickingARowStoresItInTheInk)
{
    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    HVN_ScreenTechnologiesTable* table = accept()->getTable();
    const int row = rowOf(table, "PRISMEL");
    ASSERT_GE(row, 0);
    const QRect rect = table->visualRect(table->getModel()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    const HVN_ScreenTechnologyRow& chosen = table->getModel()->getRows()[static_cast<std::size_t>(row)];
    EXPECT_EQ(record.inkLinearizations[1].getScreenTechnology(), "PRISMEL");
    EXPECT_EQ(record.inkLinearizations[1].getMinDot(), static_cast<int>(chosen.minDot));
    EXPECT_EQ(record.inkLinearizations[1].getToneValue(), chosen.toneValue);
    TestSupport::expectMatchesReference(driver.grabWindow(), "technology-accept");
}

TEST_F(TechnologyPages, BackFromAMinDotPageShowsTheNewChoice)
{
    record.reviewScreenPatches = true;
    WizardDriver driver = open(CompletenessData::SelectMindot);
    ASSERT_EQ(driver.currentId(), 15);
    HVN_MinDotControlStrip* strip = page<HVNW_SelectMindot>(15)->getStrip();
    const int size = strip->patchSize();
    const int pitch = size + 2;
    // Population 0.5, min dot 8.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(20 + 9 * pitch + size / 2, 20 + 3 * pitch + size / 2));
    ASSERT_TRUE(record.analysisPending);
    record.inkLinearizations[1].setScreenTechnology("PRISMEL", 0.25f, 4, 0.03);

    driver.clickBack();
    ASSERT_EQ(driver.currentId(), 14);
    EXPECT_FALSE(record.analysisPending);
    HVN_ScreenTechnologiesTable* table = accept()->getTable();
    const int row = rowOf(table, "PRISMEL");
    ASSERT_GE(row, 0);
    const HVN_ScreenTechnologyRow& shown = table->getModel()->getRows()[static_cast<std::size_t>(row)];
    EXPECT_EQ(shown.minDot, 8u);
    EXPECT_EQ(shown.dotPopulation, 0.5f);
    // The ink's own technology stays current and takes the new choice.
    EXPECT_EQ(table->getModel()->getCurrentRow(), row);
    EXPECT_EQ(record.inkLinearizations[1].getMinDot(), 8);
}

TEST_F(TechnologyPages, SelectPageAsksAlsoOnBack)
{
    record.reviewScreenPatches = true;
    WizardDriver driver = open(CompletenessData::ScreenCreation);
    ASSERT_EQ(driver.currentId(), 19);
    EXPECT_TRUE(select()->isComplete());
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    // The min-dot pages switched Save and quit off; this page has it again.
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    TestSupport::expectMatchesReference(driver.grabWindow(), "technology-select");

    bool asked = false;
    answerBox(QString(), question(), QMessageBox::No, &asked);
    driver.clickBack();
    EXPECT_TRUE(asked);
    EXPECT_NE(driver.currentId(), 19);

    // Next on the select page: a refused question keeps the page.
    for (int guard = 0; guard < 4 && driver.currentId() != 19; ++guard)
        driver.clickNext();
    ASSERT_EQ(driver.currentId(), 19);
    asked = false;
    answerBox(QString(), question(), QMessageBox::No, &asked);
    driver.clickNext();
    EXPECT_TRUE(asked);
    EXPECT_EQ(driver.currentId(), 19);
}

// No row to choose: the error label says so and what to do; Next is off for accepting, and on
// for inspecting the technologies (their pages show every patch and take back a rejection).
TEST_F(TechnologyPages, EmptyTableShowsTheErrorAndOnlyTheReviewGoesOn)
{
    for (const HVN_AnalysedPatch& entry : record.measurementAnalyser->getSelectedPatches())
        record.measurementAnalyser->rejectTechnology(entry.technology);
    for (bool review : {false, true}) {
        SCOPED_TRACE(review);
        record.reviewScreenPatches = review;
        WizardDriver driver = open(CompletenessData::ScreenTechnology);
        ASSERT_EQ(driver.currentId(), 14);
        EXPECT_EQ(accept()->getTable()->getModel()->rowCount(), 0);
        EXPECT_TRUE(accept()->getErrorLabel()->isVisible());
        EXPECT_EQ(accept()->getErrorLabel()->text(), "<p><b><font color='#ff3333' >" + tr("hvn.invalid_mindot") +
                                                          "</b></p>" + tr("hvn.no_mindot") + "<br>" +
                                                          tr("hvn.no_mindot.inspect_others"));
        // The empty table keeps the advice, with the accept and the inspect button.
        EXPECT_TRUE(accept()->getPressNextLabel()->isVisible());
        EXPECT_EQ(accept()->isComplete(), review);
        EXPECT_EQ(driver.isEnabled(WizardButton::Next), review);
        if (review) {
            driver.clickNext();
            EXPECT_EQ(driver.currentId(), 15);
        }
        wizard.reset();
    }
}

// The demo's min-dot strip read at 120 lpi: the analysis's only choice, Prismel min dot 7, has a
// tone value above 50 %, which the tone curve's transition cannot take. Its row is shown but
// cannot be chosen, nothing is proposed or stored in the ink, and the page says why; the review
// goes on to the min-dot pages, and the select page without a choice goes back without asking.
TEST_F(TechnologyPages, ARowAboveTheTransitionCannotBeChosenAndThePageSaysWhy)
{
    TestSupport::TempDir folder;
    std::string strip = TestSupport::readFile(std::filesystem::path(HALVORN_SOURCE_DIR) /
                                              "data/mondavel/measurements/Corrugated_Mark_Andy_CMYKOGV/0/mindot/"
                                              "Corrugated_Mark_Andy_CMYKOGV_12-01-26_09-30-00.it8");
    const std::size_t ruling = strip.find("SCREEN_RULING \"150\"");
    ASSERT_NE(ruling, std::string::npos);
    strip.replace(ruling, std::string("SCREEN_RULING \"150\"").size(), "SCREEN_RULING \"120\"");
    TestSupport::writeFile(folder.path() / "mindot.it8", strip);
    record.measurementAnalyser = std::make_shared<HVN_MeasurementAnalyser>((folder.path() / "mindot.it8").string(),
                                                                           Lumidra::Preferences(), Lumidra::Density);

    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    ASSERT_EQ(driver.currentId(), 14);
    HVN_ScreenTechnologiesTable* table = accept()->getTable();
    ASSERT_EQ(table->getModel()->rowCount(), 1);
    const HVN_ScreenTechnologyRow& row = table->getModel()->getRows().front();
    EXPECT_EQ(row.name, "PRISMEL");
    EXPECT_EQ(row.minDot, 7u);
    EXPECT_GT(row.toneValue, 0.5);
    EXPECT_FALSE(row.recommended);
    EXPECT_FALSE(row.takesTransition);
    const QModelIndex cell = table->getModel()->index(0, 1);
    EXPECT_EQ(table->getModel()->flags(cell), Qt::NoItemFlags);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), tr("hvn.mindot_above_transition_row"));
    EXPECT_EQ(cell.sibling(0, 4).data().toString(), QString("70.3 %"));
    EXPECT_EQ(table->getModel()->getCurrentRow(), -1);
    EXPECT_TRUE(table->selectedTechnologyName().empty());
    EXPECT_EQ(record.inkLinearizations[1].getMinDot(), 0);

    EXPECT_TRUE(accept()->getAcceptButton()->isChecked());
    EXPECT_TRUE(accept()->getErrorLabel()->isVisible());
    EXPECT_EQ(accept()->getErrorLabel()->text(), "<p><b><font color='#ff3333' >" + tr("hvn.invalid_mindot") +
                                                      "</b></p>" + tr("hvn.mindot_above_transition") + "<br>" +
                                                      tr("hvn.no_mindot.inspect_others"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    // Next waits for a choice that cannot be made: the page does not advise to press it.
    EXPECT_FALSE(accept()->getPressNextLabel()->isVisible());
    // A click on the row chooses nothing.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    EXPECT_TRUE(table->selectedTechnologyName().empty());
    EXPECT_EQ(record.inkLinearizations[1].getMinDot(), 0);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));

    // The review: on to the min-dot page of PRISMEL, nothing asked.
    QRadioButton* inspect = accept()->getInspectButton();
    QTest::mouseClick(inspect, Qt::LeftButton, Qt::NoModifier, QPoint(8, inspect->height() / 2));
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(accept()->getPressNextLabel()->isVisible());
    QRadioButton* acceptButton = accept()->getAcceptButton();
    QTest::mouseClick(acceptButton, Qt::LeftButton, Qt::NoModifier, QPoint(8, acceptButton->height() / 2));
    EXPECT_FALSE(accept()->getPressNextLabel()->isVisible());
    QTest::mouseClick(inspect, Qt::LeftButton, Qt::NoModifier, QPoint(8, inspect->height() / 2));
    EXPECT_TRUE(accept()->getPressNextLabel()->isVisible());
    {
        BoxRecorder boxes;
        driver.clickNext();
        EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_EQ(driver.currentId(), 15);
    for (int guard = 0; guard < 4 && driver.currentId() != 19; ++guard)
        driver.clickNext();
    ASSERT_EQ(driver.currentId(), 19);
    EXPECT_TRUE(select()->getErrorLabel()->isVisible());
    EXPECT_EQ(select()->getErrorLabel()->text(), "<p><b><font color='#ff3333' >" + tr("hvn.invalid_mindot") +
                                                      "</b></p>" + tr("hvn.mindot_above_transition") + "<br>" +
                                                      tr("hvn.no_mindot.back_to_mindots"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(select()->getPressNextLabel()->isVisible());
    {
        BoxRecorder boxes;
        driver.clickBack();
        EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_NE(driver.currentId(), 19);
    EXPECT_EQ(record.printUnits[1].screenName, "");
}

TEST_F(TechnologyPages, HelpLinksOfTheTechnologyPages)
{
    open(CompletenessData::ScreenTechnology);
    auto windows = [] {
        std::vector<HVN_InfoDetails*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* info = dynamic_cast<HVN_InfoDetails*>(widget))
                if (info->isVisible())
                    found.push_back(info);
        return found;
    };
    accept()->onLinkActivated("#rm_mindot");
    accept()->onLinkActivated("#rm_measurement");
    EXPECT_TRUE(windows().empty());
    accept()->onLinkActivated("#rm_screenname");
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(windows()[0]->findChildren<QLabel*>()[0]->text(),
              HVN_InfoDetails::header("hvn.info.screen_name") + tr("hvn.info.screen_name_details"));
    windows()[0]->close();
}

// Over a real curve set with a tone measurement of the ink and a screen server over a copy of
// the demo screens, whose "Circular" the screen tables name.
TEST_F(TechnologyPages, YesMakesTheInksScreenBehindTheDialog)
{
    using namespace CorvaneCalculator;
    // The curve product's data, also when the binary runs on its own.
    std::optional<ScopedEnvironment> curveData;
    if (!std::getenv("XJ_DATA_MONDAVEL"))
        curveData.emplace("XJ_DATA_MONDAVEL", std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/");
    TestSupport::TempDir curves;
    TestSupport::TempDir screens;
    ASSERT_TRUE(CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    std::filesystem::create_directories(curves.path() / "refdgc");
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string oldCurveSets, oldTemplates, extension;
    specs->GetCVCurveSet_Spec(oldCurveSets, extension);
    specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
    specs->SetCVCurveSet_Path(curves.str());
    specs->SetCVCurveSetTemplate_Path(curves.str());
    std::filesystem::copy_file(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/mondavel/FOGRA39L_CMYK.corvx",
                               curves.path() / "FOGRA39L_CMYK.corvx");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/screens"))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), screens.path() / entry.path().filename());
    ScopedEnvironment screenData("XJ_DATA_SCREENS", screens.str());

    longName = "Circular";
    proxy = std::make_shared<ScreenServerProxy>("localhost");
    useDefaultTables();
    CErrorHandler handler(0);
    try {
        record.curveSet.reset(HVN_CurveSet::create("TQZ_Film", "FOGRA39L_CMYK", &handler));
        const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        const CVCALC_TCGats layout((std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(), &handler);
        const std::string chart = (curves.path() / "P2P25_measured.it8").string();
        ASSERT_EQ(press->PrintChart(layout, record.curveSet->GetCurveSetCVStrategy(), chart, handler), 0);
        record.curveSet->makeMeasurementFromData("Magenta", {chart}, "<D50>");
    } catch (const HVN_Exception& e) {
        FAIL() << e.getMessage() << ": " << e.getDetail();
    }

    // PRISMEL C with min dot 14, which the screen set offers.
    record.measurementAnalyser->selectPatch({Lumidra::PrismelC, 0, 1}, 14, Lumidra::Population100);
    record.selectedScreenTechnology = "PRISMEL C";
    WizardDriver driver = open(CompletenessData::ScreenTechnology);
    ASSERT_EQ(driver.currentId(), 14);
    ASSERT_EQ(record.inkLinearizations[1].getScreenTechnology(), "PRISMEL C");
    ASSERT_EQ(record.inkLinearizations[1].getMinDot(), 14);
    // Error boxes are recorded once the question is answered.
    std::unique_ptr<BoxRecorder> errors;
    TestSupport::whenShown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), question());
        errors = std::make_unique<BoxRecorder>();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    driver.clickNext();
    ASSERT_TRUE(errors);
    for (const ShownBox& box : errors->boxes())
        ADD_FAILURE() << box.text.toStdString() << ": " << box.detail.toStdString();
    EXPECT_FALSE(record.printUnits[1].screenName.empty());
    EXPECT_EQ(record.printUnits[0].screenName, "");
    EXPECT_NE(driver.currentId(), 14);
    EXPECT_EQ(jobsInFlight(), 0);

    // With the measured curve set the measurement help names its formula and density standard.
    const int formula = static_cast<int>(record.getToneValueFormula());
    ASSERT_EQ(formula, 0);
    int count = 0;
    const char* const* densities = CMSWrapper::GetDensityList(count);
    const int standard = CVCALC_CCVCurveSet::getDensityFilterStandard();
    ASSERT_TRUE(standard >= 0 && standard < count);
    page<HVNW_SelectMindot>(15)->onLinkActivated("#rm_measurement");
    HVN_InfoDetails* help = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* info = dynamic_cast<HVN_InfoDetails*>(widget))
            if (info->isVisible())
                help = info;
    ASSERT_TRUE(help);
    const QString text = help->findChildren<QLabel*>()[0]->text();
    EXPECT_TRUE(text.contains("<b>Murray Davis</b>"));
    EXPECT_TRUE(text.endsWith(QString("<b>") + densities[standard] + "</b>.")) << text.toStdString();
    help->close();

    record.curveSet.reset();
    specs->SetCVCurveSet_Path(oldCurveSets);
    specs->SetCVCurveSetTemplate_Path(oldTemplates);
}

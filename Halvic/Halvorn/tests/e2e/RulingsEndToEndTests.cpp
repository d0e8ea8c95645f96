// One new CMYKOGV record walked as the operator does, its inks at the screen rulings the ink
// selection offers, each measured on the simulated table up to the proposed screen: taken where
// the page proposes one, otherwise the page's reason read and a min dot picked on the min-dot
// pages. Then one ink of a German record at 120 lpi, where the page gives its reason in German.
#include "EndToEndFixture.h"
#include "OperatorActions.h"

#include <HalvornWizard/HVNW_AcceptScreenTechnology.h>
#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasurePage.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>
#include <HalvornWizard/HVNW_CreatePlate.h>
#include <HalvornWizard/HVNW_CreatePrint.h>
#include <HalvornWizard/HVNW_CurvesAndTolerances.h>
#include <HalvornWizard/HVNW_ImagerAndPlateSettings.h>
#include <HalvornWizard/HVNW_InkPropertiesPage.h>
#include <HalvornWizard/HVNW_LinearizationDone.h>
#include <HalvornWizard/HVNW_NameAndDescription.h>
#include <HalvornWizard/HVNW_PressAndSubstrate.h>
#include <HalvornWizard/HVNW_Report.h>
#include <HalvornWizard/HVNW_SaveSeparationChart.h>
#include <HalvornWizard/HVNW_SelectInkAnilox.h>
#include <HalvornWizard/HVNW_SelectInkData.h>
#include <HalvornWizard/HVNW_SelectInkSet.h>
#include <HalvornWizard/HVNW_SelectInksToLinearize.h>
#include <HalvornWizard/HVNW_SelectMindot.h>
#include <HalvornWizard/HVNW_SelectScreenTechnology.h>
#include <HalvornWizard/HVNW_SelectTape.h>
#include <HalvornWizard/HVN_InkAniloxDialog.h>
#include <HalvornWizard/HVN_InkPropertiesDialog.h>
#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_InksTableModel.h>
#include <HalvornWizard/HVN_MinDotControlStrip.h>
#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>
#include <HalvornWizard/HVN_SettingsStep.h>
#include <HalvornWizard/HVN_TapeDialog.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornCore/HVN_OverviewTable.h>

#include <Bellimont/FieldNames.h>

#include <TestSupport/Files.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Halvic;
using namespace HalvornTest;

namespace {

constexpr int kWalkBound = 60000;  // a bound for the meter and a run, not a timing

// The ink set's inks in the ink selection's order, each at the ruling chosen in its row (violet
// keeps the table's default, 150 lpi), with the reason the accept page gives when the simulated
// table's strip leaves it no screen to propose (none: it proposes one). At 100 lpi the analysis
// accepts no min dot; at 120 lpi it accepts only min dots whose tone value is above 50 %.
struct InkAtRuling {
    const char* ink;
    const char* ruling;
    const char* noProposalReason;
};
const std::vector<InkAtRuling> kInksAtRulings = {
    {"cyan", "100 lpi", "hvn.no_mindot"}, {"magenta", "120 lpi", "hvn.mindot_above_transition"},
    {"yellow", "133 lpi", nullptr},       {"black", "150 lpi", nullptr},
    {"orange", "175 lpi", nullptr},       {"green", "200 lpi", nullptr},
    {"violet", nullptr, nullptr}};

// How an ink reached "Linearisation done".
enum class Road { Proposed, PickedOnTheStrip };

class RulingsWalk : public WizardEndToEndFixture {
protected:
    static void clickRadio(QRadioButton* radio)
    {
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
    }
    // The settings page's row of that field typed (numbers with the locale's decimal sign).
    void typeField(const char* field, const char* text, const char* page)
    {
        auto* settings = dynamic_cast<HVN_SettingsStep*>(currentStep());
        ASSERT_NE(settings, nullptr) << page;
        for (const auto& parameter : settings->parameters())
            if (parameter->editor()->fieldName() == field) {
                typeInto(parameter->editor()->widget(), localNumber(text));
                return;
            }
        FAIL() << page << ": no row of " << field;
    }

    // ---- the settings of a new CMYKOGV record

    void settings(const char* name)
    {
        ASSERT_NE(expectPage<HVNW_NameAndDescription>("name and description"), nullptr);
        auto* nameEdit = currentStep()->findChild<QLineEdit*>();
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setFocus();
        QTest::keyClicks(nameEdit, name);
        ASSERT_NO_FATAL_FAILURE(next("name and description"));

        ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
        ASSERT_NO_FATAL_FAILURE(typeField(kFieldName_PressBrand, "Mark Andy", "press and substrate"));
        ASSERT_NO_FATAL_FAILURE(typeField(kFieldName_ConsumableMaterial, "Corrugated board", "press and substrate"));
        ASSERT_NO_FATAL_FAILURE(next("press and substrate"));

        ASSERT_NE(expectPage<HVNW_ImagerAndPlateSettings>("imager and plate"), nullptr);
        for (const auto& [field, text] : std::vector<std::pair<const char*, const char*>>{
                 {kFieldName_ImagingDevice, "CDI Crystal 5080"}, {kFieldName_PlateMakingPlateType, "DPC 2.84"},
                 {kFieldName_PlateMakingPlateThickness, "2.84"}, {kFieldName_PlateMakingPlateRelief, "1.2"},
                 {kFieldName_PlateMakingPlateHardness, "35"}})
            ASSERT_NO_FATAL_FAILURE(typeField(field, text, "imager and plate"));
        QComboBox* optics = nullptr;
        for (QComboBox* combo : currentStep()->findChildren<QComboBox*>())
            if (combo->findText("Optics40") >= 0 && combo->findText("Optics25") >= 0)
                optics = combo;
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(optics, "Optics40", "imager and plate"));
        ASSERT_NO_FATAL_FAILURE(next("imager and plate"));

        ASSERT_NE(expectPage<HVNW_CurvesAndTolerances>("curves and tolerances"), nullptr);
        ASSERT_NO_FATAL_FAILURE(
            chooseByKeys(currentStep()->findChild<QComboBox*>(), "FOGRA39L_CMYK", "curves and tolerances"));
        ASSERT_NO_FATAL_FAILURE(next("curves and tolerances"));

        ASSERT_NE(expectPage<HVNW_SelectInkSet>("ink set"), nullptr);
        auto* inkSets = currentStep()->findChild<QComboBox*>();
        ASSERT_NE(inkSets, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(inkSets, inkSets->itemText(inkSets->findData("CMYKOGV")), "ink set"));
        ASSERT_NO_FATAL_FAILURE(next("ink set"));

        ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkData, HVN_InkPropertiesDialog>(
            "ink data", "ink data", {{0, "Siegwerk"}, {1, "Water based"}, {2, "33"}})));
        ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkAnilox, HVN_InkAniloxDialog>(
            "anilox", "anilox", {{0, "Zecher"}, {1, "Hexagonal 60"}, {2, "400"}, {3, "45"}, {4, "4.5"}})));
        ASSERT_NO_FATAL_FAILURE(
            (inkPropertyPage<HVNW_SelectTape, HVN_TapeDialog>("tape", "tape", {{0, "Lohmann"}, {1, "Soft"}})));
    }

    // ---- one ink

    // The ink's row clicked and its ruling chosen in the row's editor (or the default kept).
    void selectInk(std::size_t index, const InkAtRuling& ink)
    {
        auto* selection = expectPage<HVNW_SelectInksToLinearize>("ink selection");
        ASSERT_NE(selection, nullptr);
        HVN_InksTable* table = selection->inksTable();
        const int row = static_cast<int>(index);
        ASSERT_EQ(table->model()->index(row, HVN_InksTableModel::InkNameColumn).data().toString().toLower().toStdString(),
                  ink.ink);
        clickCell(table, table->model()->index(row, HVN_InksTableModel::InkNameColumn));
        const QModelIndex cell = table->model()->index(row, HVN_InksTableModel::RulingColumn);
        if (ink.ruling) {
            ASSERT_NO_FATAL_FAILURE(chooseRuling(table, row, ink.ruling));
        }
        ASSERT_EQ(cell.data().toString().toStdString(), ink.ruling ? ink.ruling : "150 lpi") << "ink selection";
        ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1) << "ink selection";
        ASSERT_EQ(table->selectionModel()->selectedRows().front().row(), row) << "ink selection";
        ASSERT_NO_FATAL_FAILURE(next("ink selection"));
    }

    // The separation chart (its folder chosen once), the plate and the print.
    void chartPlateAndPrint()
    {
        ASSERT_NE(expectPage<HVNW_SaveSeparationChart>("separation chart"), nullptr);
        auto* folder = currentStep()->findChild<QLineEdit*>("mFolderLocation");
        ASSERT_NE(folder, nullptr);
        if (folder->text() != QString::fromStdString(charts.str())) {
            answers->expect("chart folder dialog", pickFolder(QString::fromStdString(charts.str()), "separation chart"));
            QTest::mouseClick(currentStep()->findChild<QPushButton*>(), Qt::LeftButton);
            QApplication::processEvents();
            expectNoUnexpectedWindows("separation chart");
        }
        ASSERT_NO_FATAL_FAILURE(next("separation chart"));
        ASSERT_NE(expectPage<HVNW_CreatePlate>("plate"), nullptr);
        ASSERT_NO_FATAL_FAILURE(next("plate"));
        ASSERT_NE(expectPage<HVNW_CreatePrint>("print"), nullptr);
        ASSERT_NO_FATAL_FAILURE(next("print"));
    }

    // A run on the simulated table, then Next.
    void measureAndGoOn(HVNW_AutoMeasurePage* page, const char* what)
    {
        ASSERT_NO_FATAL_FAILURE(measureOnTheTable(page, *driver, what));
        ASSERT_NO_FATAL_FAILURE(next(what));
    }

    // The accept page: the proposed screen taken with Yes, or (when the page proposes none) its
    // reason checked, the technologies inspected, a min dot picked and its screen made.
    Road acceptOrPick(const char* expectedReason)
    {
        auto* accept = expectPage<HVNW_AcceptScreenTechnology>("accept technology");
        if (!accept)
            return Road::Proposed;
        // The review of an earlier ink is still chosen: the operator turns to accepting.
        clickRadio(accept->getAcceptButton());
        const auto& rows = accept->getTable()->getModel()->getRows();
        const HVN_ScreenTechnologyRow* proposed = nullptr;
        for (const HVN_ScreenTechnologyRow& row : rows) {
            // Every row the table lets the operator choose is one the transition takes.
            EXPECT_EQ(row.takesTransition, row.toneValue <= 0.5) << row.name << " " << row.minDot;
            if (row.recommended && !proposed)
                proposed = &row;
        }
        EXPECT_EQ(proposed == nullptr, expectedReason != nullptr) << "accept technology: a proposal";
        if (proposed) {
            EXPECT_LE(proposed->toneValue, 0.5) << proposed->name;
            EXPECT_EQ(accept->getTable()->selectedTechnologyName(), proposed->name)
                << "accept technology: the proposal is not selected";
            EXPECT_FALSE(accept->getErrorLabel()->isVisible());
            answerCreationQuestion();
            next("accept technology");
            return Road::Proposed;
        }
        // No proposal: the page says why and what to do, Next is off until the review.
        EXPECT_TRUE(accept->getErrorLabel()->isVisible());
        const char* reason = expectedReason ? expectedReason : "hvn.no_mindot";
        EXPECT_EQ(accept->getErrorLabel()->text(), "<p><b><font color='#ff3333' >" + tr("hvn.invalid_mindot") +
                                                       "</b></p>" + tr(reason) + "<br>" +
                                                       tr("hvn.no_mindot.inspect_others"));
        EXPECT_FALSE(driver->isEnabled(WizardButton::Next)) << "accept technology: Next without a screen";
        clickRadio(accept->getInspectButton());
        next("accept technology");
        pickOnTheStrips();
        return Road::PickedOnTheStrip;
    }

    // On the first min-dot page that has one, a patch clicked that can be chosen, whose tone
    // value the transition takes and whose screen the demo's set holds; then that technology's
    // row on the select page and Yes.
    void pickOnTheStrips()
    {
        std::string picked;
        for (int pages = 0; pages < 10 && current<HVNW_SelectMindot>(); ++pages) {
            auto* mindot = current<HVNW_SelectMindot>();
            HVN_MinDotControlStrip* strip = mindot->getStrip();
            const int columns = static_cast<int>(strip->columns().size());
            const auto& patches = strip->patches();
            for (std::size_t i = 0; i < patches.size() && picked.empty() && columns > 2; ++i) {
                const int row = static_cast<int>(i) / (columns - 2);
                const int column = static_cast<int>(i) % (columns - 2) + 1;
                const unsigned minDot = strip->columns()[static_cast<std::size_t>(column)];
                if (row == 0 || !patches[i].selectable || patches[i].toneValue > 0.5 || patches[i].toneValue <= 0.0 ||
                    !offeredByTheDemoSet(mindot->getScreenTechnology(), minDot))
                    continue;
                clickStripPatch(strip, row, column, mindot->getScreenTechnology().c_str());
                picked = mindot->getScreenTechnology();
            }
            ASSERT_NO_FATAL_FAILURE(next("min-dot page"));
        }
        ASSERT_FALSE(picked.empty()) << "no min-dot page offered a patch to pick";

        auto* select = expectPage<HVNW_SelectScreenTechnology>("select technology");
        ASSERT_NE(select, nullptr);
        HVN_ScreenTechnologiesTable* table = select->getTable();
        const auto& rows = table->getModel()->getRows();
        int row = -1;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == picked)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0) << "select technology: no row " << picked;
        clickCell(table, table->getModel()->index(row, 1));
        ASSERT_EQ(table->selectedTechnologyName(), picked) << "select technology";
        answerCreationQuestion();
        ASSERT_NO_FATAL_FAILURE(next("select technology"));
    }

    // Whether the demo's screen set of Optics40 ("Optics40_Standard") holds the technology at
    // that min dot (the screen table of the demo resources).
    static bool offeredByTheDemoSet(const std::string& technology, unsigned minDot)
    {
        static const std::string table =
            TestSupport::readFile(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/resources/ScreenSetTable.tsv");
        const std::string row = "Optics40_Standard\t" + technology + "\t" + std::to_string(minDot) + "\t";
        return table.find("\n" + row) != std::string::npos || table.rfind(row, 0) == 0;
    }

    // One ink from the ink selection to "Linearisation done".
    Road linearise(std::size_t index, const InkAtRuling& ink)
    {
        selectInk(index, ink);
        if (HasFatalFailure())
            return Road::Proposed;
        chartPlateAndPrint();
        if (HasFatalFailure())
            return Road::Proposed;
        measureAndGoOn(expectPage<HVNW_AutoMeasureTone>("tone measuring"), "tone measuring");
        if (HasFatalFailure())
            return Road::Proposed;
        measureAndGoOn(expectPage<HVNW_AutoMeasureMindot>("min-dot measuring"), "min-dot measuring");
        if (HasFatalFailure())
            return Road::Proposed;
        const Road road = acceptOrPick(ink.noProposalReason);
        EXPECT_NE(expectPage<HVNW_LinearizationDone>("linearisation done"), nullptr);
        return road;
    }
};

}  // namespace

// The record's seven inks at the six offered rulings: each reaches "Linearisation done", by the
// proposed screen or, where the page proposes none, by a min dot picked on the strips; the
// report then names a screen for every ink.
TEST_F(RulingsWalk, EveryOfferedRulingReachesLinearisationDone)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    std::map<std::string, Road> roads;
    runWizard(window->overviewControls()->addButton(), [&] {
        ASSERT_NO_FATAL_FAILURE(settings("Corrugated rulings"));
        for (std::size_t i = 0; i < kInksAtRulings.size(); ++i) {
            const InkAtRuling& ink = kInksAtRulings[i];
            SCOPED_TRACE(std::string(ink.ink) + " at " + (ink.ruling ? ink.ruling : "150 lpi"));
            roads[ink.ink] = linearise(i, ink);
            if (HasFatalFailure())
                return;
            auto* done = expectPage<HVNW_LinearizationDone>("linearisation done");
            ASSERT_NE(done, nullptr);
            clickRadio(done->linearizeButton());
            ASSERT_NO_FATAL_FAILURE(next("linearisation done"));
        }
        auto* report = expectPage<HVNW_Report>("report");
        ASSERT_NE(report, nullptr);
        QAbstractItemModel* model = report->inksTable()->model();
        ASSERT_EQ(model->rowCount(), static_cast<int>(kInksAtRulings.size()));
        for (int row = 0; row < model->rowCount(); ++row) {
            EXPECT_FALSE(model->index(row, HVN_InksTableModel::ScreenColumn).data().toString().isEmpty())
                << "report: no screen for " << kInksAtRulings[static_cast<std::size_t>(row)].ink;
        }
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("report: Save and quit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kWalkBound)) << "report: Save and quit";
    });
    // The walk's table of rulings: which road each ink took.
    for (const InkAtRuling& ink : kInksAtRulings)
        if (roads.count(ink.ink))
            std::printf("%-8s %-8s %s\n", ink.ink, ink.ruling ? ink.ruling : "150 lpi",
                        roads[ink.ink] == Road::Proposed ? "proposed screen" : "picked on the strips");
    for (const InkAtRuling& ink : kInksAtRulings)
        EXPECT_EQ(roads[ink.ink], ink.noProposalReason ? Road::PickedOnTheStrip : Road::Proposed) << ink.ink;
}

// In German, cyan at 120 lpi: the page gives its reason and advice in German (every page is
// checked for English texts of the program's table) and the ink goes on by the strips.
TEST_F(RulingsWalk, GermanInkAt120GetsTheReasonInGerman)
{
    const ScopedLanguage texts("de");
    const ScopedGermanLocale german;
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    runWizard(window->overviewControls()->addButton(), [&] {
        ASSERT_NO_FATAL_FAILURE(settings("Wellpappe 120"));
        EXPECT_EQ(linearise(0, {"cyan", "120 lpi", "hvn.mindot_above_transition"}), Road::PickedOnTheStrip);
        if (HasFatalFailure())
            return;
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("linearisation done: Save and quit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kWalkBound)) << "Save and quit";
    });
}

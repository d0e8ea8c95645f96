// The wizard driven end to end as the operator does: from an empty demo installation through
// Add on the main window, the settings, four inks measured on the simulated table, the report
// and Save and quit; then the store, the curve set, the state file, the charts and the
// measurement files read by tools of their own, and the record reopened with Edit.
#include "EndToEndFixture.h"
#include "OperatorActions.h"

#include "SettingsFixture.h"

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
#include <HalvornWizard/HVN_InkPropertiesTable.h>
#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_InksTableModel.h>
#include <HalvornWizard/HVN_MinDotControlStrip.h>
#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>
#include <HalvornWizard/HVN_SettingsStep.h>
#include <HalvornWizard/HVN_TapeDialog.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_OverviewTable.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>
#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Ivrolek/View.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ubrisset/HVNAutoMeasureFrame.h>

#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/SqliteConnections.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using namespace Halvic;
using namespace HalvornTest;
namespace fs = std::filesystem;

namespace {

constexpr int kBound = 60000;  // a bound for the meter and a run, not a timing

const char* const kInks[] = {"Cyan", "Magenta", "Yellow", "Black"};

// What the operator types, numbers in English (typed with the locale's decimal mark).
struct Typed {
    const char* name = "Label PE 60 Gallus";
    const char* description = "White PE, UV inks, end to end";
    std::vector<std::pair<const char*, const char*>> press = {
        {kFieldName_PressBrand, "Gallus"},          {kFieldName_PressType, "ECS 340"},
        {kFieldName_PrintingSpeed, "120.5"},        {kFieldName_SizeWidth, "330.25"},
        {kFieldName_ConsumableMaterial, "PE"},      {kFieldName_ConsumableName, "White PE 60"},
        {kFieldName_ConsumableThickness, "60"}};
    std::vector<std::pair<const char*, const char*>> imager = {
        {kFieldName_ImagingDevice, "CDI Spark 4260"}, {kFieldName_PlateMakingPlateType, "DPR 1.14"},
        {kFieldName_PlateMakingPlateThickness, "1.14"}, {kFieldName_PlateMakingPlateRelief, "0.6"},
        {kFieldName_PlateMakingPlateHardness, "68"}};
    const char* optics = "Optics40";
    const char* job = "MDS_Optics40";
    // Ink data, anilox and tape rows of their dialogs.
    std::vector<std::pair<int, const char*>> ink = {{0, "Siegwerk"}, {1, "UV"}, {2, "31"}};
    std::vector<std::pair<int, const char*>> anilox = {{0, "Zecher"}, {1, "Hexagonal 60"}, {2, "800"}, {3, "45"}, {4, "2.5"}};
    std::vector<std::pair<int, const char*>> tape = {{0, "Lohmann"}, {1, "Medium"}};
    const char* cyanRuling = "175 lpi";
};

// A process's exit status and output.
struct ToolRun {
    int exitCode = -1;
    bool finished = false;
    std::string output;
};

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(kBound))
        return run;
    run.finished = process.waitForFinished(kBound) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAll().toStdString();
    return run;
}

class WizardEndToEnd : public WizardEndToEndFixture {
protected:
    // ---- helpers on the current page

    template <typename T> T* child(const char* page) const
    {
        T* found = currentStep() ? currentStep()->findChild<T*>() : nullptr;
        EXPECT_NE(found, nullptr) << page << ": no " << T::staticMetaObject.className();
        return found;
    }
    QWidget* editorOf(const char* fieldName, const char* page) const
    {
        auto* settings = dynamic_cast<HVN_SettingsStep*>(currentStep());
        if (!settings) {
            ADD_FAILURE() << page << ": not a settings page";
            return nullptr;
        }
        for (const auto& parameter : settings->parameters())
            if (parameter->editor()->fieldName() == fieldName)
                return parameter->editor()->widget();
        ADD_FAILURE() << page << ": no row of " << fieldName;
        return nullptr;
    }
    // ---- stages of the road

    void settingsStage(const Typed& typed)
    {
        auto* namePage = expectPage<HVNW_NameAndDescription>("name and description");
        ASSERT_NE(namePage, nullptr);
        QLineEdit* name = child<QLineEdit>("name and description");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, typed.name);
        QTextEdit* description = child<QTextEdit>("name and description");
        ASSERT_NE(description, nullptr);
        description->setFocus();
        QTest::keyClicks(description, typed.description);
        ASSERT_NO_FATAL_FAILURE(next("name and description"));

        ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
        for (const auto& [field, text] : typed.press)
            ASSERT_NO_FATAL_FAILURE(typeInto(editorOf(field, "press and substrate"), localNumber(text)));
        ASSERT_NO_FATAL_FAILURE(next("press and substrate"));

        ASSERT_NE(expectPage<HVNW_ImagerAndPlateSettings>("imager and plate"), nullptr);
        for (const auto& [field, text] : typed.imager)
            ASSERT_NO_FATAL_FAILURE(typeInto(editorOf(field, "imager and plate"), localNumber(text)));
        QComboBox* optics = nullptr;
        for (QComboBox* combo : currentStep()->findChildren<QComboBox*>())
            if (combo->findText(typed.optics) >= 0 && combo->findText("Optics25") >= 0)
                optics = combo;
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(optics, typed.optics, "imager and plate"));
        ASSERT_NO_FATAL_FAILURE(next("imager and plate"));

        ASSERT_NE(expectPage<HVNW_CurvesAndTolerances>("curves and tolerances"), nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(child<QComboBox>("curves and tolerances"), "FOGRA39L_CMYK",
                                             "curves and tolerances"));
        ASSERT_NO_FATAL_FAILURE(next("curves and tolerances"));

        ASSERT_NE(expectPage<HVNW_SelectInkSet>("ink set"), nullptr);
        QComboBox* inkSets = child<QComboBox>("ink set");
        ASSERT_NE(inkSets, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(inkSets, inkSets->itemText(inkSets->findData("CMYK")), "ink set"));
        ASSERT_NO_FATAL_FAILURE(next("ink set"));
    }

    void inkPropertiesStage(const Typed& typed)
    {
        ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkData, HVN_InkPropertiesDialog>(
            "ink data", "ink data dialog", typed.ink)));
        ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkAnilox, HVN_InkAniloxDialog>(
            "anilox", "anilox dialog", typed.anilox)));
        ASSERT_NO_FATAL_FAILURE(
            (inkPropertyPage<HVNW_SelectTape, HVN_TapeDialog>("tape", "tape dialog", typed.tape)));
    }

    // The ink selection: a click on the ink's row, for the first ink also its ruling chosen in
    // the table's editor.
    void selectInkStage(int ink, const char* ruling)
    {
        auto* selection = expectPage<HVNW_SelectInksToLinearize>("ink selection");
        ASSERT_NE(selection, nullptr) << kInks[ink];
        HVN_InksTable* table = selection->inksTable();
        // The ink set names its inks in lower case.
        ASSERT_EQ(table->model()->index(ink, HVN_InksTableModel::InkNameColumn).data().toString().toLower().toStdString(),
                  QString(kInks[ink]).toLower().toStdString());
        clickCell(table, table->model()->index(ink, HVN_InksTableModel::InkNameColumn));
        if (ruling) {
            ASSERT_NO_FATAL_FAILURE(chooseRuling(table, ink, ruling));
        }
        ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1) << "ink selection";
        ASSERT_EQ(table->selectionModel()->selectedRows().front().row(), ink) << "ink selection";
        ASSERT_NO_FATAL_FAILURE(next("ink selection"));
    }

    // The separation chart (the folder chosen on the first ink), the plate and the print.
    void chartPlatePrintStage(bool chooseFolder)
    {
        ASSERT_NE(expectPage<HVNW_SaveSeparationChart>("separation chart"), nullptr);
        auto* folder = currentStep()->findChild<QLineEdit*>("mFolderLocation");
        ASSERT_NE(folder, nullptr);
        if (chooseFolder) {
            answers->expect("chart folder dialog", pickFolder(QString::fromStdString(charts.str()), "separation chart"));
            QPushButton* select = currentStep()->findChild<QPushButton*>();
            ASSERT_NE(select, nullptr);
            QTest::mouseClick(select, Qt::LeftButton);
            QApplication::processEvents();
            expectNoUnexpectedWindows("separation chart");
        }
        ASSERT_EQ(fs::path(folder->text().toStdString()), charts.path()) << "separation chart";
        ASSERT_NO_FATAL_FAILURE(next("separation chart"));
        ASSERT_NE(expectPage<HVNW_CreatePlate>("plate"), nullptr);
        ASSERT_NO_FATAL_FAILURE(next("plate"));
        ASSERT_NE(expectPage<HVNW_CreatePrint>("print"), nullptr);
        ASSERT_NO_FATAL_FAILURE(next("print"));
    }

    // A run on the simulated table, then the frame's texts after the run (the instrument, the
    // count, the values of a patch) and a picture of the measured page.
    void measureAndCheckTexts(HVNW_AutoMeasurePage* page, const char* what)
    {
        ASSERT_NO_FATAL_FAILURE(measureOnTheTable(page, *driver, what));
        // With a patch's values shown, the widest texts of the page.
        ASSERT_NO_FATAL_FAILURE(pointAtTheChart(page, what));
        expectReadableTexts((std::string(what) + " after the run").c_str());
        driver->saveStageScreenshot("measured");
    }
    void measureStage(int ink)
    {
        auto* tone = expectPage<HVNW_AutoMeasureTone>("tone measuring");
        ASSERT_NE(tone, nullptr) << kInks[ink];
        ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(tone, "tone measuring"));
        ASSERT_NO_FATAL_FAILURE(next("tone measuring"));
        auto* mindot = expectPage<HVNW_AutoMeasureMindot>("min-dot measuring");
        ASSERT_NE(mindot, nullptr) << kInks[ink];
        ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(mindot, "min-dot measuring"));
        ASSERT_NO_FATAL_FAILURE(next("min-dot measuring"));
    }

    // The long name of the screen that the demo's screen set of Optics40 labels
    // ("Optics40_Standard") holds for the technology and min dot, read from its table; empty when
    // the set holds none.
    static std::string screenOffered(const std::string& technology, unsigned minDot)
    {
        const std::string table =
            TestSupport::readFile(fs::path(HALVORN_SOURCE_DIR) / "data/resources/ScreenSetTable.tsv");
        std::istringstream lines(table);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream cells(line);
            std::string set, name, dot, id, longName;
            std::getline(cells, set, '\t');
            std::getline(cells, name, '\t');
            std::getline(cells, dot, '\t');
            std::getline(cells, id, '\t');
            std::getline(cells, longName, '\t');
            if (set == "Optics40_Standard" && name == technology && dot == std::to_string(minDot))
                return longName;
        }
        return std::string();
    }
    static bool offered(const std::string& technology, unsigned minDot)
    {
        return !screenOffered(technology, minDot).empty();
    }

    // The proposed screen accepted: "Accept the proposed screen" clicked, the recommended row
    // (preselected) kept, Yes to the creation question; the wizard skips the min-dot pages and
    // the technology selection. The accepted screen's long name is kept for the ink.
    void acceptProposedStage(int ink)
    {
        auto* accept = expectPage<HVNW_AcceptScreenTechnology>("accept technology");
        ASSERT_NE(accept, nullptr);
        QRadioButton* proposed = accept->getAcceptButton();
        QTest::mouseClick(proposed, Qt::LeftButton, Qt::NoModifier, QPoint(8, proposed->height() / 2));
        ASSERT_TRUE(proposed->isChecked()) << "accept technology: accept the proposed screen";
        HVN_ScreenTechnologiesTable* table = accept->getTable();
        const auto& rows = table->getModel()->getRows();
        int recommended = -1;
        for (std::size_t i = 0; i < rows.size() && recommended < 0; ++i)
            if (rows[i].recommended)
                recommended = static_cast<int>(i);
        ASSERT_GE(recommended, 0) << "accept technology: no proposed screen";
        const HVN_ScreenTechnologyRow& row = rows[static_cast<std::size_t>(recommended)];
        ASSERT_EQ(table->selectedTechnologyName(), row.name)
            << "accept technology: the proposal is not selected";
        ASSERT_EQ(table->selectedMinDot(), row.minDot) << "accept technology";
        const std::string longName = screenOffered(row.name, row.minDot);
        ASSERT_FALSE(longName.empty())
            << "accept technology: the demo's screen set holds no " << row.name << " " << row.minDot;
        // The analysis never proposes a min dot below 3.
        EXPECT_GE(row.minDot, 3u) << "accept technology";
        acceptedScreens[ink] = longName;
        answerCreationQuestion();
        ASSERT_NO_FATAL_FAILURE(next("accept technology"));
    }

    // The technologies inspected, a selectable patch clicked on a min-dot page, a technology
    // selected and Yes to the creation question.
    void reviewTechnologyStage()
    {
        auto* accept = expectPage<HVNW_AcceptScreenTechnology>("accept technology");
        ASSERT_NE(accept, nullptr);
        QRadioButton* inspect = accept->getInspectButton();
        QTest::mouseClick(inspect, Qt::LeftButton, Qt::NoModifier, QPoint(8, inspect->height() / 2));
        ASSERT_TRUE(inspect->isChecked()) << "accept technology: inspect";
        ASSERT_NO_FATAL_FAILURE(next("accept technology"));

        bool clicked = false;
        for (int pages = 0; pages < 10 && current<HVNW_SelectMindot>(); ++pages) {
            auto* mindot = current<HVNW_SelectMindot>();
            HVN_MinDotControlStrip* strip = mindot->getStrip();
            // PRISMEL C: its strip's patches print tints that make screens of the demo's set.
            if (!clicked && mindot->getScreenTechnology() == "PRISMEL C" && strip->patchSize() > 0) {
                const int columns = static_cast<int>(strip->columns().size());
                const auto& patches = strip->patches();
                for (std::size_t i = 0; i < patches.size() && !clicked; ++i) {
                    const int row = static_cast<int>(i) / (columns - 2);
                    const int column = static_cast<int>(i) % (columns - 2) + 1;
                    const unsigned minDot = strip->columns()[static_cast<std::size_t>(column)];
                    if (!patches[i].selectable || row == 0 || !offered(mindot->getScreenTechnology(), minDot) ||
                        (row == strip->selectedRow() && column == strip->selectedColumn()))
                        continue;
                    clickStripPatch(strip, row, column, ("min-dot page " + mindot->getScreenTechnology()).c_str());
                    clicked = true;
                    clickedTechnology = mindot->getScreenTechnology();
                }
            }
            ASSERT_NO_FATAL_FAILURE(next("min-dot page"));
        }
        ASSERT_TRUE(clicked) << "no min-dot page offered a selectable patch";

        auto* select = expectPage<HVNW_SelectScreenTechnology>("select technology");
        ASSERT_NE(select, nullptr);
        HVN_ScreenTechnologiesTable* table = select->getTable();
        int row = -1;
        const auto& rows = table->getModel()->getRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == clickedTechnology)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0) << "select technology: no row " << clickedTechnology;
        clickCell(table, table->getModel()->index(row, 1));
        ASSERT_EQ(table->selectedTechnologyName(), clickedTechnology) << "select technology";
        answerCreationQuestion();
        ASSERT_NO_FATAL_FAILURE(next("select technology"));
    }

    void linearizationDoneStage(int ink)
    {
        auto* done = expectPage<HVNW_LinearizationDone>("linearisation done");
        ASSERT_NE(done, nullptr) << kInks[ink];
        QRadioButton* linearize = done->linearizeButton();
        QTest::mouseClick(linearize, Qt::LeftButton, Qt::NoModifier, QPoint(8, linearize->height() / 2));
        ASSERT_NO_FATAL_FAILURE(next("linearisation done"));
    }

    // The report: the screen and curve of every ink as its table shows them.
    void reportStage()
    {
        auto* report = expectPage<HVNW_Report>("report");
        ASSERT_NE(report, nullptr);
        QAbstractItemModel* model = report->inksTable()->model();
        ASSERT_EQ(model->rowCount(), 4);
        for (int row = 0; row < 4; ++row) {
            const QString screen = model->index(row, HVN_InksTableModel::ScreenColumn).data().toString();
            const QString curve = model->index(row, HVN_InksTableModel::CurveColumn).data().toString();
            EXPECT_FALSE(screen.isEmpty()) << "report: no screen for " << kInks[row];
            EXPECT_FALSE(curve.isEmpty()) << "report: no curve for " << kInks[row];
            reportScreens.push_back(screen.toStdString());
            reportCurves.push_back(curve.toStdString());
        }
    }

    // The report names the accepted screen of each ink that took the proposal ("<mnemonic>
    // (<long name>)"); the store holds the same mnemonics (checkStore).
    void checkAcceptedScreens()
    {
        ASSERT_EQ(acceptedScreens.size(), 2u) << "inks that took the proposed screen";
        ASSERT_EQ(reportScreens.size(), 4u);
        for (const auto& [ink, longName] : acceptedScreens) {
            const std::string& shown = reportScreens[static_cast<std::size_t>(ink)];
            const std::size_t open = shown.find(" (");
            ASSERT_NE(open, std::string::npos) << "report: " << kInks[ink] << " shows " << shown;
            EXPECT_FALSE(shown.substr(0, open).empty()) << "report: " << kInks[ink] << " has no screen name";
            EXPECT_EQ(shown.substr(open), " (" + longName + ")") << "report: " << kInks[ink];
        }
    }

    // From Add to Save and quit.
    void theRoad(const Typed& typed)
    {
        ASSERT_NO_FATAL_FAILURE(makeWindow());
        runWizard(window->overviewControls()->addButton(), [&] {
            ASSERT_NO_FATAL_FAILURE(settingsStage(typed));
            ASSERT_NO_FATAL_FAILURE(inkPropertiesStage(typed));
            for (int ink = 0; ink < 4; ++ink) {
                SCOPED_TRACE(kInks[ink]);
                ASSERT_NO_FATAL_FAILURE(selectInkStage(ink, ink == 0 ? typed.cyanRuling : nullptr));
                ASSERT_NO_FATAL_FAILURE(chartPlatePrintStage(ink == 0));
                ASSERT_NO_FATAL_FAILURE(measureStage(ink));
                // Magenta and Yellow take the proposed screen, Cyan and Black are reviewed.
                if (ink == 1 || ink == 2)
                    ASSERT_NO_FATAL_FAILURE(acceptProposedStage(ink));
                else
                    ASSERT_NO_FATAL_FAILURE(reviewTechnologyStage());
                ASSERT_NO_FATAL_FAILURE(linearizationDoneStage(ink));
            }
            ASSERT_NO_FATAL_FAILURE(reportStage());
            ASSERT_NO_FATAL_FAILURE(checkAcceptedScreens());
            driver->clickSaveAndQuit();
            expectNoUnexpectedWindows("report: Save and quit");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "report: Save and quit";
        });
    }

    // ---- what the road left behind

    // The store read by python3's sqlite3 module: the record of that name at stage step 19 with
    // the typed values, four print units with the screens the report showed.
    void checkStore(const Typed& typed)
    {
        std::string expected = "{";
        const auto add = [&expected](const std::string& key, const std::string& json) {
            if (expected.size() > 1)
                expected += ", ";
            expected += "\"" + key + "\": " + json;
        };
        const auto text = [](const char* value) { return "\"" + std::string(value) + "\""; };
        add("PrintingConditionName", text(typed.name));
        add("PrintingConditionDescription", text(typed.description));
        for (const auto& [field, value] : typed.press)
            add(field, std::string(field) == kFieldName_PressBrand || std::string(field) == kFieldName_PressType ||
                               std::string(field) == kFieldName_ConsumableMaterial ||
                               std::string(field) == kFieldName_ConsumableName
                           ? text(value)
                           : std::string(value));
        for (const auto& [field, value] : typed.imager)
            add(field, std::string(field) == kFieldName_ImagingDevice ||
                               std::string(field) == kFieldName_PlateMakingPlateType
                           ? text(value)
                           : std::string(value));
        add("ImagingOpticsType", text(typed.optics));
        add("InkSetName", "\"CMYK\"");
        add("CurveSetTemplateName", "\"FOGRA39L_CMYK.corvx\"");
        expected += "}";
        std::string screens = "[";
        for (const std::string& shown : reportScreens)
            screens += (screens.size() > 1 ? ", \"" : "\"") + shown.substr(0, shown.find(" (")) + "\"";
        screens += "]";
        const char* const script = R"(
import json, sqlite3, sys
store, name, expected, screens, ruling = sys.argv[1], sys.argv[2], json.loads(sys.argv[3]), json.loads(sys.argv[4]), int(sys.argv[5])
rows = sqlite3.connect(store).execute("SELECT body FROM records WHERE name = ?", (name,)).fetchall()
if len(rows) != 1:
    sys.exit("records named %r: %d" % (name, len(rows)))
body = json.loads(rows[0][0])
wrong = []
def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and abs(a - b) < 1e-5
    return a == b
for key, value in expected.items():
    if not same(body.get(key), value):
        wrong.append("%s: %r, expected %r" % (key, body.get(key), value))
stage = int(body["PrintingConditionCompletenessState"].split(",")[0])
if stage != 19:
    wrong.append("stage step %d" % stage)
units = body["PrintUnits"]
if [u["InkName"].lower() for u in units] != ["cyan", "magenta", "yellow", "black"]:
    wrong.append("inks %r" % [u["InkName"] for u in units])
if [u["ScreenName"] for u in units] != screens:
    wrong.append("screens %r, expected %r" % ([u["ScreenName"] for u in units], screens))
part = {"InkBrand": "Siegwerk", "InkType": "UV", "InkViscosity": 31, "AniloxBrand": "Zecher",
        "AniloxType": "Hexagonal 60", "AniloxLineScreen": 800.0, "AniloxAngleOfCells": 45,
        "AniloxCellVolume": 2.5, "TapeBrand": "Lohmann", "TapeHardness": "Medium"}
for unit in units:
    for key, value in part.items():
        if not same(unit.get(key), value):
            wrong.append("%s %s: %r" % (unit["InkName"], key, unit.get(key)))
if units and units[0]["ScreenRuling"] != ruling:
    wrong.append("cyan ruling %r" % units[0]["ScreenRuling"])
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
)";
        const ToolRun run = runTool("python3", {"-c", script, QString::fromStdString(storeFile().string()),
                                            QString::fromUtf8(typed.name), QString::fromStdString(expected),
                                            QString::fromStdString(screens),
                                            QString(typed.cyanRuling).section(' ', 0, 0)});
        EXPECT_TRUE(run.finished) << "python3 did not run";
        EXPECT_EQ(run.exitCode, 0) << "store: " << run.output;
    }

    // The wizard state file beside the measurements, byte for byte.
    void checkStateFile(const Typed& typed)
    {
        // The report's inks table makes the index 0 once every ink is linearised; the last ink
        // was reviewed, so the flag is set.
        const std::string expected = "indexSelectedForLinearizing=0\nbrowseLocation=" + charts.path().string() +
                                     "\nreviewScreenPatches=1\nselectedScreenTechnology=\n";
        EXPECT_EQ(TestSupport::readFile(measurementFolder(typed.name) / "tqz.state"), expected);
    }

    // The saved curve set: valid against its own document type (xmllint), and loaded through the
    // curve-set facade it gives each ink the curve text the report showed.
    void checkCurveSet(const Typed& typed)
    {
        const fs::path file = curveSetFolder() / (makeCurveSetName(typed.name) + ".corvx");
        ASSERT_TRUE(fs::exists(file)) << file;
        const ToolRun lint = runTool("xmllint", {"--valid", "--noout", QString::fromStdString(file.string())});
        EXPECT_TRUE(lint.finished) << "xmllint did not run";
        EXPECT_EQ(lint.exitCode, 0) << lint.output;

        CorvaneCalculator::CErrorHandler handler(0);
        CorvaneCalculator::CVCALC_CCVCurveSet loaded(handler);
        ASSERT_GE(loaded.LoadCurveSetFile(file.string()), 0) << handler.GetEventString();
        const CorvaneCalculator::CVCALC_CCorvaneStrategy strategy = loaded.GetCurveSetCVStrategy();
        ASSERT_EQ(reportCurves.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            bool found = false;
            for (const CorvaneCalculator::CVCALC_CInk& ink : strategy.GetInks())
                if (QString(ink.GetInkName()).compare(kInks[i], Qt::CaseInsensitive) == 0) {
                    found = true;
                    EXPECT_EQ(strategy.GetCorvaneCurve(ink).toString(0), reportCurves[static_cast<std::size_t>(i)])
                        << kInks[i];
                }
            EXPECT_TRUE(found) << "no ink " << kInks[i] << " in the saved curve set";
        }
    }

    // The saved curve set, read by python3's XML parser: every tone setup of an ink that took the
    // proposed screen ("process|<ink>|<ink>") carries that screen's long name.
    void checkAcceptedScreensInCurveSet(const Typed& typed)
    {
        const fs::path file = curveSetFolder() / (makeCurveSetName(typed.name) + ".corvx");
        const char* const script = R"(
import sys, xml.etree.ElementTree as tree
channel, expected = "process|%s|%s" % (sys.argv[2], sys.argv[2]), sys.argv[3]
names = [info.get("screenName") for setup in tree.parse(sys.argv[1]).iter("toneMeasurementChannelSetup")
         if setup.get("name", "").lower() == channel for info in setup.iter("screenInfo")]
if not names or any(name != expected for name in names):
    sys.exit("%s: screens %r, expected %r" % (channel, names, expected))
)";
        ASSERT_EQ(acceptedScreens.size(), 2u);
        for (const auto& [ink, longName] : acceptedScreens) {
            const ToolRun run =
                runTool("python3", {"-c", script, QString::fromStdString(file.string()),
                                    QString(kInks[ink]).toLower(), QString::fromStdString(longName)});
            EXPECT_TRUE(run.finished) << "python3 did not run";
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
    }

    static bool hasFields(const TestSupport::LcmsIt8& it8, std::initializer_list<const char*> fields)
    {
        for (const char* field : fields)
            if (it8.findDataFormat(field) < 0)
                return false;
        return true;
    }
    // The Lab of the Fogra characterisation data (FOGRA39L.ti3, read by cmsIT8) of the patch whose
    // device values are all 0 but channel (CMYK_C .. CMYK_K, or none for paper) at 100.
    static std::vector<double> fograLab(const char* channel)
    {
        const TestSupport::LcmsIt8 fogra((fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/FOGRA39L.txt").string());
        if (!fogra || !hasFields(fogra, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"})) {
            ADD_FAILURE() << "cmsIT8 cannot read the fields of FOGRA39L.txt";
            return {0.0, 0.0, 0.0};
        }
        const int rows = static_cast<int>(fogra.propertyDbl("NUMBER_OF_SETS"));
        for (int row = 0; row < rows; ++row) {
            bool match = true;
            for (const char* field : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
                match = match && fogra.value(row, field) == (channel && std::string(channel) == field ? 100.0 : 0.0);
            if (match)
                return {fogra.value(row, "LAB_L"), fogra.value(row, "LAB_A"), fogra.value(row, "LAB_B")};
        }
        ADD_FAILURE() << "no patch of " << (channel ? channel : "paper") << " in FOGRA39L.txt";
        return {0.0, 0.0, 0.0};
    }
    // The simulated table answers with the demo print process, made from the Fogra data: paper
    // and solid of the ink's tone scale read as Fogra's paper and solid (within 2 CIELAB units).
    static void expectProcessColours(const TestSupport::LcmsIt8& measured, int unit, const fs::path& file)
    {
        const char* const channels[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        if (!hasFields(measured, {"SAMPLE_NAME", "LAB_L", "LAB_A", "LAB_B"})) {
            ADD_FAILURE() << file << ": no name and Lab fields";
            return;
        }
        const int rows = static_cast<int>(measured.propertyDbl("NUMBER_OF_SETS"));
        int checked = 0;
        for (int row = 0; row < rows; ++row) {
            // The patches are named by their tint ("Tone_0" .. "Tone_100").
            const char* name = measured.dataRowCol(row, measured.findDataFormat("SAMPLE_NAME"));
            const std::string patch = name ? name : "";
            if (patch != "Tone_0" && patch != "Tone_100")
                continue;
            const double tint = patch == "Tone_0" ? 0.0 : 100.0;
            const std::vector<double> want = fograLab(tint == 0.0 ? nullptr : channels[unit]);
            const double dL = measured.value(row, "LAB_L") - want[0];
            const double da = measured.value(row, "LAB_A") - want[1];
            const double db = measured.value(row, "LAB_B") - want[2];
            EXPECT_LT(std::sqrt(dL * dL + da * da + db * db), 2.0)
                << file << " at " << tint << " %: L " << measured.value(row, "LAB_L") << ", Fogra " << want[0];
            ++checked;
        }
        EXPECT_EQ(checked, 2) << file;
    }

    // The chart folder holds the calibration job's chart as the demo resources hold it, and every
    // measurement file of the record reads with LittleCMS.
    void checkChartsAndMeasurements(const Typed& typed)
    {
        const fs::path chart = charts.path() / (std::string(typed.job) + ".len");
        ASSERT_TRUE(fs::exists(chart)) << chart;
        EXPECT_EQ(TestSupport::readFile(chart),
                  TestSupport::readFile(fs::path(HALVORN_SOURCE_DIR) / "data/resources" / (std::string(typed.job) + ".len")));
        int tone = 0;
        int mindot = 0;
        for (int unit = 0; unit < 4; ++unit)
            for (const char* kind : {"tone", "mindot"}) {
                const fs::path folder = measurementFolder(typed.name) / std::to_string(unit) / kind;
                ASSERT_TRUE(fs::is_directory(folder)) << folder;
                for (const auto& entry : fs::directory_iterator(folder)) {
                    const TestSupport::LcmsIt8 measured(entry.path().string());
                    ASSERT_TRUE(measured) << "cmsIT8 cannot read " << entry.path();
                    EXPECT_GT(measured.propertyDbl("NUMBER_OF_SETS"), 0.0) << entry.path();
                    ASSERT_NE(measured.property("TARGET_TYPE"), nullptr) << entry.path();
                    if (std::string(kind) == "tone") {
                        EXPECT_STREQ(measured.property("TARGET_TYPE"), "ToneScale_11") << entry.path();
                        expectProcessColours(measured, unit, entry.path());
                        ++tone;
                    } else {
                        EXPECT_STREQ(measured.property("TARGET_TYPE"), typed.job) << entry.path();
                        ++mindot;
                    }
                }
            }
        EXPECT_EQ(tone, 4);
        EXPECT_EQ(mindot, 4);
    }

    // Every progress dialog that showed stood over one running job.
    void checkProgress()
    {
        EXPECT_EQ(progress->inFlightWhenFired().size(), static_cast<std::size_t>(progress->shows()));
        for (int inFlight : progress->inFlightWhenFired())
            EXPECT_EQ(inFlight, 1);
    }

    // The stored body of the record, as python3's sqlite3 module reads it.
    std::string storedBody(const Typed& typed)
    {
        const ToolRun run = runTool(
            "python3", {"-c",
                        "import sqlite3, sys\n"
                        "rows = sqlite3.connect(sys.argv[1]).execute('SELECT key, file_name, body FROM records WHERE name = ?', (sys.argv[2],)).fetchall()\n"
                        "print(repr(rows))\n",
                        QString::fromStdString(storeFile().string()), QString::fromUtf8(typed.name)});
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output;
        return run.output;
    }

    static bool readOnly(QWidget* widget)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return !edit->isEnabled() || edit->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(widget))
            return !text->isEnabled() || text->isReadOnly();
        return !widget->isEnabled();
    }
    static QString shownText(QWidget* widget)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentText();
        return QString("<not an editor>");
    }
    // A settings page of the reopened record: every typed value shown, read-only.
    void expectReadOnlyValues(const char* page, const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [field, value] : values) {
            QWidget* editor = editorOf(field, page);
            ASSERT_NE(editor, nullptr);
            bool number = false;
            const double typedNumber = QLocale::c().toDouble(value, &number);
            if (number) {
                // Numbers show in the locale's form with the field's decimals ("120,50").
                bool shownNumber = false;
                const double shown = QLocale().toDouble(shownText(editor), &shownNumber);
                EXPECT_TRUE(shownNumber) << page << ": " << field << " shows " << shownText(editor).toStdString();
                EXPECT_NEAR(shown, typedNumber, 1e-6) << page << ": " << field;
            } else {
                EXPECT_EQ(shownText(editor).toStdString(), value) << page << ": " << field;
            }
            EXPECT_TRUE(readOnly(editor)) << page << ": " << field << " can be edited";
        }
    }

    // Edit on the completed record: the view title, the settings read-only, from the tape page to
    // the report with the same screens and curves, then Cancel.
    void reopenStage(const Typed& typed)
    {
        QPushButton* edit = window->overviewControls()->editButton();
        ASSERT_TRUE(edit->isEnabled()) << "main window: Edit is off";
        const std::vector<std::string> screens = reportScreens;
        const std::vector<std::string> curves = reportCurves;
        // The pictures of the reopened wizard go beside those of the first run, not over them.
        std::optional<ScopedEnvironment> pictures;
        if (const char* folder = std::getenv("HALVORN_WIZARD_SCREENSHOTS"); folder && *folder)
            pictures.emplace("HALVORN_WIZARD_SCREENSHOTS", std::string(folder) + "/reopened");
        runWizard(edit, [&] {
            EXPECT_EQ(driver->windowTitle(), tr("hvn.view_printing_condition") + " - " + QString::fromUtf8(typed.name));
            ASSERT_NE(expectPage<HVNW_NameAndDescription>("name and description"), nullptr);
            QLineEdit* name = child<QLineEdit>("name and description");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QString::fromUtf8(typed.name));
            EXPECT_TRUE(readOnly(name)) << "name and description: the name can be edited";
            QTextEdit* description = child<QTextEdit>("name and description");
            ASSERT_NE(description, nullptr);
            EXPECT_EQ(description->toPlainText(), QString::fromUtf8(typed.description));
            EXPECT_TRUE(readOnly(description)) << "name and description: the description can be edited";
            ASSERT_NO_FATAL_FAILURE(next("name and description"));

            ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
            ASSERT_NO_FATAL_FAILURE(expectReadOnlyValues("press and substrate", typed.press));
            ASSERT_NO_FATAL_FAILURE(next("press and substrate"));
            ASSERT_NE(expectPage<HVNW_ImagerAndPlateSettings>("imager and plate"), nullptr);
            ASSERT_NO_FATAL_FAILURE(expectReadOnlyValues("imager and plate", typed.imager));
            for (QComboBox* combo : currentStep()->findChildren<QComboBox*>())
                if (combo->findText("Optics25") >= 0) {
                    EXPECT_EQ(combo->currentText(), QString(typed.optics)) << "imager and plate: optics";
                    EXPECT_FALSE(combo->isEnabled()) << "imager and plate: the optics can be changed";
                }
            ASSERT_NO_FATAL_FAILURE(next("imager and plate"));
            ASSERT_NE(expectPage<HVNW_CurvesAndTolerances>("curves and tolerances"), nullptr);
            ASSERT_NO_FATAL_FAILURE(next("curves and tolerances"));
            ASSERT_NE(expectPage<HVNW_SelectInkSet>("ink set"), nullptr);
            EXPECT_FALSE(child<QComboBox>("ink set")->isEnabled()) << "ink set: can be changed";
            ASSERT_NO_FATAL_FAILURE(next("ink set"));
            ASSERT_NE(expectPage<HVNW_SelectInkData>("ink data"), nullptr);
            ASSERT_NO_FATAL_FAILURE(next("ink data"));
            ASSERT_NE(expectPage<HVNW_SelectInkAnilox>("anilox"), nullptr);
            ASSERT_NO_FATAL_FAILURE(next("anilox"));
            ASSERT_NE(expectPage<HVNW_SelectTape>("tape"), nullptr);
            ASSERT_NO_FATAL_FAILURE(next("tape"));

            reportScreens.clear();
            reportCurves.clear();
            ASSERT_NO_FATAL_FAILURE(reportStage());
            EXPECT_EQ(reportScreens, screens);
            EXPECT_EQ(reportCurves, curves);
            EXPECT_FALSE(driver->isEnabled(WizardButton::SaveAndQuit)) << "report: Save and quit on a viewed record";
            driver->clickCancel();
            expectNoUnexpectedWindows("report: Cancel");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "report: Cancel";
        });
    }

    std::string clickedTechnology;
    // Ink index to the long name of the proposed screen it took.
    std::map<int, std::string> acceptedScreens;
    std::vector<std::string> reportScreens;
    std::vector<std::string> reportCurves;
};

}  // namespace

TEST_F(WizardEndToEnd, FromAddToSaveAndQuit)
{
    const Typed typed;
    ASSERT_NO_FATAL_FAILURE(theRoad(typed));
    EXPECT_EQ(storedNames(), std::vector<std::string>{typed.name});
    checkProgress();
    checkStore(typed);
    checkStateFile(typed);
    checkCurveSet(typed);
    checkAcceptedScreensInCurveSet(typed);
    checkChartsAndMeasurements(typed);

    const std::string before = storedBody(typed);
    ASSERT_NO_FATAL_FAILURE(reopenStage(typed));
    EXPECT_EQ(storedBody(typed), before);
}

// The same road in German: the operator types decimal commas, the store holds the same values.
TEST_F(WizardEndToEnd, GermanRunTypesCommasAndStoresTheSameRecord)
{
    const ScopedLanguage texts("de");  // no page or window shows an English text of the program's table
    const ScopedGermanLocale german;
    const Typed typed;
    EXPECT_EQ(localNumber("120.5"), QString("120,5"));
    theRoad(typed);
    if (!HasFatalFailure()) {
        EXPECT_EQ(storedNames(), std::vector<std::string>{typed.name});
        checkProgress();
        checkStore(typed);
        checkStateFile(typed);
        checkCurveSet(typed);
        checkAcceptedScreensInCurveSet(typed);
        checkChartsAndMeasurements(typed);
    }
    if (!german.cLocaleAvailable())
        std::printf("de_DE.UTF-8 is not installed: the C library kept its locale\n");
}

namespace {

// The stored value of one numeric field of the record of that name, as python3's sqlite3 and
// json modules read the store; NaN when there is none.
double storedNumber(const fs::path& store, const char* name, const char* field)
{
    const ToolRun run = runTool(
        "python3", {"-c",
                    "import json, sqlite3, sys\n"
                    "rows = sqlite3.connect(sys.argv[1]).execute('SELECT body FROM records WHERE name = ?', (sys.argv[2],)).fetchall()\n"
                    "print(repr(float(json.loads(rows[0][0])[sys.argv[3]])) if len(rows) == 1 else 'nan')\n",
                    QString::fromStdString(store.string()), QString::fromUtf8(name), QString(field)});
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output;
    return QLocale::c().toDouble(QString::fromStdString(run.output).trimmed());
}

}  // namespace

// In German the operator types a point into a number field: it is the decimal sign, shown as the
// comma and stored as the number typed.
TEST_F(WizardEndToEnd, GermanTypedPointIsTheDecimalSign)
{
    const ScopedGermanLocale german;
    const Typed typed;
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    runWizard(window->overviewControls()->addButton(), [&] {
        ASSERT_NE(expectPage<HVNW_NameAndDescription>("name and description"), nullptr);
        QLineEdit* name = child<QLineEdit>("name and description");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, typed.name);
        ASSERT_NO_FATAL_FAILURE(next("name and description"));
        ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
        for (const auto& [field, text] : typed.press)
            ASSERT_NO_FATAL_FAILURE(typeInto(editorOf(field, "press and substrate"), localNumber(text)));
        ASSERT_NO_FATAL_FAILURE(next("press and substrate"));
        ASSERT_NE(expectPage<HVNW_ImagerAndPlateSettings>("imager and plate"), nullptr);
        for (const auto& [field, text] : typed.imager)
            if (std::string(field) != kFieldName_PlateMakingPlateThickness) {
                ASSERT_NO_FATAL_FAILURE(typeInto(editorOf(field, "imager and plate"), localNumber(text)));
            }
        auto* thickness = qobject_cast<QLineEdit*>(editorOf(kFieldName_PlateMakingPlateThickness, "imager and plate"));
        ASSERT_NE(thickness, nullptr);
        thickness->setFocus();
        thickness->selectAll();
        QTest::keyClick(thickness, Qt::Key_Delete);
        QTest::keyClicks(thickness, "1.7");
        EXPECT_EQ(thickness->text().toStdString(), "1,7") << "imager and plate: plate thickness";
        QComboBox* optics = nullptr;
        for (QComboBox* combo : currentStep()->findChildren<QComboBox*>())
            if (combo->findText(typed.optics) >= 0 && combo->findText("Optics25") >= 0)
                optics = combo;
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(optics, typed.optics, "imager and plate"));
        ASSERT_NO_FATAL_FAILURE(next("imager and plate"));
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("curves and tolerances: Save and quit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Save and quit";
    });
    EXPECT_NEAR(storedNumber(storeFile(), typed.name, kFieldName_PlateMakingPlateThickness), 1.7, 1e-5);
    EXPECT_NEAR(storedNumber(storeFile(), typed.name, kFieldName_PrintingSpeed), 120.5, 1e-5);
}

namespace {

const fs::path kShippedData = fs::path(HALVORN_SOURCE_DIR) / "data";

// The shipped demo records in the store, with what the demo installation ships beside them:
// their measurements (copied into the test's curve data root) and the completed record's curve
// set.
class ShippedRecords : public WizardEndToEnd {
protected:
    void SetUp() override
    {
        WizardEndToEnd::SetUp();
        HVN_ServerProxy proxy("localhost");
        ASSERT_EQ(proxy.importPrintingConditions(TestSupport::readFile(kShippedData / "mondavel/halvic/demo-records.json")), 5);
        if (fs::is_directory(kShippedData / "mondavel/measurements"))
            fs::copy(kShippedData / "mondavel/measurements", fs::path(root()) / "measurements",
                     fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(kShippedData / "dgc"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), curveSetFolder() / entry.path().filename());
    }

    // Edit on the stored record of that name; the script runs on the page the walk reached.
    void editRecord(const std::string& name, const std::function<void()>& script)
    {
        ASSERT_TRUE(window->overviewTable()->selectPrintingCondition(name)) << name;
        QPushButton* edit = window->overviewControls()->editButton();
        ASSERT_TRUE(edit->isEnabled()) << name << ": Edit is off";
        runWizard(edit, script);
    }

    // From the page the walk reached to "Linearisation done" (or the report of a complete
    // record, viewed page by page), as the operator goes on: the
    // settings as stored (ink properties typed where an ink lacks them), the first ink
    // linearised, measured on the simulated table and given the proposed screen.
    void continueToLinearisationDone(const std::string& name)
    {
        const Typed typed;
        for (int pages = 0; pages < 40; ++pages) {
            SCOPED_TRACE(name + ": " + driver->pageTitle().toStdString());
            if (current<HVNW_LinearizationDone>() || current<HVNW_Report>())
                return;
            if (current<HVNW_SelectInkData>() && !driver->isEnabled(WizardButton::Next)) {
                ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkData, HVN_InkPropertiesDialog>(
                    "ink data", "ink data dialog", typed.ink)));
            } else if (current<HVNW_SelectInkAnilox>() && !driver->isEnabled(WizardButton::Next)) {
                ASSERT_NO_FATAL_FAILURE((inkPropertyPage<HVNW_SelectInkAnilox, HVN_InkAniloxDialog>(
                    "anilox", "anilox dialog", typed.anilox)));
            } else if (current<HVNW_SelectTape>() && !driver->isEnabled(WizardButton::Next)) {
                ASSERT_NO_FATAL_FAILURE(
                    (inkPropertyPage<HVNW_SelectTape, HVN_TapeDialog>("tape", "tape dialog", typed.tape)));
            } else if (auto* selection = current<HVNW_SelectInksToLinearize>()) {
                HVN_InksTable* table = selection->inksTable();
                clickCell(table, table->model()->index(0, HVN_InksTableModel::InkNameColumn));
                ASSERT_NO_FATAL_FAILURE(next("ink selection"));
            } else if (current<HVNW_SaveSeparationChart>()) {
                auto* folder = currentStep()->findChild<QLineEdit*>("mFolderLocation");
                ASSERT_NE(folder, nullptr);
                ASSERT_NO_FATAL_FAILURE(chartPlatePrintStage(fs::path(folder->text().toStdString()) != charts.path()));
            } else if (auto* tone = current<HVNW_AutoMeasureTone>()) {
                ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(tone, "tone measuring"));
                ASSERT_NO_FATAL_FAILURE(next("tone measuring"));
            } else if (auto* mindot = current<HVNW_AutoMeasureMindot>()) {
                ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(mindot, "min-dot measuring"));
                ASSERT_NO_FATAL_FAILURE(next("min-dot measuring"));
            } else if (current<HVNW_AcceptScreenTechnology>()) {
                ASSERT_NO_FATAL_FAILURE(acceptProposedScreen());
            } else {
                ASSERT_NO_FATAL_FAILURE(next(driver->pageTitle().toStdString().c_str()));
            }
        }
        FAIL() << name << ": no linearisation done page within 40 pages";
    }

    // The tone and min-dot measuring pages measured on the simulated table, to the page that
    // accepts or inspects the proposed screen.
    void continueToAcceptTechnology()
    {
        auto* tone = expectPage<HVNW_AutoMeasureTone>("tone measuring");
        ASSERT_NE(tone, nullptr);
        ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(tone, "tone measuring"));
        ASSERT_NO_FATAL_FAILURE(next("tone measuring"));
        auto* mindot = expectPage<HVNW_AutoMeasureMindot>("min-dot measuring");
        ASSERT_NE(mindot, nullptr);
        ASSERT_NO_FATAL_FAILURE(measureAndCheckTexts(mindot, "min-dot measuring"));
        ASSERT_NO_FATAL_FAILURE(next("min-dot measuring"));
        ASSERT_NE(expectPage<HVNW_AcceptScreenTechnology>("accept technology"), nullptr);
    }

    // The proposed screen accepted (the preselected row), Yes to the creation question.
    void acceptProposedScreen()
    {
        auto* accept = expectPage<HVNW_AcceptScreenTechnology>("accept technology");
        ASSERT_NE(accept, nullptr);
        QRadioButton* proposed = accept->getAcceptButton();
        QTest::mouseClick(proposed, Qt::LeftButton, Qt::NoModifier, QPoint(8, proposed->height() / 2));
        ASSERT_TRUE(proposed->isChecked()) << "accept technology: accept the proposed screen";
        answerCreationQuestion();
        ASSERT_NO_FATAL_FAILURE(next("accept technology"));
    }
};

}  // namespace

// A record saved at the stage of the minimum dots and reopened takes the proposed screen: the
// shipped one, and one the operator measured and saved there.
TEST_F(ShippedRecords, ARecordReopenedAtTheMinimumDotsTakesTheProposedScreen)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    const auto acceptOnReopening = [&](const std::string& name) {
        SCOPED_TRACE(name);
        editRecord(name, [&] {
            // The stored strip is shown on the min-dot page: nothing to measure again.
            if (current<HVNW_AutoMeasureMindot>()) {
                EXPECT_TRUE(driver->isEnabled(WizardButton::Next)) << "the stored strip is not loaded";
                ASSERT_NO_FATAL_FAILURE(next("min-dot measuring"));
            }
            ASSERT_NO_FATAL_FAILURE(acceptProposedScreen());
            ASSERT_NE(expectPage<HVNW_LinearizationDone>("linearisation done"), nullptr);
            driver->clickCancel();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Cancel";
        });
    };
    acceptOnReopening("Corrugated Mark Andy CMYKOGV");

    // Saved by the operator after measuring: the curve set and the measurements of this run.
    const std::string measured = "Folding carton Nilpeter";
    editRecord(measured, [&] {
        ASSERT_NO_FATAL_FAILURE(continueToAcceptTechnology());
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("accept technology: Save and quit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Save and quit";
    });
    acceptOnReopening(measured);
}

namespace {

// Every label text of the page's measuring frame (values, status line, condition frame).
std::vector<std::string> frameTexts(HVNW_AutoMeasurePage* page)
{
    std::vector<std::string> texts;
    for (QLabel* label : page->getFrame()->findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    return texts;
}

std::vector<std::string> frameFilesOf(HVNW_AutoMeasurePage* page)
{
    std::vector<std::string> files;
    page->getFrame()->getCVMeasureResult(files);
    return files;
}

}  // namespace

// The operator measures the tone chart of a shipped record, then loads a measurement of other
// inks, which the page refuses, and twice a layout without measurement, which the measuring
// frame refuses: the run stays the page's (the frame shows what it showed, Next stays on),
// Save and quit stores it, and the record reopened shows it at once.
TEST_F(ShippedRecords, ARunKeptThroughARefusedLoadIsStoredBySaveAndQuit)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    const std::string name = "Folding carton Nilpeter";
    std::vector<std::string> run;
    editRecord(name, [&] {
        auto* tone = expectPage<HVNW_AutoMeasureTone>("tone measuring");
        ASSERT_NE(tone, nullptr);
        ASSERT_NO_FATAL_FAILURE(measureOnTheTable(tone, *driver, "tone measuring"));
        ASSERT_NO_FATAL_FAILURE(pointAtTheChart(tone, "tone measuring"));
        run = frameFilesOf(tone);
        ASSERT_EQ(run.size(), 1u);
        const std::vector<std::string> before = frameTexts(tone);

        answers->expect("load dialog",
                        pickFile(QString::fromStdString((kShippedData / "mondavel/FOGRA39L.txt").string()), "load dialog"));
        answers->expect("refusal box", clickInMessageBox("refusal box", tr("hvn.automeasure_error"), QMessageBox::Ok));
        QPushButton* load = nullptr;
        for (QPushButton* button : tone->getFrame()->findChildren<QPushButton*>())
            if (button->text() == "Load Measurement...")
                load = button;
        ASSERT_NE(load, nullptr);
        QTest::mouseClick(load, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers->pending(); }, kBound)) << answers->pendingName();
        expectNoUnexpectedWindows("tone measuring: the refused load");
        EXPECT_EQ(frameFilesOf(tone), run);
        EXPECT_TRUE(driver->isEnabled(WizardButton::Next));
        EXPECT_EQ(frameTexts(tone), before);

        // The frame itself refuses the shipped IT8.7/4 layout, which holds no measurement, twice
        // in a row: the run stays shown, also once the pointer has moved to another patch and back.
        for (int refusal = 1; refusal <= 2; ++refusal) {
            const std::string where = "tone measuring: the frame's refusal " + std::to_string(refusal);
            answers->expect("load dialog",
                            pickFile(QString::fromStdString((kShippedData / "mondavel/IT874_cmyk_Random.it8").string()),
                                     "load dialog"));
            answers->expect("frame's refusal box", clickInMessageBox("frame's refusal box",
                                                                     "Error in loading CGATS measurement file.",
                                                                     QMessageBox::Cancel));
            QTest::mouseClick(load, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !answers->pending(); }, kBound)) << answers->pendingName();
            expectNoUnexpectedWindows(where.c_str());
            EXPECT_EQ(frameFilesOf(tone), run) << where;
            EXPECT_TRUE(driver->isEnabled(WizardButton::Next)) << where;
            auto* view = tone->getFrame()->findChild<Measure::View*>();
            ASSERT_NE(view, nullptr);
            const QPoint centre = view->viewport()->rect().center();
            restPointerOnView(view, QPoint(centre.x(), centre.y() - view->viewport()->height() / 6));
            ASSERT_NO_FATAL_FAILURE(pointAtTheChart(tone, where.c_str()));
            EXPECT_EQ(frameTexts(tone), before) << where;
        }

        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("tone measuring: Save and quit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Save and quit";
    });
    ASSERT_TRUE(fs::is_regular_file(run.at(0)));
    editRecord(name, [&] {
        auto* tone = expectPage<HVNW_AutoMeasureTone>("tone measuring");
        ASSERT_NE(tone, nullptr);
        EXPECT_EQ(frameFilesOf(tone), run);
        EXPECT_TRUE(driver->isEnabled(WizardButton::Next)) << "the stored run is not shown";
        driver->clickCancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Cancel";
    });
}

// A record whose tone folder holds three runs, continued where it was saved (the minimum dots):
// each time the tone measuring page becomes current in this run of the program, by the own Back
// after Next or by Edit after Cancel, it lists all three without a box, and leaving it makes the
// curve set's measurement from all three.
TEST_F(ShippedRecords, EveryStoredRunIsShownEachTimeTheToneMeasuringPageBecomesCurrent)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    const std::string name = "Corrugated Mark Andy CMYKOGV";
    const fs::path tone = measurementFolder(name) / "0" / "tone";
    std::vector<std::string> runs;
    for (const auto& entry : fs::directory_iterator(tone))
        runs.push_back(entry.path().string());
    ASSERT_EQ(runs.size(), 1u) << "the shipped record's tone run";
    // Two runs more of the same print, measured a minute and two later.
    for (const char* later : {"09-31-00", "09-32-00"}) {
        std::string run = runs.front();
        run.replace(run.rfind("09-30-00"), 8, later);
        fs::copy_file(runs.front(), run);
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end());
    const auto sortedFiles = [](std::vector<std::string> files) {
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto measuredFrom = [&] {
        return sortedFiles(currentStep()->getRecord()->curveSet->getMeasurementFiles());
    };
    const auto expectEveryRun = [&](const std::string& where) {
        auto* page = expectPage<HVNW_AutoMeasureTone>(where.c_str());
        ASSERT_NE(page, nullptr);
        expectNoUnexpectedWindows(where.c_str());
        EXPECT_EQ(sortedFiles(frameFilesOf(page)), runs) << where;
        const std::vector<std::string> texts = frameTexts(page);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "3 Measurements completed."), texts.end()) << where;
        EXPECT_TRUE(driver->isEnabled(WizardButton::Next)) << where;
    };
    // The measuring frames take what they stored in the process's layout store with them.
    const auto storedLayouts = [] {
        std::set<std::string> names;
        auto walk = TCMS_LayoutIterator(Ostrivo::LayoutTypeNone, nullptr, 0, TCMS::kInkSetNone,
                                        Ostrivo::AnyResolution, true, true, true, Ostrivo::ReadOnlyAny);
        while (const char* layout = walk ? walk->Next() : nullptr)
            names.insert(layout);
        return names;
    };
    const std::set<std::string> layoutsBefore = storedLayouts();
    for (int edit = 1; edit <= 3; ++edit) {
        const std::string run = "edit " + std::to_string(edit);
        editRecord(name, [&] {
            // The walk passed the tone page on its way here and left it by Next.
            ASSERT_NE(expectPage<HVNW_AutoMeasureMindot>((run + ": min-dot measuring").c_str()), nullptr);
            expectNoUnexpectedWindows((run + ": the walk").c_str());
            EXPECT_EQ(measuredFrom(), runs) << run << ": the walk";
            for (int back = 1; back <= 2; ++back) {
                const std::string where = run + ", back " + std::to_string(back) + ": tone measuring";
                driver->clickBack();
                ASSERT_NO_FATAL_FAILURE(expectEveryRun(where));
                ASSERT_NO_FATAL_FAILURE(next(where.c_str()));
                ASSERT_NE(expectPage<HVNW_AutoMeasureMindot>((where + ", Next").c_str()), nullptr);
                EXPECT_EQ(measuredFrom(), runs) << where << ", Next";
            }
            driver->clickCancel();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << run << ": Cancel";
        });
        EXPECT_EQ(storedLayouts(), layoutsBefore) << run;
    }
    for (const std::string& file : runs)
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

// Every shipped record continued from where it was saved: each one not yet complete reaches
// "Linearisation done" for its first ink; the complete one opens at its report.
TEST_F(ShippedRecords, EveryRecordContinuesToLinearisationDone)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    const std::vector<std::string> names = storedNames();
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        editRecord(name, [&] {
            ASSERT_NO_FATAL_FAILURE(continueToLinearisationDone(name));
            if (name == "Folienverpackung Grün – Windmöller")
                EXPECT_NE(expectPage<HVNW_Report>("report"), nullptr);
            else
                EXPECT_NE(expectPage<HVNW_LinearizationDone>("linearisation done"), nullptr);
            driver->clickCancel();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Cancel";
        });
    }
}

namespace {

// The main window's connection to the store: the last one opened to the store's file.
sqlite3* storeConnection(const TestSupport::SqliteConnections& connections, const fs::path& store)
{
    sqlite3* found = nullptr;
    for (sqlite3* db : connections.connections()) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && fs::path(file) == store)
            found = db;
    }
    return found;
}

// The stored text of a field of the record of that name, read through a connection of its own.
std::string storedText(const std::string& name, const char* field)
{
    HVN_ServerProxy proxy("localhost");
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName, field}, rows, 0, -1);
    for (const auto& row : rows)
        if (row.values.at(kFieldName_PrintingConditionName) == name)
            return row.values.at(field);
    return "(no record " + name + ")";
}

}  // namespace

// Save and quit on a store that refuses the record, new or edited: the box names SQLite's
// reason, the wizard stays on the page with the typed text and the store keeps the old record;
// once the store takes changes again, Save and quit stores the edit and closes the wizard.
TEST_F(ShippedRecords, ARefusedSaveAndQuitKeepsTheWizardWithTheRunsEdits)
{
    TestSupport::SqliteConnections connections;
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    sqlite3* store = storeConnection(connections, storeFile());
    ASSERT_NE(store, nullptr);
    const auto pressTypeEdit = [&]() -> QLineEdit* {
        return qobject_cast<QLineEdit*>(editorOf(kFieldName_PressType, "press and substrate"));
    };
    // On the press page: the press type typed, Save and quit refused, then taken.
    const auto refusedThenStored = [&](const std::string& name, const std::string& storedBefore) {
        ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(pressTypeEdit(), "ECS 340 Neu"));
        ASSERT_EQ(TestSupport::SqliteConnections::makeReadOnly(store), "");
        answers->expect("store refusal box", [](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (!box) {
                ADD_FAILURE() << "store refusal: got " << shown->metaObject()->className();
                shown->close();
                return;
            }
            EXPECT_EQ(box->text(), tr("hvn.error_connecting_hvn_server"));
            EXPECT_TRUE(box->detailedText().startsWith("attempt to write a readonly database"))
                << box->detailedText().toStdString();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("press and substrate: Save and quit on a read-only store");
        ASSERT_TRUE(wizard->isVisible()) << "the wizard closed on a refused record";
        ASSERT_NE(expectPage<HVNW_PressAndSubstrate>("press and substrate"), nullptr);
        EXPECT_EQ(pressTypeEdit()->text().toStdString(), "ECS 340 Neu");
        EXPECT_EQ(storedText(name, kFieldName_PressType), storedBefore);

        ASSERT_EQ(TestSupport::SqliteConnections::makeWritable(store), "");
        driver->clickSaveAndQuit();
        expectNoUnexpectedWindows("press and substrate: Save and quit again");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, kBound)) << "Save and quit";
    };

    const std::string edited = "Label Gallus PP";
    editRecord(edited, [&] { refusedThenStored(edited, "ECS 340"); });
    EXPECT_EQ(storedText(edited, kFieldName_PressType), "ECS 340 Neu");

    const std::string added = "Label Gallus PP Neu";
    runWizard(window->overviewControls()->addButton(), [&] {
        ASSERT_NE(expectPage<HVNW_NameAndDescription>("name and description"), nullptr);
        QLineEdit* nameEdit = child<QLineEdit>("name and description");
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setFocus();
        QTest::keyClicks(nameEdit, QString::fromStdString(added));
        ASSERT_NO_FATAL_FAILURE(next("name and description"));
        refusedThenStored(added, "(no record " + added + ")");
    });
    EXPECT_EQ(storedText(added, kFieldName_PressType), "ECS 340 Neu");
    EXPECT_TRUE(fs::is_directory(measurementFolder(added)));
}

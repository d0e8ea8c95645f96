// The ink data, anilox and tape pages in the wizard: the table on entering, editing through
// the dialogs (one ink, every ink, cancelled), completeness and the read-only completed record.
#include "ServerFixture.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVNW_SelectInkAnilox.h>
#include <HalvornWizard/HVNW_SelectInkData.h>
#include <HalvornWizard/HVNW_SelectTape.h>
#include <HalvornWizard/HVN_InkAniloxDialog.h>
#include <HalvornWizard/HVN_InkPropertiesDialog.h>
#include <HalvornWizard/HVN_InkPropertiesTable.h>
#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/HVN_TapeDialog.h>
#include <HalvornWizard/HVN_Wizard.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <TestSupport/ImageReference.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

// Page ids of the registry steps 6 to 8.
constexpr int kInkDataPage = 5;
constexpr int kAniloxPage = 6;
constexpr int kTapePage = 7;

class InkPages : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        serve();
        setWizardCurveSetCalls({[](HVN_PrintingCondition&) {}, [](HVN_PrintingCondition&) {}});
        // The settings pages come first: the catalogue's defaults and the mandatory settings let
        // the wizard pass them. The record keeps the ink set the ink set page offers first, so no
        // page rebuilds its four print units from the set.
        makePrintingConditionRecordDefaults(record);
        record.pressBrand = "Gallus";
        record.substrateMaterial = "PE";
        record.imagingDevice = "CDI Spark 4260";
        record.plateType = "DPR 1.14";
        const std::vector<std::string> inkSets = HVN_ApplicationContext::getInkSetNames();
        ASSERT_FALSE(inkSets.empty());
        record.inkSetName = inkSets.front();
        ASSERT_EQ(HVN_ApplicationContext::getInksInInkSet(record.inkSetName).size(), 4u) << record.inkSetName;
        record.printUnits.clear();
        const char* const names[] = {"Cyan", "Magenta", "Yellow", "Black"};
        for (int i = 0; i < 4; ++i) {
            PrintingConditionPrintUnit unit;
            unit.inkData = {names[i], "Flint", "UV", 20 + i};
            unit.aniloxData = {"Apex", "Hexagonal 60", 400.0f + 100.0f * i, 60, 3.5f + i};
            unit.tapeData = {"3M", i % 2 ? "Hard" : "Soft"};
            record.printUnits.push_back(unit);
        }
    }
    void TearDown() override
    {
        wizard.reset();
        setWizardCurveSetCalls({});
        ServerFixture::TearDown();
    }

    // Opens the wizard (shown, not modal) on the record continued at the stage step.
    WizardDriver open(int stageStep)
    {
        record.completenessData = CompletenessData(stageStep);
        wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
        wizard->show();
        QApplication::processEvents();
        return WizardDriver(wizard.get());
    }
    template <class Page> Page* page() const { return dynamic_cast<Page*>(wizard->currentPage()); }

    static void type(QWidget* widget, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Before the click that opens it: the dialog of kind Dialog gets the texts typed into its
    // rows (row, text), the apply-to-all box ticked when asked, then OK (or Cancel).
    template <class Dialog>
    void answerDialog(std::vector<std::pair<int, QString>> rows, bool applyToAll, bool ok, QString* header = nullptr)
    {
        TestSupport::whenShown([=](QWidget* shown) {
            auto* dialog = dynamic_cast<Dialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            if (header)
                for (QLabel* label : dialog->template findChildren<QLabel*>())
                    if (label->text().contains("<b>"))
                        *header = label->text();
            for (const auto& [row, text] : rows)
                type(dialog->parameters().at(row)->editor()->widget(), text);
            if (applyToAll)
                QTest::mouseClick(dialog->applyToAllBox(), Qt::LeftButton);
            QTest::mouseClick(ok ? dialog->okButton() : dialog->cancelButton(), Qt::LeftButton);
        });
    }
    template <class Page> void clickEdit(Page* shown) { QTest::mouseClick(shown->editButton(), Qt::LeftButton); }

    HVN_PrintingCondition record;
    std::unique_ptr<HVN_Wizard> wizard;
    ScopedDefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

}  // namespace

TEST_F(InkPages, EnteringSelectsTheFirstRowAndTheEditButtonEditsIt)
{
    WizardDriver driver = open(CompletenessData::SelectInkData);
    ASSERT_EQ(driver.currentId(), kInkDataPage);
    auto* shown = page<HVNW_SelectInkData>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(driver.pageTitle(),
              QString::fromStdString(HVN_WizardStep::stageTitle(CompletenessData(CompletenessData::SelectInkData).stage(),
                                                                translateKey("hvn.select_ink_properties"))));
    EXPECT_TRUE(driver.pageTitle().endsWith(" - " + tr("hvn.select_ink_properties")));
    EXPECT_EQ(shown->table()->objectName(), "SelectInkProperties_InksTable");
    EXPECT_EQ(shown->editButton()->objectName(), "SelectInkProperties_EditButton");
    EXPECT_TRUE(shown->editButton()->text().isEmpty());
    EXPECT_FALSE(shown->editButton()->icon().isNull());
    EXPECT_EQ(shown->table()->model()->rowCount(), 4);
    ASSERT_EQ(shown->table()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(shown->table()->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));

    QSignalSpy completeChanged(shown, &QWizardPage::completeChanged);
    QString header;
    answerDialog<HVN_InkPropertiesDialog>({{0, "Siegwerk"}, {2, "31"}}, false, true, &header);
    clickEdit(shown);
    EXPECT_NE(header.indexOf("<b>Cyan</b>"), -1) << header.toStdString();
    EXPECT_EQ(record.printUnits[0].inkData, (InkData{"Cyan", "Siegwerk", "UV", 31}));
    EXPECT_EQ(record.printUnits[1].inkData, (InkData{"Magenta", "Flint", "UV", 21}));
    EXPECT_EQ(completeChanged.count(), 1);
    // The table shows the edit and the row stays selected.
    EXPECT_EQ(shown->table()->model()->index(0, 1).data().toString(), "Siegwerk");
    EXPECT_EQ(shown->table()->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_TRUE(shown->table()->hasFocus() || !QApplication::focusWidget());
}

TEST_F(InkPages, ApplyToAllGivesEveryInkTheValuesAndEachKeepsItsName)
{
    open(CompletenessData::SelectInkData);
    auto* inkPage = page<HVNW_SelectInkData>();
    ASSERT_NE(inkPage, nullptr);
    inkPage->table()->selectRow(2);
    answerDialog<HVN_InkPropertiesDialog>({{0, "Sun Chemical"}, {1, "Water based"}, {2, "44"}}, true, true);
    clickEdit(inkPage);
    const char* const names[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(record.printUnits[i].inkData, (InkData{names[i], "Sun Chemical", "Water based", 44})) << i;
}

TEST_F(InkPages, AniloxAndTapeApplyToAllAssignTheWholePart)
{
    WizardDriver driver = open(CompletenessData::SelectAnilox);
    ASSERT_EQ(driver.currentId(), kAniloxPage);
    auto* aniloxPage = page<HVNW_SelectInkAnilox>();
    ASSERT_NE(aniloxPage, nullptr);
    EXPECT_EQ(aniloxPage->table()->objectName(), "SelectInkAnilox_InksTable");
    aniloxPage->table()->selectRow(1);
    answerDialog<HVN_InkAniloxDialog>({{0, "Zecher"}, {2, "800"}, {3, "45"}, {4, "2.5"}}, true, true);
    clickEdit(aniloxPage);
    for (const auto& unit : record.printUnits)
        EXPECT_EQ(unit.aniloxData, (AniloxData{"Zecher", "Hexagonal 60", 800.0f, 45, 2.5f}));

    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kTapePage);
    auto* tapePage = page<HVNW_SelectTape>();
    ASSERT_NE(tapePage, nullptr);
    EXPECT_EQ(tapePage->editButton()->objectName(), "SelectTape_EditButton");
    answerDialog<HVN_TapeDialog>({{0, "Lohmann"}}, true, true);
    clickEdit(tapePage);
    // The first ink's hardness goes to every ink with the brand.
    for (const auto& unit : record.printUnits)
        EXPECT_EQ(unit.tapeData, (TapeData{"Lohmann", "Soft"}));
}

TEST_F(InkPages, CancelChangesNothingAndEmitsNothing)
{
    open(CompletenessData::SelectTape);
    auto* tapePage = page<HVNW_SelectTape>();
    ASSERT_NE(tapePage, nullptr);
    const auto before = record.printUnits;
    QSignalSpy completeChanged(tapePage, &QWizardPage::completeChanged);
    answerDialog<HVN_TapeDialog>({{0, "tesa"}}, true, false);
    clickEdit(tapePage);
    EXPECT_EQ(record.printUnits, before);
    EXPECT_EQ(completeChanged.count(), 0);
}

TEST_F(InkPages, NextFollowsTheCompletenessOfEveryInk)
{
    record.printUnits[3].aniloxData.cellVolume = 0.0f;
    WizardDriver driver = open(CompletenessData::SelectAnilox);
    auto* aniloxPage = page<HVNW_SelectInkAnilox>();
    ASSERT_NE(aniloxPage, nullptr);
    EXPECT_FALSE(aniloxPage->isComplete());
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    aniloxPage->table()->selectRow(3);
    answerDialog<HVN_InkAniloxDialog>({{4, "3.9"}}, false, true);
    clickEdit(aniloxPage);
    EXPECT_EQ(record.printUnits[3].aniloxData.cellVolume, 3.9f);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    // A negative line screen with a volume passes; no angle is asked for.
    record.printUnits[0].aniloxData.lineScreen = -5.0f;
    record.printUnits[1].aniloxData.angleOfCells = 0;
    EXPECT_TRUE(aniloxPage->isComplete());
    record.printUnits[2].aniloxData.type.clear();
    EXPECT_FALSE(aniloxPage->isComplete());

    driver.clickBack();
    auto* inkPage = page<HVNW_SelectInkData>();
    ASSERT_NE(inkPage, nullptr);
    EXPECT_TRUE(inkPage->isComplete());
    record.printUnits[1].inkData.viscosity = 0;
    EXPECT_FALSE(inkPage->isComplete());
    record.printUnits[1].inkData.viscosity = 12;
    record.printUnits[0].inkData.inkName.clear();
    EXPECT_FALSE(inkPage->isComplete());

    HVNW_SelectTape tapePage(&record);
    EXPECT_TRUE(tapePage.isComplete());
    record.printUnits[2].tapeData.hardness.clear();
    EXPECT_FALSE(tapePage.isComplete());
    record.printUnits.clear();
    EXPECT_TRUE(tapePage.isComplete());
}

TEST_F(InkPages, DoubleClickEditsTheClickedRow)
{
    open(CompletenessData::SelectInkData);
    auto* inkPage = page<HVNW_SelectInkData>();
    ASSERT_NE(inkPage, nullptr);
    QString header;
    answerDialog<HVN_InkPropertiesDialog>({{0, "Siegwerk"}}, false, true, &header);
    const QRect yellow = inkPage->table()->visualRect(inkPage->table()->model()->index(2, 1));
    // A click selects the row, the double click on it edits it.
    QTest::mouseClick(inkPage->table()->viewport(), Qt::LeftButton, {}, yellow.center());
    QTest::mouseDClick(inkPage->table()->viewport(), Qt::LeftButton, {}, yellow.center());
    EXPECT_NE(header.indexOf("<b>Yellow</b>"), -1) << header.toStdString();
    EXPECT_EQ(record.printUnits[2].inkData.brand, "Siegwerk");
    EXPECT_EQ(record.printUnits[0].inkData.brand, "Flint");
}

TEST_F(InkPages, WithoutPrintUnitsThePageIsCompleteAndEditOnlyFocusesTheTable)
{
    // The print units go while the wizard stands on the ink set page: a record of a named ink
    // set gets the set's units when the wizard is made.
    WizardDriver driver = open(CompletenessData::SelectInkData);
    driver.clickBack();
    ASSERT_EQ(driver.currentId(), kInkDataPage - 1);
    record.printUnits.clear();
    driver.clickNext();
    auto* inkPage = page<HVNW_SelectInkData>();
    ASSERT_NE(inkPage, nullptr);
    // With a row the edit below would open its dialog.
    ASSERT_EQ(inkPage->table()->model()->rowCount(), 0);
    EXPECT_TRUE(inkPage->isComplete());
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    QSignalSpy completeChanged(inkPage, &QWizardPage::completeChanged);
    inkPage->editInk();
    EXPECT_EQ(completeChanged.count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(InkPages, CompletedRecordShowsThePagesReadOnlyAndComplete)
{
    record.printUnits[0].inkData.brand.clear();
    record.printUnits[0].aniloxData.lineScreen = 0.0f;
    record.printUnits[0].tapeData.brand.clear();
    // The name page lets a named record on.
    record.name = "Inks";
    WizardDriver driver = open(CompletenessData::Completed);
    for (int i = 0; i < kInkDataPage; ++i)
        driver.clickNext();
    for (int id : {kInkDataPage, kAniloxPage, kTapePage}) {
        ASSERT_EQ(driver.currentId(), id);
        auto* shown = page<HVNW_InkPropertiesPage>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isComplete());
        EXPECT_FALSE(shown->table()->isEnabled());
        EXPECT_FALSE(shown->editButton()->isEnabled());
        EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
        EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
        driver.clickNext();
    }
}

TEST_F(InkPages, PagesWithFourInksLookAsBefore)
{
    WizardDriver driver = open(CompletenessData::SelectInkData);
    TestSupport::expectMatchesReference(driver.grabWindow(), "parameters-ink-data-page");
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kAniloxPage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "parameters-anilox-page");
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kTapePage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "parameters-tape-page");
}

// The ink set page and the ink selection page: keeping or changing the ink set, choosing the
// next ink to linearise, and the buttons once inks are linearised or the record is complete.
#include "SettingsFixture.h"

#include <HalvornWizard/HVNW_SelectInkSet.h>
#include <HalvornWizard/HVNW_SelectInksToLinearize.h>
#include <HalvornWizard/HVN_InksTable.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>

#include <TestSupport/ImageReference.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace Halvic;
using namespace HalvornTest;

namespace {

const int kInkSetPage = 4;
const int kInkSelectionPage = 8;

class InkSetAndSelection : public SettingsWizard {
protected:
    void SetUp() override
    {
        SettingsWizard::SetUp();
        record.name = "Film 1";
        record.inkSetName = "CMYK";
        record.makePrintUnitsFromInkSet();
    }
    void clickRow(int row)
    {
        HVN_InksTable* table = child<HVN_InksTable>();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(InkSetAndSelection, AnInkSetNotInTheListShowsTheFirstItem)
{
    record.inkSetName = "no such set";
    WizardDriver driver = openAt(kInkSetPage);
    ASSERT_NE(dynamic_cast<HVNW_SelectInkSet*>(page()), nullptr);
    EXPECT_EQ(driver.pageTitle(), QString::fromStdString(HVN_WizardStep::stageTitle(CompletenessData(kInkSetPage).stage(), translateKey("hvn.select_inkset"))));
    QComboBox* combo = child<QComboBox>();
    const std::vector<std::string> names = HVN_ApplicationContext::getInkSetNames();
    ASSERT_EQ(combo->count(), static_cast<int>(names.size()));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentData().toString().toStdString(), names.front());
    EXPECT_EQ(combo->currentText(), tr(names.front().c_str()));
}

// The operator tells every choice apart: no two items of the list show the same text, and a
// record of the seven-ink set finds its one item.
TEST_F(InkSetAndSelection, EveryInkSetIsOfferedOnce)
{
    record.inkSetName = "CMYKOGV";
    openAt(kInkSetPage);
    QComboBox* combo = child<QComboBox>();
    ASSERT_NE(combo, nullptr);
    std::set<QString> texts;
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_TRUE(texts.insert(combo->itemText(i)).second) << "offered twice: " << combo->itemText(i).toStdString();
    EXPECT_EQ(combo->currentData().toString(), QString("CMYKOGV"));
}

TEST_F(InkSetAndSelection, TheSameInkSetLeavesUnitsCurveSetAndIndexAndCompletesItsStep)
{
    giveCurveSet();
    const HVN_CurveSet* curveSet = record.curveSet.get();
    record.printUnits[1].screenName = "c";
    record.printUnits[1].screenTechnologyData.screenRuling = 175;
    record.indexSelectedForLinearizing = 2;
    const std::vector<PrintingConditionPrintUnit> units = record.printUnits;
    WizardDriver driver = openAt(kInkSetPage);
    EXPECT_EQ(child<QComboBox>()->currentData().toString(), QString("CMYK"));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kInkSetPage + 1);
    EXPECT_TRUE(record.printUnits == units);
    EXPECT_EQ(record.indexSelectedForLinearizing, 2);
    EXPECT_EQ(record.curveSet.get(), curveSet);
    EXPECT_EQ(record.inkLinearizations.size(), units.size());
}

TEST_F(InkSetAndSelection, AnotherInkSetRebuildsTheUnitsAndTheInkSelectionPreselectsTheFirstInk)
{
    giveCurveSet();
    record.printUnits[0].screenName = "c";
    record.indexSelectedForLinearizing = 3;
    WizardDriver driver = openAt(kInkSetPage);
    QComboBox* combo = child<QComboBox>();
    combo->setCurrentIndex(combo->findData("CMYKO"));
    driver.clickNext();
    const std::vector<std::string> inks = HVN_ApplicationContext::getInksInInkSet("CMYKO");
    ASSERT_EQ(inks.size(), 5u);
    ASSERT_EQ(record.printUnits.size(), 5u);
    for (std::size_t i = 0; i < inks.size(); ++i) {
        EXPECT_EQ(record.printUnits[i].inkData.inkName, inks[i]);
        EXPECT_TRUE(record.printUnits[i].screenName.empty());
    }
    EXPECT_EQ(record.inkSetName, "CMYKO");
    EXPECT_EQ(record.indexSelectedForLinearizing, -1);
    EXPECT_EQ(record.inkLinearizations.size(), 5u);
    EXPECT_FALSE(record.curveSet->findInk(inks[4]).isEmptyInk());

    // The ink selection page, reached again later, preselects the first ink.
    wizard.reset();
    driver = openAt(kInkSelectionPage);
    EXPECT_EQ(record.indexSelectedForLinearizing, 0);
    EXPECT_EQ(child<HVN_InksTable>()->selectionModel()->selectedRows(0).value(0).row(), 0);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
}

TEST_F(InkSetAndSelection, ACompletedRecordShowsTheInkSetReadOnly)
{
    record.completenessData = CompletenessData(CompletenessData::Completed);
    WizardDriver driver = open(kWizardExistingRecord);
    for (int i = 0; i < kInkSetPage; ++i)
        driver.clickNext();
    ASSERT_EQ(driver.currentId(), kInkSetPage);
    EXPECT_FALSE(child<QComboBox>()->isEnabled());
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
}

TEST_F(InkSetAndSelection, NextStaysOffUntilARowIsClicked)
{
    // The index names a linearised ink or no print unit: no row is selected.
    for (int index : {0, 7}) {
        record.printUnits[0].screenName = "c";
        record.indexSelectedForLinearizing = index;
        WizardDriver driver = openAt(kInkSelectionPage);
        ASSERT_NE(dynamic_cast<HVNW_SelectInksToLinearize*>(page()), nullptr);
        EXPECT_EQ(driver.pageTitle(), QString::fromStdString(HVN_WizardStep::stageTitle(CompletenessData(kInkSelectionPage).stage(),
                                                                            translateKey("hvn.select_inks_to_linearize"))));
        EXPECT_FALSE(child<HVN_InksTable>()->selectionModel()->hasSelection()) << index;
        EXPECT_FALSE(driver.isEnabled(WizardButton::Next)) << index;
        EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
        EXPECT_FALSE(child<QGroupBox>()->isVisible());
        // A linearised row cannot be chosen.
        clickRow(0);
        EXPECT_FALSE(driver.isEnabled(WizardButton::Next)) << index;
        clickRow(2);
        EXPECT_TRUE(driver.isEnabled(WizardButton::Next)) << index;
        wizard.reset();
    }
}

TEST_F(InkSetAndSelection, TheOwnBackIsOffOnceInksAreLinearised)
{
    WizardDriver driver = openAt(kInkSelectionPage);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));
    wizard.reset();
    record.printUnits[0].screenName = "c";
    record.printUnits[1].screenName = "cgr";
    record.indexSelectedForLinearizing = -1;
    driver = openAt(kInkSelectionPage);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Back));
    EXPECT_EQ(record.indexSelectedForLinearizing, 2);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
}

TEST_F(InkSetAndSelection, ACompletedRecordDisablesTheTableAndShowsTheCurveSetName)
{
    giveCurveSet("TQZ_Done");
    for (PrintingConditionPrintUnit& unit : record.printUnits)
        unit.screenName = "c";
    record.completenessData = CompletenessData(CompletenessData::Completed);
    firstPageIs([](HVN_PrintingCondition* r) -> HVN_WizardStep* { return new HVNW_SelectInksToLinearize(r); });
    WizardDriver driver = open(kWizardExistingRecord);
    ASSERT_NE(dynamic_cast<HVNW_SelectInksToLinearize*>(page()), nullptr);
    EXPECT_FALSE(child<HVN_InksTable>()->isEnabled());
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));
    EXPECT_TRUE(child<QGroupBox>()->isVisible());
    bool named = false;
    for (QLabel* label : child<QGroupBox>()->findChildren<QLabel*>())
        named = named || label->text() == "TQZ_Done";
    EXPECT_TRUE(named);
}

TEST_F(InkSetAndSelection, LeavingMatchesTheChosenInksScreenCondition)
{
    giveCurveSet();
    WizardDriver driver = openAt(kInkSelectionPage);
    clickRow(1);
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kInkSelectionPage + 1);
    EXPECT_EQ(record.indexSelectedForLinearizing, 1);
    ASSERT_EQ(record.inkLinearizations.size(), 4u);
    EXPECT_EQ(record.inkLinearizations[1].getMatchingCondition().screenSet, "Optics40_Standard");
}

TEST_F(InkSetAndSelection, AScreenSetErrorOfTheStepShowsItsBoxAndThePageStays)
{
    giveCurveSet();
    record.printUnits[1].screenTechnologyData.screenRuling = 999;
    WizardDriver driver = openAt(kInkSelectionPage);
    clickRow(1);
    bool seen = false;
    WizardDriver::whenMessageBox(tr("hvn.error"), tr("hvn.screenset_error"), QMessageBox::Ok, &seen);
    driver.clickNext();
    EXPECT_TRUE(seen);
    EXPECT_EQ(driver.currentId(), kInkSelectionPage);
}

TEST_F(InkSetAndSelection, FilledPagesLookAsTheirReferences)
{
    record.printUnits[0].screenName = "c";
    record.printUnits[1].screenName = "cgr";
    record.printUnits[2].screenTechnologyData.screenRuling = 175;
    WizardDriver driver = openAt(kInkSelectionPage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-ink-selection");
    wizard.reset();
    driver = openAt(kInkSetPage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-ink-set");
}

// The inks table: its model under Qt's model tester, the ruling editor driven by mouse and keys,
// and what the view shows of linearised inks.
#include "SettingsFixture.h"

#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_InksTableModel.h>
#include <HalvornWizard/HVN_SelectLPIComboBoxDelegate.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>

#include <Brimtal/CVCALC_CCorvaneCurve.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class InksTable : public SettingsWizard {
protected:
    void SetUp() override
    {
        SettingsWizard::SetUp();
        record.inkSetName = "CMYK";
        record.makePrintUnitsFromInkSet();
    }
    void linearise(std::size_t unit, const std::string& screen = "c") { record.printUnits[unit].screenName = screen; }

    // Double-clicks the cell, as the operator opens its editor; the editor or null.
    QComboBox* openEditor(HVN_InksTable& table, int row)
    {
        const QModelIndex cell = table.model()->index(row, HVN_InksTableModel::RulingColumn);
        const QRect rect = table.visualRect(cell);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QApplication::processEvents();
        return table.viewport()->findChild<QComboBox*>();
    }
};

}  // namespace

TEST_F(InksTable, FourInksOverSixUnitsRebuildToFourRowsUnderTheModelTester)
{
    record.printUnits.resize(6);
    HVN_InksTableModel model(&record);
    TestSupport::ModelTesterGuard tester(&model);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 5);
    const std::vector<std::string> inks = HVN_ApplicationContext::getInksInInkSet("CMYK");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.data(model.index(row, 0)).toString().toStdString(), inks[static_cast<std::size_t>(row)]);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.index(4, 0).isValid());
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());
    linearise(1);
    model.reload();
    model.setData(model.index(0, 2), "175");
    EXPECT_EQ(tester.warnings(), 0);
}

TEST_F(InksTable, AnEmptyInkSetNameLeavesUnitsAndIndex)
{
    record.inkSetName.clear();
    record.printUnits.resize(6);
    HVN_InksTableModel model(&record);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(record.indexSelectedForLinearizing, -1);
}

TEST_F(InksTable, ANegativeIndexBecomesTheFirstInkNotLinearised)
{
    struct Case {
        int index;
        int linearised;
        int expected;
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{-1, 2, 2}, Case{-1, 4, 0}, Case{3, 4, 3}, Case{1, 2, 1}}) {
        for (std::size_t i = 0; i < record.printUnits.size(); ++i)
            record.printUnits[i].screenName = static_cast<int>(i) < c.linearised ? "c" : "";
        record.indexSelectedForLinearizing = c.index;
        HVN_InksTableModel model(&record);
        EXPECT_EQ(record.indexSelectedForLinearizing, c.expected) << c.index << " " << c.linearised;
    }
}

TEST_F(InksTable, HeadersCellsAndFlags)
{
    record.printUnits[0].screenTechnologyData.screenType = "AM";
    linearise(0);
    HVN_InksTableModel model(&record);
    const char* const keys[] = {"hvn.inks_table_column.kInkName", "hvn.inks_table_column.kScreenType",
                                "hvn.inks_table_column.kRuling", "hvn.inks_table_column.kScreen",
                                "hvn.inks_table_column.kCurve"};
    for (int section = 0; section < 5; ++section) {
        EXPECT_EQ(model.headerData(section, Qt::Horizontal).toString(), tr(keys[section]));
        EXPECT_NE(model.headerData(section, Qt::Horizontal).toString(), QString(keys[section]));
        EXPECT_EQ(model.headerData(section, Qt::Vertical).toString(), QString::number(section));
        const int alignment = model.headerData(section, Qt::Vertical, Qt::TextAlignmentRole).toInt();
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, section == 2 ? Qt::AlignRight : Qt::AlignLeft);
    }
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), QString("7"));

    // A linearised row: grey, neither enabled nor selectable, its screen with the long name.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString("AM"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QString("150 lpi"));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toString(), QString("150"));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QString("c (Circular)"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QBrush>(), QBrush(QColor(245, 245, 245, 255)));
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(model.flags(model.index(0, column)), Qt::NoItemFlags);
    // A row not linearised.
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), QString());
    EXPECT_EQ(model.flags(model.index(1, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(model.index(1, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
}

TEST_F(InksTable, RulingTextsAreTruncatedAndOnlyNumbersInRangeStore)
{
    HVN_InksTableModel model(&record);
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"175", 175}, Case{"120.9", 120}, Case{"-3.7", -3}, Case{"abc", 0}, Case{"", 0},
                          Case{"2147483647", 2147483647}, Case{"nan", 133}, Case{"inf", 133}, Case{"-inf", 133},
                          Case{"1e12", 133}, Case{"-2147483649", 133}}) {
        record.printUnits[1].screenTechnologyData.screenRuling = 133;
        EXPECT_TRUE(model.setData(model.index(1, 2), c.text));
        EXPECT_EQ(record.printUnits[1].screenTechnologyData.screenRuling, c.expected) << c.text;
    }
    // Other columns and roles change nothing, and say so with true all the same.
    EXPECT_TRUE(model.setData(model.index(1, 0), "Orange"));
    EXPECT_TRUE(model.setData(model.index(1, 2), "99", Qt::DisplayRole));
    EXPECT_EQ(record.printUnits[1].inkData.inkName, HVN_ApplicationContext::getInksInInkSet("CMYK")[1]);
    EXPECT_EQ(record.printUnits[1].screenTechnologyData.screenRuling, 133);
}

TEST_F(InksTable, TheRulingEditorOffersTheServersRulingsAndStoresTheChosenOne)
{
    HVN_InksTable table(&record);
    table.refresh();
    table.show();
    QApplication::processEvents();
    QComboBox* editor = openEditor(table, 1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->count(), 6);
    EXPECT_EQ(editor->itemText(0), QString("100 lpi"));
    EXPECT_EQ(editor->currentText(), QString("150 lpi"));
    EXPECT_EQ(editor->itemData(0, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->currentText(), QString("175 lpi"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(record.printUnits[1].screenTechnologyData.screenRuling, 175);
    EXPECT_EQ(table.model()->index(1, 2).data().toString(), QString("175 lpi"));
}

TEST_F(InksTable, ARulingNotAllowedOpensOnNoItemAndStoresNothing)
{
    record.printUnits[2].screenTechnologyData.screenRuling = 160;
    HVN_InksTable table(&record);
    table.refresh();
    table.show();
    QApplication::processEvents();
    QComboBox* editor = openEditor(table, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentIndex(), -1);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(record.printUnits[2].screenTechnologyData.screenRuling, 160);
}

TEST_F(InksTable, ALinearisedRowOpensNoEditorAndCannotBeSelected)
{
    linearise(0);
    HVN_InksTable table(&record);
    table.refresh();
    table.show();
    QApplication::processEvents();
    EXPECT_EQ(openEditor(table, 0), nullptr);
    EXPECT_FALSE(table.selectionModel()->hasSelection());
}

TEST_F(InksTable, ScreenAndCurveColumnsShowOnlyOnceAnInkIsLinearised)
{
    HVN_InksTable table(&record);
    table.refresh();
    table.show();
    QApplication::processEvents();
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_TRUE(table.isColumnHidden(3));
    EXPECT_TRUE(table.isColumnHidden(4));
    EXPECT_EQ(table.maximumWidth(), 300);
    EXPECT_LE(table.width(), 300);
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);

    linearise(3, "cgr");
    table.refresh();
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_FALSE(table.isColumnHidden(3));
    EXPECT_FALSE(table.isColumnHidden(4));
    EXPECT_EQ(table.maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(table.model()->index(3, 3).data().toString(), QString("cgr (Circular Groove)"));
}

TEST_F(InksTable, TheCurveCellIsTheStrategyCurveOfALinearisedInkTheCurveSetHas)
{
    const CurveFolders folders;
    std::shared_ptr<HVN_CurveSet> curveSet(HVN_CurveSet::create("TQZ_Inks", "FOGRA39L_CMYK.corvx", nullptr));
    curveSet->setDefaultCurve("Cyan", "<D50>");
    record.curveSet = curveSet;
    linearise(0);
    linearise(1);
    record.printUnits[2].inkData.inkName = "Orange";
    linearise(2);
    HVN_InksTableModel model(&record);

    CorvaneCalculator::CVCALC_CCorvaneCurve a50(HVN_CurveSet::getSharedErrorHandler());
    ASSERT_TRUE(a50.SetCorvaneParameters("<D50>"));
    EXPECT_EQ(model.data(model.index(0, 4)).toString().toStdString(), a50.toString(0));
    EXPECT_FALSE(a50.toString(0).empty());
    // Magenta keeps the template's curve.
    const std::string magenta =
        curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CorvaneCalculator::CVCALC_CInk::MagentaInk()).toString(0);
    EXPECT_EQ(model.data(model.index(1, 4)).toString().toStdString(), magenta);
    EXPECT_NE(magenta, a50.toString(0));
    // No such ink in the curve set; not linearised; no curve set.
    EXPECT_EQ(model.data(model.index(2, 4)).toString(), QString());
    EXPECT_EQ(model.data(model.index(3, 4)).toString(), QString());
    record.curveSet.reset();
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), QString());
}

// The copy tables over the inks C, M, Y, K with M linearised: what each shows, and choosing an
// origin in the combo box of the copy-to table with real clicks and keys.
#include "LoopEndFixture.h"

#include <HalvornWizard/HVN_InksCopyFromTable.h>
#include <HalvornWizard/HVN_InksCopyFromTableModel.h>
#include <HalvornWizard/HVN_InksCopyToTable.h>
#include <HalvornWizard/HVN_InksCopyToTableModel.h>
#include <HalvornWizard/HVN_SelectFromComboBoxDelegate.h>

#include <HalvornCore/HVN_CurveSet.h>

#include <Brimtal/Brimtal.h>

#include <TestSupport/ModelTesterGuard.h>
#include <TestSupport/TempDir.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class CopyTables : public LoopEnd {
protected:
    void SetUp() override
    {
        LoopEnd::SetUp();
        linearize({1});
    }

    QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }
};

}  // namespace

TEST_F(CopyTables, CopyFromShowsTheLinearisedInkWithItsScreen)
{
    HVN_InksCopyFromTable table(&record);
    TestSupport::ModelTesterGuard tester(table.model());
    table.refresh();
    const QAbstractItemModel& model = *table.model();
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(cell(model, 0, 0), inkName(1));
    EXPECT_EQ(cell(model, 0, 1), "AM");
    EXPECT_EQ(cell(model, 0, 2), "133 lpi");
    // The screen's long name comes from the demo screen server, in parentheses.
    const QString screen = cell(model, 0, 3);
    EXPECT_TRUE(screen.startsWith("C (") && screen.endsWith(")") && screen.size() > 4) << screen.toStdString();
    // No curve set: no curve.
    EXPECT_EQ(cell(model, 0, 4), "");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsEnabled);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), tr("hvn.inks_table_column.kInkName"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), tr("hvn.inks_table_column.kCurve"));
    EXPECT_NE(tr("hvn.inks_table_column.kCurve"), QString("hvn.inks_table_column.kCurve"));
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "5");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "0");
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tester.warnings(), 0);
}

TEST_F(CopyTables, CopyToShowsTheOpenInksWithThePlaceholderAndOffersTheLinearisedInk)
{
    CountingPage page(&record);
    HVN_InksCopyToTable table(&record, &page);
    TestSupport::ModelTesterGuard tester(table.model());
    table.refresh();
    const QAbstractItemModel& model = *table.model();
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    const QString placeholder = tr("hvn.copy_Linearization_select");
    EXPECT_NE(placeholder, QString("hvn.copy_Linearization_select"));
    const int units[] = {0, 2, 3};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cell(model, row, 0), inkName(units[row]));
        EXPECT_EQ(cell(model, row, 2), "150 lpi");
        EXPECT_EQ(cell(model, row, 3), placeholder);
        // No edit value: the editor starts on the placeholder.
        EXPECT_FALSE(model.data(model.index(row, 3), Qt::EditRole).isValid());
    }
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(model.index(0, 3)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), tr("hvn.inks_table_column.kScreenType"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), tr("hvn.inks_table_column.kOrigin"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "4");
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);

    table.resize(600, 300);
    table.show();
    QComboBox* box = openOriginEditor(table, 1);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), placeholder);
    EXPECT_EQ(box->itemText(1), inkName(1));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(box->isEditable());
    EXPECT_TRUE(box->lineEdit()->isReadOnly());
    EXPECT_EQ(box->property("row").toInt(), 1);
    EXPECT_EQ(page.changes, 0);
    EXPECT_EQ(tester.warnings(), 0);
}

TEST_F(CopyTables, ChoosingAnOriginMapsTheInkAndThePlaceholderKeepsIt)
{
    CountingPage page(&record);
    HVN_InksCopyToTable table(&record, &page);
    TestSupport::ModelTesterGuard tester(table.model());
    table.refresh();
    table.resize(600, 300);
    table.show();

    // Y (row 1) takes M; the choice goes to the model at once.
    QPointer<QComboBox> box = openOriginEditor(table, 1);
    ASSERT_FALSE(box.isNull());
    QTest::keyClick(box, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(cell(*table.model(), 1, 3), inkName(1));
    EXPECT_GE(page.changes, 1);
    EXPECT_TRUE(table.isEnabled());

    // Opened again on Y: the editor starts on the placeholder, the cell keeps M; committing the
    // placeholder keeps the entry and tells the page nothing.
    openOriginEditor(table, 2);
    QPointer<QComboBox> again = openOriginEditor(table, 1);
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again->property("row").toInt(), 1);
    EXPECT_EQ(again->currentIndex(), 0);
    EXPECT_EQ(cell(*table.model(), 1, 3), inkName(1));
    const int changes = page.changes;
    QTest::keyClick(again, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(cell(*table.model(), 1, 3), inkName(1));
    EXPECT_EQ(page.changes, changes);
    EXPECT_EQ(tester.warnings(), 0);
}

TEST_F(CopyTables, ItemNumbersOutsideTheOriginsAndOtherCellsChangeNothing)
{
    CountingPage page(&record);
    HVN_InksCopyToTable table(&record, &page);
    table.refresh();
    QAbstractItemModel& model = *table.model();
    record.copyLinearizationFrom = {{0, 1}};
    for (const auto& [column, value, role] : std::vector<std::tuple<int, int, int>>{
             {3, 2, Qt::EditRole}, {3, 99, Qt::EditRole}, {3, -1, Qt::EditRole}, {3, 0, Qt::EditRole},
             {3, 1, Qt::DisplayRole}, {0, 1, Qt::EditRole}, {2, 1, Qt::EditRole}}) {
        SCOPED_TRACE(std::to_string(column) + "/" + std::to_string(value) + "/" + std::to_string(role));
        EXPECT_TRUE(model.setData(model.index(0, column), value, role));
        EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{0, 1}}));
    }
    EXPECT_EQ(page.changes, 0);
    // Item 1 on the row of K replaces nothing and adds its entry.
    EXPECT_TRUE(model.setData(model.index(2, 3), 1, Qt::EditRole));
    EXPECT_EQ(record.copyLinearizationFrom, (std::map<int, int>{{0, 1}, {3, 1}}));
    EXPECT_EQ(page.changes, 1);
    EXPECT_FALSE(model.data(model.index(5, 0)).isValid());
}

TEST_F(CopyTables, AnEmptyInkSetNameKeepsBothTablesRows)
{
    CountingPage page(&record);
    HVN_InksCopyFromTable from(&record);
    HVN_InksCopyToTable to(&record, &page);
    from.refresh();
    to.refresh();
    record.inkSetName.clear();
    linearize({0, 2});
    from.refresh();
    to.refresh();
    EXPECT_EQ(from.tableModel()->rows(), (std::vector<int>{1}));
    EXPECT_EQ(to.tableModel()->targets(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(to.tableModel()->sources(), (std::vector<int>{1}));
    EXPECT_EQ(to.originDelegate()->choices(), QStringList{inkName(1)});
    // A new table over the record starts empty and stays so.
    HVN_InksCopyFromTable fresh(&record);
    EXPECT_EQ(fresh.model()->rowCount(), 0);
}

TEST_F(CopyTables, TheLoopsStopAtTheLastPrintUnitWhenTheInkSetIsLonger)
{
    linearize({0});
    record.printUnits.resize(2);
    CountingPage page(&record);
    HVN_InksCopyFromTable from(&record);
    HVN_InksCopyToTable to(&record, &page);
    from.refresh();
    to.refresh();
    EXPECT_EQ(from.tableModel()->rows(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(to.tableModel()->targets().empty());
    EXPECT_EQ(to.tableModel()->sourceInkNames(), (QStringList{inkName(0), inkName(1)}));
}

TEST_F(CopyTables, CopyFromShowsTheCurveOfTheCurveSetsInkOfThatName)
{
    // The calculation library's folders: the demo templates, an empty curve-set folder.
    using CorvaneCalculator::CVCALC_CFileSpecs;
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string oldCurveSets, oldTemplates, extension;
    specs->GetCVCurveSet_Spec(oldCurveSets, extension);
    specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
    TestSupport::TempDir curveSets;
    std::filesystem::create_directories(curveSets.path() / "refdgc");
    specs->SetCVCurveSetTemplate_Path(std::string(HALVORN_SOURCE_DIR) + "/data/resources/curvesets/");
    specs->SetCVCurveSet_Path(curveSets.str());
    try {
        record.curveSet.reset(HVN_CurveSet::create("TQZ_Film_1", "FOGRA39L_CMYK.corvx", nullptr));
    } catch (const HVN_Exception& e) {
        ADD_FAILURE() << e.getMessage() << ": " << e.getDetail();
    }
    specs->SetCVCurveSet_Path(oldCurveSets);
    specs->SetCVCurveSetTemplate_Path(oldTemplates);
    ASSERT_TRUE(record.curveSet);

    linearize({3});
    record.printUnits[3].inkData.inkName = "Orange";
    HVN_InksCopyFromTable table(&record);
    table.refresh();
    ASSERT_EQ(table.model()->rowCount(), 2);
    const std::string magenta = record.curveSet->GetCurveSetCVStrategy()
                                    .GetCorvaneCurve(CorvaneCalculator::CVCALC_CInk::MagentaInk())
                                    .toString(0);
    EXPECT_FALSE(magenta.empty());
    EXPECT_EQ(cell(*table.model(), 0, 4).toStdString(), magenta);
    // No ink of that name in the curve set: no curve.
    EXPECT_EQ(cell(*table.model(), 1, 0), "Orange");
    EXPECT_EQ(cell(*table.model(), 1, 4), "");
}

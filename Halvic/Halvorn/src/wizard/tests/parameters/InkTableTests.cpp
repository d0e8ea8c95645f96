// The ink property tables: cells, headers and alignment of the three models, the model
// checked by Qt's tester, and the view's edit button.
#include "ServerFixture.h"

#include <HalvornWizard/HVN_AniloxTableModel.h>
#include <HalvornWizard/HVN_InkDataTableModel.h>
#include <HalvornWizard/HVN_InkPropertiesTable.h>
#include <HalvornWizard/HVN_TapeTableModel.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Pendra/FileSpec.h>
#include <Pendra/Packages.h>
#include <TestSupport/Files.h>
#include <TestSupport/ModelTesterGuard.h>
#include <TestSupport/TempDir.h>

#include <QHeaderView>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

const QString kDegree = QString(QChar(0x00B0));

class InkTables : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        PrintingConditionPrintUnit cyan;
        cyan.inkData = {"Cyan", "Flint", "UV", 0};
        cyan.aniloxData = {"Apex", "Hexagonal 60", 1234567.0f, 30, 12.345678f};
        cyan.tapeData = {"3M", "Soft"};
        PrintingConditionPrintUnit magenta;
        magenta.inkData = {"Magenta", "Siegwerk", "Oil based", 25};
        magenta.aniloxData = {"Harper", "Channel", 400.0f, 60, 3.8f};
        magenta.tapeData = {"tesa", "Rubber"};
        record.printUnits = {cyan, magenta};
    }

    static QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, column), role).toString();
    }
    static int align(const QAbstractItemModel& model, int column)
    {
        return model.data(model.index(0, column), Qt::TextAlignmentRole).toInt();
    }

    HVN_PrintingCondition record;
};

}  // namespace

TEST_F(InkTables, ModelsPassQtsModelTesterThroughResetsAndChanges)
{
    HVN_InkDataTableModel ink(&record);
    HVN_AniloxTableModel anilox(&record);
    HVN_TapeTableModel tape(&record);
    for (HVN_InkPropertiesTableModel* model : std::initializer_list<HVN_InkPropertiesTableModel*>{&ink, &anilox, &tape}) {
        TestSupport::ModelTesterGuard guard(model);
        const auto units = record.printUnits;
        record.printUnits.push_back(units.front());
        model->reset();
        EXPECT_EQ(model->rowCount(), 3);
        record.printUnits.clear();
        model->reset();
        EXPECT_EQ(model->rowCount(), 0);
        record.printUnits = units;
        model->reset();
        EXPECT_EQ(guard.warnings(), 0);
    }
    // The view over a model under test.
    HVN_InkPropertiesTable table(new HVN_AniloxTableModel(&record), nullptr);
    TestSupport::ModelTesterGuard guard(table.model());
    table.show();
    table.refresh();
    table.selectRow(1);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST_F(InkTables, InkDataCellsHeadersAndAlignment)
{
    HVN_InkDataTableModel model(&record);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(cell(model, 0, 0), "Cyan");
    EXPECT_EQ(cell(model, 0, 1), "Flint");
    EXPECT_EQ(cell(model, 0, 2), tr("hvn.InkType.UV"));
    EXPECT_EQ(cell(model, 0, 3), "0 sec");
    // A value without a text shows itself.
    EXPECT_EQ(cell(model, 1, 2), "Oil based");
    EXPECT_EQ(cell(model, 1, 3), "25 sec");
    const char* const headers[] = {"kInkName", "kBrand", "kType", "kViscosity"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(),
                  tr(std::string("hvn.ink_properties_table_column.") + headers[c]));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Ink");
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "1");
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(align(model, c), Qt::AlignLeft);
    EXPECT_EQ(align(model, 3), Qt::AlignRight);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), Qt::AlignRight);
    EXPECT_EQ(model.headerData(3, Qt::Vertical, Qt::TextAlignmentRole).toInt(), Qt::AlignRight);
    // Other roles give nothing; a column past the end an empty cell and its number as header.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
    EXPECT_EQ(model.propertyData(7, 0).toString(), "");
    EXPECT_EQ(model.propertyHeader(7).toString(), "7");
    EXPECT_FALSE(model.index(0, 4).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(InkTables, AniloxNumbersInTheGeneralFormatWithUnits)
{
    HVN_AniloxTableModel model(&record);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(cell(model, 0, 0), "Cyan");
    EXPECT_EQ(cell(model, 0, 1), "Apex");
    EXPECT_EQ(cell(model, 0, 2), "Hexagonal 60");
    EXPECT_EQ(cell(model, 0, 3), "1.23457e+06 lpi");
    EXPECT_EQ(cell(model, 0, 4), "30" + kDegree);
    EXPECT_EQ(cell(model, 0, 5), "12.3457 BCM");
    EXPECT_EQ(cell(model, 1, 3), "400 lpi");
    EXPECT_EQ(cell(model, 1, 5), "3.8 BCM");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), tr("hvn.ink_properties_table_column.kLineScreen"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), tr("hvn.ink_properties_table_column.kAngleOfCells"));
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), tr("hvn.ink_properties_table_column.kCellVolume"));
    EXPECT_EQ(align(model, 2), Qt::AlignLeft);
    for (int c = 3; c < 6; ++c)
        EXPECT_EQ(align(model, c), Qt::AlignRight);
}

TEST_F(InkTables, TapeHardnessLocalisedAndEverythingLeft)
{
    HVN_TapeTableModel model(&record);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(cell(model, 0, 1), "3M");
    EXPECT_EQ(cell(model, 0, 2), tr("hvn.TapeHardness.Soft"));
    EXPECT_EQ(cell(model, 1, 2), "Rubber");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), tr("hvn.ink_properties_table_column.kHardness"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(align(model, c), Qt::AlignLeft);
    EXPECT_EQ(model.headerData(9, Qt::Vertical, Qt::TextAlignmentRole).toInt(), Qt::AlignLeft);
}

TEST_F(InkTables, TypeAndHardnessShowTheirTextTheValueOrNothingButNeverAKey)
{
    // A package in front of the program's whose texts differ from the values they stand for.
    TestSupport::TempDir texts;
    std::filesystem::create_directories(texts / "localized/en");
    TestSupport::writeFile(texts / "localized/en/HVNLocalizable.res",
                           "[Strings]\n\"hvn.InkType.UV\" = \"UV curing\"\n"
                           "\"hvn.TapeHardness.Soft\" = \"Soft foam\"\n");
    auto package = std::make_unique<Pendra::Packages::Package>();
    package->SetResourceFolder(Pendra::FileSpec(texts.path()));
    package->SetGoToNextIfNotFound(true);
    Pendra::Packages::GetInstance().PushPackage(std::move(package));
    struct Case {
        std::string stored;
        QString shown;
    };
    const Case inkTypes[] = {{"UV", "UV curing"}, {"", ""}, {"Oil based", "Oil based"}};
    const Case hardnesses[] = {{"Soft", "Soft foam"}, {"", ""}, {"Rubber", "Rubber"}};
    HVN_InkDataTableModel inks(&record);
    HVN_TapeTableModel tapes(&record);
    for (const Case& c : inkTypes) {
        record.printUnits[0].inkData.type = c.stored;
        EXPECT_EQ(cell(inks, 0, 2), c.shown) << c.stored;
    }
    for (const Case& c : hardnesses) {
        record.printUnits[0].tapeData.hardness = c.stored;
        EXPECT_EQ(cell(tapes, 0, 2), c.shown) << c.stored;
    }
    Pendra::Packages::GetInstance().PopPackage();
}

TEST_F(InkTables, SetDataSucceedsAndLeavesTheRecord)
{
    HVN_InkDataTableModel model(&record);
    const auto before = record.printUnits;
    EXPECT_TRUE(model.setData(model.index(0, 1), QString("Other"), Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(1, 3), 99, Qt::DisplayRole));
    EXPECT_EQ(record.printUnits, before);
    EXPECT_EQ(cell(model, 0, 1), "Flint");
}

TEST_F(InkTables, NoPrintUnitsGivesHeadersOnly)
{
    record.printUnits.clear();
    QPushButton edit;
    HVN_InkPropertiesTable table(new HVN_AniloxTableModel(&record), &edit);
    table.refresh();
    EXPECT_EQ(table.model()->rowCount(), 0);
    EXPECT_EQ(table.horizontalHeader()->count(), 6);
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), tr("hvn.ink_properties_table_column.kBrand"));
}

TEST_F(InkTables, PressingARowEnablesTheEditButtonAndAnInvalidIndexDisablesIt)
{
    QPushButton edit;
    HVN_InkPropertiesTable table(new HVN_InkDataTableModel(&record), &edit);
    table.resize(600, 300);
    table.show();
    table.refresh();
    EXPECT_FALSE(table.verticalHeader()->isVisible());
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(c), QHeaderView::Stretch);

    edit.setEnabled(false);
    const QRect second = table.visualRect(table.model()->index(1, 2));
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(edit.isEnabled());
    ASSERT_EQ(table.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table.selectionModel()->selectedRows().front().row(), 1);
    table.onTableClicked(QModelIndex());
    EXPECT_FALSE(edit.isEnabled());

    // Without an edit button presses are ignored.
    HVN_InkPropertiesTable bare(new HVN_TapeTableModel(&record), nullptr);
    bare.resize(600, 300);
    bare.show();
    bare.refresh();
    const QRect first = bare.visualRect(bare.model()->index(0, 0));
    QTest::mousePress(bare.viewport(), Qt::LeftButton, {}, first.center());
    bare.onTableClicked(QModelIndex());
    EXPECT_FALSE(edit.isEnabled());
}

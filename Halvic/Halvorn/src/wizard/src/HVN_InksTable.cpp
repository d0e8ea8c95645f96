#include <HalvornWizard/HVN_InksTable.h>

#include <HalvornWizard/HVN_InksTableModel.h>
#include <HalvornWizard/HVN_SelectLPIComboBoxDelegate.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <QHeaderView>

#include <algorithm>

namespace Halvic {

HVN_InksTable::HVN_InksTable(HVN_PrintingCondition* record)
    : QTableView(nullptr), tableModel(new HVN_InksTableModel(record))
{
    setModel(tableModel);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumWidth(15);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(HVN_InksTableModel::RulingColumn, new HVN_SelectLPIComboBoxDelegate(this));
    setColumnHidden(HVN_InksTableModel::ScreenTypeColumn, true);
}

HVN_InksTable::~HVN_InksTable()
{
    setModel(nullptr);
    delete tableModel;
}

void HVN_InksTable::refresh()
{
    tableModel->reload();
    const std::vector<PrintingConditionPrintUnit>& units = tableModel->printingCondition()->printUnits;
    const bool anyLinearized = std::any_of(units.begin(), units.end(), isLinearizedInk);
    setColumnHidden(HVN_InksTableModel::ScreenColumn, !anyLinearized);
    setColumnHidden(HVN_InksTableModel::CurveColumn, !anyLinearized);
    setMaximumWidth(anyLinearized ? QWIDGETSIZE_MAX : 300);
    resizeColumnsToContents();
    for (int section = 0; section < HVN_InksTableModel::kColumnCount; ++section)
        horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);
    resizeRowsToContents();
}

}  // namespace Halvic

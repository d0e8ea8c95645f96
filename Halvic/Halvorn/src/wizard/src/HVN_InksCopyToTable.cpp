#include <HalvornWizard/HVN_InksCopyToTable.h>

#include <HalvornWizard/HVN_InksCopyToTableModel.h>
#include <HalvornWizard/HVN_SelectFromComboBoxDelegate.h>

#include <QHeaderView>

namespace Halvic {

HVN_InksCopyToTable::HVN_InksCopyToTable(HVN_PrintingCondition* record, HVN_WizardStep* page)
    : delegate(new HVN_SelectFromComboBoxDelegate(this)), itemModel(new HVN_InksCopyToTableModel(record, page))
{
    setModel(itemModel);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumWidth(15);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setColumnHidden(1, true);
    setItemDelegateForColumn(3, delegate);
}

HVN_InksCopyToTable::~HVN_InksCopyToTable()
{
    setModel(nullptr);
    delete itemModel;
}

void HVN_InksCopyToTable::refresh()
{
    itemModel->reload();
    // The header forgets hidden sections when the itemModel resets.
    setColumnHidden(1, true);
    delegate->setChoices(itemModel->sourceInkNames());
    resizeColumnsToContents();
    for (int section = 0; section <= 3; ++section)
        horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);
    resizeRowsToContents();
}

}  // namespace Halvic

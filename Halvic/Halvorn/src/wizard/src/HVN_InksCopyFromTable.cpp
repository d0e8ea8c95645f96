#include <HalvornWizard/HVN_InksCopyFromTable.h>

#include <HalvornWizard/HVN_InksCopyFromTableModel.h>

#include <QHeaderView>

namespace Halvic {

HVN_InksCopyFromTable::HVN_InksCopyFromTable(HVN_PrintingCondition* record)
    : itemModel(new HVN_InksCopyFromTableModel(record))
{
    setModel(itemModel);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumWidth(15);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setColumnHidden(1, true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
}

HVN_InksCopyFromTable::~HVN_InksCopyFromTable()
{
    // The view lets go of the itemModel before it is deleted.
    setModel(nullptr);
    delete itemModel;
}

void HVN_InksCopyFromTable::refresh()
{
    itemModel->reload();
    // The header forgets hidden sections when the itemModel resets.
    setColumnHidden(1, true);
    resizeColumnsToContents();
    for (int section = 0; section <= 4; ++section)
        horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);
    resizeRowsToContents();
}

}  // namespace Halvic

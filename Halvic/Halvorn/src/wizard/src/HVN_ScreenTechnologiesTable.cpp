#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>

#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>

#include <QHeaderView>
#include <QItemSelectionModel>

namespace Halvic {

HVN_ScreenTechnologiesTable::HVN_ScreenTechnologiesTable(HVN_PrintingCondition* record, QWidget* parent)
    : QTableView(parent), tableModel(new HVN_ScreenTechnologiesTableModel(record))
{
    setModel(tableModel);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumWidth(15);
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(15);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->resizeSection(0, 15);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setStyleSheet("QHeaderView { font-size: 7pt; }");
}

HVN_ScreenTechnologiesTable::~HVN_ScreenTechnologiesTable()
{
    setModel(nullptr);
    delete tableModel;
}

void HVN_ScreenTechnologiesTable::refresh()
{
    tableModel->reload();
    resizeColumnsToContents();
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    resizeRowsToContents();
    // selectRow follows the selection mode; a table without selection still shows its row.
    if (!selectionModel())
        return;
    if (tableModel->getCurrentRow() >= 0)
        selectionModel()->select(tableModel->index(tableModel->getCurrentRow(), 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
}

void HVN_ScreenTechnologiesTable::setSelectable(bool selectable)
{
    if (selectable) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    } else {
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
    }
    tableModel->setSelectable(selectable);
    refresh();
}

int HVN_ScreenTechnologiesTable::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    const int row = selected.first().row();
    return row >= 0 && row < static_cast<int>(tableModel->getRows().size()) ? row : -1;
}

std::string HVN_ScreenTechnologiesTable::selectedTechnologyName() const
{
    const int row = selectedRow();
    return row < 0 ? std::string() : tableModel->getRows()[static_cast<std::size_t>(row)].name;
}

float HVN_ScreenTechnologiesTable::selectedDotPopulation() const
{
    const int row = selectedRow();
    return row < 0 ? 0.0f : tableModel->getRows()[static_cast<std::size_t>(row)].dotPopulation;
}

unsigned HVN_ScreenTechnologiesTable::selectedMinDot() const
{
    const int row = selectedRow();
    return row < 0 ? 0u : tableModel->getRows()[static_cast<std::size_t>(row)].minDot;
}

double HVN_ScreenTechnologiesTable::selectedToneValue() const
{
    const int row = selectedRow();
    return row < 0 ? 1.0 : tableModel->getRows()[static_cast<std::size_t>(row)].toneValue;
}

}  // namespace Halvic

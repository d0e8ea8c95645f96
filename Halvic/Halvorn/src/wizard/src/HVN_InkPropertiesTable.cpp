#include <HalvornWizard/HVN_InkPropertiesTable.h>

#include <HalvornWizard/HVN_InkPropertiesTableModel.h>

#include <QHeaderView>

namespace Halvic {

HVN_InkPropertiesTable::HVN_InkPropertiesTable(HVN_InkPropertiesTableModel* model, QWidget* editButton)
    : m_model(model), m_editButton(editButton)
{
    setModel(model);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableView::pressed, this, &HVN_InkPropertiesTable::onTableClicked);
}

HVN_InkPropertiesTable::~HVN_InkPropertiesTable()
{
    // Detached first, so the view never reads a model that is going away.
    setModel(nullptr);
    delete m_model;
}

void HVN_InkPropertiesTable::refresh()
{
    m_model->reset();
    resizeColumnsToContents();
    for (int section = 0; section < m_model->propertyColumnCount(); ++section)
        horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);
    resizeRowsToContents();
}

void HVN_InkPropertiesTable::onTableClicked(const QModelIndex& index)
{
    if (m_editButton)
        m_editButton->setEnabled(index.isValid());
}

}  // namespace Halvic

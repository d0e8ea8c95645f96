#include <HalvornWizard/HVNW_InkPropertiesPage.h>

#include <HalvornWizard/HVN_InkPropertiesTable.h>
#include <HalvornWizard/HVN_InkPropertiesTableModel.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>

namespace Halvic {

HVNW_InkPropertiesPage::HVNW_InkPropertiesPage(HVN_PrintingCondition* record, HVN_InkPropertiesTableModel* model,
                                               const Texts& texts)
    : HVN_WizardStep(record), m_texts(texts)
{
    auto* description = new QLabel(QString::fromStdString(translateKey(texts.descriptionKey)));
    description->setWordWrap(true);
    contentLayout->addWidget(description);

    m_editButton = new QPushButton;
    m_table = new HVN_InkPropertiesTable(model, m_editButton);
    m_table->setObjectName(texts.tableName);
    contentLayout->addWidget(m_table);

    const std::string icon = getResourceFilePath("edit.png");
    if (!icon.empty())
        m_editButton->setIcon(QIcon(QString::fromStdString(icon)));
    m_editButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_editButton->setObjectName(texts.editButtonName);
    contentLayout->addWidget(m_editButton, 0, Qt::AlignLeft);

    auto* hint = new QLabel(QString::fromStdString(translateKey(texts.hintKey)));
    hint->setWordWrap(true);
    contentLayout->addWidget(hint);
    contentLayout->addStretch();

    connect(m_editButton, &QPushButton::clicked, this, &HVNW_InkPropertiesPage::editInk);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &HVNW_InkPropertiesPage::doubleClickInksTable);
}

HVNW_InkPropertiesPage::~HVNW_InkPropertiesPage() { delete m_table; }

void HVNW_InkPropertiesPage::initializePage()
{
    makeStageHeader(CompletenessData(m_texts.stageStep), translateKey(m_texts.titleKey));
    m_table->refresh();
}

bool HVNW_InkPropertiesPage::isComplete() const
{
    if (isCompleted())
        return true;
    for (const PrintingConditionPrintUnit& unit : record->printUnits)
        if (!isUnitComplete(unit))
            return false;
    return true;
}

void HVNW_InkPropertiesPage::updateButtons()
{
    HVN_WizardStep::updateButtons();
    if (!isCompleted()) {
        m_table->selectRow(0);
    } else {
        m_editButton->setEnabled(false);
        m_table->setEnabled(false);
    }
}

bool HVNW_InkPropertiesPage::processStep(bool, bool) { return true; }

void HVNW_InkPropertiesPage::editInk()
{
    QItemSelectionModel* selection = m_table->selectionModel();
    if (selection && selection->hasSelection()) {
        const QModelIndexList rows = selection->selectedRows();
        const int row = rows.isEmpty() ? -1 : rows.front().row();
        if (row >= 0 && row < static_cast<int>(record->printUnits.size()) && editUnit(row)) {
            m_table->refresh();
            m_table->selectRow(row);
            emit completeChanged();
        }
    }
    m_table->setFocus(Qt::OtherFocusReason);
}

void HVNW_InkPropertiesPage::doubleClickInksTable(const QModelIndex&) { editInk(); }

}  // namespace Halvic

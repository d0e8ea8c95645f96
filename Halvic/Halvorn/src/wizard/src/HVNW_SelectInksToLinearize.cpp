#include <HalvornWizard/HVNW_SelectInksToLinearize.h>

#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>

#include "WizardTexts.h"

namespace Halvic {

HVNW_SelectInksToLinearize::HVNW_SelectInksToLinearize(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), table(new HVN_InksTable(record)), curveSetBox(new QGroupBox), curveSetName(new QLabel)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_inks_to_linearize_descr")));
    contentLayout->addWidget(table);
    contentLayout->addWidget(new QLabel(wizardText("hvn.inkselection.press_next")));
    auto* row = new QHBoxLayout(curveSetBox);
    row->addWidget(new QLabel(wizardText("hvn.curveset") + ":"));
    row->addWidget(curveSetName);
    row->addStretch();
    contentLayout->addWidget(curveSetBox);
    contentLayout->addStretch();
    connect(table, &HVN_InksTable::clicked, this, &HVNW_SelectInksToLinearize::onTableClicked);
}

HVNW_SelectInksToLinearize::~HVNW_SelectInksToLinearize() { delete table; }

void HVNW_SelectInksToLinearize::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::SelectInksToLinearize),
                    translateKey("hvn.select_inks_to_linearize"));
    table->refresh();
}

void HVNW_SelectInksToLinearize::updateButtons()
{
    QWizard* owner = wizard();
    if (!owner)
        return;
    const std::vector<PrintingConditionPrintUnit>& units = record->printUnits;
    const bool noneLinearized = std::none_of(units.begin(), units.end(), isLinearizedInk);
    // Once an ink is linearised the settings cannot be changed any more.
    owner->button(QWizard::CustomButton2)->setEnabled(isCompleted() || noneLinearized);
    if (!isCompleted()) {
        curveSetBox->hide();
        owner->button(QWizard::CustomButton1)->setEnabled(true);
        // Only a print unit that exists and is not linearised can be the selected row.
        const int index = record->indexSelectedForLinearizing;
        if (index >= 0 && index < static_cast<int>(units.size()) &&
            (table->model()->flags(table->model()->index(index, 0)) & Qt::ItemIsSelectable))
            table->selectRow(index);
        emit completeChanged();
        table->setFocus();
        return;
    }
    table->setEnabled(false);
    if (record->curveSet)
        curveSetName->setText(QString::fromStdString(record->curveSet->getName()));
    curveSetBox->show();
    owner->button(QWizard::CustomButton1)->setEnabled(false);
    owner->button(QWizard::NextButton)->setEnabled(false);
    table->setFocus();
}

bool HVNW_SelectInksToLinearize::isComplete() const
{
    const QItemSelectionModel* selection = table->selectionModel();
    return selection && selection->hasSelection();
}

void HVNW_SelectInksToLinearize::onTableClicked(const QModelIndex&) { emit completeChanged(); }

bool HVNW_SelectInksToLinearize::processStep(bool, bool)
{
    if (const QItemSelectionModel* selection = table->selectionModel())
        if (selection->hasSelection()) {
            const QModelIndexList rows = selection->selectedRows(0);
            if (!rows.isEmpty())
                record->indexSelectedForLinearizing = rows.first().row();
        }
    try {
        record->completeStep(CompletenessData(CompletenessData::SelectInksToLinearize));
        return true;
    } catch (const HVN_Exception& error) {
        showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.scr_error", "hvn.cannot_retrieve_screen_parameters", true);
    }
    return false;
}

} // namespace Halvic

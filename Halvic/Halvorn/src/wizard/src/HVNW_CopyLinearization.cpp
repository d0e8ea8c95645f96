#include <HalvornWizard/HVNW_CopyLinearization.h>

#include <HalvornWizard/HVN_CopyLinearizationJobs.h>
#include <HalvornWizard/HVN_InksCopyFromTable.h>
#include <HalvornWizard/HVN_InksCopyToTable.h>
#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>

#include "WizardTexts.h"

namespace Halvic {

HVNW_CopyLinearization::HVNW_CopyLinearization(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), fromTable(new HVN_InksCopyFromTable(record)), toTable(new HVN_InksCopyToTable(record, this))
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.copy_Linearization_descr")));
    contentLayout->addWidget(fromTable);
    contentLayout->addWidget(new QLabel(wizardText("hvn.copy_Linearization_action")));
    contentLayout->addWidget(toTable);
    contentLayout->addWidget(new QLabel(wizardText("hvn.copy_Linearization_next")));
    contentLayout->addStretch();
    connect(toTable, &QAbstractItemView::clicked, this, &HVNW_CopyLinearization::onTableClicked);
}

HVNW_CopyLinearization::~HVNW_CopyLinearization()
{
    delete toTable;
    delete fromTable;
}

void HVNW_CopyLinearization::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::CopyLinearization), translateKey("hvn.copy_Linearization"));
}

void HVNW_CopyLinearization::updateButtons()
{
    fromTable->refresh();
    toTable->refresh();
    enableSaveAndQuit(allInksCovered());
    onTableDataChanged();
}

void HVNW_CopyLinearization::onTableDataChanged() { emit completeChanged(); }

void HVNW_CopyLinearization::onTableClicked(const QModelIndex&) { emit completeChanged(); }

bool HVNW_CopyLinearization::allInksCovered() const
{
    const auto& units = record->printUnits;
    const auto linearized = std::count_if(units.begin(), units.end(), isLinearizedInk);
    const auto& copies = record->copyLinearizationFrom;
    const auto mapped = std::count_if(copies.begin(), copies.end(), [](const auto& entry) { return entry.first >= 0; });
    return static_cast<std::size_t>(linearized + mapped) == units.size();
}

bool HVNW_CopyLinearization::isComplete() const
{
    const bool covered = allInksCovered();
    enableSaveAndQuit(covered);
    return covered;
}

void HVNW_CopyLinearization::enableSaveAndQuit(bool enabled) const
{
    if (QWizard* owner = wizard())
        if (QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1))
            saveAndQuit->setEnabled(enabled);
}

bool HVNW_CopyLinearization::processStep(bool resuming, bool)
{
    if (resuming)
        return true;
    // Leaving by Save and quit or the own Back copies too.
    std::string detail;
    std::string result;
    try {
        result = runWithProgress(this, translateKey("hvn.printing_conditions_tool"),
                                 translateKey("hvn.screen_curve_creating"),
                                 [this, &detail] { return copyLinearizationJob(record, detail); }, nullptr, 1000);
    } catch (...) {
        showErrorMessage("hvn.screen_curve_error", "unknown exception", false);
        return false;
    }
    if (!result.empty()) {
        showErrorMessage(result, detail, false);
        return false;
    }
    return true;
}

} // namespace Halvic

#include <HalvornWizard/HVNW_LinearizationDone.h>

#include <HalvornWizard/HVN_CopyLinearizationJobs.h>
#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

#include "WizardTexts.h"

namespace Halvic {

HVNW_LinearizationDone::HVNW_LinearizationDone(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), table(new HVN_InksTable(record))
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.linearization_done_descr")));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    contentLayout->addWidget(table);

    choiceBox = new QGroupBox;
    auto* choices = new QVBoxLayout(choiceBox);
    choices->addWidget(new QLabel(wizardText("hvn.linearization_done_process_another_ink")));
    linearizeRadio = new QRadioButton(wizardText("hvn.linearization_done_process_radio_linearize"));
    linearizeRadio->setChecked(true);
    copyRadio = new QRadioButton(wizardText("hvn.linearization_done_process_radio_copy"));
    choices->addWidget(linearizeRadio);
    choices->addWidget(copyRadio);
    choices->addStretch();
    contentLayout->addWidget(choiceBox);
    contentLayout->addWidget(new QLabel(wizardText("hvn.linearization_done_press_next")));
    contentLayout->addStretch();

    QObject::connect(linearizeRadio, &QRadioButton::clicked, this, [this] { copyChosen = 0; });
    QObject::connect(copyRadio, &QRadioButton::clicked, this, [this] { copyChosen = 1; });
}

HVNW_LinearizationDone::~HVNW_LinearizationDone() { delete table; }

void HVNW_LinearizationDone::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::LinearizationDone), translateKey("hvn.linearization_done"));
    table->refresh();
}

void HVNW_LinearizationDone::updateButtons()
{
    if (QWizard* owner = wizard())
        if (QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1))
            saveAndQuit->setEnabled(true);
}

bool HVNW_LinearizationDone::processStep(bool resuming, bool saveAndQuit)
{
    if (resuming) {
        // A record left on the copy page took the copy road: the replay takes it again.
        if (record->completenessData.stageStep() == CompletenessData::CopyLinearization) {
            copyChosen = 1;
            copyRadio->setChecked(true);
        }
        return true;
    }
    if (saveAndQuit)
        return true;
    if (copyChosen == 1) {
        int linearized = 0;
        int source = -1;
        for (std::size_t i = 0; i < record->printUnits.size(); ++i)
            if (isLinearizedInk(record->printUnits[i])) {
                ++linearized;
                source = static_cast<int>(i);
            }
        // With one ink done there is nothing to choose: every other ink takes its linearisation.
        if (linearized == 1) {
            std::string detail;
            std::string result;
            try {
                result = runWithProgress(
                    this, translateKey("hvn.printing_conditions_tool"), translateKey("hvn.screen_curve_creating"),
                    [this, &detail, source] { return linearizationDoneJob(record, detail, source); }, nullptr, 1000);
            } catch (...) {
                showErrorMessage("hvn.screen_curve_error", "unknown exception", false);
                return false;
            }
            if (!result.empty()) {
                showErrorMessage(result, detail, false);
                return false;
            }
        }
    }
    record->indexSelectedForLinearizing = -1;
    return true;
}

} // namespace Halvic

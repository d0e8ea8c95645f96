#include <HalvornWizard/HVNW_AcceptScreenTechnology.h>

#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "WizardTexts.h"

namespace Halvic {

HVNW_AcceptScreenTechnology::HVNW_AcceptScreenTechnology(HVN_PrintingCondition* record)
    : HVNW_ScreenTechnologyBase(record)
{
    auto* group = new QGroupBox;
    group->setStyleSheet("QGroupBox {  border: 0px solid gray;}");
    auto* column = new QVBoxLayout(group);
    column->addWidget(new QLabel(wizardText("hvn.accept_screen_technology.how_proceed")));
    acceptButton = new QRadioButton(wizardText("hvn.accept_screen_technology.accept_proposed_screen"));
    inspectButton = new QRadioButton(wizardText("hvn.accept_screen_technology.inspect_others"));
    column->addWidget(acceptButton);
    column->addWidget(inspectButton);
    column->addStretch();
    contentLayout->addWidget(group);
    contentLayout->addStretch();

    if (record->reviewScreenPatches) {
        inspectButton->setChecked(true);
        table->setSelectable(false);
    } else {
        acceptButton->setChecked(true);
        table->setSelectable(true);
    }
    connect(acceptButton, &QRadioButton::clicked, this, [this] { onAccept(); });
    connect(inspectButton, &QRadioButton::clicked, this, [this] { onInspect(); });
}

void HVNW_AcceptScreenTechnology::onAccept()
{
    record->reviewScreenPatches = false;
    table->setSelectable(true);
    showPressNext();
    emit completeChanged();
}

void HVNW_AcceptScreenTechnology::onInspect()
{
    record->reviewScreenPatches = true;
    table->setSelectable(false);
    showPressNext();
    emit completeChanged();
}

bool HVNW_AcceptScreenTechnology::isInspecting() const { return record->reviewScreenPatches; }

bool HVNW_AcceptScreenTechnology::isReviewRequested() const { return record->reviewScreenPatches; }

void HVNW_AcceptScreenTechnology::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::ScreenTechnology), translateKey("hvn.select_technology"));
    refreshTable();
}

bool HVNW_AcceptScreenTechnology::isComplete() const
{
    // The min-dot pages show the patches of every technology, chosen or not.
    if (record->reviewScreenPatches)
        return record->measurementAnalyser != nullptr;
    return HVNW_ScreenTechnologyBase::isComplete();
}

void HVNW_AcceptScreenTechnology::updateButtons()
{
    HVNW_ScreenTechnologyBase::updateButtons();
    // Back from the min-dot pages with changed choices: they live in the analysis, which is
    // shown as it stands (analysing the file again would drop them).
    if (record->analysisPending) {
        record->analysisPending = false;
        refreshTable();
    }
}

bool HVNW_AcceptScreenTechnology::processStep(bool resuming, bool saveAndQuit)
{
    if (resuming)
        return true;
    if (saveAndQuit) {
        if (!record->reviewScreenPatches)
            record->selectedScreenTechnology = table->selectedTechnologyName();
        return true;
    }
    if (record->reviewScreenPatches)
        return true;
    return createScreenCurves(CompletenessData::ScreenTechnology);
}

} // namespace Halvic

#include <HalvornWizard/HVNW_SelectInkSet.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

#include <string>

#include "WizardTexts.h"

namespace Halvic {

HVNW_SelectInkSet::HVNW_SelectInkSet(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), inkSetCombo(new QComboBox)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_ink_set")));
    contentLayout->addWidget(inkSetCombo);
    contentLayout->addWidget(new QLabel(wizardText("hvn.inkset.press_next")));
    for (const std::string& name : HVN_ApplicationContext::getInkSetNames()) {
        inkSetCombo->addItem(wizardText(name), QString::fromStdString(name));
        if (name == record->inkSetName)
            inkSetCombo->setCurrentIndex(inkSetCombo->count() - 1);
    }
}

void HVNW_SelectInkSet::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::SelectInkSet), translateKey("hvn.select_inkset"));
    QAbstractButton* saveAndQuit = wizard() ? wizard()->button(QWizard::CustomButton1) : nullptr;
    if (isCompleted()) {
        inkSetCombo->setEnabled(false);
        if (saveAndQuit)
            saveAndQuit->setEnabled(false);
    } else if (saveAndQuit) {
        saveAndQuit->setEnabled(true);
    }
}

bool HVNW_SelectInkSet::processStep(bool, bool)
{
    // Without any ink set to choose from the record keeps its own.
    const std::string chosen = inkSetCombo->currentIndex() < 0
                                   ? record->inkSetName
                                   : inkSetCombo->currentData(Qt::UserRole).toString().toStdString();
    try {
        if (chosen != record->inkSetName) {
            record->inkSetName = chosen;
            record->makePrintUnitsFromInkSet();
            record->indexSelectedForLinearizing = -1;
            if (record->curveSet)
                record->curveSet->updateCurveSetFromInkset(chosen);
        }
        record->completeStep(CompletenessData(CompletenessData::SelectInkSet));
        return true;
    } catch (const HVN_Exception& error) {
        showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.screen_curve_error", "hvn.cannot_retrieve_screen_parameters", true);
    }
    return false;
}

} // namespace Halvic

// The ink set page: the operator picks the ink set; another set than the record's rebuilds the
// print units and brings the curve set's inks in line.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QComboBox;

namespace Halvic {

class HVNW_SelectInkSet : public HVN_WizardStep {
public:
    explicit HVNW_SelectInkSet(HVN_PrintingCondition* record);

    void initializePage() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

private:
    // Item text: the translated ink set name; user data: the name.
    QComboBox* inkSetCombo;
};

}  // namespace Halvic

// The page that tells the operator to print the plate: the press, the ink being linearised (a
// swatch and its name) and the substrate the record holds.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QFormLayout;
class QHBoxLayout;
class QLabel;

namespace Halvic {

class HVNW_CreatePrint : public HVN_WizardStep {
public:
    explicit HVNW_CreatePrint(HVN_PrintingCondition* record);

    // Rereads the record and rebuilds the ink row for the current ink.
    void initializePage() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

private:
    QFormLayout* form = nullptr;
    QLabel* press = nullptr;
    QHBoxLayout* inkRow = nullptr;
    QLabel* substrate = nullptr;
};

}  // namespace Halvic

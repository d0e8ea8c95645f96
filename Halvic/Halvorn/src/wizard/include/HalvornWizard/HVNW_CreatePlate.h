// The page that tells the operator to make a plate from the saved separation chart, with the
// imaging device and plate type the record holds; the side panel names the tools needed.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QLabel;

namespace Halvic {

class HVNW_CreatePlate : public HVN_WizardStep {
public:
    explicit HVNW_CreatePlate(HVN_PrintingCondition* record);

    void initializePage() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

private:
    QLabel* savedFile = nullptr;
    QLabel* imager = nullptr;
    QLabel* plateType = nullptr;
};

}  // namespace Halvic

// The press and substrate page: press brand and type, speed, width and impressions; substrate
// material, name, opacity and thickness.
#pragma once

#include <HalvornWizard/HVN_SettingsStep.h>

namespace Halvic {

class HVNW_PressAndSubstrate : public HVN_SettingsStep {
public:
    explicit HVNW_PressAndSubstrate(HVN_PrintingCondition* record);

    void initializePage() override;
    void updateButtons() override;
    bool processStep(bool resuming, bool saveAndQuit) override;
};

}  // namespace Halvic

// The imager and plate page: imaging device, optics and resolution, UV exposure and plate; it
// cannot be left forward while the record has no imaging resolution.
#pragma once

#include <HalvornWizard/HVN_SettingsStep.h>

#include <string>

class QComboBox;

namespace Halvic {

class HVNW_ImagerAndPlateSettings : public HVN_SettingsStep {
public:
    // The optics types offered; an entry with " V2" is the U-fold variant.
    static const char* const kOpticsTypes[5];

    explicit HVNW_ImagerAndPlateSettings(HVN_PrintingCondition* record);

    void initializePage() override;
    void updateButtons() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

    // The list entry of an optics and fold type: the optics type, with " V2" for "U-Fold".
    static std::string opticsEntry(const std::string& opticsType, const std::string& foldType);

private:
    QComboBox* opticsCombo;
};

}  // namespace Halvic

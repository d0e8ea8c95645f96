// The page that shows the ink being linearised with its ruling and, when it is left, copies the
// ink's separation chart into the folder the operator chose.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

#include <string>

class QLabel;
class QLineEdit;

namespace Halvic {

class HVNW_SaveSeparationChart : public HVN_WizardStep {
public:
    static const char* const kFolderField;  // "mAdministrativeData.BrowseLocation"

    explicit HVNW_SaveSeparationChart(HVN_PrintingCondition* record);

    void initializePage() override;
    // The wizard's own Back button is enabled.
    void updateButtons() override;
    bool isComplete() const override;
    // Stores the folder and copies "<calibration job>.len" from the resources folder into it.
    bool processStep(bool resuming, bool saveAndQuit) override;

    // The folder dialog; an accepted folder fills the folder field.
    void chooseFolder();

private:
    // Copies the chart; a failure is shown unless an identical file is there already.
    void copyChart(const std::string& job);

    QLabel* separationInfo = nullptr;
    QLineEdit* folderLocation = nullptr;
};

}  // namespace Halvic

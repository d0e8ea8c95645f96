// The last page: every ink with its screen, ruling and curve, and the curve set's name. It
// edits nothing.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QGroupBox;
class QLabel;

namespace Halvic {

class HVN_InksTable;

class HVNW_Report : public HVN_WizardStep {
public:
    explicit HVNW_Report(HVN_PrintingCondition* record);
    ~HVNW_Report() override;

    void initializePage() override;
    // Save and quit off on a completed record; otherwise on, with Cancel off. The own Back only
    // on a completed record.
    void updateButtons() override;
    // Cancel is on again; no stage step.
    bool processStep(bool resuming, bool saveAndQuit) override;

    HVN_InksTable* inksTable() const { return table; }
    QLabel* curveSetNameLabel() const { return curveSetName; }

private:
    HVN_InksTable* table;
    QGroupBox* curveSetBox;
    QLabel* curveSetName;
};

}  // namespace Halvic

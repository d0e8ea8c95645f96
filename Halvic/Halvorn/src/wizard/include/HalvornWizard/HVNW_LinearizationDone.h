// The page after one ink's measuring and curve: the inks so far, and the choice between
// linearising another ink and copying a linearisation that is done. With one ink linearised the
// copy happens here, to every other ink.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QGroupBox;
class QRadioButton;

namespace Halvic {

class HVN_InksTable;

class HVNW_LinearizationDone : public HVN_WizardStep, public HVN_CopyChoice {
public:
    explicit HVNW_LinearizationDone(HVN_PrintingCondition* record);
    ~HVNW_LinearizationDone() override;

    void initializePage() override;
    // Save and quit is on.
    void updateButtons() override;
    // Copy chosen with one ink linearised: every other ink takes its linearisation in the
    // background; the ink to linearise is forgotten. Resuming a record left on the copy page
    // chooses copying, so the replay reaches that page.
    bool processStep(bool resuming, bool saveAndQuit) override;
    // The wizard goes on to the copy page (when some ink is still open) once copying is chosen.
    bool isCopySelected() const override { return copyChosen == 1; }

    HVN_InksTable* inksTable() const { return table; }
    QRadioButton* linearizeButton() const { return linearizeRadio; }
    QRadioButton* copyButton() const { return copyRadio; }

    // 0: linearise another ink next; 1: copy a linearisation.
    int copyChosen = 0;

private:
    HVN_InksTable* table;
    QGroupBox* choiceBox;
    QRadioButton* linearizeRadio;
    QRadioButton* copyRadio;
};

}  // namespace Halvic

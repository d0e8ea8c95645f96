// The page after the min-dot measurement: accept the proposed screen technology (or another row)
// and create the screen curves, or inspect the technologies on the min-dot pages first.
#pragma once

#include <HalvornWizard/HVNW_ScreenTechnologyBase.h>

class QRadioButton;

namespace Halvic {

class HVNW_AcceptScreenTechnology : public HVNW_ScreenTechnologyBase {
    Q_OBJECT

public:
    explicit HVNW_AcceptScreenTechnology(HVN_PrintingCondition* record);

    bool isReviewRequested() const;
    void initializePage() override;
    // With the review chosen: an analysis to inspect (also when no row can be chosen).
    bool isComplete() const override;
    void updateButtons() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

    QRadioButton* getAcceptButton() const { return acceptButton; }
    QRadioButton* getInspectButton() const { return inspectButton; }

protected:
    const char* noMinDotAdviceKey() const override { return "hvn.no_mindot.inspect_others"; }
    bool isInspecting() const override;

private:
    void onAccept();
    void onInspect();

    QRadioButton* acceptButton;
    QRadioButton* inspectButton;
};

}  // namespace Halvic

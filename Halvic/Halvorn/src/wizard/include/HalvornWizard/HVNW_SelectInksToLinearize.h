// The ink selection page: the inks table, from which the operator picks the next ink to
// linearise among those not linearised yet; leaving it matches that ink's screen condition.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QGroupBox;
class QLabel;
class QModelIndex;

namespace Halvic {

class HVN_InksTable;

class HVNW_SelectInksToLinearize : public HVN_WizardStep {
    Q_OBJECT
public:
    explicit HVNW_SelectInksToLinearize(HVN_PrintingCondition* record);
    ~HVNW_SelectInksToLinearize() override;

    void initializePage() override;
    void updateButtons() override;
    // A row is selected.
    bool isComplete() const override;
    bool processStep(bool resuming, bool saveAndQuit) override;

    HVN_InksTable* inksTable() const { return table; }

public slots:
    void onTableClicked(const QModelIndex& index);

private:
    HVN_InksTable* table;
    QGroupBox* curveSetBox;
    QLabel* curveSetName;
};

}  // namespace Halvic

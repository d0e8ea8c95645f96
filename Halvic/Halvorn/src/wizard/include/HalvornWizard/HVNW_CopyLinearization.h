// The page that gives every ink that is not linearised the linearisation of one that is: the
// linearised inks above, the others below with an origin each; leaving it copies.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

namespace Halvic {

class HVN_InksCopyFromTable;
class HVN_InksCopyToTable;

class HVNW_CopyLinearization : public HVN_WizardStep {
    Q_OBJECT
public:
    explicit HVNW_CopyLinearization(HVN_PrintingCondition* record);
    ~HVNW_CopyLinearization() override;

    void initializePage() override;
    void updateButtons() override;
    void onTableDataChanged() override;
    // Every ink is linearised or has an origin; Save and quit follows it.
    bool isComplete() const override;
    bool processStep(bool resuming, bool saveAndQuit) override;

    // The linearised print units and the copy map's entries together cover every print unit.
    bool allInksCovered() const;

    HVN_InksCopyFromTable* copyFromTable() const { return fromTable; }
    HVN_InksCopyToTable* copyToTable() const { return toTable; }

public slots:
    void onTableClicked(const QModelIndex& index);

private:
    void enableSaveAndQuit(bool enabled) const;

    HVN_InksCopyFromTable* fromTable;
    HVN_InksCopyToTable* toTable;
};

}  // namespace Halvic

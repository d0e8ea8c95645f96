// What both screen technology pages show: the table of analysed technologies, the error label
// of an empty table and the help links; and the creation of the screen curves they run.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QLabel;
class QModelIndex;

namespace Halvic {

class HVN_ScreenTechnologiesTable;

class HVNW_ScreenTechnologyBase : public HVN_WizardStep {
    Q_OBJECT

public:
    explicit HVNW_ScreenTechnologyBase(HVN_PrintingCondition* record);
    ~HVNW_ScreenTechnologyBase() override;

    bool tableHasRows() const;
    // Refreshes the table; Next and the error label follow whether it has rows.
    void refreshTable();
    // A row is selected (an empty table is never complete).
    bool isComplete() const override;
    void updateButtons() override;

    HVN_ScreenTechnologiesTable* getTable() const { return table; }
    QLabel* getErrorLabel() const { return errorLabel; }

public slots:
    // Stores the selected row in the ink being linearised.
    void onTableClicked(const QModelIndex& index);
    void onLinkActivated(const QString& link);

protected:
    // Asks whether to create the screen curves and runs the job for the stage step; false when
    // refused or failed (the failure shown).
    bool createScreenCurves(int stageStep);

    HVN_ScreenTechnologiesTable* table;
    QLabel* errorLabel;
};

}  // namespace Halvic

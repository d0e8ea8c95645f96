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
    // Refreshes the table; Next follows whether the page is complete, the error label whether a
    // row can be chosen (its text says why none can and what the operator can do).
    void refreshTable();
    // A row is selected (a table without a row that can be chosen is never complete).
    bool isComplete() const override;
    void updateButtons() override;

    HVN_ScreenTechnologiesTable* getTable() const { return table; }
    QLabel* getErrorLabel() const { return errorLabel; }
    QLabel* getPressNextLabel() const { return pressNextLabel; }

public slots:
    // Stores the selected row in the ink being linearised.
    void onTableClicked(const QModelIndex& index);
    void onLinkActivated(const QString& link);

protected:
    // The key of the text that tells the operator where to pick a min dot when no row can be
    // chosen.
    virtual const char* noMinDotAdviceKey() const = 0;
    // Asks whether to create the screen curves and runs the job for the stage step; false when
    // refused or failed (the failure shown).
    bool createScreenCurves(int stageStep);
    // True while the operator goes on to inspect the technologies instead of choosing a row.
    virtual bool isInspecting() const { return false; }
    // The advice to press Next shows unless the table shows rows of which none can be chosen
    // and Next waits for a choice.
    void showPressNext();

    HVN_ScreenTechnologiesTable* table;
    QLabel* errorLabel;
    QLabel* pressNextLabel;
    bool rowChoosable = false;
};

}  // namespace Halvic

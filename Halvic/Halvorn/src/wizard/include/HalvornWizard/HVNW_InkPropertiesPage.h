// What the ink data, anilox and tape pages share: a table of one property kind per ink, an
// edit button that opens the kind's dialog on the selected ink, and completeness by ink.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

class QModelIndex;
class QPushButton;

namespace Halvic {

class HVN_InkPropertiesTable;
class HVN_InkPropertiesTableModel;

class HVNW_InkPropertiesPage : public HVN_WizardStep {
    Q_OBJECT
public:
    struct Texts {
        int stageStep;
        const char* titleKey;
        const char* descriptionKey;
        const char* hintKey;
        const char* tableName;
        const char* editButtonName;
    };

    // Takes the model over (through the table).
    HVNW_InkPropertiesPage(HVN_PrintingCondition* record, HVN_InkPropertiesTableModel* model, const Texts& texts);
    ~HVNW_InkPropertiesPage() override;

    void initializePage() override;
    // Completed records and records without print units are complete; otherwise every unit.
    bool isComplete() const override;
    void updateButtons() override;
    // The dialogs write into the record at once: nothing is left to do.
    bool processStep(bool resuming, bool saveAndQuit) override;

    HVN_InkPropertiesTable* table() const { return m_table; }
    QPushButton* editButton() const { return m_editButton; }

public slots:
    void editInk();
    // The selection decides which ink is edited.
    void doubleClickInksTable(const QModelIndex& index);

protected:
    // Runs the kind's dialog on a copy of unit row's part and, when it is accepted, writes the
    // copy into that unit or, with apply-to-all, into every unit; false when it was cancelled.
    virtual bool editUnit(int row) = 0;
    virtual bool isUnitComplete(const PrintingConditionPrintUnit& unit) const = 0;

private:
    Texts m_texts;
    HVN_InkPropertiesTable* m_table = nullptr;
    QPushButton* m_editButton = nullptr;
};

}  // namespace Halvic

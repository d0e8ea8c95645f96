// The first page of the wizard: the printing condition's name (required, checked with the
// server when it changes) and description, and the record's application (shown, fixed); a
// rename moves the record's measurement folder.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

#include <string>

class QLabel;
class QLineEdit;
class QTextEdit;

namespace Halvic {

class HVNW_NameAndDescription : public HVN_WizardStep {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 128;
    static constexpr int kMaxDescriptionLength = 512;

    explicit HVNW_NameAndDescription(HVN_PrintingCondition* record);

    void initializePage() override;
    void updateButtons() override;
    bool isComplete() const override;
    bool processStep(bool resuming, bool saveAndQuit) override;

public slots:
    void onDescrTextChanged();

private:
    // Moves the measurement folder of the old name to that of the new one; false, with the
    // error box, when it cannot be moved (the folder stays where it was).
    bool moveMeasurementFolder(const std::string& oldName, const std::string& newName);

    QLineEdit* nameField;
    QTextEdit* descriptionField;
    QLabel* applicationLabel;
};

}  // namespace Halvic

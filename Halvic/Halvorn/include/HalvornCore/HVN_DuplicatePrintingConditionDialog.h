// The modal dialog in which the user confirms or edits the name of a copy.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace Halvic {

class HVN_DuplicatePrintingConditionDialog : public QDialog {
    Q_OBJECT
public:
    explicit HVN_DuplicatePrintingConditionDialog(const std::string& proposedName);
    ~HVN_DuplicatePrintingConditionDialog() override;

    // The entered name (UTF-8) once OK was pressed.
    const std::string& enteredName() const { return name; }

private slots:
    // Accepts a non-empty name that the server takes as a valid new name; else a box.
    void okPressed();
    void cancelPressed();

private:
    QPushButton* okButton;
    QPushButton* cancelButton;
    QLineEdit* nameEdit;
    std::string name;
    std::string proposedName;
};

}  // namespace Halvic

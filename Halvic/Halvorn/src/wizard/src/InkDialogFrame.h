// The common frame of the ink property dialogs: header, form of parameter rows, the
// apply-to-all box and the OK and Cancel buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDialog;
class QFormLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Halvic {

class PCEditableParameter;

struct InkDialogFrame {
    QVBoxLayout* frameLayout = nullptr;
    QFormLayout* form = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QCheckBox* applyToAll = nullptr;
};

// Titles the dialog and lays out the frame with its header (the name in bold) and creates the
// OK button and the form; the caller adds the rows, then calls finishInkDialog.
InkDialogFrame beginInkDialog(QDialog* dialog, const char* titleKey, const char* headerKey, const std::string& name);
// Places the form and adds the row of the apply-to-all box and the buttons.
void finishInkDialog(QDialog* dialog, InkDialogFrame& frame);

// Stores the widget's current text (a combo box: its selected data) through the parameter
// whose editor has that widget; its index, or -1 when none has it.
int storeChangedParameter(const std::vector<std::shared_ptr<PCEditableParameter>>& parameters, QWidget* widget);

}  // namespace Halvic

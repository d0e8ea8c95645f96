// The modal dialog that edits the anilox of one ink: brand, type, line screen, angle of cells and cell volume. It works on a copy and writes back only on OK, which is
// enabled only while the copy is complete.
#pragma once

#include <HalvornWizard/HVN_ParameterEditorDelegate.h>

#include <Bellimont/PrintingConditionRecord.h>

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace Halvic {

class PCEditableParameter;

class HVN_InkAniloxDialog : public QDialog, private HVN_ParameterEditorDelegate {
    Q_OBJECT
public:
    HVN_InkAniloxDialog(AniloxData& value, const std::string& inkName);
    ~HVN_InkAniloxDialog() override;

    // Whether the apply-to-all-inks box is ticked, whatever the dialog's result.
    bool isApplyToAllInks() const;

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToAllBox() const { return m_applyToAll; }
    const std::vector<std::shared_ptr<PCEditableParameter>>& parameters() const { return m_parameters; }
    const AniloxData& workingCopy() const { return m_copy; }

public slots:
    void okPressed();
    void cancelPressed();

private:
    void parameterChanged(QWidget* widget) override;
    bool isConfirmable() const;

    std::vector<std::shared_ptr<PCEditableParameter>> m_parameters;
    std::string m_inkName;
    AniloxData* m_value;
    AniloxData m_copy;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToAll = nullptr;
};

}  // namespace Halvic

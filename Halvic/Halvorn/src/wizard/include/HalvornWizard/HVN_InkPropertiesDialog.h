// The modal dialog that edits the ink data of one ink: brand, type and viscosity (never the name). It works on a copy and writes back only on OK, which is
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

class HVN_InkPropertiesDialog : public QDialog, private HVN_ParameterEditorDelegate {
    Q_OBJECT
public:
    explicit HVN_InkPropertiesDialog(InkData& value);
    ~HVN_InkPropertiesDialog() override;

    // Whether the apply-to-all-inks box is ticked, whatever the dialog's result.
    bool isApplyToAllInks() const;

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* applyToAllBox() const { return m_applyToAll; }
    const std::vector<std::shared_ptr<PCEditableParameter>>& parameters() const { return m_parameters; }
    const InkData& workingCopy() const { return m_copy; }

public slots:
    void okPressed();
    void cancelPressed();

private:
    void parameterChanged(QWidget* widget) override;
    bool isConfirmable() const;

    std::vector<std::shared_ptr<PCEditableParameter>> m_parameters;
    InkData* m_value;
    InkData m_copy;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_applyToAll = nullptr;
};

}  // namespace Halvic

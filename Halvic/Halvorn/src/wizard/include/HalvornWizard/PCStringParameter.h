// A text field of the record edited as it stands.
#pragma once

#include <HalvornWizard/PCEditableParameter.h>

#include <memory>
#include <string>

class QFormLayout;

namespace Halvic {

class HVN_ParameterEditorDelegate;

class PCStringParameter : public PCEditableParameter {
public:
    // The field is not owned and must outlive the parameter.
    PCStringParameter(std::shared_ptr<HVN_ParameterEditor> editor, std::string* field);

    // Adds the field's row to the form; maxLength is the line edit's limit (<= 0: none).
    static std::shared_ptr<PCEditableParameter> create(std::string* field, const char* fieldName, QFormLayout* form,
                                                       int maxLength, HVN_ParameterEditorDelegate* delegate);

    void setValue(const QVariant& value) override;
    void refreshEditor() override;

private:
    std::string* m_field;
};

}  // namespace Halvic

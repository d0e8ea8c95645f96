// A whole-number field of the record; its unit is only shown.
#pragma once

#include <HalvornWizard/PCEditableParameter.h>

#include <memory>

class QFormLayout;

namespace Halvic {

class HVN_ParameterEditorDelegate;

class PCIntegerParameter : public PCEditableParameter {
public:
    PCIntegerParameter(std::shared_ptr<HVN_ParameterEditor> editor, int* field);

    static std::shared_ptr<PCEditableParameter> create(int* field, const char* fieldName, QFormLayout* form,
                                                       Units::Unit unit, HVN_ParameterEditorDelegate* delegate);

    // A combo value is read as std::stoi reads it (leading blanks skipped, trailing text
    // ignored); one that does not read leaves the field and writes an information line. A line
    // edit's text that is no number stores 0.
    void setValue(const QVariant& value) override;
    void refreshEditor() override;

private:
    int* m_field;
};

}  // namespace Halvic

// A floating-point field of the record, edited in a user unit and stored in the field's unit.
#pragma once

#include <HalvornWizard/PCEditableParameter.h>

#include <Bellimont/Units.h>

#include <memory>

class QFormLayout;

namespace Halvic {

class HVN_ParameterEditorDelegate;

class PCFloatParameter : public PCEditableParameter {
public:
    PCFloatParameter(std::shared_ptr<HVN_ParameterEditor> editor, const UnitConverter& converter, float* field);

    // The converter goes from the user unit to getFieldStorageUnit(fieldName); units of
    // different quantities throw std::invalid_argument.
    static std::shared_ptr<PCEditableParameter> create(float* field, const char* fieldName, QFormLayout* form,
                                                       Units::Unit userUnit, HVN_ParameterEditorDelegate* delegate);

    // A combo value is read in the "C" locale as std::stof reads it; one that does not read, or
    // reads as NaN or infinity, leaves the field and writes an information line. A line edit's
    // text is read in the default locale with the point and the comma both as the decimal mark
    // (0 when it is no number). The result is converted into the storage unit.
    void setValue(const QVariant& value) override;
    void refreshEditor() override;

    const UnitConverter& converter() const { return m_converter; }

private:
    UnitConverter m_converter;
    float* m_field;
};

}  // namespace Halvic

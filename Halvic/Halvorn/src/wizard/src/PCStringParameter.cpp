#include <HalvornWizard/PCStringParameter.h>

#include <HalvornWizard/HVN_ParameterEditor.h>

#include <QVariant>

namespace Halvic {

PCStringParameter::PCStringParameter(std::shared_ptr<HVN_ParameterEditor> editor, std::string* field)
    : PCEditableParameter(std::move(editor)), m_field(field)
{
}

std::shared_ptr<PCEditableParameter> PCStringParameter::create(std::string* field, const char* fieldName,
                                                               QFormLayout* form, int maxLength,
                                                               HVN_ParameterEditorDelegate* delegate)
{
    auto editor = std::make_shared<HVN_ParameterEditor>(fieldName, std::string(), form, maxLength, delegate);
    return std::make_shared<PCStringParameter>(std::move(editor), field);
}

void PCStringParameter::setValue(const QVariant& value)
{
    std::string text = m_editor->selectedValue();
    if (text.empty())
        text = value.toString().toUtf8().toStdString();
    *m_field = text;
}

void PCStringParameter::refreshEditor() { m_editor->showValue(*m_field); }

}  // namespace Halvic

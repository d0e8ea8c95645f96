#include <HalvornWizard/PCIntegerParameter.h>

#include <HalvornWizard/HVN_ParameterEditor.h>

#include <Scribbon/ErrorLogger.h>

#include <QVariant>

#include <stdexcept>

namespace Halvic {

PCIntegerParameter::PCIntegerParameter(std::shared_ptr<HVN_ParameterEditor> editor, int* field)
    : PCEditableParameter(std::move(editor)), m_field(field)
{
}

std::shared_ptr<PCEditableParameter> PCIntegerParameter::create(int* field, const char* fieldName, QFormLayout* form,
                                                                Units::Unit unit, HVN_ParameterEditorDelegate* delegate)
{
    auto editor = std::make_shared<HVN_ParameterEditor>(fieldName, unitDisplayName(unit), form, -1, delegate);
    return std::make_shared<PCIntegerParameter>(std::move(editor), field);
}

void PCIntegerParameter::setValue(const QVariant& value)
{
    // A refused text is no number: the field keeps its value.
    if (m_editor->refusesText())
        return;
    const std::string text = m_editor->selectedValue();
    if (text.empty()) {
        *m_field = value.toInt();
        return;
    }
    // A server value that is no number must not leave the widget's change handler as an
    // exception: the field keeps its value.
    const char* failure = nullptr;
    try {
        *m_field = std::stoi(text);
        return;
    } catch (const std::invalid_argument&) {
        failure = "invalid stoi argument";
    } catch (const std::out_of_range&) {
        failure = "stoi argument out of range";
    }
    Scribbon::ErrorLogger::instance()->infoPrint("Cannot store the value \"" + text + "\" in " +
                                                 m_editor->fieldName() + ": " + failure + "\n");
}

void PCIntegerParameter::refreshEditor() { m_editor->showValue(*m_field); }

}  // namespace Halvic

#include <HalvornWizard/PCFloatParameter.h>

#include <HalvornWizard/HVN_ParameterEditor.h>

#include "DecimalSign.h"

#include <NumberText/NumberText.h>
#include <Scribbon/ErrorLogger.h>

#include <QLocale>
#include <QVariant>

#include <cerrno>
#include <cmath>

namespace Halvic {

namespace {

// The number at the start of the text as std::stof reads it, but always in the "C" locale.
// Null on success, else why the text does not read.
const char* readLeadingFloat(const std::string& text, float& value)
{
    errno = 0;
    char* end = nullptr;
    const float number = NumberText::strtof(text.c_str(), &end);
    if (end == text.c_str())
        return "invalid stof argument";
    if (errno == ERANGE)
        return "stof argument out of range";
    if (!std::isfinite(number))
        return "not a finite number";
    value = number;
    return nullptr;
}

}  // namespace

PCFloatParameter::PCFloatParameter(std::shared_ptr<HVN_ParameterEditor> editor, const UnitConverter& converter,
                                   float* field)
    : PCEditableParameter(std::move(editor)), m_converter(converter), m_field(field)
{
}

std::shared_ptr<PCEditableParameter> PCFloatParameter::create(float* field, const char* fieldName, QFormLayout* form,
                                                              Units::Unit userUnit, HVN_ParameterEditorDelegate* delegate)
{
    const UnitConverter converter(userUnit, getFieldStorageUnit(fieldName));
    auto editor = std::make_shared<HVN_ParameterEditor>(fieldName, unitDisplayName(userUnit), form, -1, delegate);
    return std::make_shared<PCFloatParameter>(std::move(editor), converter, field);
}

void PCFloatParameter::setValue(const QVariant& value)
{
    // A refused text is no number: the field keeps its value.
    if (m_editor->refusesText())
        return;
    const std::string text = m_editor->selectedValue();
    if (!text.empty()) {
        float number = 0.0f;
        if (const char* failure = readLeadingFloat(text, number)) {
            Scribbon::ErrorLogger::instance()->infoPrint("Cannot store the value \"" + text + "\" in " +
                                                         m_editor->fieldName() + ": " + failure + "\n");
            return;
        }
        *m_field = m_converter.fromUser(number);
        return;
    }
    // Both the point and the comma are the decimal mark: the group separator is never read as
    // such, and where the decimal sign is the comma a point is one too.
    const QLocale locale;
    QString shown = withPointAsDecimalSign(value.toString(), locale);
    shown.replace(locale.groupSeparator(), locale.decimalPoint(), Qt::CaseSensitive);
    bool ok = false;
    float number = locale.toFloat(shown, &ok);
    if (!ok || !std::isfinite(number))
        number = 0.0f;
    *m_field = m_converter.fromUser(number);
}

void PCFloatParameter::refreshEditor() { m_editor->showValue(m_converter.toUser(*m_field)); }

}  // namespace Halvic

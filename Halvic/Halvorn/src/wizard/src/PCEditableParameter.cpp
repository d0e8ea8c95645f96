#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornWizard/HVN_ParameterEditor.h>

namespace Halvic {

PCEditableParameter::PCEditableParameter(std::shared_ptr<HVN_ParameterEditor> editor) : m_editor(std::move(editor)) {}

PCEditableParameter::~PCEditableParameter() = default;

bool anyRefusesText(const std::vector<std::shared_ptr<PCEditableParameter>>& parameters)
{
    for (const auto& parameter : parameters)
        if (parameter->editor()->refusesText())
            return true;
    return false;
}

std::string unitDisplayName(Units::Unit unit)
{
    static const char* const names[] = {"m",   "cm",    "mm",   "um",     "inches", "m/min", "m/s",
                                        "mm/s", "inches/s", "psi", "pascal", "bar",  "ppmm",  "ppi",
                                        "lpi", "Watt",  "sec",  "Shore A", "dE",    "\xC2\xB0", "BCM"};
    const int value = static_cast<int>(unit);
    if (value < 0 || value >= static_cast<int>(sizeof names / sizeof names[0]))
        return {};
    return names[value];
}

}  // namespace Halvic

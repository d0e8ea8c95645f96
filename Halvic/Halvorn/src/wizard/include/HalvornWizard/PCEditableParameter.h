// A record field bound to the parameter editor that shows it: refreshEditor puts the field's
// value into the widget, setValue parses the widget's value into the field.
#pragma once

#include <Bellimont/Units.h>

#include <memory>
#include <string>
#include <vector>

class QVariant;

namespace Halvic {

class HVN_ParameterEditor;

class PCEditableParameter {
public:
    explicit PCEditableParameter(std::shared_ptr<HVN_ParameterEditor> editor);
    virtual ~PCEditableParameter();
    PCEditableParameter(const PCEditableParameter&) = delete;
    PCEditableParameter& operator=(const PCEditableParameter&) = delete;

    // Stores the editor's value: a combo box's selected data, else the given widget value.
    virtual void setValue(const QVariant& value) = 0;
    virtual void refreshEditor() = 0;

    const std::shared_ptr<HVN_ParameterEditor>& editor() const { return m_editor; }

protected:
    std::shared_ptr<HVN_ParameterEditor> m_editor;
};

// True when the editor of one of the parameters holds a text it refuses (no number to store).
bool anyRefusesText(const std::vector<std::shared_ptr<PCEditableParameter>>& parameters);

// The text shown after a value of the unit ("mm", "lpi", the degree sign, ...); empty for
// values outside 0 to 20.
std::string unitDisplayName(Units::Unit unit);

}  // namespace Halvic

// Texts of the wizard's pages: translated keys and UTF-8 values as Qt strings.
#pragma once

#include <HalvornCore/HVN_Localization.h>

#include <QString>

#include <string>

namespace Halvic {

// The text of a localisation key.
inline QString wizardText(const char* key)
{
    return QString::fromStdString(translateKey(key));
}
inline QString wizardText(const std::string& key)
{
    return QString::fromStdString(translateKey(key));
}

// The text of a key as a field label: with a colon.
inline QString wizardLabelText(const char* key)
{
    return QString::fromStdString(translateKey(key) + ":");
}

// The text of a record field's value: that of the key "hvn.<field>.<value>" where the tables
// have one, else the value as it is (an empty value stays empty).
inline QString fieldValueText(const std::string& field, const std::string& value)
{
    const std::string key = "hvn." + field + "." + value;
    const std::string text = value.empty() ? value : translateKey(key);
    return QString::fromStdString(text == key ? value : text);
}

// A UTF-8 value (a name, a path) as it is.
inline QString utf8Text(const std::string& value)
{
    return QString::fromUtf8(value.c_str(), static_cast<int>(value.size()));
}

} // namespace Halvic

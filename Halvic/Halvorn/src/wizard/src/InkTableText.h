// Cell texts shared by the ink property models.
#pragma once

#include <HalvornCore/HVN_Localization.h>

#include <QString>
#include <QVariant>

#include <string>

#include "WizardTexts.h"

namespace Halvic {

inline QVariant headerText(const char* columnKey)
{
    return QString::fromStdString(translateKey(std::string("hvn.ink_properties_table_column.") + columnKey));
}

// A stored server value through its key "hvn.<field>.<value>": an empty value shows empty, a
// value the localisation has no text for (one typed into a free field) shows as it stands.
inline QString localisedValue(const char* fieldName, const std::string& value)
{
    if (value.empty())
        return QString();
    return QString::fromStdString(translateKeyOr("hvn." + std::string(fieldName) + "." + value, value));
}

// Six significant figures, the shorter of fixed and exponent notation.
inline QString general(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

inline QVariant alignment(Qt::Alignment flags) { return static_cast<int>(flags); }

}  // namespace Halvic

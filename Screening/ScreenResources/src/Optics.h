// Which optics types of a dot an optics argument selects.
#pragma once

#include "Paths.h"

#include <string>

namespace Kovaterm {

// An empty argument selects every type, a type name that type (case-blind). "def" is the default
// optics: the type "def" when the dot lists one, else "100", as the resource file lookup does.
inline bool OpticsSelected(const std::string& wanted, const std::string& type, bool dotHasDef)
{
    if (wanted.empty() || EqualsNoCase(wanted, type))
        return true;
    return EqualsNoCase(wanted, "def") && !dotHasDef && EqualsNoCase(type, "100");
}

} // namespace Kovaterm

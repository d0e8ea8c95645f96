// Environment look-ups: a name as spelled, then in upper case.
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace Halvic {

inline std::optional<std::string> environmentValue(const std::string& name)
{
    if (const char* value = std::getenv(name.c_str()))
        return std::string(value);
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != name)
        if (const char* value = std::getenv(upper.c_str()))
            return std::string(value);
    return std::nullopt;
}

}  // namespace Halvic

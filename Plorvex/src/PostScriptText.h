// Text written inside PostScript string parentheses.
#pragma once

#include <string>

namespace RasterOutput {

// "\", "(" and ")" escaped with a backslash, control bytes as \ddd (octal); other bytes as they are.
std::string EscapePostScriptString(const std::string& text);

} // namespace RasterOutput

// Names read from inside curve files and archives: they may only name a file of their folder.
#pragma once

#include <string>

namespace Sarnith {

// A plain file name: no folder part, not "." or "..", no control character and no wildcard.
bool IsPlainStoredName(const std::string& name);

// An archive member name with "\" read as "/": a plain name, or "refdgc/" and a plain name (the
// folder name in any case). Gives the converted name, or "" when the member would leave its folder.
std::string CurveFolderMemberName(const std::string& name);

} // namespace Sarnith

// Names read from inside curve files and archives: they may only name a file of their folder.
#include "StoredName.h"

#include <algorithm>

#include "AsciiCase.h"

namespace Sarnith {

bool IsPlainStoredName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == '*' || c == '?')
            return false;
    return true;
}

std::string CurveFolderMemberName(const std::string& name)
{
    std::string converted = name;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    const std::string folder = "refdgc/";
    if (converted.size() > folder.size() &&
        ToLowerASCII(converted.substr(0, folder.size())) == folder) {
        const std::string leaf = converted.substr(folder.size());
        return IsPlainStoredName(leaf) ? folder + leaf : std::string();
    }
    return IsPlainStoredName(converted) ? converted : std::string();
}

} // namespace Sarnith

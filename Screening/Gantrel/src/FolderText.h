// Folder texts as the test sheet files give them.
#pragma once

#include <string>

namespace Gantrel {

// The folder without trailing blanks and separators ("/" or "\"); empty for null.
inline std::string TrimmedFolder(const char* folder)
{
    std::string f = folder != nullptr ? folder : "";
    while (!f.empty() && (f.back() == ' ' || f.back() == '/' || f.back() == '\\'))
        f.pop_back();
    return f;
}

} // namespace Gantrel

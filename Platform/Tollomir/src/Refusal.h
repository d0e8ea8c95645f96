// Telling why a file of a shared folder was not opened or made: shared by the openers and the
// temporary creator of this library.
#pragma once

#include <Tollomir/SharedFolders.h>

#include <cerrno>
#include <string>

namespace Tollomir::detail {

// Gives refusal (when there is one) the path and the text, and errno the failure.
inline void setRefusal(OpenRefusal* refusal, const std::string& path, int failure, std::string text)
{
    if (refusal) {
        refusal->path = path;
        refusal->text = std::move(text);
    }
    errno = failure;
}

} // namespace Tollomir::detail

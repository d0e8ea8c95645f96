// A move that never replaces an existing target.
#include "CaseBlindPath.h"

#include <Fylgrin/Fylgrin.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int rename_noreplace_utf8(const char* oldPath, const char* newPath)
{
    if (!oldPath || !newPath || !*oldPath || !*newPath) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string from = Fylgrin::detail::normalizedPath(oldPath);
        const std::string to = Fylgrin::detail::normalizedPath(newPath);
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // Only a file system or kernel without the flag falls back; other failures stand.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return -1;
        if (link(from.c_str(), to.c_str()) != 0)
            return -1;
        if (unlink(from.c_str()) != 0) {
            const int failure = errno;
            unlink(to.c_str());
            errno = failure;
            return -1;
        }
        return 0;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

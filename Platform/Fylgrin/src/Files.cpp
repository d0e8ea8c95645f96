// File calls by UTF-8 path. Linux paths are bytes, so UTF-8 passes through; "\" is taken as
// "/", and reading opens and status queries fall back to a case-blind match of the path.
#include "CaseBlindPath.h"

#include <Fylgrin/Fylgrin.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fylgrin::detail::normalizedPath;
using Fylgrin::detail::resolveCaseBlind;

bool isReadOnlyMode(const char* mode)
{
    return mode[0] == 'r' && !std::strchr(mode, '+');
}

} // namespace

extern "C" {

FILE* fopen_regular_utf8(const char* path)
{
    if (!path || !*path) {
        errno = EINVAL;
        return nullptr;
    }
    try {
        const std::string found = Fylgrin::existingPath(path);
        if (found.empty()) {
            errno = ENOENT;
            return nullptr;
        }
        // O_NONBLOCK: opening a FIFO without a writer would wait for one forever.
        const int fd = ::open(found.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat status;
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            errno = EINVAL;
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        FILE* file = ::fdopen(fd, "rb");
        if (!file) {
            const int failure = errno;
            ::close(fd);
            errno = failure;
        }
        return file;
    } catch (...) {
        errno = ENOMEM;
        return nullptr;
    }
}

FILE* fopen_utf8(const char* path, const char* mode)
{
    if (!path || !mode || !*path) {
        errno = EINVAL;
        return nullptr;
    }
    try {
        const std::string normalized = normalizedPath(path);
        FILE* file = std::fopen(normalized.c_str(), mode);
        if (file || errno != ENOENT || !isReadOnlyMode(mode))
            return file;
        const std::string resolved = resolveCaseBlind(normalized);
        if (resolved.empty()) {
            errno = ENOENT;
            return nullptr;
        }
        return std::fopen(resolved.c_str(), mode);
    } catch (...) {
        errno = ENOMEM;
        return nullptr;
    }
}

int stat64i32_utf8(const char* path, struct stat* status)
{
    if (!path || !status || !*path) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string normalized = normalizedPath(path);
        if (stat(normalized.c_str(), status) == 0)
            return 0;
        if (errno != ENOENT)
            return -1;
        const std::string resolved = resolveCaseBlind(normalized);
        if (resolved.empty()) {
            errno = ENOENT;
            return -1;
        }
        return stat(resolved.c_str(), status) == 0 ? 0 : -1;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

int mkdir_utf8(const char* path)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    try {
        return mkdir(normalizedPath(path).c_str(), 0777) == 0 ? 0 : -1;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

int remove_utf8(const char* path)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    try {
        return std::remove(normalizedPath(path).c_str()) == 0 ? 0 : -1;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

int rename_utf8(const char* oldPath, const char* newPath)
{
    if (!oldPath || !newPath || !*oldPath || !*newPath) {
        errno = EINVAL;
        return -1;
    }
    try {
        return std::rename(normalizedPath(oldPath).c_str(), normalizedPath(newPath).c_str()) == 0 ? 0 : -1;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

const char* getenv_utf8(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (const char* value = std::getenv(name))
        return value;
    // Names are looked up as spelled, then in upper case.
    try {
        std::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return std::getenv(upper.c_str());
    } catch (...) {
        return nullptr;
    }
}

} // extern "C"

namespace Fylgrin {

std::string existingPath(std::string_view utf8Path)
{
    if (utf8Path.empty())
        return std::string();
    const std::string normalized = normalizedPath(std::string(utf8Path).c_str());
    struct stat status;
    if (lstat(normalized.c_str(), &status) == 0)
        return normalized;
    return resolveCaseBlind(normalized);
}

} // namespace Fylgrin

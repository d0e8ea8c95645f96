// File calls by UTF-8 path. Linux paths are bytes, so UTF-8 passes through; "\" is taken as
// "/", and reading opens and status queries fall back to a case-blind match of the path.
#include "CaseBlindPath.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/SharedFolders.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fylgrin::detail::normalizedPath;
using Fylgrin::detail::resolveCaseBlind;

// Why a missing file could not be created: its folder is missing, or the system refuses a new
// entry there (permissions, a read-only file system), as far as asking the folder tells.
std::string creationFailureText(const std::string& shown, const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return shown + " does not exist";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "cannot create " + shown + ": " + std::strerror(errno);
    return "cannot create " + shown;
}

bool isReadOnlyMode(const char* mode)
{
    return mode[0] == 'r' && !std::strchr(mode, '+');
}

} // namespace

extern "C" {

int open_regular_utf8(const char* path)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string found = Fylgrin::existingPath(path);
        if (found.empty()) {
            errno = ENOENT;
            return -1;
        }
        // What stands there is looked at before it is opened: a FIFO without a writer would make
        // the open wait for one forever, and a device is not opened at all.
        return Tollomir::OpenRegularFile(found, O_RDONLY, false);
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

FILE* fopen_regular_utf8(const char* path)
{
    const int fd = open_regular_utf8(path);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
    }
    return file;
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

std::string openFailureText(std::string_view utf8Path, bool forWriting)
{
    const std::string shown(utf8Path);
    // The writing form opens the name as spelled; the reading form also by a case-blind match.
    const std::string found =
        forWriting ? normalizedPath(shown.c_str()) : existingPath(utf8Path);
    struct stat link;
    if (found.empty() || ::lstat(found.c_str(), &link) != 0)
        return forWriting ? creationFailureText(shown, normalizedPath(shown.c_str()))
                          : shown + " does not exist";
    struct stat status;
    if (::stat(found.c_str(), &status) != 0) {
        const int failure = errno;
        if (failure == ELOOP)
            return shown + " is a loop of links";
        if (S_ISLNK(link.st_mode) && failure == ENOENT)
            return shown + " is a link that leads nowhere";
        return "cannot open " + shown + ": " + std::strerror(failure);
    }
    if (const char* kind = Tollomir::NonRegularKind(status.st_mode))
        return shown + " is " + kind + ", not a regular file";
    // A regular file that still cannot be opened: permissions, descriptors, memory.
    // Opened only as what it was seen to be, so that nothing put there meanwhile is opened.
    const int fd = Tollomir::OpenRegularFile(found, forWriting ? O_WRONLY : O_RDONLY, false);
    if (fd >= 0) {
        const bool outside =
            forWriting && S_ISLNK(link.st_mode) && !Tollomir::OpenedInsideItsFolder(fd, found);
        ::close(fd);
        return outside ? shown + " is a link that leads out of its folder" : "cannot open " + shown;
    }
    return "cannot open " + shown + ": " + std::strerror(errno);
}

std::string writeRefusalText(std::string_view utf8Path, int error)
{
    // The errors by which the writing forms and the saves refuse what stands at a name.
    if (error != EINVAL && error != EXDEV && error != ENOENT && error != ELOOP)
        return std::string();
    std::string text = openFailureText(utf8Path, true);
    // Nothing refused there: the failure is the system's, in its own words.
    if (text.rfind("cannot ", 0) == 0)
        return std::string();
    return text;
}

bool readRegularFile(std::string_view utf8Path, std::string& content, std::string* error,
                     unsigned long long maxBytes)
{
    const std::string shown(utf8Path);
    const auto failed = [&](std::string text) {
        content.clear();
        if (error)
            *error = std::move(text);
        return false;
    };
    content.clear();
    const int fd = open_regular_utf8(shown.c_str());
    if (fd < 0)
        return failed(openFailureText(utf8Path));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::string tooLarge = shown + " is larger than " + std::to_string(maxBytes) + " bytes";
    try {
        struct stat status;
        if (::fstat(fd, &status) != 0)
            return failed("cannot read " + shown + ": " + std::strerror(errno));
        if (static_cast<unsigned long long>(status.st_size) > maxBytes)
            return failed(tooLarge);
        content.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return failed("cannot read " + shown + ": " + std::strerror(errno));
            }
            if (got == 0)
                return true;
            // The file may grow while it is read: the bound holds for what is read, too.
            if (content.size() + static_cast<std::size_t>(got) > maxBytes)
                return failed(tooLarge);
            content.append(buffer, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return failed(shown + " does not fit in memory");
    }
}

bool isRegularFileEntry(std::string_view utf8Path)
{
    struct stat status;
    return !utf8Path.empty() && ::stat(normalizedPath(std::string(utf8Path).c_str()).c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

bool resolvesInsideFolder(std::string_view utf8Path, std::string_view utf8Folder)
{
    if (utf8Path.empty() || utf8Folder.empty())
        return false;
    return Tollomir::ResolvesInsideFolder(normalizedPath(std::string(utf8Path).c_str()),
                                          normalizedPath(std::string(utf8Folder).c_str()));
}

} // namespace Fylgrin

// Opening a regular file, and only a regular file, by a path that others may have changed.
#include "Refusal.h"

#include <Tollomir/SharedFolders.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tollomir {

namespace {

int openNoInterrupt(const char* path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int refuse(OpenRefusal* refusal, const std::string& path, int failure, std::string text)
{
    detail::setRefusal(refusal, path, failure, std::move(text));
    return -1;
}

int refuseWithReason(OpenRefusal* refusal, const std::string& path, const char* what, int failure)
{
    return refuse(refusal, path, failure, std::string(what) + " " + path + ": " + std::strerror(failure));
}

// What the name-only open's ENOENT meant, asked of the name itself afterwards: nothing stands
// there (Missing), a link that leads nowhere stands there (Dangling), or something stands there
// now that was made (or that a link now leads to) after the look (Appeared: look again).
enum class Absence { Missing, Dangling, Appeared };

Absence whyAbsent(const std::string& path)
{
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0)
        return Absence::Missing;
    if (!S_ISLNK(entry.st_mode))
        return Absence::Appeared;
    struct stat resolved;
    return ::stat(path.c_str(), &resolved) != 0 && errno == ENOENT ? Absence::Dangling : Absence::Appeared;
}

struct Closer {
    int fd;
    ~Closer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the file that the name-only descriptor pathFd refers to with the given access. Through
// /proc/self/fd the very file is opened, whatever became of its name; where /proc is missing the
// name is opened again (without waiting) and must still be the same file.
int reopen(int pathFd, const struct stat& looked, const std::string& path, int access)
{
    const std::string self = "/proc/self/fd/" + std::to_string(pathFd);
    int fd = openNoInterrupt(self.c_str(), access | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    fd = openNoInterrupt(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino) {
        ::close(fd);
        errno = EAGAIN;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

const char* NonRegularKind(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    return S_ISFIFO(mode)                    ? "a named pipe"
           : S_ISSOCK(mode)                  ? "a socket"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
           : S_ISDIR(mode)                   ? "a folder"
                                             : "something other";
}

int OpenRegularFile(const std::string& path, int flags, bool insideFolder, OpenRefusal* refusal)
{
    try {
        if (path.empty())
            return refuse(refusal, path, EINVAL, "no file name given");
        const int access = flags & (O_ACCMODE | O_APPEND);
        const bool create = (flags & O_CREAT) != 0;
        // A file made or replaced between the look and the open is looked at again, and so is
        // one that another process made after this one found the name free: two processes that
        // open one file that neither has made yet both succeed, one making it and the other
        // opening what it made. A name that keeps changing under the open is given up.
        for (int round = 0; round < 8; ++round) {
            Closer named{openNoInterrupt(path.c_str(), O_PATH | O_CLOEXEC)};
            if (named.fd < 0) {
                const int lookFailure = errno;
                if (lookFailure == ELOOP)
                    return refuse(refusal, path, ELOOP, path + " is a loop of links");
                if (lookFailure != ENOENT)
                    return refuseWithReason(refusal, path, "cannot open", lookFailure);
                const Absence absence = whyAbsent(path);
                if (absence == Absence::Appeared)
                    continue;
                if (absence == Absence::Dangling)
                    return refuse(refusal, path, ENOENT, path + " is a link that leads nowhere");
                if (!create)
                    return refuse(refusal, path, ENOENT, path + " does not exist");
                // O_EXCL takes no link, dangling or not: the new file is the name's own. Where
                // another process made it first, the next round opens what it made.
                const int made = openNoInterrupt(path.c_str(), access | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC);
                if (made >= 0)
                    return made;
                const int failure = errno;
                if (failure == EEXIST)
                    continue;
                // No folder of that name to make the file in.
                if (failure == ENOENT || failure == ENOTDIR)
                    return refuse(refusal, path, failure, path + " does not exist");
                return refuseWithReason(refusal, path, "cannot create", failure);
            }
            struct stat looked;
            if (::fstat(named.fd, &looked) != 0)
                return refuseWithReason(refusal, path, "cannot open", errno);
            if (const char* kind = NonRegularKind(looked.st_mode))
                return refuse(refusal, path, EINVAL, path + " is " + kind + ", not a regular file");
            if (insideFolder && !OpenedInsideItsFolder(named.fd, path))
                return refuse(refusal, path, EXDEV, path + " is a link that leads out of its folder");
            const int fd = reopen(named.fd, looked, path, access);
            if (fd >= 0)
                return fd;
            if (errno != EAGAIN)
                return refuseWithReason(refusal, path, "cannot open", errno);
        }
        return refuse(refusal, path, EAGAIN, path + " keeps changing while it is opened");
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

} // namespace Tollomir

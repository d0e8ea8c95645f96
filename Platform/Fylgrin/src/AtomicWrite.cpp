// Whole-file saves through a temporary file in the same folder and a rename over the target.
#include <Fylgrin/Fylgrin.h>
#include <Tollomir/SharedFolders.h>
#include <Tollomir/StaleTempFiles.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes bytes to a temporary file beside path and moves it there: over an existing file
// (replace) or only where nothing of that name exists. 0, -1 when the temporary file cannot be
// made, -2 when writing, syncing, closing or the move fails (the temporary file is removed).
int saveThroughTemporary(const std::string& path, const void* bytes, size_t size, bool replace)
{
    // The folder may be shared: the temporary files that killed saves of this file left there
    // go first (those of a process gone from this host, or older than a day).
    Tollomir::RemoveStaleTemporaryFilesOf(path);
    // 0666 lets the process umask decide, as for any new file. The entry is made exclusively,
    // owner-only, and stays marked as this writer's until it has been moved over the target.
    Tollomir::TemporaryEntry temporary = Tollomir::CreateTemporaryFile(path, 0666);
    if (!temporary)
        return -1;
    // Written through a descriptor of its own, whose close is checked as the file's; the entry's
    // own descriptor, which holds the mark, closes only after the move.
    const int fd = temporary.Duplicate();
    if (fd < 0)
        return -1;
    // A file being replaced keeps its permissions, set as the move makes the file visible.
    struct stat existing;
    if (replace && stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        temporary.SetFinalMode(existing.st_mode & 07777);
    errno = 0;
    bool ok = writeAll(fd, static_cast<const char*>(bytes), size) && fsync(fd) == 0;
    const int writeErrno = errno;
    ok = close(fd) == 0 && ok;
    if (!ok && errno == 0)
        errno = writeErrno;
    ok = ok && temporary.MoveTo(path, replace) == 0;
    if (!ok) {
        const int failure = errno ? errno : EIO;
        temporary.Remove();
        errno = failure;
        return -2;
    }
    return 0;
}

bool validArguments(const char* target, const void* bytes, size_t size)
{
    if (!target || !*target || (!bytes && size > 0)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

std::string slashPath(const char* target)
{
    std::string path = target;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The file a save replaces: path with its links resolved, so that a link stays a link. A link
// is saved through only to a regular file (a device or a pipe it points to is never replaced)
// and, for a file of a shared folder, only where it stays inside path's folder; false, with
// errno, for a link that leads elsewhere. A dangling link of a caller's path is replaced itself.
bool saveTarget(std::string& path, bool shared)
{
    struct stat status;
    const bool link = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        if (!(link && shared))
            return true;
        errno = EXDEV;
        return false;
    }
    const std::string real = resolved;
    std::free(resolved);
    if (link) {
        if (shared && !Tollomir::ResolvesInsideItsFolder(path)) {
            errno = EXDEV;
            return false;
        }
        if (stat(real.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            errno = EINVAL;
            return false;
        }
    }
    path = real;
    return true;
}

int saveThroughLinks(const char* target, const void* bytes, size_t size, bool shared)
{
    if (!validArguments(target, bytes, size))
        return -1;
    try {
        std::string path = slashPath(target);
        if (!saveTarget(path, shared))
            return -1;
        return saveThroughTemporary(path, bytes, size, true);
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

} // namespace

extern "C" int write_file_atomic_utf8(const char* target, const void* bytes, size_t size)
{
    return saveThroughLinks(target, bytes, size, false);
}

extern "C" int write_file_shared_utf8(const char* target, const void* bytes, size_t size)
{
    return saveThroughLinks(target, bytes, size, true);
}

extern "C" int write_file_new_utf8(const char* target, const void* bytes, size_t size)
{
    if (!validArguments(target, bytes, size))
        return -1;
    try {
        return saveThroughTemporary(slashPath(target), bytes, size, false);
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

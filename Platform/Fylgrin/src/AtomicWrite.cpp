// Whole-file saves through a temporary file in the same folder and a rename over the target.
#include <Fylgrin/Fylgrin.h>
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

// Creates a new file next to path under a temporary name that no other writer uses and that
// the stale-file clean-up recognises; -1 on failure.
int createTemporary(const std::string& path, std::string& temporaryPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryPath = Tollomir::TemporaryFileName(path);
        // 0666 lets the process umask decide, as for any new file.
        const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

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

} // namespace

extern "C" int write_file_atomic_utf8(const char* target, const void* bytes, size_t size)
{
    if (!target || !*target || (!bytes && size > 0)) {
        errno = EINVAL;
        return -1;
    }
    try {
        std::string path = target;
        std::replace(path.begin(), path.end(), '\\', '/');
        // A symbolic link stays a link: its target is replaced.
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
        // The folder may be shared: the temporary files that killed saves of this file left there
        // go first (those of a process gone from this host, or older than a day).
        Tollomir::RemoveStaleTemporaryFilesOf(path);
        std::string temporaryPath;
        const int fd = createTemporary(path, temporaryPath);
        if (fd < 0)
            return -1;
        // A file being replaced keeps its permissions.
        struct stat existing;
        bool ok = true;
        if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            ok = fchmod(fd, existing.st_mode & 07777) == 0;
        ok = ok && writeAll(fd, static_cast<const char*>(bytes), size) && fsync(fd) == 0;
        const int writeErrno = errno;
        ok = close(fd) == 0 && ok;
        ok = ok && std::rename(temporaryPath.c_str(), path.c_str()) == 0;
        if (!ok) {
            const int failure = errno ? errno : writeErrno;
            unlink(temporaryPath.c_str());
            errno = failure;
            return -2;
        }
        return 0;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

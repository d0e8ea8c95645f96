// The writing form of the regular open: appends and writes in place to regular files only,
// without ever opening or waiting on a named pipe or a device.
#include "CaseBlindPath.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/SharedFolders.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct WriteMode {
    int access = 0;      // O_WRONLY or O_RDWR
    bool append = false; // every write at the end
    bool create = false; // a missing file is made
    bool truncate = false;
};

// fopen's writing modes: "a", "w" and "r+", each with an optional "+" and "b" in either order.
bool parseWriteMode(const char* mode, WriteMode& parsed)
{
    if (!mode || (mode[0] != 'a' && mode[0] != 'w' && mode[0] != 'r'))
        return false;
    bool plus = false;
    for (const char* c = mode + 1; *c; ++c) {
        if (*c == '+' && !plus)
            plus = true;
        else if (*c != 'b')
            return false;
    }
    if (mode[0] == 'r' && !plus)
        return false;
    parsed.access = plus ? O_RDWR : O_WRONLY;
    parsed.append = mode[0] == 'a';
    parsed.create = mode[0] != 'r';
    parsed.truncate = mode[0] == 'w';
    return true;
}

// The writing opens; shared: a link that leads out of the path's folder is refused too.
int openForWriting(const char* path, const char* mode, bool shared)
{
    WriteMode parsed;
    if (!path || !*path || !parseWriteMode(mode, parsed)) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string target = Fylgrin::detail::normalizedPath(path);
        // What stands at the name is looked at before anything is opened: a FIFO or a device is
        // refused unopened, and a missing file is made only under its own name.
        const int flags = parsed.access | (parsed.append ? O_APPEND : 0) | (parsed.create ? O_CREAT : 0);
        const int fd = Tollomir::OpenRegularFile(target, flags, shared);
        if (fd < 0)
            return -1;
        // Only now, on a regular file of the folder: nothing of it has changed yet.
        if (parsed.truncate && ::ftruncate(fd, 0) != 0) {
            const int failure = errno;
            ::close(fd);
            errno = failure;
            return -1;
        }
        return fd;
    } catch (...) {
        errno = ENOMEM;
        return -1;
    }
}

FILE* streamOf(int fd, const char* mode)
{
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
    }
    return file;
}

} // namespace

extern "C" {

int open_regular_write_utf8(const char* path, const char* mode)
{
    return openForWriting(path, mode, false);
}

int open_shared_write_utf8(const char* path, const char* mode)
{
    return openForWriting(path, mode, true);
}

FILE* fopen_shared_write_utf8(const char* path, const char* mode)
{
    return streamOf(openForWriting(path, mode, true), mode);
}

FILE* fopen_regular_write_utf8(const char* path, const char* mode)
{
    return streamOf(openForWriting(path, mode, false), mode);
}

} // extern "C"

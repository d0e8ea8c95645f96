// Locks on flock(2): each handle has an open file description of its own, so the lock excludes
// every other handle (also of the same process) and is dropped when its holder dies. fcntl
// record locks would not do: they belong to the process and vanish on any close of the file.
#include <Tollomir/SharedFolders.h>
#include <Tollomir/Tollomir.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Handles are numbers that are never used twice, so that a stale handle cannot release a lock
// that another caller took later with a reused descriptor.
struct LockTable {
    std::mutex mutex;
    std::map<flock_handle, int> descriptors;
    flock_handle next = 1;
};

LockTable& table()
{
    static LockTable* locks = new LockTable; // outlives static destruction: handles may be freed late
    return *locks;
}

int closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

int openNoWait(const char* path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

namespace {

flock_handle take(const char* path, int mode)
{
    if (!path || !*path) {
        errno = EINVAL;
        return 0;
    }
    // Lock files lie in shared folders: a missing one is made under its own name only, never
    // through a dangling link, and one that is no regular file of its folder (a pipe, a folder, a
    // link that leads out of the folder) is refused.
    const int flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openNoWait(path, flags);
    if (fd < 0 && errno == ENOENT) {
        fd = openNoWait(path, flags | O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST)
            fd = openNoWait(path, flags);
    }
    if (fd < 0)
        return 0;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        errno = EINVAL;
        closeKeepingErrno(fd);
        return 0;
    }
    if (!Tollomir::OpenedInsideItsFolder(fd, path)) {
        errno = EXDEV;
        closeKeepingErrno(fd);
        return 0;
    }
    int locked;
    do
        locked = ::flock(fd, mode);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        closeKeepingErrno(fd);
        return 0;
    }
    try {
        LockTable& locks = table();
        std::lock_guard<std::mutex> guard(locks.mutex);
        const flock_handle handle = locks.next++;
        locks.descriptors.emplace(handle, fd);
        return handle;
    } catch (...) {
        closeKeepingErrno(fd);
        errno = ENOMEM;
        return 0;
    }
}

} // namespace

extern "C" flock_handle flock_get(const char* path)
{
    return take(path, LOCK_EX | LOCK_NB);
}

extern "C" flock_handle flock_wait(const char* path)
{
    return take(path, LOCK_EX);
}

extern "C" void flock_free(flock_handle handle)
{
    if (handle == 0)
        return;
    int fd = -1;
    {
        LockTable& locks = table();
        std::lock_guard<std::mutex> guard(locks.mutex);
        const auto it = locks.descriptors.find(handle);
        if (it == locks.descriptors.end())
            return;
        fd = it->second;
        locks.descriptors.erase(it);
    }
    // Closing the only descriptor of the open file description releases the lock.
    ::close(fd);
}

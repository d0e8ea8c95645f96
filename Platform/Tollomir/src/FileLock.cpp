// Locks on flock(2): each handle has an open file description of its own, so the lock excludes
// every other handle (also of the same process) and is dropped when its holder dies. fcntl
// record locks would not do: they belong to the process and vanish on any close of the file.
#include <Tollomir/SharedFolders.h>
#include <Tollomir/Tollomir.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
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

// Why the last attempt of this thread gave no handle without another holder having the lock.
struct LastRefusal {
    bool refused = false;
    std::string text;
};

LastRefusal& lastRefusal()
{
    thread_local LastRefusal last;
    return last;
}

flock_handle refuseLock(const std::string& text, int failure)
{
    LastRefusal& last = lastRefusal();
    last.refused = true;
    try {
        last.text = text;
    } catch (...) {
        last.text.clear();
    }
    errno = failure;
    return 0;
}

flock_handle take(const char* path, int mode)
{
    lastRefusal().refused = false;
    if (!path || !*path)
        return refuseLock("no lock file named", EINVAL);
    // Lock files lie in shared folders: a missing one is made under its own name only, and one
    // that is no regular file of its folder is refused as it stands, never opened (a device's
    // open alone may act on it) and never waited on.
    Tollomir::OpenRefusal refusal;
    const int fd = Tollomir::OpenRegularFile(path, O_RDWR | O_CREAT, true, &refusal);
    if (fd < 0) {
        const int failure = errno;
        return refuseLock(refusal.text.empty() ? std::string("cannot lock ") + path : refusal.text, failure);
    }
    int locked;
    do
        locked = ::flock(fd, mode);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
        // EWOULDBLOCK: another holder has it, the one answer that is no refusal.
        if (failure == EWOULDBLOCK)
            return 0;
        return refuseLock(std::string("cannot lock ") + path + ": " + std::strerror(failure), failure);
    }
    try {
        LockTable& locks = table();
        std::lock_guard<std::mutex> guard(locks.mutex);
        const flock_handle handle = locks.next++;
        locks.descriptors.emplace(handle, fd);
        return handle;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

flock_handle takeCatching(const char* path, int mode)
{
    try {
        return take(path, mode);
    } catch (...) {
        return refuseLock("cannot lock: out of memory", ENOMEM);
    }
}

} // namespace

extern "C" flock_handle flock_get(const char* path)
{
    return takeCatching(path, LOCK_EX | LOCK_NB);
}

extern "C" flock_handle flock_wait(const char* path)
{
    return takeCatching(path, LOCK_EX);
}

extern "C" const char* flock_refusal(void)
{
    const LastRefusal& last = lastRefusal();
    return last.refused ? last.text.c_str() : nullptr;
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

// A tmpfs over a folder in a child of its own mount (and, for other users than root, user)
// namespace.
#include <TestSupport/PrivateMount.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace TestSupport {

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Makes the mount; "" when it is there, else why not.
std::string mountTmpfs(const PrivateMount& mount)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const int spaces = uid == 0 ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER;
    if (::unshare(spaces) != 0)
        return std::string("no private mount namespace here (unshare: ") + std::strerror(errno) + ")";
    if (uid != 0 && !(writeText("/proc/self/setgroups", "deny") &&
                      writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                      writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
        return std::string("cannot map this user into a user namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    const std::string options = "size=" + std::to_string(mount.bytes);
    if (::mount("tmpfs", mount.folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    if (mount.prepare)
        mount.prepare();
    if (mount.readOnly &&
        ::mount("tmpfs", mount.folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()) != 0)
        return std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
    return std::string();
}

} // namespace

ChildProcess childWithPrivateMount(const PrivateMount& mount, const std::function<int(int reportFd)>& body)
{
    return ChildProcess::fork([mount, body](int reportFd) {
        const std::string whyNot = mountTmpfs(mount);
        if (!whyNot.empty()) {
            ChildProcess::report(reportFd, whyNot);
            return 77;
        }
        ChildProcess::report(reportFd, "mounted");
        return body(reportFd);
    });
}

} // namespace TestSupport

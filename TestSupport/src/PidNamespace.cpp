// A child process as the first of a pid namespace of its own, with its own /proc.
#include <TestSupport/PidNamespace.h>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace TestSupport {

ChildProcess childInOwnPidNamespace(const std::function<int(int reportFd)>& body)
{
    return ChildProcess::fork([body](int reportFd) {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
            ChildProcess::report(reportFd, std::string("no pid namespace here (unshare: ") + std::strerror(errno) + ")");
            return 77;
        }
        // The mounts of the new namespace stay its own: /proc is mounted over for it alone.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ChildProcess::report(reportFd, std::string("cannot make the mounts private: ") + std::strerror(errno));
            return 77;
        }
        const pid_t first = ::fork();
        if (first < 0) {
            ChildProcess::report(reportFd, std::string("cannot fork: ") + std::strerror(errno));
            return 77;
        }
        if (first == 0) {
            // The namespace's first process ends with the child that made it, whoever kills that.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                ChildProcess::report(reportFd, std::string("cannot mount /proc: ") + std::strerror(errno));
                ::_exit(77);
            }
            ChildProcess::report(reportFd, "namespace");
            int code = 125;
            try {
                code = body(reportFd);
            } catch (...) {
            }
            ::_exit(code);
        }
        int status = 0;
        while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    });
}

} // namespace TestSupport

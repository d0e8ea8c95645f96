// A forked writer stopped by its file size limit inside a write and killed there.
#include "TestSupport/KilledWriter.h"

#include "TestSupport/ChildProcess.h"
#include "TestSupport/Files.h"
#include "TestSupport/TemporaryNames.h"

#include <csignal>
#include <ctime>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace TestSupport {

namespace {

volatile sig_atomic_t reportTo = -1;

// Runs inside the write that passed the limit: tells the parent and waits to be killed.
void stopHere(int)
{
    static const char line[] = "stopped\n";
    (void)!::write(reportTo, line, sizeof line - 1);
    for (;;)
        ::pause();
}

bool startsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

pid_t KillWriterMidWrite(const std::function<void()>& write, std::size_t limit)
{
    try {
        ChildProcess child = ChildProcess::fork([&](int reportFd) {
            reportTo = reportFd;
            struct sigaction action {};
            action.sa_handler = stopHere;
            sigemptyset(&action.sa_mask);
            if (::sigaction(SIGXFSZ, &action, nullptr) != 0)
                return 2;
            const struct rlimit size {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                return 2;
            write();
            ChildProcess::report(reportFd, "finished");
            return 0;
        });
        std::string line;
        if (!child.readLine(line) || line != "stopped") {
            child.wait();
            return -1;
        }
        const pid_t pid = child.pid();
        child.kill(SIGKILL);
        const ChildExit end = child.wait();
        return end.signal == SIGKILL ? pid : -1;
    } catch (...) {
        return -1;
    }
}

std::string KilledWriterLeftoversCleared(const std::filesystem::path& target, const std::function<void()>& write,
                                         const std::function<void()>& save)
{
    const std::filesystem::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const bool hadTarget = std::filesystem::exists(target);
    const std::string old = hadTarget ? readFile(target) : std::string();
    const std::set<std::string> before = namesIn(folder);
    const pid_t killed = KillWriterMidWrite(write);
    if (killed <= 0)
        return "the writer was not stopped inside its write";
    if (hadTarget && readFile(target) != old)
        return "the killed write changed " + name;
    std::string left;
    int count = 0;
    for (const std::string& entry : namesIn(folder))
        if (before.count(entry) == 0) {
            left = entry;
            ++count;
        }
    const std::string host = HostInTemporaryNames();
    const std::string ownPrefix = name + ".tmp" + std::to_string(killed) + "-";
    if (count != 1 || !startsWith(left, ownPrefix) || !endsWith(left, "@" + host) ||
        left.find(".tmp", ownPrefix.size()) != std::string::npos)
        return "the killed write left " + std::to_string(count) + " new entries (" + left +
               "), not one temporary file named " + ownPrefix + "<serial>-<nonce>@" + host;

    const std::string ended = std::to_string(killed);
    const std::string living = name + ".tmp" + std::to_string(::getpid()) + "-900-1@" + host;
    const std::string fresh = name + ".tmp" + ended + "-901-1@another-machine";
    const std::string aged = name + ".tmp" + ended + "-902-1@another-machine";
    const std::string other = "other-" + name + ".tmp" + ended + "-903-1@" + host;
    for (const std::string& companion : {living, fresh, aged, other})
        writeFile(folder / companion, "partial");
    struct timeval times[2] = {};
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 25 * 3600;
    if (::utimes((folder / aged).c_str(), times) != 0)
        return "cannot age " + aged;
    save();
    const std::set<std::string> after = namesIn(folder);
    std::string failures;
    for (const std::string& gone : {left, aged})
        if (after.count(gone) != 0)
            failures += gone + " was not cleared; ";
    for (const std::string& kept : {living, fresh, other})
        if (after.count(kept) == 0)
            failures += kept + " was removed; ";
    if (after.count(name) == 0)
        failures += name + " was not saved; ";
    for (const std::string& companion : {living, fresh, aged, other, left}) {
        std::error_code ignored;
        std::filesystem::remove(folder / companion, ignored);
    }
    return failures;
}

} // namespace TestSupport

// Forked and executed child processes for tests, with deadlines that never sleep: waiting is
// done with poll on the report pipe and on a process descriptor of the child.
#include "TestSupport/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

void makePipe(int fds[2])
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
}

ChildExit decode(int status)
{
    ChildExit e;
    if (WIFEXITED(status)) {
        e.exited = true;
        e.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        e.signal = WTERMSIG(status);
    }
    return e;
}

} // namespace

ChildProcess ChildProcess::fork(const std::function<int(int)>& body)
{
    int fds[2];
    makePipe(fds);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(fds[0]);
        int code = 125;
        try {
            code = body(fds[1]);
        } catch (...) {
            code = 125;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    return ChildProcess(pid, fds[0]);
}

ChildProcess ChildProcess::exec(const std::vector<std::string>& argv)
{
    if (argv.empty())
        throw std::invalid_argument("ChildProcess::exec: no program");
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int fds[2];
    makePipe(fds);
    // Closed by a successful exec: until then the child still shares this process's files.
    int started[2];
    try {
        makePipe(started);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {fds[0], fds[1], started[0], started[1]})
            ::close(fd);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::execvp(args[0], args.data());
        const char failed = 1;
        (void)!::write(started[1], &failed, 1);
        ::_exit(127);
    }
    ::close(fds[1]);
    ::close(started[1]);
    char ignored;
    while (::read(started[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    return ChildProcess(pid, fds[0]);
}

void ChildProcess::report(int reportFd, const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(reportFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_readFd(other.m_readFd), m_pending(std::move(other.m_pending)),
      m_reaped(other.m_reaped), m_exit(other.m_exit)
{
    other.m_pid = -1;
    other.m_readFd = -1;
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        int status;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_readFd >= 0)
        ::close(m_readFd);
}

bool ChildProcess::fill(Clock::time_point until)
{
    if (m_readFd < 0)
        return false;
    pollfd p{m_readFd, POLLIN, 0};
    const int r = ::poll(&p, 1, remainingMs(until));
    if (r <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_readFd, buffer, sizeof buffer);
    if (n <= 0) {
        if (n < 0 && errno == EINTR)
            return true;
        ::close(m_readFd);
        m_readFd = -1;
        return false;
    }
    m_pending.append(buffer, static_cast<size_t>(n));
    return true;
}

bool ChildProcess::readLine(std::string& line, std::chrono::milliseconds deadline)
{
    const auto until = Clock::now() + deadline;
    for (;;) {
        const auto nl = m_pending.find('\n');
        if (nl != std::string::npos) {
            line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return true;
        }
        if (!fill(until))
            return false;
    }
}

std::string ChildProcess::readAll(std::chrono::milliseconds deadline)
{
    const auto until = Clock::now() + deadline;
    while (fill(until)) {
    }
    std::string all;
    all.swap(m_pending);
    return all;
}

ChildExit ChildProcess::wait(std::chrono::milliseconds deadline)
{
    if (m_reaped || m_pid <= 0)
        return m_exit;
    const auto until = Clock::now() + deadline;
    int status = 0;
    bool timedOut = false;
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    if (pidFd >= 0) {
        pollfd p{pidFd, POLLIN, 0};
        int r;
        do
            r = ::poll(&p, 1, remainingMs(until));
        while (r < 0 && errno == EINTR);
        ::close(pidFd);
        timedOut = r == 0;
    } else {
        // Without process descriptors: check now, and once more at the deadline.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            m_exit = decode(status);
            return m_exit;
        }
        ::poll(nullptr, 0, remainingMs(until));
        timedOut = ::waitpid(m_pid, &status, WNOHANG) != m_pid;
        if (!timedOut) {
            m_reaped = true;
            m_exit = decode(status);
            return m_exit;
        }
    }
    if (timedOut)
        ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
    m_exit = decode(status);
    m_exit.timedOut = timedOut;
    return m_exit;
}

void ChildProcess::kill(int signal)
{
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, signal);
}

ChildExit runProgram(const std::vector<std::string>& argv, std::string* output)
{
    ChildProcess child = ChildProcess::exec(argv);
    std::string text = child.readAll();
    if (output)
        *output = std::move(text);
    return child.wait();
}

std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

int WaitingChild::openGate(int& readEnd)
{
    int fds[2];
    makePipe(fds);
    readEnd = fds[0];
    return fds[1];
}

WaitingChild::WaitingChild()
    : m_gate(openGate(m_readEnd)), m_child(ChildProcess::fork([this](int) {
          ::close(m_gate);
          char c;
          while (::read(m_readEnd, &c, 1) > 0) {
          }
          return 0;
      }))
{
    ::close(m_readEnd);
    m_readEnd = -1;
}

WaitingChild::~WaitingChild()
{
    release();
}

bool WaitingChild::release()
{
    if (m_gate >= 0) {
        ::close(m_gate);
        m_gate = -1;
    }
    return m_child.wait().exited;
}

} // namespace TestSupport

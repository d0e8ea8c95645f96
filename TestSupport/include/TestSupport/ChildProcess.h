// Child processes for tests: a function run in a forked child, or a program run through exec,
// each with a pipe on which the child reports lines, a deadline on waiting and a kill.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport/HangDeadline.h"

namespace TestSupport {

// How a child ended.
struct ChildExit {
    bool exited = false;   // ended through exit; code holds its status
    int code = -1;
    int signal = 0;        // the signal that ended it, 0 when it exited
    bool timedOut = false; // the deadline passed; the child was killed with SIGKILL
};

class ChildProcess {
public:
    // Runs body in a forked child; the child ends with _exit(body(reportFd)) (an exception
    // ends it with 125). reportFd is the write end of the report pipe: report(reportFd, text)
    // sends one line to the parent.
    static ChildProcess fork(const std::function<int(int reportFd)>& body);
    // Runs a program (searched in PATH) with arguments; its standard output is the report pipe.
    // Returns once the program runs (or failed to start: it then exits with 127).
    static ChildProcess exec(const std::vector<std::string>& argv);

    // Sends a line (a newline is added) from a child body.
    static void report(int reportFd, const std::string& line);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and reaped.
    ~ChildProcess();

    pid_t pid() const { return m_pid; }
    // The next line the child reported, without its newline; false when the pipe closed or
    // the deadline passed first.
    bool readLine(std::string& line, std::chrono::milliseconds deadline = kHangDeadline);
    // Everything the child reports until it closes the pipe (or the deadline passes).
    std::string readAll(std::chrono::milliseconds deadline = kHangDeadline);
    // Waits for the child to end; past the deadline it is killed and timedOut is set.
    ChildExit wait(std::chrono::milliseconds deadline = kHangDeadline);
    // Sends a signal to a running child.
    void kill(int signal);

private:
    ChildProcess(pid_t pid, int readFd) : m_pid(pid), m_readFd(readFd) {}
    bool fill(std::chrono::steady_clock::time_point until);

    pid_t m_pid = -1;
    int m_readFd = -1;
    std::string m_pending;
    bool m_reaped = false;
    ChildExit m_exit;
};

// A forked child that does nothing until release() lets it end: a process that runs, with a known
// pid, for as long as a test needs one (a lock holder, a writer that still works).
class WaitingChild {
public:
    WaitingChild();
    ~WaitingChild();
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    pid_t pid() const { return m_child.pid(); }
    // Lets the child end and reaps it; true when it exited normally.
    bool release();

private:
    static int openGate(int& readEnd);
    int m_readEnd = -1;
    int m_gate;
    ChildProcess m_child;
};

// Runs a program to its end (deadline kHangDeadline) and gives how it ended.
ChildExit runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// What a shell command line writes on its standard output ("" when it cannot be started).
std::string commandOutput(const std::string& command);

} // namespace TestSupport

// The held writer and the children in other pid namespaces of the tests that a save another
// process or account cleans up beside survives.
#pragma once

#include <Cadrillo/Cadrillo.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/PidNamespace.h>

#include <functional>
#include <string>
#include <unistd.h>

namespace TollomirTest {

using TestSupport::ChildProcess;

// The held writer of the held-save tests: a stream save of target that writes head, reports "held",
// waits for a byte on the gate pipe, then writes tail and closes (exit 0; 1-3 where a step fails).
inline std::function<int(int)> heldStreamSave(const std::string& target, const std::string& head,
                                              const std::string& tail, const int gate[2])
{
    const int readEnd = gate[0], writeEnd = gate[1];
    return [=](int reportFd) {
        ::close(writeEnd);
        fdbtyp* file = fdbset(0, "Stream");
        if (!file || fopenw(file, target.c_str(), "", 0) != 0 ||
            fputm(file, head.data(), static_cast<long>(head.size())) != static_cast<long>(head.size()))
            return 1;
        ChildProcess::report(reportFd, "held");
        char c;
        if (::read(readEnd, &c, 1) != 1)
            return 2;
        const bool written =
            fputm(file, tail.data(), static_cast<long>(tail.size())) == static_cast<long>(tail.size());
        const int closed = fclosx(file);
        fdbfree(file);
        return written && closed == 0 ? 0 : 3;
    };
}

// A child process of this pid namespace, or (inNamespace) the first of a pid namespace of its
// own with its own /proc, as a container or a sandbox on this kernel runs; in that case the
// first line it reports is "namespace" or why there is none (then skip is set to it).
inline ChildProcess childIn(bool inNamespace, const std::function<int(int)>& body, std::string& skip)
{
    if (!inNamespace)
        return ChildProcess::fork(body);
    ChildProcess child = TestSupport::childInOwnPidNamespace(body);
    std::string line;
    if (!child.readLine(line) || line != "namespace")
        skip = line.empty() ? "no pid namespace here" : line;
    return child;
}

} // namespace TollomirTest

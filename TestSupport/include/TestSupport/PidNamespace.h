// A child process in a pid namespace of its own with its own /proc, as `unshare -p -f
// --mount-proc` starts one (a container or a sandbox on the same kernel): for the tests that
// writers and cleaners tell each other's files across pid namespaces.
#pragma once

#include <TestSupport/ChildProcess.h>

#include <functional>

namespace TestSupport {

// Runs body as the first process (pid 1) of a new pid namespace, in a mount namespace of its own
// where /proc shows that pid namespace. The child's first report line is "namespace" when both
// were made (then the body runs and its lines follow), else why the machine does not allow it
// (the child then ends with 77): callers skip with that line as the reason. The body's process
// ends when the returned child is killed.
ChildProcess childInOwnPidNamespace(const std::function<int(int reportFd)>& body);

} // namespace TestSupport

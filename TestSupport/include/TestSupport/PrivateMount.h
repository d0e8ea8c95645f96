// File systems that fail as a full disk or a read-only mount does, for the writers' tests: a
// small tmpfs mounted over a folder in a child process of its own mount namespace (as
// `unshare -rm` makes one), so that nothing outside the child sees it.
#pragma once

#include <TestSupport/ChildProcess.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace TestSupport {

struct PrivateMount {
    std::filesystem::path folder;  // an existing folder; the tmpfs covers it in the child
    std::size_t bytes = 64 * 1024; // the tmpfs's size
    bool readOnly = false;         // remounted read-only once prepare has run
    std::function<void()> prepare; // fills the fresh tmpfs before the body runs (optional)
};

// Runs body in a forked child in which mount.folder is the tmpfs. The child's first report line
// is "mounted" when the mount was made (then the body runs), else why the machine does not allow
// it (the child then ends with 77): callers skip with that line as the reason.
ChildProcess childWithPrivateMount(const PrivateMount& mount, const std::function<int(int reportFd)>& body);

} // namespace TestSupport

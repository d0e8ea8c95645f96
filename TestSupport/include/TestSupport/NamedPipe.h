// Named pipes in place of files, for the tests that a reader never waits on one: a call that
// opens a pipe with a blocking open stays there until a writer comes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/HangDeadline.h"

namespace TestSupport {

// Makes a named pipe at path (false when it cannot be made).
bool makeNamedPipe(const std::filesystem::path& path);

// One kind of thing that may stand at a file's name in place of a regular file: its name, how to
// make one at a path, and the words the regular open's failure text gives for it after the path.
struct NotARegularFile {
    const char* name;
    bool (*make)(const std::filesystem::path& path);
    const char* kind;
};
// A named pipe, a link to a device (/dev/zero: for readers only), a dangling link (to the path with
// ".gone" added), a loop of two links (through the path with ".back" added) and a folder.
const std::vector<NotARegularFile>& notRegularFiles();
// The same kinds for writers: the link to a device leads to a node made beside the folder
// (makeLinkToOwnDevice), never the system's own; where this machine refuses to make one
// (deviceNodesRefused), that kind is left out and the reason printed once.
const std::vector<NotARegularFile>& writersNotRegularFiles();
// What a writer of a shared folder refuses at a file's name: the kinds for writers, a link that
// leads out of the folder to a regular file (outsideFileOf(path), holding "outside\n") and a
// dangling link that leads out of it (to outsideFileOf(path), not made).
const std::vector<NotARegularFile>& sharedFolderHazards();
// Makes path a link to a character device node of /dev/null's kind made beside its folder
// (outsideFileOf(path) with ".device"): false where no node can be made.
bool makeLinkToOwnDevice(const std::filesystem::path& path);
// Why this machine refuses to make device nodes ("" where it makes them), found once.
const std::string& deviceNodesRefused();
// The file beside the folder of path that the links out of that folder point to.
std::filesystem::path outsideFileOf(const std::filesystem::path& path);

// Runs call on a thread and gives true when it returns within the deadline. When it does not,
// writers are opened on the pipe (and closed at once) and a reader is held open on it until the
// call ends, so that a reader or a writer that waits is let go and the test fails instead of
// stopping the suite.
bool returnsWithin(const std::filesystem::path& pipe, const std::function<void()>& call,
                   std::chrono::milliseconds deadline = kHangDeadline);

// For calls that must run on the calling thread (windows, the GUI thread): while it lives, a
// reader that still waits on the pipe past the deadline is let go as above, and fired() tells
// that one waited.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const std::filesystem::path& pipe,
                          std::chrono::milliseconds deadline = kHangDeadline);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    bool fired() const { return m_fired; }

private:
    std::filesystem::path m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace TestSupport

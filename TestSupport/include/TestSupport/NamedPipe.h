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
    // Why this machine cannot make one ("" when it can); null for kinds every machine can make.
    std::string (*unavailable)() = nullptr;
};
// A named pipe, a link to a device (/dev/zero, for readers only), a dangling link (to the path
// with ".gone" added), a loop of two links (through the path with ".back" added) and a folder.
const std::vector<NotARegularFile>& notRegularFiles();
// What a writer or a lock of a shared folder refuses at a file's name: the kinds above, the
// device a node of its own made beside the folder (deviceNodeOf(path)), never the system's, so
// that a writer or a lock that followed the link could harm nothing; a link that leads out of
// the folder to a regular file (outsideFileOf(path), holding "outside\n") and a dangling link
// that leads out of it (to outsideFileOf(path), not made). Where device nodes cannot be made the
// device is unavailable: see skippedHere.
const std::vector<NotARegularFile>& sharedFolderHazards();
// The kind of sharedFolderHazards of that name ("device", "pipe", ...).
const NotARegularFile& sharedFolderHazard(const std::string& name);
// True when kind cannot be made on this machine, with the reason printed: the caller skips the
// case (the others still run).
bool skippedHere(const NotARegularFile& kind);
// The device node beside the folder of path that the device link of sharedFolderHazards leads to.
std::filesystem::path deviceNodeOf(const std::filesystem::path& path);
// The file beside the folder of path that the links out of that folder point to.
std::filesystem::path outsideFileOf(const std::filesystem::path& path);

// Watches the file at path (for a link, the file it leads to) for being opened by anyone while it
// lives: a look at a file through a descriptor that only names it (O_PATH) is no open. Nothing is
// watched when path names no file.
class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& path);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    // Whether the file was opened since the watch began.
    bool opened() const;

private:
    int m_fd = -1;
    mutable bool m_opened = false;
};

// Runs call on a thread and gives true when it returns within the deadline. When it does not,
// writers are opened on the pipe (and closed at once) and a reader is held open on it until the
// call ends, so that a reader or a writer that waits is let go and the test fails instead of
// stopping the suite.
bool returnsWithin(const std::filesystem::path& pipe, const std::function<void()>& call,
                   std::chrono::milliseconds deadline = kHangDeadline);

// How soon a refusal must come: a refused file is refused by a look, never by waiting.
constexpr std::chrono::milliseconds kPromptAnswer{100};
// Runs call as returnsWithin does and gives how long it took by the steady clock; a call that
// waited on the pipe until it was let go takes at least the deadline.
std::chrono::steady_clock::duration timedCall(const std::filesystem::path& pipe, const std::function<void()>& call);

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

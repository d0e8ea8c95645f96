// Named pipes in place of files, for the tests that a reader never waits on one: a call that
// opens a pipe with a blocking open stays there until a writer comes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace TestSupport {

// Makes a named pipe at path (false when it cannot be made).
bool makeNamedPipe(const std::filesystem::path& path);

// Runs call on a thread and gives true when it returns within the deadline. When it does not,
// writers are opened on the pipe (and closed at once) until the call ends, so that a reader
// that waits is let go and the test fails instead of stopping the suite.
bool returnsWithin(const std::filesystem::path& pipe, const std::function<void()>& call,
                   std::chrono::milliseconds deadline = std::chrono::seconds(5));

} // namespace TestSupport

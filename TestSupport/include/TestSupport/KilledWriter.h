// A writer killed inside its write, as a crash or a kill -9 leaves it: for the tests that the
// temporary files such a writer leaves in a shared folder are cleared by later saves.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace TestSupport {

// Runs write in a forked child whose files may grow to at most limit bytes. The first write
// that would pass the limit stops the child there (its SIGXFSZ handler reports to the parent and
// waits), with every file it had open as it was; the parent then kills it with SIGKILL and reaps
// it. Returns the pid the child had, or -1 when the write ended without reaching the limit (or
// the child could not be made). No sleeps: the parent waits on the child's report.
pid_t KillWriterMidWrite(const std::function<void()>& write, std::size_t limit = 4096);

// The rule of shared folders for a writer of target: write, killed inside, leaves one temporary
// file of its own beside target, under the writers' shared name with the child's pid and this
// host; save (in this process) then clears it, together with one of another machine older than
// a day, while the temporary files of target of a living writer on this host and of another
// machine younger than a day, and a stale one of another target, stay. The old target is
// unchanged by the killed write. An empty text when all of this holds, else what did not.
std::string KilledWriterLeftoversCleared(const std::filesystem::path& target, const std::function<void()>& write,
                                         const std::function<void()>& save);

} // namespace TestSupport

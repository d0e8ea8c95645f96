// Temporary files and folders of writers that share a folder, and the clean-up of those a killed
// writer left. A writer makes its temporary entry beside the target under
// TemporaryFileName(target) and renames it over the target when done (a whole-file write), or,
// for a staging folder, fills it and moves its files out; a writer that dies on the way leaves the
// entry behind. The clean-up removes such leftovers, and nothing else: only regular files and
// folders (a folder with its contents) whose names carry the pattern below, and of these only the
// stale ones, since the folders are shared with other processes and other machines that may be
// writing at that very moment. Symbolic links are never touched.
//
// Name pattern: <target name>.tmp<pid>-<serial>-<nonce>-<start>@<host>, where pid is the
// writer's process id, serial and nonce decimal numbers, start the writer's process start time
// (ProcessStartTime) and host this machine's name (characters other than letters, digits, '.',
// '-' and '_' written as '_'). Where the start time cannot be read the name goes without
// "-<start>". Where the whole would pass the folder's
// name limit (any name the folder accepts is a possible target), only the head of the target
// name that fits stays, cut before a UTF-8 sequence, or at a byte where the bytes there are no
// UTF-8 (names in legacy 8-bit encodings); the suffix always stays whole, so that the
// clean-up's rules hold for every temporary name. The target need not exist: a staging
// folder takes a name of its own as target (".kovaterm-staging-<dot>"). Names of older writers
// without the "@<host>" part are recognised as well; their origin is unknown, so only their age
// counts.
//
// An entry made on this host is stale when its writer no longer runs: its pid is gone, or is now
// another process's (its start time differs from the one the name carries). An entry whose writer
// still runs is never touched, whatever its date (a clock set wrong, a restored backup). Where
// this host cannot tell (another host, a name without the start time, a pid that lives), the
// entry is stale when its last change is older than the stated age.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <chrono>
#include <string>

namespace Tollomir {

// Age after which any temporary entry counts as abandoned. It is the only test for entries of
// other machines (screen folders and hot folders are shared over the network), so it must lie
// far beyond the longest write or staging run that may still be going on elsewhere and beyond
// any clock difference between the machines; a day is both, while a leftover only costs room
// until then (and its own host clears it sooner, as soon as its writer's process is gone). An
// entry of this host whose name carries no start time goes past it even when its pid lives, as
// that pid may have been given to another process since.
constexpr std::chrono::seconds kStaleTemporaryAge{24 * 3600};

// A fresh temporary name for target (a path): target followed by the pattern's suffix, its name
// shortened to the folder's name limit where needed. Each call gives another name (serial and
// nonce change).
TOLLOMIR_EXPORT std::string TemporaryFileName(const std::string& target);

// Creates a new file (read and write, close-on-exec, the given mode under the umask) under a fresh
// TemporaryFileName(target) that no other writer holds; its descriptor, temporaryPath its name,
// or -1 and errno when none can be made.
TOLLOMIR_EXPORT int CreateTemporaryFile(const std::string& target, std::string& temporaryPath,
                                        unsigned mode = 0666);

// What a temporary name tells of its writer.
struct TemporaryFileOrigin {
    std::string targetName; // the target's name (without folder)
    long pid = 0;
    long started = 0;       // the writer's start time, 0 when the name carries none
    std::string host;       // empty when the name carries no host
};

// When the process pid started, in clock ticks after the machine's start (/proc/<pid>/stat):
// with the pid it names one process for good, as a pid given again goes with a later start.
// 0 when it cannot be read (no such process).
TOLLOMIR_EXPORT long ProcessStartTime(long pid);

// Whether fileName (a name without folder) has the pattern; origin receives its parts.
TOLLOMIR_EXPORT bool ParseTemporaryFileName(const std::string& fileName, TemporaryFileOrigin& origin);

// Removes the stale temporary entries in folder, of any target. Returns the number removed;
// a folder that cannot be read gives 0. Entries that vanish meanwhile are no failure.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFiles(const std::string& folder,
                                              std::chrono::seconds age = kStaleTemporaryAge);

// Removes the stale temporary entries of one target (a path) beside it, shortened names included.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFilesOf(const std::string& target,
                                                std::chrono::seconds age = kStaleTemporaryAge);

} // namespace Tollomir

// Temporary files of whole-file writes and their clean-up. A writer makes its temporary file
// beside the target under TemporaryFileName(target) and renames it over the target when done;
// a writer that dies on the way leaves the temporary file behind. The clean-up removes such
// leftovers, and nothing else: only regular files whose names carry the pattern below, and of
// these only the ones that are stale, since the folders are shared with other processes and
// other machines that may be writing at that very moment.
//
// Name pattern: <target name>.tmp<pid>-<serial>-<nonce>@<host>, where pid is the writer's
// process id, serial and nonce decimal numbers and host this machine's name (characters other
// than letters, digits, '.', '-' and '_' written as '_'). Names of older writers without the
// "@<host>" part are recognised as well; their origin is unknown, so only their age counts.
//
// A temporary file is stale when its last change is older than the stated age, or when it was
// made on this host by a process that no longer exists. A file of a living process on this
// host, or of another host and younger than the age, is never touched.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <chrono>
#include <string>

namespace Tollomir {

// Age after which any temporary file counts as abandoned: far beyond any whole-file write.
constexpr std::chrono::seconds kStaleTemporaryAge{3600};

// A fresh temporary file name for target (a path): target followed by the pattern's suffix.
// Each call gives another name (serial and nonce change).
TOLLOMIR_EXPORT std::string TemporaryFileName(const std::string& target);

// What a temporary file name tells of its writer.
struct TemporaryFileOrigin {
    std::string targetName; // the target's file name (without folder)
    long pid = 0;
    std::string host;       // empty when the name carries no host
};

// Whether fileName (a name without folder) has the pattern; origin receives its parts.
TOLLOMIR_EXPORT bool ParseTemporaryFileName(const std::string& fileName, TemporaryFileOrigin& origin);

// Removes the stale temporary files in folder, of any target. Returns the number removed;
// a folder that cannot be read gives 0. Files that vanish meanwhile are no failure.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFiles(const std::string& folder,
                                              std::chrono::seconds age = kStaleTemporaryAge);

// Removes the stale temporary files of one target (a path) beside it.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFilesOf(const std::string& target,
                                                std::chrono::seconds age = kStaleTemporaryAge);

} // namespace Tollomir

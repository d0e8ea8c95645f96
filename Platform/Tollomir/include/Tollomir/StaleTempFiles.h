// Temporary files and folders of writers that share a folder, and the clean-up of those a killed
// writer left. A temporary name is a prefix of the caller followed by "<host>.<pid>.<n>": the
// writer's host name, its process id and a number of its own. A folder may be shared by several
// hosts, so an entry is taken for stale only when its writer ran on this host and its process no
// longer runs, or, written on another host, when it was last changed longer ago than a stated age.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <chrono>
#include <string>

namespace Tollomir {

// The age after which a temporary entry written on another host is taken for stale.
constexpr std::chrono::hours kStaleTempAge{24};

// A new temporary name of this process: prefix + "<host>.<pid>.<n>".
TOLLOMIR_EXPORT std::string OwnTempName(const std::string& prefix);

// Removes (recursively) the entries of folder named prefix + "<host>.<pid>.<n>" whose writer is
// gone, as above; other names are never touched. Returns the number of entries removed.
TOLLOMIR_EXPORT int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix,
                                         std::chrono::seconds maxAge = kStaleTempAge);

} // namespace Tollomir

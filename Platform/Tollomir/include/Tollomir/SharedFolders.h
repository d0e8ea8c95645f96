// Where an opened file of a shared folder lies. Folders shared with other programs and machines
// may hold links that others put there; what is appended to, written in place or locked there
// must lie in that folder, never at whatever a link points to outside it.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <string>

namespace Tollomir {

// Whether the file open as fd, which was opened by path, lies inside the folder that path names
// (that folder with its links resolved, or a folder below it): false for a path that is a link
// leading out of its folder. A path of no folder lies in the current one.
TOLLOMIR_EXPORT bool OpenedInsideItsFolder(int fd, const std::string& path);

// Whether path, with every link resolved, lies inside folder (itself resolved): false for a link
// that leads out of it and for a path that does not resolve.
TOLLOMIR_EXPORT bool ResolvesInsideFolder(const std::string& path, const std::string& folder);
// The same for the folder that path names.
TOLLOMIR_EXPORT bool ResolvesInsideItsFolder(const std::string& path);

} // namespace Tollomir

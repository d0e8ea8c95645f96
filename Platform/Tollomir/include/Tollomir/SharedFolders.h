// Where an opened file of a shared folder lies. Folders shared with other programs and machines
// may hold links that others put there; what is appended to, written in place or locked there
// must lie in that folder, never at whatever a link points to outside it.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <string>
#include <sys/types.h>

namespace Tollomir {

// Why a file was not opened: its path as given, and a message that names the path and what
// stands there or what the system said ("<path> is a named pipe, not a regular file", "<path> is
// a link that leads nowhere", "cannot open <path>: Permission denied").
struct OpenRefusal {
    std::string path;
    std::string text;
};

// What a file of this mode is, in the words the refusals use ("a named pipe", "a socket", "a
// device", "a folder"); null for a regular file, "something other" for any other kind.
TOLLOMIR_EXPORT const char* NonRegularKind(mode_t mode);

// Opens path, as spelled, only where it is a regular file. What stands at path is looked at
// before anything is opened, through a descriptor that only names the file (O_PATH), and the
// file looked at is the file then opened: a device is never opened (opening one alone may act
// on it), a named pipe never makes the open wait, and nothing put there meanwhile slips in.
// flags: O_RDONLY, O_WRONLY or O_RDWR, with O_APPEND; with O_CREAT a missing file is made under
// its own name only (exclusively: never through a dangling link, which is refused). Processes that
// open one file that none of them has made yet (a lock file, a log) all succeed: one makes it, and
// the others, finding it made after they found the name free, look again and open what it made;
// "does not exist" is only said of a name at which nothing stands. insideFolder:
// a link that leads out of path's folder is refused as well (the file it points to untouched).
// The descriptor (close-on-exec, blocking), or -1 with errno: ENOENT (missing, a dangling link),
// ELOOP (a loop of links), EINVAL (not a regular file), EXDEV (out of the folder) or the
// system's; refusal, when given, then says why.
TOLLOMIR_EXPORT int OpenRegularFile(const std::string& path, int flags, bool insideFolder,
                                    OpenRefusal* refusal = nullptr);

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

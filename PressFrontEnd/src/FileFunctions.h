// Paths and files of the front end: the work folder of a CMS root, folders, free file names,
// moves, and the press database's file name. Paths are UTF-8 and joined with "/".
#pragma once

#include <cstddef>
#include <string>

namespace Quentic {

// folder and name with one "/" between them (none added when folder already ends with "/" or
// "\"); name alone when folder is empty.
std::string JoinPath(const std::string& folder, const std::string& name);
// root without one trailing "/" or "\", then "w" and "dfe"; "" for an empty root (no folder).
std::string WorkFolder(const std::string& root);
// 0 when path is a folder or was created as one (its parent must exist), -1 otherwise.
int EnsureFolder(const std::string& path);
// The first of "name.extension", "name (2).extension", "name (3).extension", ... in folder that
// is not an existing file (a folder of that name counts as free). Creates nothing.
std::string UniqueFileName(const std::string& folder, const std::string& name, const std::string& extension);
// Moves the file source to destination by a rename, so that no half-written destination is
// ever seen; an existing destination is replaced only with overwrite. 0, or -1 (the source
// then stays; a move across file systems fails).
int RelocateFile(const std::string& source, const std::string& destination, bool overwrite);
// Reads a whole regular file of at most maxBytes into bytes; false when it cannot be opened, is
// not a regular file (a FIFO or device of that name is never waited on), is a link that leads
// out of its folder, is larger or fails to read. For files that other programs place, such as
// tickets and replies in hot folders.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// "pressinfo.dat"
std::string DatabaseFileName();
// folder, "/", DatabaseFileName()
std::string DatabaseFilePath(const std::string& folder);

} // namespace Quentic

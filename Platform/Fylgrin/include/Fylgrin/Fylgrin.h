// File calls by UTF-8 path and text conversions: UTF-8 <-> UTF-16 and the local 8-bit
// encoding (Windows-1252) to UTF-8.
#pragma once

#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>

#include <Fylgrin/Fylgrin_export.h>

#ifdef __cplusplus
#include <string>
#include <string_view>
extern "C" {
#endif

// Opens a file like fopen; null when it cannot be opened. "\" in the path is taken as "/" (also
// in the calls below). A path that does not exist as spelled is opened for reading ("r", "rb"
// and "rt") through a case-blind match of its components, as the original platform did.
FYLGRIN_EXPORT FILE* fopen_utf8(const char* path, const char* mode);
// Opens a regular file for reading ("rb"), as fopen_utf8 finds it, without ever waiting: a
// FIFO, device, socket or folder of that name is refused (null, errno EINVAL) unopened. The one
// way every reader opens its files (a named pipe put where a file is expected would otherwise
// block the reader for good); Fylgrin::openFailureText says why an open failed.
FYLGRIN_EXPORT FILE* fopen_regular_utf8(const char* path);
// The same as a descriptor (read-only, blocking reads, close-on-exec); -1 and errno otherwise.
FYLGRIN_EXPORT int open_regular_utf8(const char* path);
// The writing form: opens a regular file with one of fopen's writing modes ("a", "w" or "r+",
// with "+" and "b" as fopen takes them) by the path as spelled, without ever waiting. A FIFO,
// device, socket or folder of that name is refused unopened (null, errno EINVAL) and left as it
// was: "w" empties only a regular file. A missing file ("a", "w") is created under
// that name, never through a dangling link. The one way every library opens a file it appends
// to or writes in place (histories, logs, reports); Fylgrin::openFailureText(path, true) says
// why an open failed.
FYLGRIN_EXPORT FILE* fopen_regular_write_utf8(const char* path, const char* mode);
// The same as a descriptor (close-on-exec, blocking writes); -1 and errno otherwise.
FYLGRIN_EXPORT int open_regular_write_utf8(const char* path, const char* mode);
// The writing form for a file of a shared folder whose name the library forms itself (a
// history, a log beside a shared file): as fopen_regular_write_utf8, and a link that leads out
// of the path's folder is refused as well (null, errno EXDEV), the file it points to untouched.
// A path a caller gives is opened with fopen_regular_write_utf8, as given.
FYLGRIN_EXPORT FILE* fopen_shared_write_utf8(const char* path, const char* mode);
FYLGRIN_EXPORT int open_shared_write_utf8(const char* path, const char* mode);
// 0 when the status query succeeds; status tells whether the path is a directory (S_ISDIR).
// Falls back to a case-blind match as fopen_utf8 does for reading.
FYLGRIN_EXPORT int stat64i32_utf8(const char* path, struct stat* status);
// 0 when the folder was created (only the last component; a missing parent gives -1).
FYLGRIN_EXPORT int mkdir_utf8(const char* path);
// 0 on success.
FYLGRIN_EXPORT int remove_utf8(const char* path);
FYLGRIN_EXPORT int rename_utf8(const char* oldPath, const char* newPath);
// Moves oldPath to newPath only when newPath does not exist; an existing newPath is never
// replaced, not even by a move that races with its creation (-1, errno EEXIST). Uses an atomic
// rename that refuses to replace; where the file system lacks it, a hard link then the removal
// of oldPath. 0 on success; -1 otherwise (a move across file systems fails with EXDEV).
FYLGRIN_EXPORT int rename_noreplace_utf8(const char* oldPath, const char* newPath);
// Saves size bytes as the whole file path so that it is complete or not changed: a temporary
// file in the same folder, every write, the sync and the close checked, then renamed over path.
// A symbolic link stays a link (its target is replaced; a link to what is no regular file, a
// device or a pipe, is refused: -1, errno EINVAL) and a replaced file keeps its permissions; a
// new file gets the usual permissions under the process umask. 0 on success; -1 when the
// temporary file cannot be made, -2 when writing, syncing, closing or renaming fails (the
// temporary file is removed and an old file stays intact). errno tells why. The temporary files
// that killed saves of path left beside it are removed first (Tollomir's rule).
FYLGRIN_EXPORT int write_file_atomic_utf8(const char* path, const void* bytes, size_t size);
// The same for a file of a shared folder whose name the library forms itself: a link at path is
// saved through only where it resolves inside path's folder; a link out of the folder, a
// dangling link and a loop of links are refused (-1, errno EXDEV) and left as they are.
// Nothing else differs from write_file_atomic_utf8.
FYLGRIN_EXPORT int write_file_shared_utf8(const char* path, const void* bytes, size_t size);
// The same for a file that must be new: the complete file is moved to path only when nothing of
// that name exists at that moment (-2, errno EEXIST, otherwise), a link included; see
// rename_noreplace_utf8.
FYLGRIN_EXPORT int write_file_new_utf8(const char* path, const void* bytes, size_t size);
// The environment value as UTF-8, or null. The name is looked up as spelled, then in upper case.
FYLGRIN_EXPORT const char* getenv_utf8(const char* name);

// Non-zero when the NUL-terminated text is valid UTF-8 (no overlongs, surrogates or values
// above U+10FFFF).
FYLGRIN_EXPORT int IsValidUTF8String(const char* text);

// Converts NUL-terminated UTF-8 into UTF-16 (surrogate pairs for U+10000 and above) with its NUL.
// Returns the number of units written including the NUL, 0 on failure (invalid UTF-8, null
// arguments or a buffer of fewer than the needed units; nothing then is promised of the buffer
// beyond a NUL in its first unit when it has one).
FYLGRIN_EXPORT int UTF8ToUnicode(const char* utf8, char16_t* buffer, int bufferUnits);
// Converts NUL-terminated UTF-16 into UTF-8 with its NUL. Returns the number of bytes written
// including the NUL, 0 on failure (unpaired surrogate, null arguments, buffer too small).
FYLGRIN_EXPORT int UnicodeToUTF8(const char16_t* text, char* buffer, int bufferSize);
// The same calls under the spelling other callers use.
FYLGRIN_EXPORT int Utf8ToUnicode(const char* utf8, char16_t* buffer, int bufferUnits);
FYLGRIN_EXPORT int UnicodeToUtf8(const char16_t* text, char* buffer, int bufferSize);

// Converts length bytes of Windows-1252 text into NUL-terminated UTF-8 (0x80 becomes U+20AC;
// the five undefined bytes map to U+FFFD). The text ends early at a NUL byte; a negative length
// takes it as NUL-terminated. Returns the bytes written including the NUL (non-zero) on success,
// 0 when the output does not fit or an argument is null (buffer then holds "" when it has room).
FYLGRIN_EXPORT int LocalEncodingToUTF8(const char* text, int length, char* buffer, int bufferSize);

#ifdef __cplusplus
}

namespace Fylgrin {
// Whole-string forms; ok (when given) tells whether the input was valid. Invalid input gives "".
FYLGRIN_EXPORT std::u16string toUtf16(std::string_view utf8, bool* ok = nullptr);
FYLGRIN_EXPORT std::string toUtf8(std::u16string_view utf16, bool* ok = nullptr);
FYLGRIN_EXPORT std::string localToUtf8(std::string_view windows1252);
// The path as it exists on disk: as spelled, else through the case-blind match the reading calls
// use ("\" taken as "/"); "" when it does not exist either way.
FYLGRIN_EXPORT std::string existingPath(std::string_view utf8Path);

// Why utf8Path cannot be opened by fopen_regular_utf8, as a message naming the path and what it
// is: "<path> is a named pipe, not a regular file" (also "a socket", "a device", "a folder"),
// "<path> is a link that leads nowhere", "<path> is a loop of links", "<path> does not exist",
// else "cannot open <path>: " and the system's reason. forWriting: as the writing forms open it:
// a missing file whose folder exists gives "cannot create <path>: " and the system's reason
// ("Permission denied", "Read-only file system"), and a link out of the path's folder that the
// shared form refused "<path> is a link that leads out of its folder".
FYLGRIN_EXPORT std::string openFailureText(std::string_view utf8Path, bool forWriting = false);
// Why a writing form or a whole-file save failed on utf8Path with error (its errno), where it
// refused what stands there: openFailureText(utf8Path, true)'s words ("<path> is a device, not a
// regular file" for a link to a device, "<path> is a link that leads out of its folder", ...).
// "" for any other failure, which the caller tells in the system's words.
FYLGRIN_EXPORT std::string writeRefusalText(std::string_view utf8Path, int error);
// The most a whole-file read takes when its caller states no smaller bound.
constexpr unsigned long long kMaxWholeFileBytes = 256ULL << 20;
// Reads the whole regular file into content, opened as fopen_regular_utf8 does. False when it
// cannot be opened or read, or holds more than maxBytes; error (when given) then says why, naming
// the path.
FYLGRIN_EXPORT bool readRegularFile(std::string_view utf8Path, std::string& content,
                                    std::string* error = nullptr,
                                    unsigned long long maxBytes = kMaxWholeFileBytes);
// True when a folder listing may offer the entry: it is a regular file, or a link that resolves
// to one (not a folder, pipe, socket, device, dangling link or loop of links).
FYLGRIN_EXPORT bool isRegularFileEntry(std::string_view utf8Path);
// True when utf8Path, with every link resolved, lies inside the folder utf8Folder (itself
// resolved): a link that leads out of a shared folder gives false, as does a path that does not
// resolve.
FYLGRIN_EXPORT bool resolvesInsideFolder(std::string_view utf8Path, std::string_view utf8Folder);
}  // namespace Fylgrin
#endif

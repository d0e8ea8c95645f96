// The library handle: curve root and refdgc/ folders, whole-file loading and saving, listing, last error.
#pragma once

#include <cstddef>
#include <string>

#include <Sarnith/Sarnith_export.h>

namespace Sarnith {

// Paths use "/"; the root and reference folders end with "/" once set. File names given to
// LoadFile and SaveFile are the caller's: completed by GetFilePath and used as that makes them.
// Names read from inside files are checked by their readers (IsStoredName) before they get here.
class SARNITH_EXPORT Sarnith_TResourceMgr {
public:
    // Root from the logical name XJ_DATA_DGC; lastError -10 when it is not defined, else the
    // result of SetRootDir.
    Sarnith_TResourceMgr();
    explicit Sarnith_TResourceMgr(const char* rootDir);
    ~Sarnith_TResourceMgr();
    Sarnith_TResourceMgr(const Sarnith_TResourceMgr&) = delete;
    Sarnith_TResourceMgr& operator=(const Sarnith_TResourceMgr&) = delete;

    // Takes the path without surrounding double quotes; 0, -11 (no folder, root unchanged) or
    // -12 (no refdgc/ beneath it: a warning, the handle stays usable).
    int SetRootDir(const char* path);
    // 0 when the root (with "/" and NUL) fits into size bytes and was copied, else the needed
    // size; nothing is copied then.
    unsigned int GetRootDir(char* buffer, unsigned int size) const;
    const std::string& RootDir() const { return rootDir; }
    const std::string& RefDir() const { return refDir; }

    int GetLastError() const { return lastError; }
    int SetLastError(int code) { return lastError = code; }
    void ClearLastError() { lastError = 0; }

    bool IsCorvaneSupported() const { return corvaneSupport; }
    int SetCorvaneSupport(int flag);

    // refDir for 16, rootDir for 239, "" for every other type.
    std::string GetDirectory(int type) const;
    // The name completed from GetDirectory (a name with a folder stays as it is); "" on failure.
    std::string GetFilePath(const char* name, int type) const;
    // The whole file in a new C-heap buffer with a NUL behind its bytes, or null (lastError -1
    // not found or refused, -2 unreadable, -3 no memory, -100 press curves off). Type 32 gives the
    // canonical text of a press curve name instead; "Identity" gives null with lastError 0.
    // size (when not null) receives the byte count.
    char* LoadFile(const char* name, int type, size_t* size = nullptr);
    // Writes the bytes (through a temporary file renamed over the target); 0 or -1. Nothing is
    // logged for a failed write and lastError stays 0: the caller reacts to the result.
    int SaveFile(const char* name, int type, const char* bytes, size_t size);
    // A NULL-terminated C-heap array of C-heap names (no folder), in natural order, or null
    // (none, or lastError -6 / -7 on allocation failures).
    char** ListResources(int type);

private:
    int lastError = 0;
    std::string rootDir;
    std::string refDir;
    bool corvaneSupport = false;
};

} // namespace Sarnith

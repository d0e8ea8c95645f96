// File specifications: a folder given as UTF-16 text, steps to a parent or a child, a file name
// appended to it, and the calls that test, create and change the file it names.
#pragma once

#include <Pendra/Pendra_export.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Pendra {

class PENDRA_EXPORT FileSpecBase {
public:
    virtual ~FileSpecBase();

    // Appends a file name (UTF-8) to the folder; an empty name makes the specification invalid.
    void ToFile(const std::string& name);
    // Steps to the folder that holds this one. With mustExist the result has to be an existing
    // folder, else the specification becomes invalid; the root has no parent (invalid).
    void ToParent(bool mustExist);
    // Steps into the child folder name (UTF-8): the exact name when it exists, else an entry
    // whose name matches ignoring ASCII case, else the name as given. With mustExist the result
    // has to be an existing folder, else the specification becomes invalid. A name that is
    // empty, "." or "..", or holds a "/", makes it invalid.
    void ToChild(const std::string& name, bool mustExist);
    // True when the folder has an entry called name (exact, or ignoring ASCII case).
    bool HasChild(const std::string& name) const;
    // True when the specification names something: a non-empty path whose text converted cleanly.
    bool IsValid() const { return valid && !path.empty(); }
    const std::filesystem::path& GetPath() const { return path; }
    std::string GetUTF8Path() const { return path.string(); }

protected:
    FileSpecBase() = default;
    FileSpecBase(std::filesystem::path path, bool valid) : path(std::move(path)), valid(valid) {}

private:
    std::filesystem::path path;
    bool valid = false;
};

class PENDRA_EXPORT FileSpec : public FileSpecBase {
public:
    // An invalid (empty) specification.
    FileSpec();
    // A folder as UTF-16 text; "\" is taken as "/". An empty text or one that is not valid UTF-16
    // gives an invalid specification, which stays invalid when a file name is appended.
    explicit FileSpec(const std::u16string& folder);
    explicit FileSpec(const std::filesystem::path& path);
    ~FileSpec() override;
};

// File calls on a specification. Codes: 0 success, -1 invalid specification, -2 the system call
// failed (errno tells why).
class PENDRA_EXPORT FileSpecFunctions {
public:
    bool DoesExist(const FileSpecBase& fileSpec) const;
    // True when the specification names an existing folder (a link to one counts).
    bool IsFolder(const FileSpecBase& fileSpec) const;
    // Creates an empty file that must not exist yet, with permissions 0666 less the umask. The
    // four-letter type code of the original platform is not stored on this one.
    int CreateFile(const FileSpecBase& fileSpec, std::uint32_t fileType) const;
    // Sets the permission bits; like every file creation here they go through the process umask.
    int SetFilePermissions(const FileSpecBase& fileSpec, int permissions) const;
};

}  // namespace Pendra

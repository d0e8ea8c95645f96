// File archives (zip format): created from buffers and files, or read whole into memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <Rebbelon/Rebbelon_export.h>

struct archive;

// One archive file in one direction. Creating (mode 0) writes into a temporary file beside the
// target, which becomes the archive only when Close succeeds (the destructor closes); reading
// (mode 1) loads every member at construction, so GetError tells at once whether the file is an
// archive. Member names use "/"; names stored with "\" are delivered with "/".
// An archive may carry a text in its zip archive comment (libarchive neither writes nor reads
// it, so it is patched into the end record): given when creating, it is written; given when
// opening, it is required byte for byte (an identification); opened without one, the comment
// is only read (GetDescription). Curve archives carry none.
class REBBELON_EXPORT FilePacker {
public:
    enum Mode { ModeCreate = 0, ModeRead = 1 };

    // Error codes of GetError.
    enum Error {
        ErrorNone = 0,
        ErrorOpen = 1,       // the file cannot be opened or the temporary file cannot be made
        ErrorWrite = 2,      // a write, the completion or the rename failed
        ErrorRead = 3,       // a member is damaged or cut short
        ErrorArgument = 4,   // unknown mode, an option text, a bad name, the wrong direction
        ErrorNotArchive = 5, // the file is not an archive of this format
        ErrorTooLarge = 6,   // more members or bytes than a curve archive may hold
        ErrorClosed = 7,     // the archive was closed or abandoned
        ErrorIdentification = 8 // the archive does not carry the identification asked for
    };

    // Members and bytes a read archive may hold (curve archives are small).
    static constexpr std::size_t kMaxMembers = 100000;
    static constexpr std::size_t kMaxTotalBytes = std::size_t(512) << 20;
    // A member name with its NUL fits into the 256-byte name buffer of UnpackFileAsBuffer.
    static constexpr std::size_t kNameBufferSize = 256;

    // Longest identification (the zip comment field holds 65535 bytes).
    static constexpr std::size_t kMaxIdentification = 65535;

    // text: the identification; null or "" for none (nothing is written, nothing is checked).
    // maxBytes: the bytes a read archive may hold in all (at most kMaxTotalBytes).
    FilePacker(const char* archivePath, int mode, const char* text, std::size_t maxBytes = kMaxTotalBytes);
    ~FilePacker();
    FilePacker(const FilePacker&) = delete;
    FilePacker& operator=(const FilePacker&) = delete;

    // 0 when the archive is usable, else an Error code with a readable reason copied into
    // reason (256 bytes, may be null).
    int GetError(char* reason) const;
    const std::string& GetErrorText() const { return errorText; }
    // The archive comment: what a read archive carries ("" for none), or the identification
    // given when creating.
    const std::string& GetDescription() const { return description; }

    // Adds one member (create mode). 0 on success; a failure also makes the archive unusable,
    // so that Close leaves the target untouched.
    int AddFileAsBuffer(const void* buffer, std::size_t count, const char* name);
    // Adds the whole file at filePath as the member name; a file that cannot be read fails
    // like a failed add (the archive then is never completed).
    int AddFile(const char* filePath, const char* name);
    // The next member (read mode): 0 with its bytes (owned by this object, valid until it is
    // destroyed), count and name (256 bytes); 1 when there are no more members; the error code
    // when the archive is not usable.
    int UnpackFileAsBuffer(const char** buffer, std::size_t* count, char* name);
    // Writes the next member (read mode) into folder under its stored name, complete or not at
    // all (a temporary file in the folder renamed into place). The name must be a plain file
    // name: one with a folder part, "." or ".." is refused (ErrorArgument), so nothing is ever
    // written outside folder. 0 on success; 1 when there are no more members; else an Error
    // code with the reason in reason (256 bytes, may be null). A failed member does not make
    // the archive unusable.
    int UnpackFile(const char* folder, char* reason);
    // The names of the members of a read archive, in archive order (empty when not usable).
    std::vector<std::string> MemberNames() const;

    // Create mode: completes the archive and puts it in place of the target; 0, or the error
    // code (the target is then untouched). Read mode: releases the members. Idempotent.
    int Close();
    // Create mode: drops the temporary file; the target stays as it was.
    void Abandon();

private:
    struct Member {
        std::string name;
        std::vector<char> bytes;
    };

    void Fail(int code, const std::string& reason);
    void OpenForCreating();
    void ReadAll();
    void ReleaseWriter();
    bool WriteIdentification();
    bool ReadComment();

    int mode = ModeRead;
    int error = ErrorNone;
    std::string errorText;
    std::string path;
    std::string identification;
    std::string description;
    std::size_t maxTotalBytes = kMaxTotalBytes;
    // The archive being made: a temporary of the shared folders' creator beside the target, held
    // until it is moved there, and the duplicate of its descriptor the archive is written through.
    struct Temporary;
    std::unique_ptr<Temporary> temporary;
    int temporaryFd = -1;
    struct archive* writer = nullptr;
    bool closed = false;
    std::vector<Member> members;
    std::size_t nextMember = 0;
};

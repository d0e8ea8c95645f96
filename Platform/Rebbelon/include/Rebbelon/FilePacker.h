// File archives (zip format): created from buffers in memory, or read whole into memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <Rebbelon/Rebbelon_export.h>

struct archive;

// One archive file in one direction. Creating (mode 0) writes into a temporary file beside the
// target, which becomes the archive only when Close succeeds (the destructor closes); reading
// (mode 1) loads every member at construction, so GetError tells at once whether the file is an
// archive. Member names use "/"; names stored with "\" are delivered with "/".
//
// An archive may carry a description. libarchive can neither write nor read the zip archive
// comment, so the description is the archive's first member, named kDescriptionMember; reading
// takes it as the description and does not deliver it as a member.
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
        ErrorClosed = 7      // the archive was closed or abandoned
    };

    // Members and bytes a read archive may hold (curve archives are small).
    static constexpr std::size_t kMaxMembers = 100000;
    static constexpr std::size_t kMaxTotalBytes = std::size_t(512) << 20;
    // A member name with its NUL fits into the 256-byte name buffer of UnpackFileAsBuffer.
    static constexpr std::size_t kNameBufferSize = 256;
    // The member that holds the description, and the longest description (as a zip comment).
    static constexpr const char* kDescriptionMember = ".description";
    static constexpr std::size_t kMaxDescription = 65535;

    // text: create mode: the description (null or "": none; longer than kMaxDescription is
    // refused with ErrorArgument); read mode: null or "" (any other text is refused).
    // maxBytes: the bytes a read archive may hold in all (at most kMaxTotalBytes).
    FilePacker(const char* archivePath, int mode, const char* text, std::size_t maxBytes = kMaxTotalBytes);
    ~FilePacker();
    FilePacker(const FilePacker&) = delete;
    FilePacker& operator=(const FilePacker&) = delete;

    // 0 when the archive is usable, else an Error code with a readable reason copied into
    // reason (256 bytes, may be null).
    int GetError(char* reason) const;
    const std::string& GetErrorText() const { return errorText; }
    // The description of a read archive ("" when it has none).
    const std::string& GetDescription() const { return description; }

    // Adds one member (create mode). 0 on success; a failure also makes the archive unusable,
    // so that Close leaves the target untouched.
    int AddFileAsBuffer(const void* buffer, std::size_t count, const char* name);
    // The next member (read mode): 0 with its bytes (owned by this object, valid until it is
    // destroyed), count and name (256 bytes); 1 when there are no more members; the error code
    // when the archive is not usable.
    int UnpackFileAsBuffer(const char** buffer, std::size_t* count, char* name);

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

    int mode = ModeRead;
    int error = ErrorNone;
    std::string errorText;
    std::string path;
    std::string temporaryPath;
    int temporaryFd = -1;
    struct archive* writer = nullptr;
    bool closed = false;
    std::vector<Member> members;
    std::size_t nextMember = 0;
    std::string description;
    std::size_t maxTotalBytes = kMaxTotalBytes;
};

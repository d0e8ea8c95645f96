// Zip archives through libarchive: checked writes into a temporary file, whole reads into memory.
#include <Rebbelon/FilePacker.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths and member names may come with "\" from the original platform.
std::string WithSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string ArchiveReason(struct archive* a, const char* what)
{
    const char* text = a ? archive_error_string(a) : nullptr;
    std::string reason = what;
    if (text && *text)
        reason += std::string(": ") + text;
    return reason;
}

} // namespace

FilePacker::FilePacker(const char* archivePath, int mode_, const char* text, std::size_t maxBytes)
    : mode(mode_), maxTotalBytes(std::min(maxBytes, kMaxTotalBytes))
{
    if (!archivePath || !*archivePath) {
        Fail(ErrorArgument, "no archive path");
        return;
    }
    path = WithSlashes(archivePath);
    const bool described = text && *text;
    if (described && (mode != ModeCreate || std::strlen(text) > kMaxDescription)) {
        Fail(ErrorArgument, mode == ModeCreate ? "the description is too long" : "archive options are not supported");
        return;
    }
    if (mode == ModeCreate) {
        OpenForCreating();
        if (described && error == ErrorNone)
            AddFileAsBuffer(text, std::strlen(text), kDescriptionMember);
    } else if (mode == ModeRead)
        ReadAll();
    else
        Fail(ErrorArgument, "unknown archive mode " + std::to_string(mode));
}

FilePacker::~FilePacker()
{
    Close();
}

void FilePacker::Fail(int code, const std::string& reason)
{
    // The first failure is the one worth reporting; later ones follow from it.
    if (error != ErrorNone)
        return;
    error = code;
    errorText = reason;
}

int FilePacker::GetError(char* reason) const
{
    if (reason) {
        const std::string& text = error == ErrorNone ? std::string() : errorText;
        const std::size_t n = std::min(text.size(), kNameBufferSize - 1);
        std::memcpy(reason, text.data(), n);
        reason[n] = '\0';
    }
    return error;
}

void FilePacker::OpenForCreating()
{
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    temporaryFd = mkstemp(name.data());
    if (temporaryFd < 0) {
        Fail(ErrorOpen, "cannot create a file beside " + path + ": " + std::strerror(errno));
        return;
    }
    temporaryPath = name.data();
    fchmod(temporaryFd, 0644);
    writer = archive_write_new();
    if (!writer) {
        Fail(ErrorOpen, "out of memory");
        Abandon();
        return;
    }
    if (archive_write_set_format_zip(writer) != ARCHIVE_OK ||
        archive_write_set_format_option(writer, "zip", "hdrcharset", "UTF-8") < ARCHIVE_WARN ||
        archive_write_open_fd(writer, temporaryFd) != ARCHIVE_OK) {
        Fail(ErrorOpen, ArchiveReason(writer, "cannot start the archive"));
        Abandon();
    }
}

int FilePacker::AddFileAsBuffer(const void* buffer, std::size_t count, const char* name)
{
    if (mode != ModeCreate || closed) {
        Fail(closed ? ErrorClosed : ErrorArgument, "the archive is not open for adding");
        return closed ? ErrorClosed : ErrorArgument;
    }
    if (error != ErrorNone)
        return error;
    if (!name || !*name || std::strlen(name) >= kNameBufferSize || (count > 0 && !buffer)) {
        Fail(ErrorArgument, std::string("invalid member ") + (name ? name : "(null)"));
        return error;
    }
    struct archive_entry* entry = archive_entry_new();
    if (!entry) {
        Fail(ErrorWrite, "out of memory");
        return error;
    }
    const std::string member = WithSlashes(name);
    archive_entry_set_pathname_utf8(entry, member.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(count));
    archive_entry_set_mtime(entry, std::time(nullptr), 0);
    bool ok = archive_write_header(writer, entry) == ARCHIVE_OK;
    archive_entry_free(entry);
    const char* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (ok && done < count) {
        const la_ssize_t written = archive_write_data(writer, bytes + done, count - done);
        ok = written > 0;
        if (ok)
            done += static_cast<std::size_t>(written);
    }
    ok = ok && archive_write_finish_entry(writer) == ARCHIVE_OK;
    if (!ok) {
        Fail(ErrorWrite, ArchiveReason(writer, ("cannot add " + member).c_str()));
        return error;
    }
    return ErrorNone;
}

void FilePacker::ReadAll()
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        Fail(ErrorOpen, "cannot open " + path);
        return;
    }
    struct archive* reader = archive_read_new();
    if (!reader) {
        Fail(ErrorOpen, "out of memory");
        return;
    }
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        // The file exists; what cannot even be started is no archive (an empty file, for one).
        Fail(ErrorNotArchive, ArchiveReason(reader, ("not a zip archive: " + path).c_str()));
        archive_read_free(reader);
        return;
    }
    std::size_t total = 0;
    bool first = true;
    // Only the first member can be the description.
    bool describedRead = false;
    for (;;) {
        struct archive_entry* entry = nullptr;
        const int result = archive_read_next_header(reader, &entry);
        if (result == ARCHIVE_EOF)
            break;
        if (result < ARCHIVE_WARN) {
            // Nothing recognisable at the start means the file is no archive of this format.
            const bool format = first;
            Fail(format ? ErrorNotArchive : ErrorRead,
                 ArchiveReason(reader, format ? "not a zip archive" : "damaged archive"));
            break;
        }
        first = false;
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const char* raw = utf8 ? utf8 : archive_entry_pathname(entry);
        Member member;
        member.name = WithSlashes(raw ? raw : "");
        if (member.name.empty() || member.name.size() >= kNameBufferSize) {
            Fail(ErrorRead, "a member has no name or a name longer than 255 bytes");
            break;
        }
        if (members.size() >= kMaxMembers) {
            Fail(ErrorTooLarge, "too many members");
            break;
        }
        char chunk[64 * 1024];
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader, chunk, sizeof chunk)) > 0) {
            total += static_cast<std::size_t>(got);
            if (total > maxTotalBytes)
                break;
            member.bytes.insert(member.bytes.end(), chunk, chunk + got);
        }
        if (total > maxTotalBytes) {
            Fail(ErrorTooLarge, "the archive holds more bytes than it may");
            break;
        }
        if (got < 0) {
            Fail(ErrorRead, ArchiveReason(reader, ("cannot read " + member.name).c_str()));
            break;
        }
        if (!describedRead && member.name == kDescriptionMember && member.bytes.size() <= kMaxDescription) {
            description.assign(member.bytes.begin(), member.bytes.end());
            describedRead = true;
            continue;
        }
        describedRead = true;
        members.push_back(std::move(member));
    }
    archive_read_free(reader);
    if (error != ErrorNone) {
        members.clear();
        description.clear();
    }
}

int FilePacker::UnpackFileAsBuffer(const char** buffer, std::size_t* count, char* name)
{
    if (mode != ModeRead)
        return ErrorArgument;
    if (error != ErrorNone)
        return error;
    if (nextMember >= members.size())
        return 1;
    const Member& member = members[nextMember++];
    if (buffer)
        *buffer = member.bytes.data();
    if (count)
        *count = member.bytes.size();
    if (name)
        std::memcpy(name, member.name.c_str(), member.name.size() + 1);
    return 0;
}

void FilePacker::ReleaseWriter()
{
    if (writer) {
        archive_write_free(writer);
        writer = nullptr;
    }
    if (temporaryFd >= 0) {
        ::close(temporaryFd);
        temporaryFd = -1;
    }
}

void FilePacker::Abandon()
{
    if (mode != ModeCreate || closed)
        return;
    closed = true;
    ReleaseWriter();
    if (!temporaryPath.empty())
        unlink(temporaryPath.c_str());
    temporaryPath.clear();
    Fail(ErrorClosed, "the archive was abandoned");
}

int FilePacker::Close()
{
    if (closed)
        return error;
    if (mode != ModeCreate) {
        closed = true;
        members.clear();
        return error;
    }
    if (error != ErrorNone) {
        const int code = error;
        Abandon();
        error = code;
        return code;
    }
    closed = true;
    bool ok = archive_write_close(writer) == ARCHIVE_OK;
    if (!ok)
        Fail(ErrorWrite, ArchiveReason(writer, "cannot complete the archive"));
    archive_write_free(writer);
    writer = nullptr;
    if (ok && fsync(temporaryFd) != 0) {
        ok = false;
        Fail(ErrorWrite, std::string("cannot write the archive: ") + std::strerror(errno));
    }
    if (::close(temporaryFd) != 0 && ok) {
        ok = false;
        Fail(ErrorWrite, std::string("cannot write the archive: ") + std::strerror(errno));
    }
    temporaryFd = -1;
    if (ok && std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        ok = false;
        Fail(ErrorWrite, "cannot put the archive in place of " + path + ": " + std::strerror(errno));
    }
    if (!ok)
        unlink(temporaryPath.c_str());
    temporaryPath.clear();
    return ok ? ErrorNone : error;
}

// Zip archives through libarchive: checked writes into a temporary file, whole reads into memory.
#include <Rebbelon/FilePacker.h>

#include <Tollomir/StaleTempFiles.h>

#include <Fylgrin/Fylgrin.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libarchive converts member names between UTF-8 and the character set of the calling
// thread's locale: in the C locale of a service or a tool a name beyond ASCII has no form and
// is lost. The archive calls run with a UTF-8 character type on this thread, so member names are
// UTF-8 whatever the process locale.
class Utf8Names {
public:
    Utf8Names() : m_previous(Locale() ? uselocale(Locale()) : nullptr) {}
    ~Utf8Names()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    // Made once; a C library without a UTF-8 locale leaves the thread's own.
    static locale_t Locale()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return utf8;
    }
    locale_t m_previous;
};

// Paths and member names may come with "\" from the original platform.
std::string WithSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

void StoreReason(char* reason, const std::string& text)
{
    if (!reason)
        return;
    const std::size_t n = std::min(text.size(), FilePacker::kNameBufferSize - 1);
    std::memcpy(reason, text.data(), n);
    reason[n] = '\0';
}

// The end-of-central-directory record: signature, eight fields, the comment length.
constexpr std::size_t kEndRecordSize = 22;
constexpr char kEndSignature[] = "PK\x05\x06";

void PutLittle16(unsigned char* at, std::size_t value)
{
    at[0] = static_cast<unsigned char>(value & 0xff);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

std::size_t GetLittle16(const unsigned char* at)
{
    return static_cast<std::size_t>(at[0]) | (static_cast<std::size_t>(at[1]) << 8);
}

bool WriteAllAt(int fd, const void* bytes, std::size_t size, off_t offset)
{
    const char* data = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

bool ReadAllAt(int fd, void* bytes, std::size_t size, off_t offset)
{
    char* data = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t got = pread(fd, data, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// A member name that names a file directly inside the unpacking folder.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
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

struct FilePacker::Temporary {
    Tollomir::TemporaryEntry entry;
};

FilePacker::FilePacker(const char* archivePath, int mode_, const char* text, std::size_t maxBytes)
    : mode(mode_), maxTotalBytes(std::min(maxBytes, kMaxTotalBytes))
{
    if (!archivePath || !*archivePath) {
        Fail(ErrorArgument, "no archive path");
        return;
    }
    path = WithSlashes(archivePath);
    identification = text ? text : "";
    if (identification.size() > kMaxIdentification) {
        Fail(ErrorArgument, "the identification is longer than an archive can carry");
        return;
    }
    if (mode == ModeCreate) {
        description = identification;
        OpenForCreating();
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
    const Utf8Names names;
    temporary.reset(new Temporary{Tollomir::CreateTemporaryFile(path, 0644)});
    temporaryFd = temporary->entry ? temporary->entry.Duplicate() : -1;
    if (temporaryFd < 0) {
        Fail(ErrorOpen, "cannot create a file beside " + path + ": " + std::strerror(errno));
        temporary.reset();
        return;
    }
    // Archives are readable by everyone whatever the umask, once they are moved into place.
    temporary->entry.SetFinalMode(0644);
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
    const Utf8Names names;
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
    const Utf8Names names;
    // One descriptor for the whole reading, opened without waiting: a named pipe, a device or a
    // folder of that name is refused before anything is read.
    const int fd = open_regular_utf8(path.c_str());
    if (fd < 0) {
        Fail(ErrorOpen, Fylgrin::openFailureText(path));
        return;
    }
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct archive* reader = archive_read_new();
    if (!reader) {
        Fail(ErrorOpen, "out of memory");
        return;
    }
    if (!ReadComment()) {
        archive_read_free(reader);
        return;
    }
    archive_read_support_format_zip(reader);
    if (archive_read_open_fd(reader, fd, 64 * 1024) != ARCHIVE_OK) {
        // The file exists; what cannot even be started is no archive (an empty file, for one).
        Fail(ErrorNotArchive, ArchiveReason(reader, ("not a zip archive: " + path).c_str()));
        archive_read_free(reader);
        return;
    }
    std::size_t total = 0;
    bool first = true;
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
        if (member.name.empty()) {
            Fail(ErrorRead, "member " + std::to_string(members.size() + 1) +
                                " has no name, or one that cannot be read as UTF-8");
            break;
        }
        if (member.name.size() >= kNameBufferSize) {
            Fail(ErrorRead, "member " + std::to_string(members.size() + 1) + " has a name longer than 255 bytes");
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

int FilePacker::AddFile(const char* filePath, const char* name)
{
    if (mode != ModeCreate || closed || error != ErrorNone)
        return AddFileAsBuffer(nullptr, 0, name);
    if (!filePath || !*filePath) {
        Fail(ErrorArgument, "no file to add");
        return error;
    }
    const std::string source = WithSlashes(filePath);
    const int fd = open_regular_utf8(source.c_str());
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        Fail(ErrorOpen, fd < 0 ? Fylgrin::openFailureText(source) : "cannot open " + source);
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    std::vector<char> bytes;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const int readErrno = errno;
    ::close(fd);
    if (!ok) {
        Fail(ErrorOpen, "cannot read " + source + ": " + std::strerror(readErrno));
        return error;
    }
    return AddFileAsBuffer(bytes.data(), bytes.size(), name);
}

int FilePacker::UnpackFile(const char* folder, char* reason)
{
    StoreReason(reason, "");
    const char* bytes = nullptr;
    std::size_t count = 0;
    char name[kNameBufferSize];
    const int next = UnpackFileAsBuffer(&bytes, &count, name);
    if (next != 0) {
        StoreReason(reason, next == 1 ? "no more members" : errorText);
        return next;
    }
    if (!folder || !*folder) {
        StoreReason(reason, "no folder to unpack into");
        return ErrorArgument;
    }
    if (!IsPlainName(name)) {
        StoreReason(reason, std::string("the member name ") + name + " is not a plain file name");
        return ErrorArgument;
    }
    std::string target = WithSlashes(folder);
    if (target.back() != '/')
        target += '/';
    target += name;
    Tollomir::TemporaryEntry temporary = Tollomir::CreateTemporaryFile(target, 0644);
    const int fd = temporary ? temporary.Duplicate() : -1;
    if (fd < 0) {
        StoreReason(reason, "cannot create a file in " + std::string(folder) + ": " + std::strerror(errno));
        return ErrorOpen;
    }
    // Extracted files are readable by everyone whatever the umask, once they are moved into place.
    temporary.SetFinalMode(0644);
    bool ok = WriteAllAt(fd, bytes, count, 0) && fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && temporary.MoveTo(target) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        temporary.Remove();
        StoreReason(reason, "cannot write " + target + ": " + std::strerror(failure));
        return ErrorWrite;
    }
    return ErrorNone;
}

std::vector<std::string> FilePacker::MemberNames() const
{
    std::vector<std::string> names;
    if (mode == ModeRead && error == ErrorNone)
        for (const Member& member : members)
            names.push_back(member.name);
    return names;
}

// The identification goes into the comment field of the end record, which libarchive leaves
// empty as the last 22 bytes of the file.
bool FilePacker::WriteIdentification()
{
    if (identification.empty())
        return true;
    struct stat status {};
    unsigned char record[kEndRecordSize];
    if (fstat(temporaryFd, &status) != 0 || status.st_size < static_cast<off_t>(kEndRecordSize)) {
        Fail(ErrorWrite, "the archive has no end record");
        return false;
    }
    const off_t start = status.st_size - static_cast<off_t>(kEndRecordSize);
    if (!ReadAllAt(temporaryFd, record, kEndRecordSize, start) ||
        std::memcmp(record, kEndSignature, 4) != 0 || GetLittle16(record + 20) != 0) {
        Fail(ErrorWrite, "the archive has no end record");
        return false;
    }
    unsigned char length[2];
    PutLittle16(length, identification.size());
    if (!WriteAllAt(temporaryFd, length, 2, start + 20) ||
        !WriteAllAt(temporaryFd, identification.data(), identification.size(), status.st_size)) {
        Fail(ErrorWrite, std::string("cannot write the archive: ") + std::strerror(errno));
        return false;
    }
    return true;
}

// The comment of the last end record whose comment reaches exactly to the end of the file,
// kept as the description; with an identification asked for, it must be that text.
bool FilePacker::ReadComment()
{
    const int fd = open_regular_utf8(path.c_str());
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        if (fd >= 0)
            ::close(fd);
        Fail(ErrorOpen, "cannot open " + path);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    const std::size_t tail = std::min(size, kEndRecordSize + kMaxIdentification);
    std::vector<unsigned char> bytes(tail);
    const bool got = tail == 0 || ReadAllAt(fd, bytes.data(), tail, static_cast<off_t>(size - tail));
    ::close(fd);
    bool found = false;
    std::string comment;
    for (std::size_t at = tail >= kEndRecordSize ? tail - kEndRecordSize + 1 : 0; got && at-- > 0;) {
        if (std::memcmp(&bytes[at], kEndSignature, 4) == 0 &&
            at + kEndRecordSize + GetLittle16(&bytes[at + 20]) == tail) {
            comment.assign(reinterpret_cast<const char*>(&bytes[at + kEndRecordSize]), tail - at - kEndRecordSize);
            found = true;
            break;
        }
    }
    if (!found) {
        // Without an identification to check, the archive reader tells what the file is.
        if (identification.empty())
            return true;
        Fail(ErrorNotArchive, "not a zip archive: " + path);
        return false;
    }
    description = comment;
    if (!identification.empty() && comment != identification) {
        Fail(ErrorIdentification, "the archive is not a " + identification);
        return false;
    }
    return true;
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
    temporary.reset();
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
    const Utf8Names names;
    bool ok = archive_write_close(writer) == ARCHIVE_OK;
    if (!ok)
        Fail(ErrorWrite, ArchiveReason(writer, "cannot complete the archive"));
    archive_write_free(writer);
    writer = nullptr;
    ok = ok && WriteIdentification();
    if (ok && fsync(temporaryFd) != 0) {
        ok = false;
        Fail(ErrorWrite, std::string("cannot write the archive: ") + std::strerror(errno));
    }
    if (::close(temporaryFd) != 0 && ok) {
        ok = false;
        Fail(ErrorWrite, std::string("cannot write the archive: ") + std::strerror(errno));
    }
    temporaryFd = -1;
    if (ok && temporary && temporary->entry.MoveTo(path) != 0) {
        ok = false;
        Fail(ErrorWrite, "cannot put the archive in place of " + path + ": " + std::strerror(errno));
    }
    temporary.reset(); // removes what was not moved
    return ok ? ErrorNone : error;
}

// Temporary names of writers and the removal of abandoned temporary files and folders.
#include "Refusal.h"

#include <Tollomir/SharedFolders.h>
#include <Tollomir/StaleTempFiles.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Tollomir {

// The extensions of the files the project's stores keep: layouts and charts, catalogue and
// station files, curves and curve sets, strategies, tickets, hot folder and press files, CIP3,
// test sheets, screen tiles and tables, logs and histories, locks and archives.
const char* const kStoreExtensions[] = {
    ".it8", ".dat", ".corvx", ".dgc", ".dgcx", ".psc", ".xml", ".jdf", ".ppf", ".tif", ".tiff", ".len",
    ".csb", ".ssb", ".isb", ".asb", ".dsf", ".til", ".tsd", ".re2", ".res", ".qrt", ".ct", ".met", ".tsv",
    ".txt", ".log", ".lock", ".json", ".icc", ".icm", ".ti3", ".zip", ".db", ".sqlite", nullptr};

TemporaryEntry makeEntry(int fd, int lock, std::string path, bool folder, unsigned finalMode);

namespace {

const char kMarker[] = ".tmp";

// Whether name ends in a store's extension, in any case.
bool endsInStoreExtension(const std::string& name)
{
    for (const char* const* extension = kStoreExtensions; *extension; ++extension) {
        const size_t size = std::strlen(*extension);
        if (name.size() < size)
            continue;
        bool same = true;
        for (size_t i = 0; i < size && same; ++i) {
            char c = name[name.size() - size + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == (*extension)[i];
        }
        if (same)
            return true;
    }
    return false;
}

const std::string& thisHost()
{
    static const std::string host = [] {
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
            return std::string("localhost");
        std::string safe = name;
        for (char& c : safe) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '-' || c == '_';
            if (!plain)
                c = '_';
        }
        // A temporary name never ends in a store's extension.
        if (endsInStoreExtension(safe))
            safe[safe.rfind('.')] = '_';
        return safe;
    }();
    return host;
}

// Reads a run of decimal digits at position; false when there is none or it does not fit.
bool readNumber(const std::string& text, size_t& position, long& value)
{
    const size_t start = position;
    value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        if (position - start >= 18)
            return false;
        value = value * 10 + (text[position] - '0');
        ++position;
    }
    return position > start;
}

// Reads the random number of a name at position: a run of at most 20 decimal digits that fits in
// 64 bits (older writers' per-process numbers are shorter); false otherwise.
bool readRandom(const std::string& text, size_t& position)
{
    const size_t start = position;
    unsigned long long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        const unsigned digit = static_cast<unsigned>(text[position] - '0');
        if (value > (~0ULL - digit) / 10)
            return false;
        value = value * 10 + digit;
        ++position;
    }
    return position > start && position - start <= 20;
}

bool parseSuffix(const std::string& name, size_t at, TemporaryFileOrigin& origin)
{
    size_t position = at + sizeof kMarker - 1;
    long pid = 0, serial = 0;
    if (!readNumber(name, position, pid) || position >= name.size() || name[position++] != '-')
        return false;
    if (!readNumber(name, position, serial) || position >= name.size() || name[position++] != '-')
        return false;
    if (!readRandom(name, position))
        return false;
    long started = 0;
    if (position < name.size() && name[position] == '-' &&
        (!readNumber(name, ++position, started) || started <= 0))
        return false;
    std::string host;
    if (position < name.size()) {
        if (name[position++] != '@' || position == name.size())
            return false;
        host = name.substr(position);
    }
    if (pid <= 0)
        return false;
    origin.targetName = name.substr(0, at);
    origin.pid = pid;
    origin.started = started;
    origin.host = host;
    return true;
}

// The longest name a file in folder may have: the file system's own limit where it tells it.
size_t nameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : static_cast<size_t>(NAME_MAX);
}

// Bytes a UTF-8 sequence takes that starts with lead; 0 when lead starts none.
size_t sequenceLength(unsigned char lead)
{
    return lead >= 0xC2 && lead <= 0xDF   ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

// Where to end a head of name at most end bytes long: before the UTF-8 sequence that end would
// cut, or at end itself where the bytes there are no UTF-8 (a legacy encoding's bytes are cut
// anywhere, and never taken whole however long their run).
size_t cutBefore(const std::string& name, size_t end)
{
    if (end >= name.size() || (static_cast<unsigned char>(name[end]) & 0xC0) != 0x80)
        return end;
    for (size_t back = 1; back <= 3 && back <= end; ++back) {
        const unsigned char c = static_cast<unsigned char>(name[end - back]);
        if ((c & 0xC0) != 0x80)
            return sequenceLength(c) > back ? end - back : end;
    }
    return end;
}

// The head of name that a temporary name with a suffix of suffixSize bytes keeps within limit:
// the whole name when it fits, else as many bytes as fit, cut before a UTF-8 sequence, and never
// less than one byte, or its first character where that is UTF-8 (a name that cannot be made
// shorter then fails to be created).
std::string headOf(const std::string& name, size_t suffixSize, size_t limit)
{
    if (name.size() + suffixSize <= limit)
        return name;
    size_t end = cutBefore(name, limit > suffixSize ? limit - suffixSize : 0);
    if (end == 0 && !name.empty()) {
        const size_t first = sequenceLength(static_cast<unsigned char>(name[0]));
        for (end = 1;
             end < first && end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80;)
            ++end;
        if (end < first)
            end = 1;
    }
    return name.substr(0, end);
}

// Splits a path at its last '/': the folder ("/" for the root, "" for none) and the name.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the temporary file fileName, whose target name parsed as origin.targetName, was made
// for target: that name whole, or the head of it that TemporaryFileName kept within limit.
bool madeFor(const std::string& fileName, const TemporaryFileOrigin& origin, const std::string& target, size_t limit)
{
    if (origin.targetName == target)
        return true;
    return origin.targetName.size() < target.size() &&
           headOf(target, fileName.size() - origin.targetName.size(), limit) == origin.targetName;
}

// What this host knows of the writer a temporary name of this host names.
enum class Writer { Gone, Running, Unknown };

Writer writerOnThisHost(const TemporaryFileOrigin& origin)
{
    if (origin.pid <= 0 || origin.pid != static_cast<long>(static_cast<pid_t>(origin.pid)))
        return Writer::Unknown;
    if (::kill(static_cast<pid_t>(origin.pid), 0) != 0 && errno == ESRCH)
        return Writer::Gone;
    // A pid that lives may have been given to another process since: only the start time that
    // the name carries tells whether it is still the writer's.
    if (origin.started <= 0)
        return Writer::Unknown;
    const long started = ProcessStartTime(origin.pid);
    if (started <= 0)
        return ::kill(static_cast<pid_t>(origin.pid), 0) != 0 && errno == ESRCH ? Writer::Gone
                                                                                : Writer::Unknown;
    return started == origin.started ? Writer::Running : Writer::Gone;
}

// Whether the lock of the entry open as fd is held by a writer. The cleaner keeps the lock it
// takes until it has decided and removed, so that a creator cannot take an entry in between.
bool lockHeld(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result != 0 && errno == EWOULDBLOCK;
}

// What the clean-up finds at a temporary name: a regular file or a folder, open (to try its
// lock) where it may be opened.
struct Found {
    bool entry = false;  // a regular file or a folder
    bool folder = false;
    bool held = false;   // its lock is held: a writer is at work
    int fd = -1;         // open, its lock taken by the cleaner; -1 where it cannot be opened (its
                         // lock untried)
    struct stat status {};
};

Found look(const std::string& path)
{
    Found found;
    if (::lstat(path.c_str(), &found.status) != 0 ||
        !(S_ISREG(found.status.st_mode) || S_ISDIR(found.status.st_mode)))
        return found;
    found.folder = S_ISDIR(found.status.st_mode);
    // Without following a link and without waiting: what is opened must be what lstat saw.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (found.folder ? O_DIRECTORY : 0);
    const int fd = ::open(path.c_str(), flags);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != found.status.st_dev ||
                    opened.st_ino != found.status.st_ino)) {
        ::close(fd);
        return found; // replaced meanwhile: not this round's to judge
    }
    found.entry = true;
    if (fd >= 0 && lockHeld(fd)) {
        found.held = true;
        ::close(fd);
        return found;
    }
    found.fd = fd;
    return found;
}

// Regular files and folders only: a link is left alone, whatever it points at. A held lock keeps
// the entry; then on this host the writer's process decides where it can; the age decides only
// where it cannot (other hosts, names without the writer's start time, an entry whose lock could
// not be tried: its writer may hold it from a pid namespace where its pid means another process),
// and never against a writer known to be running, whatever date a wrong clock gave its entry.
bool isStale(const Found& found, const TemporaryFileOrigin& origin, std::chrono::seconds age)
{
    if (!found.entry || found.held)
        return false;
    const bool lockTried = found.fd >= 0;
    const Writer writer = lockTried && origin.host == thisHost() ? writerOnThisHost(origin) : Writer::Unknown;
    if (writer != Writer::Unknown)
        return writer == Writer::Gone;
    const auto changed = std::chrono::system_clock::from_time_t(found.status.st_mtime);
    return std::chrono::system_clock::now() - changed > age;
}

int removeStale(const std::string& folder, const std::string* onlyTarget, std::chrono::seconds age)
{
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return 0;
    const size_t limit = onlyTarget ? nameLimit(folder) : 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        TemporaryFileOrigin origin;
        if (!ParseTemporaryFileName(name, origin))
            continue;
        if (onlyTarget && !madeFor(name, origin, *onlyTarget, limit))
            continue;
        const std::string path = folder.empty() ? name : folder + "/" + name;
        const Found found = look(path);
        if (isStale(found, origin, age)) {
            // remove_all takes a folder with its contents and follows no link inside it.
            std::error_code error;
            if (found.folder ? std::filesystem::remove_all(path, error) > 0 && !error : ::unlink(path.c_str()) == 0)
                ++removed;
        }
        if (found.fd >= 0)
            ::close(found.fd);
    }
    ::closedir(directory);
    return removed;
}

// This process's start time, read again in a child made by fork.
long ownStartTime(pid_t pid)
{
    static std::atomic<pid_t> knownPid{0};
    static std::atomic<long> knownStart{0};
    if (knownPid.load() != pid) {
        knownStart.store(ProcessStartTime(pid));
        knownPid.store(pid);
    }
    return knownStart.load();
}

// A fresh random number from the system's random source; false (errno) where it gives none.
bool drawRandom(unsigned long long& value)
{
    unsigned char bytes[sizeof value];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t drawn = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (drawn < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<size_t>(drawn);
    }
    std::memcpy(&value, bytes, sizeof value);
    return true;
}

// The next temporary name for target (a path): target followed by the pattern's suffix with a
// fresh random number, its name shortened to the folder's name limit where needed. False (errno)
// when the system gives no random number.
bool nextTemporaryName(const std::string& target, std::string& path)
{
    static std::atomic<unsigned> serial{0};
    unsigned long long random = 0;
    if (!drawRandom(random))
        return false;
    const pid_t pid = getpid();
    const long started = ownStartTime(pid);
    const std::string suffix =
        kMarker + std::to_string(pid) + "-" + std::to_string(serial++) + "-" + std::to_string(random) +
        (started > 0 ? "-" + std::to_string(started) : std::string()) + "@" + thisHost();
    std::string folder, name;
    splitPath(target, folder, name);
    // A target whose name is near the folder's limit lends only its head: the suffix, which
    // tells who wrote the file, stays whole.
    const std::string head = headOf(name, suffix.size(), nameLimit(folder));
    path = target.substr(0, target.size() - name.size()) + head + suffix;
    return true;
}

// This process's umask, read without changing it (umask(2) only sets it, and setting it back
// would race with other threads' file creation); the usual 022 where the system does not tell.
mode_t processUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 022;
}

// Whether path still names the file open as fd.
bool nameHolds(const std::string& path, int fd)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Holds a fresh entry made as fd at path: takes its lock without waiting and checks that path
// still holds it (someone may have swapped another in at the name before the lock). A file's lock
// lies on a read-only description of its own, opened through the descriptor rather than the
// folder's name; without /proc, on the file's own. The held entry, or an empty one with errno:
// EWOULDBLOCK (another opened it first and holds its lock) or ESTALE (the name holds another),
// for which the creator gives the entry up for another name, or the failure of the lock.
TemporaryEntry holdFresh(int fd, const std::string& path, bool folder, unsigned finalMode)
{
    int lock = fd;
    if (!folder) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const int reopened = ::open(self.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        struct stat made, seen;
        if (reopened >= 0 && ::fstat(fd, &made) == 0 && ::fstat(reopened, &seen) == 0 &&
            made.st_dev == seen.st_dev && made.st_ino == seen.st_ino)
            lock = reopened;
        else if (reopened >= 0)
            ::close(reopened);
    }
    int result;
    do
        result = ::flock(lock, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    int failure = result == 0 ? 0 : errno;
    if (failure == 0 && !nameHolds(path, lock))
        failure = ESTALE;
    if (failure == 0)
        return makeEntry(fd, lock, path, folder, finalMode);
    // Given up: what the name still holds of it goes (a folder just made is empty).
    if (failure != ESTALE && nameHolds(path, lock)) {
        if (folder)
            ::rmdir(path.c_str());
        else
            ::unlink(path.c_str());
    }
    if (lock != fd)
        ::close(lock);
    ::close(fd);
    errno = failure;
    return TemporaryEntry();
}

// Makes one entry under fresh names until one is free and held; make gives its descriptor, or -1
// with errno (EEXIST: the name is taken, ESTALE: it was taken from the creator meanwhile).
template <typename Make>
TemporaryEntry createEntry(const std::string& target, bool folder, unsigned mode, Make make)
{
    if (target.empty() || target.back() == '/') {
        errno = EINVAL;
        return TemporaryEntry();
    }
    const unsigned finalMode = mode & ~processUmask() & 07777;
    std::string path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (!nextTemporaryName(target, path))
            return TemporaryEntry();
        const int fd = make(path);
        if (fd >= 0) {
            TemporaryEntry entry = holdFresh(fd, path, folder, finalMode);
            if (entry || (errno != EWOULDBLOCK && errno != ESTALE))
                return entry;
            continue;
        }
        if (errno != EEXIST && errno != ESTALE)
            return TemporaryEntry();
    }
    errno = EEXIST;
    return TemporaryEntry();
}

// Makes the file name in the folder open as folder (AT_FDCWD: path as it stands), exclusively,
// owner-only, open for reading and writing.
int openExclusiveAt(int folder, const char* name)
{
    int fd;
    do
        fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(0600));
    while (fd < 0 && errno == EINTR);
    return fd;
}

int openExclusive(const std::string& path)
{
    return openExclusiveAt(AT_FDCWD, path.c_str());
}

TemporaryEntry refuseNamed(OpenRefusal* refusal, const std::string& path, int failure, std::string text)
{
    detail::setRefusal(refusal, path, failure, std::move(text));
    return TemporaryEntry();
}

} // namespace

long ProcessStartTime(long pid)
{
    if (pid <= 0)
        return 0;
    // Field 22 of /proc/<pid>/stat, counted after the command name, which is in parentheses
    // and may itself hold blanks and parentheses.
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    const std::string text(buffer, static_cast<size_t>(got));
    size_t position = text.rfind(')');
    if (position == std::string::npos)
        return 0;
    ++position;
    for (int field = 3; field <= 22; ++field) {
        while (position < text.size() && text[position] == ' ')
            ++position;
        if (field == 22) {
            long value = 0;
            return readNumber(text, position, value) ? value : 0;
        }
        while (position < text.size() && text[position] != ' ')
            ++position;
    }
    return 0;
}

TemporaryEntry makeEntry(int fd, int lock, std::string path, bool folder, unsigned finalMode)
{
    TemporaryEntry entry;
    entry.m_fd = fd;
    entry.m_lock = lock;
    entry.m_path = std::move(path);
    entry.m_folder = folder;
    entry.m_finalMode = finalMode;
    return entry;
}

TemporaryEntry::TemporaryEntry(TemporaryEntry&& other) noexcept
    : m_fd(other.m_fd), m_lock(other.m_lock), m_path(std::move(other.m_path)), m_folder(other.m_folder),
      m_finalMode(other.m_finalMode)
{
    other.m_fd = -1;
    other.m_lock = -1;
    other.m_path.clear();
}

TemporaryEntry& TemporaryEntry::operator=(TemporaryEntry&& other) noexcept
{
    if (this != &other) {
        Remove();
        m_fd = other.m_fd;
        m_lock = other.m_lock;
        m_path = std::move(other.m_path);
        m_folder = other.m_folder;
        m_finalMode = other.m_finalMode;
        other.m_fd = -1;
        other.m_lock = -1;
        other.m_path.clear();
    }
    return *this;
}

TemporaryEntry::~TemporaryEntry()
{
    Remove();
}

int TemporaryEntry::Duplicate() const
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

void TemporaryEntry::letGo()
{
    if (m_fd >= 0 && m_fd != m_lock)
        ::close(m_fd);
    if (m_lock >= 0)
        ::close(m_lock);
    m_fd = -1;
    m_lock = -1;
    m_path.clear();
}

int TemporaryEntry::MoveTo(const std::string& target, bool replace)
{
    if (m_lock < 0 || target.empty()) {
        errno = m_lock < 0 ? EBADF : EINVAL;
        return -1;
    }
    // The name must still hold this entry: what someone put in its place is not moved.
    struct stat opened;
    if (::fstat(m_lock, &opened) != 0)
        return -1;
    if (!nameHolds(m_path, m_lock)) {
        errno = ESTALE;
        return -1;
    }
    // The file is closed where it was written; the lock stays until after the move.
    if (m_fd >= 0 && m_fd != m_lock) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && errno != EINTR)
            return -1;
    }
    // Owner-only until now: the final mode goes on just before the move. A file system that keeps
    // no modes of its own (EPERM for the owner's own new file, or no support) leaves the mode it
    // gives; any other failure fails the move.
    if ((opened.st_mode & 07777) != m_finalMode && ::fchmod(m_lock, static_cast<mode_t>(m_finalMode)) != 0 &&
        errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return -1;
    int result;
    if (replace) {
        result = std::rename(m_path.c_str(), target.c_str());
    } else {
        result = ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        // Only a file system or kernel without the flag falls back; other failures stand.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) && !m_folder) {
            result = ::link(m_path.c_str(), target.c_str());
            if (result == 0)
                ::unlink(m_path.c_str());
        }
    }
    if (result != 0)
        return -1;
    // The lock goes only now: until the move, the entry was a running writer's.
    letGo();
    return 0;
}

void TemporaryEntry::Remove()
{
    if (m_lock < 0)
        return;
    const int saved = errno;
    struct stat opened, named;
    // Only what still is this entry goes.
    if (::fstat(m_lock, &opened) == 0 && ::lstat(m_path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
        std::error_code error;
        if (m_folder)
            std::filesystem::remove_all(m_path, error);
        else
            ::unlink(m_path.c_str());
    }
    letGo();
    errno = saved;
}

TemporaryEntry CreateTemporaryFile(const std::string& target, unsigned mode)
{
    try {
        return createEntry(target, false, mode, openExclusive);
    } catch (...) {
        errno = ENOMEM;
        return TemporaryEntry();
    }
}

TemporaryEntry CreateTemporaryFolder(const std::string& target, unsigned mode)
{
    try {
        return createEntry(target, true, mode, [](const std::string& path) {
            if (::mkdir(path.c_str(), 0700) != 0)
                return -1;
            // The folder just made, opened without following a link: one put in its place, or a
            // folder of another owner, is not taken for it.
            const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat status;
            if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
                if (fd >= 0)
                    ::close(fd);
                errno = ESTALE;
                return -1;
            }
            return fd;
        });
    } catch (...) {
        errno = ENOMEM;
        return TemporaryEntry();
    }
}

TemporaryEntry CreateTemporaryFileNamed(const std::string& path, unsigned mode, OpenRefusal* refusal)
{
    try {
        if (path.empty() || path.back() == '/')
            return refuseNamed(refusal, path, EINVAL, "no file name given");
        const unsigned finalMode = mode & ~processUmask() & 07777;
        // The name is removed and made through the folder's descriptor, one call right after the
        // other: whoever puts something back at the name in between has the least time to.
        std::string folderPath, name;
        splitPath(path, folderPath, name);
        const int folder = ::open(folderPath.empty() ? "." : folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            const int failure = errno;
            return refuseNamed(refusal, path, failure, "cannot create " + path + ": " + std::strerror(failure));
        }
        const struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closeFolder{folder};
        for (int attempt = 0; attempt < kFixedNameAttempts; ++attempt) {
            // What stands at the name goes, unfollowed: a link is removed itself; a folder stays.
            if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
                const int failure = errno;
                if (failure == EISDIR)
                    return refuseNamed(refusal, path, EISDIR, path + " is a folder");
                return refuseNamed(refusal, path, failure, "cannot remove " + path + ": " + std::strerror(failure));
            }
            const int fd = openExclusiveAt(folder, name.c_str());
            if (fd < 0) {
                const int failure = errno;
                if (failure == EEXIST)
                    continue;
                return refuseNamed(refusal, path, failure,
                                   "cannot create " + path + ": " + std::strerror(failure));
            }
            TemporaryEntry entry = holdFresh(fd, path, false, finalMode);
            if (entry)
                return entry;
            // Given up (another took its lock first, or swapped another in): made again.
            const int failure = errno;
            if (failure != EWOULDBLOCK && failure != ESTALE)
                return refuseNamed(refusal, path, failure,
                                   "cannot lock " + path + ": " + std::strerror(failure));
        }
        return refuseNamed(refusal, path, EEXIST,
                           path + " was taken again each of the " + std::to_string(kFixedNameAttempts) +
                               " times it was made");
    } catch (...) {
        errno = ENOMEM;
        return TemporaryEntry();
    }
}

bool ParseTemporaryFileName(const std::string& fileName, TemporaryFileOrigin& origin)
{
    // A name that a store could have given its file is never a temporary.
    if (fileName.find('/') != std::string::npos || endsInStoreExtension(fileName))
        return false;
    // The target's own name may hold the marker too: the last one that parses counts.
    for (size_t at = fileName.rfind(kMarker); at != std::string::npos && at > 0;
         at = fileName.rfind(kMarker, at - 1)) {
        if (parseSuffix(fileName, at, origin))
            return true;
    }
    return false;
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds age)
{
    try {
        return removeStale(folder, nullptr, age);
    } catch (...) {
        return 0;
    }
}

int RemoveStaleTemporaryFilesOf(const std::string& target, std::chrono::seconds age)
{
    try {
        std::string folder, name;
        splitPath(target, folder, name);
        if (name.empty())
            return 0;
        return removeStale(folder, &name, age);
    } catch (...) {
        return 0;
    }
}

} // namespace Tollomir

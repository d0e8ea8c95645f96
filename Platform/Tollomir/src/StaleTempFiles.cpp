// Temporary names of writers and the removal of abandoned temporary files and folders.
#include <Tollomir/StaleTempFiles.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace Tollomir {

namespace {

const char kMarker[] = ".tmp";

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

bool parseSuffix(const std::string& name, size_t at, TemporaryFileOrigin& origin)
{
    size_t position = at + sizeof kMarker - 1;
    long pid = 0, serial = 0, nonce = 0;
    if (!readNumber(name, position, pid) || position >= name.size() || name[position++] != '-')
        return false;
    if (!readNumber(name, position, serial) || position >= name.size() || name[position++] != '-')
        return false;
    if (!readNumber(name, position, nonce))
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

// Regular files and folders only: a link is left alone, whatever it points at. On this host the
// writer's process decides where it can; the age decides only where it cannot (other hosts,
// names without the writer's start time), and never against a writer known to be running,
// whatever date a wrong clock gave its entry.
bool isStale(const std::string& path, const TemporaryFileOrigin& origin, std::chrono::seconds age, bool& folder)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return false;
    folder = S_ISDIR(status.st_mode);
    const Writer writer = origin.host == thisHost() ? writerOnThisHost(origin) : Writer::Unknown;
    if (writer != Writer::Unknown)
        return writer == Writer::Gone;
    const auto changed = std::chrono::system_clock::from_time_t(status.st_mtime);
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
        bool isFolder = false;
        if (!isStale(path, origin, age, isFolder))
            continue;
        // remove_all takes a folder with its contents and follows no link inside it.
        std::error_code error;
        if (isFolder ? std::filesystem::remove_all(path, error) > 0 && !error : ::unlink(path.c_str()) == 0)
            ++removed;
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

std::string TemporaryFileName(const std::string& target)
{
    static std::atomic<unsigned> serial{0};
    static thread_local std::mt19937 nonces{std::random_device{}()};
    const pid_t pid = getpid();
    const long started = ownStartTime(pid);
    const std::string suffix = kMarker + std::to_string(pid) + "-" + std::to_string(serial++) + "-" +
                               std::to_string(nonces() % 100000) +
                               (started > 0 ? "-" + std::to_string(started) : std::string()) + "@" +
                               thisHost();
    std::string folder, name;
    splitPath(target, folder, name);
    // A target whose name is near the folder's limit lends only its head: the suffix, which
    // tells who wrote the file, stays whole.
    const std::string head = headOf(name, suffix.size(), nameLimit(folder));
    return target.substr(0, target.size() - name.size()) + head + suffix;
}

int CreateTemporaryFile(const std::string& target, std::string& temporaryPath, unsigned mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryPath = TemporaryFileName(target);
        const int fd = ::open(temporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool ParseTemporaryFileName(const std::string& fileName, TemporaryFileOrigin& origin)
{
    if (fileName.find('/') != std::string::npos)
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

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
    origin.host = host;
    return true;
}

// The longest name a file in folder may have: the file system's own limit where it tells it.
size_t nameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : static_cast<size_t>(NAME_MAX);
}

// The head of name that a temporary name with a suffix of suffixSize bytes keeps within limit:
// the whole name when it fits, else as many bytes as fit, cut before a UTF-8 sequence, and never
// less than its first character (a name that cannot be made shorter then fails to be created).
std::string headOf(const std::string& name, size_t suffixSize, size_t limit)
{
    if (name.size() + suffixSize <= limit)
        return name;
    size_t end = limit > suffixSize ? limit - suffixSize : 0;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    if (end == 0 && !name.empty())
        for (end = 1; end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80;)
            ++end;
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

bool processGone(long pid)
{
    if (pid <= 0 || pid != static_cast<long>(static_cast<pid_t>(pid)))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Regular files and folders only: a link is left alone, whatever it points at.
bool isStale(const std::string& path, const TemporaryFileOrigin& origin, std::chrono::seconds age, bool& folder)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return false;
    folder = S_ISDIR(status.st_mode);
    const auto changed = std::chrono::system_clock::from_time_t(status.st_mtime);
    if (std::chrono::system_clock::now() - changed > age)
        return true;
    return origin.host == thisHost() && processGone(origin.pid);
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

} // namespace

std::string TemporaryFileName(const std::string& target)
{
    static std::atomic<unsigned> serial{0};
    static thread_local std::mt19937 nonces{std::random_device{}()};
    const std::string suffix = kMarker + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
                               std::to_string(nonces() % 100000) + "@" + thisHost();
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

// Temporary names with host and process id, and the removal of those whose writer has gone.
#include <Tollomir/StaleTempFiles.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string hostName()
{
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    // The name is one field of the temporary name: no dots or separators in it.
    std::string out;
    for (const char* c = name; *c != '\0'; ++c)
        out += (*c == '.' || *c == '/' || *c == '\\') ? '-' : *c;
    return out;
}

bool digitsOnly(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a process of this host runs under pid.
bool running(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

namespace Tollomir {

std::string OwnTempName(const std::string& prefix)
{
    static std::atomic<unsigned long> counter{0};
    return prefix + hostName() + "." + std::to_string(static_cast<long>(::getpid())) + "." +
           std::to_string(counter++);
}

int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix, std::chrono::seconds maxAge)
{
    const std::string host = hostName();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<host>.<pid>.<n>", the host without dots.
        const std::string rest = name.substr(prefix.size());
        const size_t first = rest.find('.');
        const size_t second = first == std::string::npos ? first : rest.find('.', first + 1);
        if (first == 0 || second == std::string::npos ||
            rest.find('.', second + 1) != std::string::npos)
            continue;
        const std::string owner = rest.substr(0, first);
        const std::string pid = rest.substr(first + 1, second - first - 1);
        if (!digitsOnly(pid) || !digitsOnly(rest.substr(second + 1)))
            continue;
        // On this host the process tells; of another host only the age can.
        bool stale = owner == host && !running(std::strtol(pid.c_str(), nullptr, 10));
        if (owner != host) {
            std::error_code timeError;
            const auto changed = fs::last_write_time(it->path(), timeError);
            stale = !timeError && fs::file_time_type::clock::now() - changed > maxAge;
        }
        std::error_code removeError;
        if (stale && fs::remove_all(it->path(), removeError) > 0 && !removeError)
            ++removed;
    }
    return removed;
}

} // namespace Tollomir

// Parts of writers' temporary names that tests build by hand.
#include <TestSupport/TemporaryNames.h>

#include <TestSupport/ChildProcess.h>
#include <Tollomir/StaleTempFiles.h>

#include <cctype>

#include <unistd.h>

namespace TestSupport {

std::string HostInTemporaryNames()
{
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string host = name;
    for (char& c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    // A name that would end in a store's extension is carried with its last '.' as '_'.
    for (const char* const* extension = Tollomir::kStoreExtensions; *extension; ++extension) {
        const std::string tail = *extension;
        std::string end = host.size() >= tail.size() ? host.substr(host.size() - tail.size()) : std::string();
        for (char& c : end)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (end == tail) {
            host[host.rfind('.')] = '_';
            break;
        }
    }
    return host;
}

std::string StartInTemporaryNames(pid_t pid)
{
    std::string start = commandOutput("cut -d' ' -f22 /proc/" + std::to_string(pid) + "/stat");
    while (!start.empty() && (start.back() == '\n' || start.back() == ' '))
        start.pop_back();
    return start;
}

pid_t EndedProcessId()
{
    ChildProcess ended = ChildProcess::fork([](int) { return 0; });
    const pid_t pid = ended.pid();
    ended.wait();
    return pid;
}

} // namespace TestSupport

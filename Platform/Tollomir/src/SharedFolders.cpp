// Where an opened file of a shared folder lies, by the path the system resolved for it.
#include <Tollomir/SharedFolders.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace Tollomir {

namespace {

std::string resolved(const std::string& path)
{
    std::string result;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        result = real;
        std::free(real);
    }
    return result;
}

// The file an open descriptor refers to, as the system names it.
std::string openedFile(int fd)
{
    char buffer[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), buffer, PATH_MAX);
    return length > 0 && buffer[0] == '/' ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// The folder a path names: "." for a path of no folder.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the resolved file lies inside the resolved folder (or a folder below it).
bool inside(const std::string& file, std::string folder)
{
    if (folder.empty() || file.empty())
        return false;
    if (folder.back() != '/')
        folder.push_back('/');
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

} // namespace

bool ResolvesInsideFolder(const std::string& path, const std::string& folder)
{
    try {
        return !path.empty() && !folder.empty() && inside(resolved(path), resolved(folder));
    } catch (...) {
        return false;
    }
}

bool ResolvesInsideItsFolder(const std::string& path)
{
    try {
        return ResolvesInsideFolder(path, folderOf(path));
    } catch (...) {
        return false;
    }
}

bool OpenedInsideItsFolder(int fd, const std::string& path)
{
    try {
        std::string file = openedFile(fd);
        if (file.empty())
            file = resolved(path);
        return inside(file, resolved(folderOf(path)));
    } catch (...) {
        return false;
    }
}

} // namespace Tollomir

#include "FileFunctions.h"

#include <Fylgrin/Fylgrin.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Quentic {

namespace {

bool EndsWithSeparator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

bool IsFile(const std::string& path)
{
    struct stat status {};
    return stat64i32_utf8(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return EndsWithSeparator(folder) ? folder + name : folder + "/" + name;
}

std::string WorkFolder(const std::string& root)
{
    if (root.empty())
        return std::string();
    std::string base = root;
    if (EndsWithSeparator(base))
        base.pop_back();
    // A root of "/" alone still names the file-system root.
    return JoinPath(JoinPath(base.empty() ? "/" : base, "w"), "dfe");
}

int EnsureFolder(const std::string& path)
{
    if (path.empty())
        return -1;
    struct stat status {};
    if (stat64i32_utf8(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return 0;
    if (mkdir_utf8(path.c_str()) == 0)
        return 0;
    // Another process (a second writer delivering to the same hot folder) may have made it
    // since the look above.
    return errno == EEXIST && stat64i32_utf8(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 0 : -1;
}

std::string UniqueFileName(const std::string& folder, const std::string& name, const std::string& extension)
{
    std::string candidate = JoinPath(folder, name + "." + extension);
    for (unsigned long counter = 2; IsFile(candidate); ++counter)
        candidate = JoinPath(folder, name + " (" + std::to_string(counter) + ")." + extension);
    return candidate;
}

int RelocateFile(const std::string& source, const std::string& destination, bool overwrite)
{
    if (!IsFile(source) || destination.empty())
        return -1;
    const int moved = overwrite ? rename_utf8(source.c_str(), destination.c_str())
                                : rename_noreplace_utf8(source.c_str(), destination.c_str());
    return moved == 0 ? 0 : -1;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    const int fd = open_regular_utf8(path.c_str());
    if (fd < 0)
        return false;
    // What was opened must lie in the folder of its name: a link in a hot folder (shared with
    // other programs) that leads out of it is not read. The descriptor's own name is the file
    // opened, so a link swapped after the open changes nothing.
    const std::string found = Fylgrin::existingPath(path);
    const std::size_t slash = found.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : found.substr(0, slash);
    const bool inside = Fylgrin::resolvesInsideFolder("/proc/self/fd/" + std::to_string(fd), folder);
    FILE* file = inside ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    char buffer[16384];
    bool ok = true;
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        if (bytes.size() + got > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

std::string DatabaseFileName() { return std::string("pressinfo") + "." + "dat"; }

std::string DatabaseFilePath(const std::string& folder) { return JoinPath(folder, DatabaseFileName()); }

} // namespace Quentic

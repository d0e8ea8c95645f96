// Writer targets: the folder check and the atomic save of the finished file.
#include "TargetFile.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Kastrel {

bool CanMakeFile(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    // An existing folder of that name cannot be replaced by the file.
    return !(::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

int SaveFile(const std::string& path, const std::string& bytes)
{
    // Temporary files that an interrupted save of this file left behind go first.
    Tollomir::RemoveStaleTemporaryFilesOf(path);
    return write_file_atomic_utf8(path.c_str(), bytes.data(), bytes.size()) == 0 ? 0 : -1;
}

} // namespace Kastrel

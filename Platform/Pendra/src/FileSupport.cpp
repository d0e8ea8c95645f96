// The application package folder: the folder of the running executable, or a test's override.
#include "Pendra/FileSupport.h"

#include "Generation.h"

#include <mutex>

namespace Pendra {
namespace FileSupport {
namespace {

std::mutex overrideMutex;
std::filesystem::path overrideFolder;

std::filesystem::path executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

FileSpec GetAppPackageFolder(std::uint32_t folderType, bool /*create*/)
{
    if (folderType != kAppBinaryFolderType)
        return FileSpec();
    std::filesystem::path folder;
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        folder = overrideFolder;
    }
    if (folder.empty())
        folder = executableFolder();
    return folder.empty() ? FileSpec() : FileSpec(folder);
}

void SetAppPackageFolderOverride(const std::filesystem::path& folder)
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        overrideFolder = folder;
    }
    NoteInstallationChange();
}

}  // namespace FileSupport
}  // namespace Pendra

// File specifications and the calls on the files they name.
#include "Pendra/FileSpec.h"

#include <Fylgrin/Fylgrin.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace Pendra {

FileSpecBase::~FileSpecBase() = default;

void FileSpecBase::ToFile(const std::string& name)
{
    if (name.empty()) {
        valid = false;
        return;
    }
    path /= name;
}

namespace {
bool sameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The entry of folder called name: the exact name first, then the first one (in byte order)
// that matches ignoring ASCII case; empty when there is none.
std::filesystem::path findChild(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    if (std::filesystem::exists(folder / name, error))
        return folder / name;
    std::string best;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringAsciiCase(entry, name) && (best.empty() || entry < best))
            best = entry;
    }
    return best.empty() ? std::filesystem::path() : folder / best;
}

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
}  // namespace

void FileSpecBase::ToParent(bool mustExist)
{
    if (!IsValid())
        return;
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path(); // "a/b/" names the folder b
    const std::filesystem::path parent = normal.parent_path();
    if (parent.empty() || parent == normal || (mustExist && !isFolder(parent))) {
        valid = false;
        return;
    }
    path = parent;
}

void FileSpecBase::ToChild(const std::string& name, bool mustExist)
{
    if (!IsValid())
        return;
    if (!isPlainName(name)) {
        valid = false;
        return;
    }
    const std::filesystem::path found = findChild(path, name);
    path = found.empty() ? path / name : found;
    if (mustExist && !isFolder(path))
        valid = false;
}

bool FileSpecBase::HasChild(const std::string& name) const
{
    return IsValid() && isPlainName(name) && !findChild(path, name).empty();
}

FileSpec::FileSpec() = default;
FileSpec::~FileSpec() = default;

namespace {
std::filesystem::path folderPath(const std::u16string& folder)
{
    std::string utf8 = Fylgrin::toUtf8(folder);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return std::filesystem::path(utf8);
}

bool isValidUtf16(const std::u16string& text)
{
    bool ok = false;
    Fylgrin::toUtf8(text, &ok);
    return ok;
}
}  // namespace

FileSpec::FileSpec(const std::u16string& folder)
    : FileSpecBase(folderPath(folder), !folder.empty() && isValidUtf16(folder))
{
}

FileSpec::FileSpec(const std::filesystem::path& path) : FileSpecBase(path, true) {}

bool FileSpecFunctions::DoesExist(const FileSpecBase& fileSpec) const
{
    std::error_code error;
    return fileSpec.IsValid() && std::filesystem::exists(fileSpec.GetPath(), error);
}

bool FileSpecFunctions::IsFolder(const FileSpecBase& fileSpec) const
{
    return fileSpec.IsValid() && isFolder(fileSpec.GetPath());
}

int FileSpecFunctions::CreateFile(const FileSpecBase& fileSpec, std::uint32_t /*fileType*/) const
{
    if (!fileSpec.IsValid())
        return -1;
    const int fd = ::open(fileSpec.GetPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -2;
    return ::close(fd) == 0 ? 0 : -2;
}

namespace {
// The process umask without changing it (umask() would, for a moment, for every thread).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}
}  // namespace

int FileSpecFunctions::SetFilePermissions(const FileSpecBase& fileSpec, int permissions) const
{
    if (!fileSpec.IsValid() || permissions < 0)
        return -1;
    const mode_t mode = static_cast<mode_t>(permissions) & 07777 & ~currentUmask();
    return ::chmod(fileSpec.GetPath().c_str(), mode) == 0 ? 0 : -2;
}

}  // namespace Pendra

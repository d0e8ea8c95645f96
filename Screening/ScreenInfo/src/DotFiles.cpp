// The current dot file and screen resource file of a handle: names, safety checks, lookup, opening.
#include "Handle.h"
#include "Items.h"

#include <Rebbelon/Rebbelon.h>

#include <filesystem>
#include <system_error>

namespace Nestovar {
namespace {

// A name that would leave the folder, or that no file of the original platform can carry.
bool isSafeFileName(const std::string& name)
{
    return name.find_first_of("/\\*?") == std::string::npos && name.find("..") == std::string::npos;
}

// The path of name in the folder: the exact name when it exists, else the first case-blind match
// in name order, else the exact name (whose opening then fails).
std::string pathInFolder(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path exact = fs::path(folder) / name;
    std::error_code error;
    if (fs::exists(exact, error))
        return exact.string();
    std::string best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (strcmp_ci(candidate.c_str(), name.c_str()) == 0 && (best.empty() || candidate < best))
            best = candidate;
    }
    return best.empty() ? exact.string() : (fs::path(folder) / best).string();
}

rdb_db* openInFolder(const std::string& folder, const std::string& name)
{
    int status = 0;
    return rdb_open_push(pathInFolder(folder, name).c_str(), &status);
}

} // namespace

int openDotFile(scrinfo_handle* handle, const char* dot)
{
    handle->status = 0;
    if (dot == nullptr || std::char_traits<char>::length(dot) > kDotCodeMax) {
        handle->status = 3;
        return 0;
    }
    const std::string name = std::string("scrinfo_") + dot + ".dat";
    if (!handle->dot_file_name.empty() && equalIgnoreCase(name, handle->dot_file_name) && handle->dot_db)
        return 1;
    if (!isSafeFileName(dot)) {
        handle->status = 3;
        return 0;
    }
    handle->dot_file_name = name;
    closeDot(handle);
    handle->dot_db = openInFolder(handle->folder, name);
    if (handle->dot_db == nullptr) {
        handle->dot_file_name.clear();
        handle->status = 3;
        return 0;
    }
    return 1;
}

BoundedItem resFileNameOf(scrinfo_handle* handle, const char* type, int resolution, std::string& name)
{
    const std::string topic = std::string("ppi.") + type;
    const std::string item = std::to_string(resolution);
    return readBoundedText(handle->dot_db, topic.c_str(), item.c_str(), name, kFileNameMax);
}

int openResFile(scrinfo_handle* handle, const char* dot, const char* type, int resolution)
{
    handle->status = 0;
    if (dot == nullptr || type == nullptr) {
        handle->status = 8;
        return 0;
    }
    if (!openDotFile(handle, dot))
        return 0;
    std::string name;
    const BoundedItem read = resFileNameOf(handle, type, resolution, name);
    if (read == BoundedItem::Missing) {
        handle->status = 7;
        return 0;
    }
    // A name past its bound names no file of the folder: refused as a file that cannot be opened.
    if (read == BoundedItem::TooLong) {
        handle->res_file_name.clear();
        closeRes(handle);
        handle->status = 9;
        return 0;
    }
    if (handle->res_db != nullptr && equalIgnoreCase(name, handle->res_file_name))
        return 1;
    handle->res_file_name = name;
    closeRes(handle);
    if (!name.empty() && isSafeFileName(name))
        handle->res_db = openInFolder(handle->folder, name);
    if (handle->res_db == nullptr) {
        handle->res_file_name.clear();
        handle->status = 9;
        return 0;
    }
    return 1;
}

} // namespace Nestovar

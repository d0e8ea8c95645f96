// Listing the dot files "scrinfo_<dot>.dat" of the folder.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Prefix and extension compared with regard to case, as the files are written.
bool isScrinfoFile(const std::filesystem::path& file)
{
    if (file.extension().string() != ".dat")
        return false;
    return file.stem().string().compare(0, 8, "scrinfo_") == 0;
}

// The text after the first "_" up to the first "." after it.
std::string dotCodeOf(const std::string& fileName)
{
    const std::size_t underscore = fileName.find('_');
    if (underscore == std::string::npos)
        return {};
    const std::size_t dot = fileName.find('.', underscore + 1);
    return fileName.substr(underscore + 1, dot == std::string::npos ? std::string::npos : dot - underscore - 1);
}

} // namespace

extern "C" {

int scrinfo_list_dots(scrinfo_handle* handle, _scrinfo_list* entries, int capacity, int* count)
{
    return Nestovar::guarded(0, [&] {
        namespace fs = std::filesystem;
        if (count)
            *count = 0;
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (capacity < 0)
            capacity = 0;
        std::error_code error;
        if (!fs::is_directory(handle->folder, error))
            return 1;
        std::vector<std::string> files;
        for (fs::directory_iterator it(handle->folder, error), end; it != end; it.increment(error)) {
            if (error)
                return 0;
            if (it->is_regular_file(error) && isScrinfoFile(it->path().filename()))
                files.push_back(it->path().filename().string());
        }
        if (error)
            return 0;
        // Name order, as the listing of the original platform gives it: results do not depend on
        // the file system.
        std::sort(files.begin(), files.end());
        int handled = 0;
        int result = 1;
        for (const std::string& file : files) {
            if (capacity != 0 && handled >= capacity) {
                result = 0;
                break;
            }
            if (entries != nullptr && handled < capacity) {
                _scrinfo_list& entry = entries[handled];
                const std::string code = dotCodeOf(file);
                Nestovar::copyText(entry.name, sizeof entry.name, code);
                entry.display_name[0] = '\0';
                scrinfo_dotname(handle, code.c_str(), entry.display_name, sizeof entry.display_name);
            }
            ++handled;
        }
        handle->status = 0;
        if (count)
            *count = handled;
        return result;
    });
}

} // extern "C"

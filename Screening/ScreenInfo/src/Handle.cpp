// Opening and closing handles, the last open error and the expansion of %NAME% in folder texts.
#include "Exports.h"
#include "Handle.h"

#include <Cadrillo/Cadrillo.h>
#include <Rebbelon/Rebbelon.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Per thread, so that threads opening handles at once each see the result of their own open.
thread_local int lastOpenError = 0;

constexpr int kFolderMax = 4095;

std::string expanded(const std::string& text)
{
    const std::size_t first = text.find('%');
    if (first == std::string::npos)
        return text;
    const std::size_t second = text.find('%', first + 1);
    if (second == std::string::npos || second == first + 1)
        return text;
    const std::string name = text.substr(first + 1, second - first - 1);
    std::vector<char> value(65536);
    if (!lognam_n(name.c_str(), value.data(), value.size()))
        return text;
    return std::string(value.data());
}

// The folder of a file specification: the existing file or folder it names, else its lexical form
// (a folder that does not exist yet is a valid file specification). Empty when the text is not valid.
std::string folderOf(const std::string& text)
{
    std::vector<char> out(kFolderMax + 2);
    if (!ffspec_n(out.data(), out.size(), text.c_str(), nullptr) &&
        !fparse_n(out.data(), out.size(), text.c_str(), nullptr, nullptr))
        return {};
    std::string folder(out.data());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

namespace Nestovar {

void closeDot(scrinfo_handle* handle)
{
    rdb_close(handle->dot_db);
    handle->dot_db = nullptr;
}

void closeRes(scrinfo_handle* handle)
{
    rdb_close(handle->res_db);
    handle->res_db = nullptr;
}

bool equalIgnoreCase(const std::string& a, const std::string& b)
{
    return strcmp_ci(a.c_str(), b.c_str()) == 0;
}

} // namespace Nestovar

extern "C" {

scrinfo_handle* scrinfo_open(const char* folder)
{
    return Nestovar::guarded<scrinfo_handle*>(nullptr, [&]() -> scrinfo_handle* {
        lastOpenError = 0;
        std::string text = folder != nullptr ? folder : "";
        if (text.size() > kFolderMax)
            text.resize(kFolderMax);
        auto* handle = new (std::nothrow) scrinfo_handle;
        if (handle == nullptr)
            return nullptr;
        handle->folder = folderOf(expanded(text));
        if (handle->folder.empty()) {
            lastOpenError = 2;
            delete handle;
            return nullptr;
        }
        return handle;
    });
}

int scrinfo_close(scrinfo_handle* handle)
{
    if (handle == nullptr)
        return 0;
    Nestovar::closeDot(handle);
    Nestovar::closeRes(handle);
    delete handle;
    return 1;
}

int scrinfo_expandenvironmentstrings(const char* text, char* buffer, int size)
{
    return Nestovar::guarded(0, [&] {
        if (buffer == nullptr || size < 1)
            return 0;
        std::string copy = text != nullptr ? text : "";
        if (copy.size() > static_cast<std::size_t>(size - 1))
            copy.resize(static_cast<std::size_t>(size - 1));
        const std::string result = expanded(copy);
        const std::size_t n = std::min(result.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, result.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    });
}

int scrinfo_get_error(const scrinfo_handle* handle)
{
    return handle != nullptr ? handle->status : lastOpenError;
}

} // extern "C"

#include "Paths.h"

#include <Dottavel/ScreensContainer.h>
#include <Fylgrin/Fylgrin.h>
#include <Nestovar/Nestovar.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Kovaterm {

namespace {

std::string Expand(const std::string& text)
{
    std::vector<char> buffer(4097, '\0');
    scrinfo_expandenvironmentstrings(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

} // namespace

std::string NormaliseFolder(const char* folder)
{
    std::string text = (folder != nullptr && folder[0] != '\0') ? std::string(folder)
                                                                  : Screening::SCRScreensContainer::getScreensPath();
    if (text.empty())
        return std::string();
    text = Expand(text);
    if (text.empty())
        return std::string();
    std::replace(text.begin(), text.end(), '\\', '/');
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '/'))
        text.pop_back();
    text += '/';
    return text;
}

bool EqualsNoCase(const std::string& first, const std::string& second)
{
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(first[i])) != std::tolower(static_cast<unsigned char>(second[i])))
            return false;
    }
    return true;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && EqualsNoCase(text.substr(0, n), prefix);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameFolder(const std::string& first, const std::string& second)
{
    if (EqualsNoCase(first, second))
        return true;
    std::error_code error;
    const bool same = std::filesystem::equivalent(first.empty() ? "." : first, second.empty() ? "." : second, error);
    return !error && same;
}

bool IsSingleName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

std::string FindFile(const std::string& folder, const std::string& name)
{
    std::error_code error;
    const std::string exact = folder + name;
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name) && it->is_regular_file(error))
            return folder + entry;
    }
    return std::string();
}

std::string DotFileFailure(const std::string& folder, const std::string& code)
{
    // The dot files are found case-blind: so is what stands in place of one.
    const std::string file = Fylgrin::existingPath(folder + "scrinfo_" + code + ".dat");
    if (file.empty())
        return std::string();
    const int fd = open_regular_utf8(file.c_str());
    if (fd >= 0) {
        ::close(fd);
        return std::string();
    }
    return Fylgrin::openFailureText(file);
}

} // namespace Kovaterm

// Finding files on disk: exact spelling first, then a case-blind match of each component.
#include "PathLookup.h"

#include "AsciiText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Cadrillo {
namespace {

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// The byte-smallest entry of folder whose name equals component ignoring case, so that the
// choice among names differing only in case is stable.
std::optional<std::string> caseBlindEntry(const std::string& folder, const std::string& component)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (equalsIgnoringCase(name, component) && (!best || name < *best))
            best = std::move(name);
    }
    return best;
}

} // namespace

std::optional<std::string> findExisting(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    if (exists(path))
        return path;

    std::string found = path.front() == '/' ? "/" : "";
    const bool trailingSlash = path.back() == '/';
    std::size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue; // leading, doubled or trailing "/"
        const std::string folder = found;
        if (!first && found.back() != '/')
            found.push_back('/');
        first = false;
        const std::string candidate = found + component;
        if (component == "." || component == ".." || exists(candidate)) {
            found = candidate;
            continue;
        }
        const std::optional<std::string> entry = caseBlindEntry(folder, component);
        if (!entry)
            return std::nullopt;
        found += *entry;
    }
    if (trailingSlash && !found.empty() && found.back() != '/')
        found.push_back('/');
    return exists(found) ? std::optional<std::string>(found) : std::nullopt;
}

std::string absolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec)
        return path;
    std::string folder = current.string();
    if (folder.back() != '/')
        folder.push_back('/');
    return path.compare(0, 2, "./") == 0 ? folder + path.substr(2) : folder + path;
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative matching with one backtrack point: linear in practice, no recursion depth.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool matchingFiles(const std::string& folder, std::string_view pattern, std::vector<std::string>& names)
{
    names.clear();
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        // Only what a reader can open: no folders, pipes, devices, dangling links or loops.
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        std::string name = it->path().filename().string();
        if (wildcardMatch(pattern, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace Cadrillo

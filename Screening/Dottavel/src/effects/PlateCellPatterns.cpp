// The listing of the PlateCell pattern tiles and the positions screen records store for them.
#include <Dottavel/PlateCell.h>
#include <Dottavel/ScreensContainer.h>

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr const char* kPatternMask = "PlateCell*.csb";

std::vector<std::string> sortedPatterns()
{
    std::vector<std::string> names;
    CPlateCell::ListPlateCellPatterns(names);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string GetPlateCellPatternFolder()
{
    const char* env = std::getenv("KOVATERM_PLATECELLPATTERNS");
    std::string folder = env != nullptr ? env : Screening::SCRScreensContainer::getScreensPath();
    // The separator is added even to a text that ends with one.
    if (!folder.empty())
        folder += '/';
    return folder;
}

unsigned CPlateCell::ListPlateCellPatterns(std::vector<std::string>& names)
{
    names.clear();
    const std::string folder = GetPlateCellPatternFolder();
    cdl_search* search = fsinit(0, kPatternMask, folder.empty() ? nullptr : folder.c_str());
    if (search != nullptr) {
        std::vector<char> path(CDL_PATH_MAX, '\0');
        while (fsearch(search, path.data()) > 0 && path[0] != '\0') {
            char name[CDL_NAME_MAX] = {0};
            if (fparse_n(name, sizeof name, path.data(), "", "NAME,TYPE") != 0 && name[0] != '\0')
                names.emplace_back(name);
        }
        fsfree(search);
    }
    if (names.empty()) {
        std::printf("WARNING: No PlateCell Patterns Found at %s\n", folder.c_str());
        std::fflush(stdout);
    }
    return static_cast<unsigned>(names.size());
}

int FindPlateCellPatternIndex(const std::string& name)
{
    const std::vector<std::string> names = sortedPatterns();
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string GetPlateCellPatternName(int position)
{
    if (position < 0)
        return "";
    const std::vector<std::string> names = sortedPatterns();
    return static_cast<size_t>(position) < names.size() ? names[static_cast<size_t>(position)] : "";
}

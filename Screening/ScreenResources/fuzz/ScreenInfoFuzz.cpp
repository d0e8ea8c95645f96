// Fuzz entry over a screen information file and a screen resource file: the input holds the
// information file of a dot "F", a NUL byte and the resource file. The information file is
// installed as "scrinfo_f.dat" and as the file of the original dot it names, the resource file
// under every name those files give it; then the template loader, the customised-screen loader
// (also in view mode) and the dot listings run over the folder.
#include <Kovaterm/ScrParameters.h>
#include <Kovaterm/ScrResMgr.h>

#include <Nestovar/Nestovar.h>

#include <TestSupport/FuzzInputFile.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool PlainName(const std::string& name)
{
    return !name.empty() && name.size() < 100 && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

void WriteFile(const fs::path& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("kovaterm-scrinfo/input");
    const fs::path folder = input.write(data, 0).parent_path() / "screens";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* split = size != 0 ? static_cast<const char*>(std::memchr(bytes, 0, size)) : nullptr;
    const size_t infoSize = split != nullptr ? static_cast<size_t>(split - bytes) : size;
    const char* table = split != nullptr ? split + 1 : bytes + size;
    const size_t tableSize = static_cast<size_t>(bytes + size - table);
    WriteFile(folder / "scrinfo_f.dat", bytes, infoSize);

    const std::string dir = folder.string() + "/";
    if (scrinfo_handle* info = scrinfo_open(dir.c_str())) {
        char original[200] = {0};
        std::vector<std::string> dots = {"F"};
        if (scrinfo_get_original_dot(info, "F", original, sizeof original) && PlainName(original)) {
            std::string lower = original;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower != "f")
                WriteFile(folder / ("scrinfo_" + lower + ".dat"), bytes, infoSize);
            dots.push_back(original);
        }
        for (const std::string& dot : dots) {
            for (const char* type : {"100", "def", "inkjet"}) {
                for (const int resolution : {4000, 2540}) {
                    const char* name = scrinfo_get_resfilename(info, dot.c_str(), type, resolution);
                    if (name != nullptr && PlainName(name))
                        WriteFile(folder / name, table, tableSize);
                }
            }
        }
        scrinfo_close(info);
    }

    CQN_ErrorHandler parent("FUZZ");
    for (const double lowest : {0.0, 100.0}) {
        ScrResMgr mgr(&parent);
        if (mgr.Load_AllScreenSpecs_Template("F", "", dir.c_str(), dir.c_str(), lowest, 200.0) == 0)
            mgr.GetFilteredScrEntry(45.0, 150.0, nullptr, nullptr);
    }
    for (const int view : {0, 1}) {
        ScrResMgr mgr(&parent);
        mgr.SetCustomscreenViewMode(view);
        for (const int resolution : {4000, 2540})
            mgr.Load_AllScreenSpecs_FromDatabase("F", resolution, "100", nullptr, dir.c_str(), dir.c_str());
    }
    ScrResMgr listing(&parent);
    std::vector<CScrParameters> list;
    listing.getDotShapesAndParamsFromPath(dir, "", list);
    int count = 0;
    _scrinfo_list* dots = nullptr;
    if (listing.getInstalledDotShapes(dir, &count, &dots) == 0)
        delete[] dots;
    return 0;
}

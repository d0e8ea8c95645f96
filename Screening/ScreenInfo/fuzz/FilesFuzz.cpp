// Fuzz entry over a dot file and its screen resource file: the input up to its first NUL byte is
// the dot file "scrinfo_F.dat", the rest the resource file "R.re2". Every reading function runs
// over them into records and buffers of exactly their size, so that a write beyond a field is
// caught, and every text must come back terminated.
#include <Nestovar/Nestovar.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <size_t N>
void terminated(const char (&text)[N])
{
    check(std::memchr(text, 0, N) != nullptr);
}

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::filesystem::path made = base / ("nestovar-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made, error);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return made;
    }();
    return path;
}

void writeFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen((folder() / name).string().c_str(), "wb");
    check(file != nullptr);
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void readResources(scrinfo_handle* h, const char* type)
{
    auto resolutions = std::make_unique<int[]>(8);
    int count = 0;
    scrinfo_list_resolutions(h, "F", type, resolutions.get(), 8, &count);
    for (int r = 0; r < count && r < 8; ++r) {
        const int resolution = resolutions[r];
        const char* name = scrinfo_get_resfilename(h, "F", type, resolution);
        check(name == nullptr || std::strlen(name) <= 99);
        auto angles = std::make_unique<int[]>(16);
        int angleCount = 0;
        scrinfo_list_angles(h, "F", type, resolution, angles.get(), 16, &angleCount);
        for (int a = 0; a < angleCount && a < 16; ++a) {
            auto rulings = std::make_unique<int[]>(4);
            int rulingCount = 0;
            scrinfo_list_rulings(h, "F", type, resolution, angles[a], rulings.get(), 4, &rulingCount);
            int lo = 0;
            int hi = 0;
            scrinfo_get_minmaxruling(h, "F", type, resolution, angles[a], &lo, &hi);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = size > 0 ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
    const size_t dotSize = split != nullptr ? static_cast<size_t>(split - data) : size;
    writeFile("scrinfo_F.dat", data, dotSize);
    writeFile("R.re2", split != nullptr ? split + 1 : data, split != nullptr ? size - dotSize - 1 : 0);

    scrinfo_handle* h = scrinfo_open(folder().string().c_str());
    check(h != nullptr);
    auto dots = std::make_unique<_scrinfo_list[]>(2);
    int count = 0;
    scrinfo_list_dots(h, dots.get(), 2, &count);
    for (int i = 0; i < count && i < 2; ++i) {
        terminated(dots[i].name);
        terminated(dots[i].display_name);
    }
    auto name = std::make_unique<char[]>(16);
    if (scrinfo_dotname(h, "F", name.get(), 16))
        check(std::memchr(name.get(), 0, 16) != nullptr);

    auto types = std::make_unique<_scrinfo_list[]>(3);
    int typeCount = 0;
    if (scrinfo_list_types(h, "F", types.get(), 3, &typeCount)) {
        for (int i = 0; i < typeCount && i < 3; ++i) {
            terminated(types[i].name);
            const std::string type = types[i].name;
            readResources(h, type.c_str());
        }
    }
    scrinfo_list_anglesystems(h, "F", types.get(), 3, &typeCount);

    auto advanced = std::make_unique<advanced_parameters_t>();
    scrinfo_get_advanced_parameters(h, "F", advanced.get());
    terminated(advanced->curve);
    auto groove = std::make_unique<wendrill_properties_t>();
    scrinfo_get_wendrill_properties(h, "F", groove.get());
    terminated(groove->original_dot);
    terminated(groove->dot);
    auto highlight = std::make_unique<quillon_properties_t>();
    scrinfo_get_quillon_properties(h, "F", highlight.get());
    terminated(highlight->original_dot);
    auto cell = std::make_unique<cellcenter_properties_t>();
    scrinfo_get_cellcenter_properties(h, "F", cell.get());
    auto plate = std::make_unique<platecell_properties_t>();
    scrinfo_get_platecell_properties(h, "F", plate.get());
    terminated(plate->pattern);
    auto rings = std::make_unique<concentric_properties_t>();
    scrinfo_get_concentric_properties(h, "F", rings.get());
    auto filter = std::make_unique<outputfilter_properties_t>();
    scrinfo_get_outputfilter(h, "F", filter.get());
    auto original = std::make_unique<char[]>(8);
    if (scrinfo_get_original_dot(h, "F", original.get(), 8))
        check(std::memchr(original.get(), 0, 8) != nullptr);
    scrinfo_close(h);
    return 0;
}

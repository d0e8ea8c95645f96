// Fuzz entry point of the curve archive unpacker: arbitrary bytes as an archive are refused or
// unpacked into the unpack folder, and nothing is ever written outside it, whatever the member
// names say ("../", absolute names, "\" separators).
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithFilePacker.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Setup {
    TestSupport::FuzzInputFile archive{"input.zip"};
    fs::path root = archive.folder() / "root";
    fs::path unpack = root / "unpacked";
    Sarnith::Sarnith_TResourceMgr* lib = nullptr;
    Setup()
    {
        fs::create_directories(root / "refdgc");
        SarnithSetLogFunction(nullptr, nullptr);
        lib = SarnithInitByRootDir(root.string().c_str(), 0);
        if (!lib)
            std::abort();
    }
    ~Setup() { SarnithExit(lib); }
};

void freeList(char** names)
{
    if (!names)
        return;
    for (char** name = names; *name; ++name)
        std::free(*name);
    std::free(names);
}

// Every file below the run's folder is the archive itself, the empty refdgc folder of the root or
// inside the unpack folder.
void checkNothingOutside(const Setup& setup)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(setup.archive.folder(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path path = it->path();
        if (path == setup.archive.path() || path == setup.root || path == setup.root / "refdgc" ||
            path == setup.unpack)
            continue;
        const std::string text = path.lexically_normal().string();
        const std::string inside = (setup.unpack / "").lexically_normal().string();
        if (text.compare(0, inside.size(), inside) != 0)
            std::abort(); // a member left the unpack folder
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::string archive = setup.archive.write(data, size).string();
    std::error_code ec;
    fs::remove_all(setup.unpack, ec);
    fs::create_directories(setup.unpack);
    Sarnith::Sarnith_TPacker* packer =
        SarnithFilePackerOpen(setup.lib, archive.c_str(), setup.unpack.string().c_str());
    if (!packer)
        return 0;
    freeList(SarnithFilePackerListAllResourcesInPack(setup.lib, packer));
    freeList(SarnithFilePackerListExistingResources(setup.lib, packer));
    SarnithFilePackerUnpack(setup.lib, packer, 1);
    SarnithFilePackerClose(setup.lib, packer);
    checkNothingOutside(setup);
    return 0;
}

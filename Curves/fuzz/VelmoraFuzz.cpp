// Fuzz entry: arbitrary bytes read as a screen DGC and as a Velmora strategy, then queried.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <Sarnith/Curve.h>
#include <Sarnith/CurveFactory.h>
#include <Sarnith/Exception.h>
#include <Sarnith/Sarnith.h>

namespace {

// An empty curve root for the run, removed at exit.
struct FuzzRoot {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::to_string(getpid()));
    Sarnith::Sarnith_TResourceMgr* lib = nullptr;
    FuzzRoot()
    {
        std::filesystem::create_directories(path / "refdgc");
        SarnithSetLogFunction(nullptr, nullptr);
        lib = SarnithInitByRootDir(path.string().c_str(), 0);
    }
    ~FuzzRoot()
    {
        SarnithExit(lib);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

Sarnith::Sarnith_TResourceMgr* Library()
{
    static FuzzRoot root;
    return root.lib;
}

void Query(Sarnith::TCurve* curve)
{
    if (!curve)
        return;
    const Sarnith::Sarnith_TContext contexts[] = {
        {"Cyan", "process", "round", 133, 45, SARNITH_CT, ""},
        {"Spot", "", "ellipse", 150, 7.5, SARNITH_LW, ""},
        {"", "", "", 0, -5, 0, ""},
    };
    for (const auto& context : contexts) {
        try {
            curve->GetCompensationValue(50, context);
        } catch (const Sarnith::Exception&) {
        }
    }
    std::vector<std::string> files;
    curve->GetDependentResources(files);
    char* bytes = nullptr;
    curve->WriteByteStream(&bytes);
    std::free(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"fuzz.scrdgc", "fuzz.velmora"}) {
        Sarnith::TCurve* curve = Sarnith::CreateCurve(text.c_str(), text.size(), name, 0, Library());
        Query(curve);
        delete curve;
    }
    return 0;
}

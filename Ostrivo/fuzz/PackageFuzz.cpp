// Fuzz entry: layout package import over arbitrary bytes, into the layout store of a temporary
// installation made once per process; an imported layout is removed again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/FuzzInputFile.h>

namespace {

struct Installation {
    TestSupport::FuzzInputFile input{"package.zip"};
    bool started = false;
    Installation()
    {
        const std::filesystem::path root = input.folder() / "root";
        std::filesystem::create_directories(root / "cmn");
        std::filesystem::create_directories(input.folder() / "w");
        {
            std::ofstream calib(root / "cmn" / "calib.res");
            calib << "[Cal]\nNRDEV = 4\nNRPATCHES = 1\nCOORD0 = 0 0 0 0\n";
        }
        started = TCMS_MeasureInit(TCMS_Init(root.string() + "/", (input.folder() / "w").string() + "/", nullptr,
                                             false, false)) == 0;
    }
    ~Installation() { TCMS_MeasureEnd(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Installation installation;
    if (!installation.started)
        return 0;
    const std::string path = installation.input.write(data, size).string();
    if (TCMS_LayoutImportFP(path.c_str(), "Imported") == 0 || TCMS_LayoutExists("Imported")) {
        TCMS_LayoutGetNrPages("Imported");
        TCMS_LayoutRemove("Imported");
    }
    return 0;
}

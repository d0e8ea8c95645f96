// Fuzz entry point of the ASCII curve import: arbitrary bytes as a measured-values text file read
// with the decimal point and with the decimal comma, the curve queried and closed.
#include <Sarnith/Context.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Setup {
    TestSupport::FuzzInputFile file{"values.txt"};
    Sarnith::Sarnith_TResourceMgr* lib = nullptr;
    Setup()
    {
        SarnithSetLogFunction(nullptr, nullptr);
        lib = SarnithInitByRootDir(file.folder().string().c_str(), 0);
        if (!lib)
            std::abort();
    }
    ~Setup() { SarnithExit(lib); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::string path = setup.file.write(data, size).string();
    for (char separator : {'.', ','}) {
        Sarnith::Sarnith_TResource* resource = SarnithDGCNewFromASCIIFile(setup.lib, path.c_str(), 0, separator);
        if (resource)
            SarnithResourceClose(setup.lib, resource);
    }
    return 0;
}

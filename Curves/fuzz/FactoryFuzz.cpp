// Fuzz entry point: kind detection and construction of a curve from arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <Sarnith/CurveFactory.h>
#include <Sarnith/Exception.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

namespace {

// The first byte picks the name; the rest are the file bytes.
const char* const kNames[] = {"c.dgc", "c.DGCX",   "c.dgcref", "c.scrdgc", "c.velmora", "c.corvx",
                              "c.qrt", "Identity", "c.txt",    "c.",       "<A50>",     "noext"};

struct Setup {
    Setup()
    {
        SarnithSetLogFunction(nullptr, nullptr);
        lib = SarnithInitByRootDir("/", 0);
    }
    Sarnith::Sarnith_TResourceMgr* lib;
};

// What the resource layer keeps: a usable curve or one with a warning status.
bool Accepted(int status)
{
    return status >= 0 || status == -51 || status == -52 || status == -54 || status == -57;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const size_t count = sizeof kNames / sizeof kNames[0];
    std::string name = kNames[data[0] % count];
    int hint = (data[0] / count) % 2 ? 32 : 239;
    // The bytes as LoadFile gives them: exactly sized, with a NUL behind.
    std::vector<char> bytes(data + 1, data + size);
    bytes.push_back('\0');
    Sarnith::GetCurveTypeFromName(bytes.data(), size - 1, name, hint);
    // A curve that cannot be read is refused by its status or by the library's exception.
    try {
        std::unique_ptr<Sarnith::TCurve> curve(
            Sarnith::CreateCurve(bytes.data(), size - 1, name, hint, setup.lib));
        if (!curve || !Accepted(curve->GetStatus()))
            return 0;
        std::unique_ptr<Sarnith::TCurve> copy(Sarnith::CloneCurve(*curve));
        Sarnith::Sarnith_TContext context;
        double table[3];
        curve->GetCompensationTable(3, table, context);
        char* written = nullptr;
        curve->WriteByteStream(&written);
        std::free(written);
    } catch (const Sarnith::Exception&) {
    }
    return 0;
}

// Fuzz entry point of the transfer curve set import: arbitrary bytes read as a ".qrt" file and
// converted into a new Velmora strategy, which saves one curve file per separation into the curve
// root. The strategy written then must read back, and from then on write the same bytes again.
#include "FuzzSetup.h"

#include "strategy/QRTStrategy.h"
#include "velmora/VelmoraStrategy.h"

#include <Sarnith/Context.h>
#include <Sarnith/Exception.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Written(Sarnith::TCurve& curve)
{
    char* buffer = nullptr;
    const int length = curve.WriteByteStream(&buffer);
    std::string bytes = buffer && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return bytes;
}

[[noreturn]] void Fail(const char* what, int status)
{
    std::fprintf(stderr, "transfer curve set import: %s (status %d)\n", what, status);
    std::abort();
}

// What the resource layer keeps: a usable curve or one with a warning status.
bool Kept(int status)
{
    return status == 0 || status == -51 || status == -52 || status == -54 || status == -57;
}

void Query(Sarnith::DGC_TVelmoraStrategy& strategy)
{
    const Sarnith::Sarnith_TContext contexts[] = {
        {"Cyan", "process", "round", 133, 45, SARNITH_CT, ""},
        {"Spot", "designer", "", 0, 0, SARNITH_LW, ""},
    };
    for (const auto& context : contexts) {
        try {
            strategy.GetCompensationValue(50, context);
        } catch (const Sarnith::Exception&) {
        }
    }
    std::vector<std::string> files;
    strategy.GetDependentResources(files);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DgcFuzz::TempRoot root;
    Sarnith::Sarnith_TResourceMgr* lib = root.Lib();
    lib->ClearLastError();
    // NUL-terminated, as the file loading hands the bytes to the reader.
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Sarnith::DGC_TQRTStrategy import(text.c_str(), lib);
        if (Kept(import.GetStatus())) {
            Sarnith::DGC_TVelmoraStrategy strategy(lib);
            strategy.ImportQRT(import, "fuzz");
            if (strategy.GetStatus() >= 0) {
                Query(strategy);
                const std::string first = Written(strategy);
                if (first.empty())
                    Fail("the imported strategy writes nothing", strategy.GetStatus());
                // The new tree writes an empty annotation as a start and an end tag, a read one as
                // an empty element: from the first reading on, the bytes must stay the same.
                Sarnith::DGC_TVelmoraStrategy read(first.c_str(), lib);
                if (!Kept(read.GetStatus()))
                    Fail("the imported strategy written is not read back", read.GetStatus());
                const std::string second = Written(read);
                Sarnith::DGC_TVelmoraStrategy again(second.c_str(), lib);
                if (!Kept(again.GetStatus()))
                    Fail("the strategy written again is not read back", again.GetStatus());
                if (Written(again) != second)
                    Fail("the strategy does not write the same bytes after reading back", again.GetStatus());
            }
        }
    }
    root.RemoveFilesExcept({});
    return 0;
}

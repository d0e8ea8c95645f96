// Fuzz entry: arbitrary bytes read as a curve-set strategy file and as a transfer curve set, then
// queried, copied and written to memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <Sarnith/Context.h>
#include <Sarnith/Exception.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

#include "strategy/CorvaneStrategy.h"
#include "strategy/QRTStrategy.h"

namespace {

// One handle for the whole run with the log discarded; its root is only checked to be a folder.
Sarnith::Sarnith_TResourceMgr* Library()
{
    static Sarnith::Sarnith_TResourceMgr* lib = [] {
        SarnithSetLogFunction(nullptr, nullptr);
        return SarnithInitByRootDir("/", 0);
    }();
    return lib;
}

// What the resource layer keeps: a usable strategy or one with a warning status.
bool Kept(const Sarnith::TCurve& curve)
{
    const int status = curve.GetStatus();
    return status == 0 || status == -51 || status == -52 || status == -54 || status == -57;
}

void Exercise(Sarnith::TXMLStrategyBase& strategy)
{
    const Sarnith::Sarnith_TContext contexts[] = {
        {"Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan"},
        {"Black", "", "", 0, 0, SARNITH_CT, ""},
        {"All", "designer", "", 0, 0, SARNITH_LW, "All"},
        {"", "", "", 0, 0, 0, ""},
    };
    for (const auto& context : contexts) {
        try {
            strategy.GetCompensationValue(50, context);
            strategy.GetCompensationValueInverted(50, context);
            double table[3];
            strategy.GetCompensationTable(3, table, context);
            strategy.GetDotGainValue(50, context);
        } catch (const Sarnith::Exception&) {
        }
    }
    std::vector<std::string> files;
    strategy.GetDependentResources(files);
    char* bytes = nullptr;
    strategy.WriteByteStream(&bytes);
    std::free(bytes);
}

template <typename Strategy>
void Read(const std::string& text)
{
    Sarnith::Sarnith_TResourceMgr* lib = Library();
    lib->ClearLastError();
    Strategy strategy(text.c_str(), lib);
    if (!Kept(strategy))
        return;
    Exercise(strategy);
    Strategy copy(strategy);
    Exercise(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // NUL-terminated, as the file loading hands the bytes to the readers.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read<Sarnith::DGC_TCorvaneStrategy>(text);
    Read<Sarnith::DGC_TQRTStrategy>(text);
    return 0;
}

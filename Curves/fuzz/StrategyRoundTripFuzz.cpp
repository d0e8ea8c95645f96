// Fuzz entry point of the strategy files in both directions: arbitrary bytes read as a curve-set
// strategy (".corvx"), a Velmora strategy (".velmora") and a transfer curve set (".qrt"); what a
// kept strategy writes reads back and writes the very same bytes again.
#include "FuzzSetup.h"

#include "strategy/CorvaneStrategy.h"
#include "strategy/QRTStrategy.h"
#include "velmora/VelmoraStrategy.h"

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

// What the resource layer keeps: a usable strategy or one with a warning status.
bool Kept(int status)
{
    return status == 0 || status == -51 || status == -52 || status == -54 || status == -57;
}

template <typename Strategy>
void RoundTrip(const std::string& text, Sarnith::Sarnith_TResourceMgr* lib, const char* form)
{
    lib->ClearLastError();
    Strategy strategy(text.c_str(), lib);
    if (!Kept(strategy.GetStatus()))
        return;
    const std::string first = Written(strategy);
    if (first.empty())
        return;
    Strategy again(first.c_str(), lib);
    if (!Kept(again.GetStatus())) {
        std::fprintf(stderr, "the %s strategy written is not read back (status %d)\n", form, again.GetStatus());
        std::abort();
    }
    if (Written(again) != first) {
        std::fprintf(stderr, "the %s strategy does not write the same bytes after reading back\n", form);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DgcFuzz::TempRoot root;
    // NUL-terminated, as the file loading hands the bytes to the readers.
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<Sarnith::DGC_TCorvaneStrategy>(text, root.Lib(), "curve-set");
    RoundTrip<Sarnith::DGC_TVelmoraStrategy>(text, root.Lib(), "Velmora");
    RoundTrip<Sarnith::DGC_TQRTStrategy>(text, root.Lib(), "transfer curve set");
    return 0;
}

// Fuzz entry point: the old-format reader, its smoothing and its upgrade over arbitrary bytes.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DGC_TDGCV0.h"

#include <Sarnith/Context.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    Sarnith::DGC_TDGCV0 old(bytes.data(), size, DgcFuzz::Library());
    if (old.GetStatus() < 0)
        return 0;
    const Sarnith::Sarnith_TContext context;
    double table[11];
    old.GetCompensationTable(11, table, context);
    old.GetCompensationValue(37.5, context);
    Sarnith::DGC_TDGC upgraded(DgcFuzz::Library());
    Sarnith::UpgradeFromOldFormat(old, DgcFuzz::Library(), upgraded);
    return 0;
}

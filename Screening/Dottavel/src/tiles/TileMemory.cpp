// The per-thread failure switch of tile allocations.
#include "TileMemory.h"

namespace {
thread_local int failAfter = -1;
}

void TileMemory_FailAfter(int count)
{
    failAfter = count;
}

bool TileMemory_NextFails()
{
    if (failAfter < 0)
        return false;
    if (failAfter == 0) {
        failAfter = -1;
        return true;
    }
    --failAfter;
    return false;
}

// Allocation of tile arrays: nothrow, with a per-thread failure switch so that tests can show
// that a short of memory leaves a tile as it was.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstddef>
#include <new>

// The allocation after count further successful ones fails (count -1: none fails). Per thread.
DOTTAVEL_EXPORT void TileMemory_FailAfter(int count);
DOTTAVEL_EXPORT bool TileMemory_NextFails();

template <class T>
T* tile_new(std::size_t count)
{
    if (TileMemory_NextFails())
        return nullptr;
    return new (std::nothrow) T[count == 0 ? 1 : count];
}

// Test helpers for multi-threshold tiles: reading and writing one pixel's flip list and the flip
// lists of the whole box for the tile checksum.
#pragma once

#include <Dottavel/MultithresholdSsb.h>

#include <vector>

namespace FlipSupport {

inline std::vector<int> Get(const CMultithresholdSsb& tile, int v, int h)
{
    const flippix* c = tile.Flips(v, h);
    if (c == nullptr || c->nflips <= 0)
        return {};
    return std::vector<int>(c->flips, c->flips + c->nflips);
}

// Replaces the pixel's list (appends without the on/off check).
inline void Set(CMultithresholdSsb& tile, int v, int h, const std::vector<int>& levels)
{
    flippix* c = tile.Flips(v, h);
    c->nflips = 0;
    for (int l : levels)
        tile.UpdateFlips(v, h, l, 0);
}

// Every box position's list in row order, outside positions as empty lists.
inline std::vector<std::vector<int>> All(const CMultithresholdSsb& tile)
{
    std::vector<std::vector<int>> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            out.push_back(Get(tile, v, h));
    return out;
}

} // namespace FlipSupport

// The threshold of a tile at any position, the position wrapped into the tile first.
#pragma once

#include <Dottavel/Ssb.h>

inline int thresholdAt(const Ssb& tile, int v, int h)
{
    tile.Normalise_fast(v, h);
    return tile.Pixel(v, h)->thr;
}

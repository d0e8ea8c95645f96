// Per row of a tile's box the first run of pixels that the tile marks inside (threshold not -3):
// a window row that lies within it reaches its pixels without wrapping any of them.
#pragma once

#include <Dottavel/Ssb.h>

#include <cstddef>
#include <vector>

// from[v] .. to[v]: row v's run (from > to when the row has none).
inline void FirstInsideRuns(const Ssb& tile, std::vector<int>& from, std::vector<int>& to)
{
    const int side = tile.getA() + tile.getB();
    from.assign(static_cast<std::size_t>(side), 1);
    to.assign(static_cast<std::size_t>(side), 0);
    for (int v = 0; v < side && tile.Pixel(0, 0) != nullptr; ++v) {
        int h = 0;
        while (h < side && tile.Pixel(v, h)->thr == -3)
            ++h;
        int end = h;
        while (end < side && tile.Pixel(v, end)->thr != -3)
            ++end;
        if (end > h) {
            from[static_cast<std::size_t>(v)] = h;
            to[static_cast<std::size_t>(v)] = end - 1;
        }
    }
}

// Whether columns first .. last of the row lie within its run (false for a row outside the box).
inline bool WithinInsideRun(const std::vector<int>& from, const std::vector<int>& to, int row, int first, int last)
{
    return row >= 0 && static_cast<std::size_t>(row) < from.size() && first >= from[static_cast<std::size_t>(row)] &&
           last <= to[static_cast<std::size_t>(row)];
}

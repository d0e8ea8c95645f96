// Test helpers for the highlight effect: records, tiles with their order values, activation, and
// the printed pixels and connected clusters of a tile at a level.
#pragma once

#include "../../src/effects/Tavernel_Priv.h"
#include "EffectSupport.h"

#include <Dottavel/Vindral.h>

#include <functional>
#include <memory>
#include <vector>

namespace TavernelSupport {

// The defaults with a highlight of mindot pixels of a transition type; no shadow effect.
inline quillon_properties_t Params(int mindot, int type)
{
    quillon_properties_t p = CTavernel_Priv::Defaults();
    p.mindot = mindot;
    p.progressive_h = type;
    return p;
}

// A classic round-dot tile whose order values are its thresholds, as the group leaves them.
inline std::unique_ptr<Vindral> Tile(int A, int B, int M, int N, int maxlevel)
{
    auto tile = EffectSupport::ClassicTile(A, B, M, N, maxlevel, 4000.0);
    if (tile == nullptr)
        return nullptr;
    const int side = A + B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            tile->Pixel(v, h)->secondary = tile->Pixel(v, h)->thr;
    return tile;
}

// An effect bound to record and given the tile (nominal ruling 150).
struct Bound {
    scrparams record = EffectSupport::EmptyRecord();
    CTavernel_Priv effect;
    int Activate(const quillon_properties_t& p, Vindral& tile)
    {
        record.quillon = p;
        effect.Init(&record);
        return effect.setOriginalScreen(&tile, 0, 0, 150.0, 1);
    }
};

// Whether box pixel (v, h) prints at level L: above its threshold, or after an odd number of
// flips at or below L.
inline bool Prints(const CMultithresholdSsb& tile, int v, int h, int L)
{
    const int t = tile.Pixel(v, h)->thr;
    if (t == -3)
        return false;
    if (const flippix* f = tile.Flips(v, h)) {
        int n = 0;
        for (int k = 0; k < f->nflips; ++k)
            n += f->flips[k] <= L;
        return n % 2 == 1;
    }
    return t >= 0 && t < L;
}

// Sizes of the 4-connected clusters of the tile's pixels for which in(v, h) holds, across the
// tile's periodic edges.
inline std::vector<int> ClusterSizes(const Ssb& tile, const std::function<bool(int, int)>& in)
{
    const int side = tile.getA() + tile.getB();
    std::vector<char> seen(static_cast<size_t>(side) * side, 0);
    std::vector<int> sizes;
    std::vector<std::pair<int, int>> stack;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            if (tile.Pixel(v, h)->thr == -3 || seen[size_t(v) * side + h] || !in(v, h))
                continue;
            int size = 0;
            stack.push_back({v, h});
            seen[size_t(v) * side + h] = 1;
            while (!stack.empty()) {
                auto [pv, ph] = stack.back();
                stack.pop_back();
                ++size;
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& s : d) {
                    int nv = pv + s[0], nh = ph + s[1];
                    tile.Normalise_fast(nv, nh);
                    if (seen[size_t(nv) * side + nh] || !in(nv, nh))
                        continue;
                    seen[size_t(nv) * side + nh] = 1;
                    stack.push_back({nv, nh});
                }
            }
            sizes.push_back(size);
        }
    return sizes;
}

} // namespace TavernelSupport

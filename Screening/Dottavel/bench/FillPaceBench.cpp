// Timings of the fills a user waits for per tile: the Velkor fill through the derived entry at
// 2400 dpi and 240 lpi (dots of 2 x 3 pixels, factor 6, pattern 341, a 2046 x 2046 tile), and the
// standard fill of dot shapes 0, 1, 3, 5 and 51 on the 45 degree 150 lpi supercell at 2400 dpi
// that the parameter search gives (A = B = 249, M = 0, N = 22: 124,002 pixels, 484 dots). Each
// reports ms per tile, the output checksum and the peak resident size. The Velkor ordering
// alone and the random cluster-growth fill are timed in StochasticBench and TileBench.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"
#include "TimedTile.h"

#include <benchmark/benchmark.h>

namespace {

void BM_VelkorDerived(benchmark::State& state)
{
    timedTile(state, [] {
        Ssb tile;
        int chain = 0, swap = 0, mid = 0;
        if (tile.MakeVelkor(2400.0, 240.0, 45.0, 401, 0, nullptr, &chain, &swap, &mid) != 0)
            return 0u;
        return TileSupport::TileChecksum(tile);
    });
}

void BM_StandardFillShape(benchmark::State& state)
{
    const int shape = static_cast<int>(state.range(0));
    timedTile(state, [shape] {
        Ssb tile;
        if (tile.Init(249, 249, 0, 22, 0, 1) != 0 || tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, 1, 0) != 0)
            return 0u;
        return TileSupport::TileChecksum(tile);
    });
}

} // namespace

BENCHMARK(BM_StandardFillShape)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->Arg(51)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorDerived)->Iterations(1)->Unit(benchmark::kMillisecond);

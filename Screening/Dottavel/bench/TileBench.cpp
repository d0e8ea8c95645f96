// Timings of the random cluster-growth fill and of the cluster and repositioning operations on a
// 150 lpi supercell at 2400 dpi (A 48, B 64, M 3, N 4: a dot cell of 16 pixels). Each run
// reports the peak resident size and the checksum of its output tile.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"
#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FillWithRnd(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    unsigned crc = 0;
    for (auto _ : state) {
        Ssb tile;
        tile.InitRnd(0, side, 7, 8, nullptr, 1, 0, 1);
        crc = TileSupport::TileChecksum(tile);
    }
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_FillWithRnd)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AssignClusterIdx(benchmark::State& state)
{
    Ssb tile;
    tile.InitRnd(48, 64, 7, 8, nullptr, 1, 0, 1);
    tile.DeAllocate();
    tile.Init(48, 64, 3, 4, 0, 1);
    for (int v = 0; v < 112; ++v)
        for (int h = 0; h < 112; ++h)
            if (tile.Pixel(v, h)->thr == -1)
                tile.Pixel(v, h)->thr = (v * 112 + h) % 6400;
    unsigned crc = 0;
    for (auto _ : state) {
        tile.AssignClusterIdx(nullptr, 1);
        crc = TileSupport::TileChecksum(tile);
    }
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_AssignClusterIdx)->Unit(benchmark::kMillisecond);

void BM_Repos(benchmark::State& state)
{
    // One fill; every run repositions the light tenth of its dot pixels from the same start.
    Ssb tile;
    tile.InitRnd(48, 64, 7, 1, nullptr, 1, 0, 1);
    tile.Invalidate(640); // the darker pixels become free positions to move to
    std::vector<int> start;
    for (int v = 0; v < 112; ++v)
        for (int h = 0; h < 112; ++h)
            start.push_back(tile.Pixel(v, h)->thr);
    unsigned crc = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int v = 0; v < 112; ++v)
            for (int h = 0; h < 112; ++h)
                tile.Pixel(v, h)->thr = start[static_cast<size_t>(v * 112 + h)];
        state.ResumeTiming();
        tile.Repos(640, 2);
    }
    crc = TileSupport::TileChecksum(tile);
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_Repos)->Unit(benchmark::kMillisecond);

} // namespace

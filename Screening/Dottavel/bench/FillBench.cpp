// Timings of the standard fill for every fill method that sets thresholds, and of the ordering
// alone for methods 0, 1, 3 and 99, on axis-parallel round-dot tiles of 10^4, 10^6 and 10^7
// pixels (a dot every 10 pixels): ns per pixel, the peak resident size and the output checksum.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"
#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>

namespace {

// Side and dots per side for about 10^4, 10^6 and 10^7 pixels.
void tileOf(int64_t pixels, int& side, int& dots)
{
    side = pixels >= 10000000 ? 3160 : (pixels >= 1000000 ? 1000 : 100);
    dots = side / 10;
}

void BM_Fill(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    int side = 0;
    int dots = 0;
    tileOf(state.range(1), side, dots);
    unsigned crc = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Ssb tile;
        tile.Init(0, side, 0, dots, 0, 1);
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        crc = TileSupport::TileChecksum(tile);
        state.ResumeTiming();
    }
    const double pixels = double(side) * side;
    state.counters["ns_per_pixel"] = ns / pixels / static_cast<double>(state.iterations());
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The ordering of a filled tile again, from the heights and clusters the fill left.
void BM_Ordering(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    int side = 0;
    int dots = 0;
    tileOf(state.range(1), side, dots);
    Ssb tile;
    tile.Init(0, side, 0, dots, 0, 1);
    tile.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0);
    double ns = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (method == 0)
            tile.Stuf_sortAdv();
        else
            tile.Stuf_sortAdv2(0, method == 1 ? 0 : (method == 3 ? 2 : 3), -1);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    const double pixels = double(side) * side;
    state.counters["ns_per_pixel"] = ns / pixels / static_cast<double>(state.iterations());
    state.counters["crc"] = TileSupport::TileChecksum(tile);
    state.counters["peak_rss_mb"] = peakRssMb();
}

void sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> methods)
{
    for (const int method : methods)
        for (const int64_t pixels : {10000LL, 1000000LL, 10000000LL})
            b->Args({method, pixels});
}

// Every fill method that changes thresholds; the orderings of methods 0, 1, 3 and 99.
BENCHMARK(BM_Fill)
    ->Apply([](benchmark::internal::Benchmark* b) { sizes(b, {0, 1, 3, 4, 5, 6, 99}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Ordering)
    ->Apply([](benchmark::internal::Benchmark* b) { sizes(b, {0, 1, 3, 99}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

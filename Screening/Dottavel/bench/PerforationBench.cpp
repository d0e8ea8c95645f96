// Timings of the perforations on a 10^6-pixel tile (1000 x 1000, a dot every 10 pixels) for
// perforation radii 2 to 8, and of merging two flip arrays: ms per run, the peak resident size
// and the output checksum of thresholds and flips.
#include <Dottavel/MultithresholdSsb.h>
#include <Nestovar/Nestovar.h>

#include "FlipSupport.h"
#include "TileSupport.h"
#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

constexpr int kSide = 1000;
constexpr int kDots = 100;

// Round dots: the threshold grows with the squared distance from the cell centre; the pattern
// uses a cell shifted by half a period.
void roundDots(Ssb& tile, int shift)
{
    tile.Init(0, kSide, 0, kDots, 256, 1);
    for (int v = 0; v < kSide; ++v)
        for (int h = 0; h < kSide; ++h) {
            const int dv = (v + shift) % 10 - 5;
            const int dh = (h + shift) % 10 - 5;
            tile.Pixel(v, h)->thr = std::min(255, (dv * dv + dh * dh) * 5 + (v * 7 + h) % 5);
        }
}

unsigned crcOf(const CMultithresholdSsb& tile)
{
    const auto flips = FlipSupport::All(tile);
    return TileSupport::TileChecksum(tile, &flips);
}

void run(benchmark::State& state, const char* name, const std::function<int(CMultithresholdSsb&, Ssb&, int)>& op)
{
    const int r = static_cast<int>(state.range(0));
    double ms = 0;
    unsigned crc = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CMultithresholdSsb screen;
        Ssb pattern;
        roundDots(screen, 0);
        roundDots(pattern, 5);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        op(screen, pattern, r);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        crc = crcOf(screen);
        state.ResumeTiming();
    }
    std::printf("%s/%d crc 0x%08x\n", name, r, crc);
    state.counters["ms"] = ms / static_cast<double>(state.iterations());
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_PerfoFlips(benchmark::State& state)
{
    run(state, "PerfoFlips", [](CMultithresholdSsb& s, Ssb& p, int r) { return s.PerfoFlips(p, r); });
}

void BM_PerfoFlipsNew(benchmark::State& state)
{
    run(state, "PerfoFlipsNew", [](CMultithresholdSsb& s, Ssb& p, int r) {
        wendrill_properties_t w{};
        w.stop_original_screen = 0.95;
        w.start_percentage = 0.25;
        w.solid_pattern_percentage = 0.1;
        w.protection_distance = r;
        w.hastransition = 1;
        return s.PerfoFlips_new(p, &w);
    });
}

void BM_PerfoFlipsQor(benchmark::State& state)
{
    run(state, "PerfoFlipsQor", [](CMultithresholdSsb& s, Ssb& p, int r) {
        const int side = p.getA() + p.getB();
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                p.Pixel(v, h)->thr = p.Pixel(v, h)->thr % 3 == 0 ? 1 : 5;
        wendrill_properties_t w{};
        w.stop_original_screen = 1.0;
        w.start_percentage = 0.3;
        w.solid_pattern_percentage = 0.15;
        w.perfoexc = r / 100.0; // protection r, mode 0
        w.hastransition = 1;
        double scale = 0;
        return s.PerfoFlips_QOR(&p, nullptr, &w, scale);
    });
}

void BM_MergeFlips(benchmark::State& state)
{
    run(state, "MergeFlips", [](CMultithresholdSsb& s, Ssb& p, int r) {
        CMultithresholdSsb other;
        roundDots(other, 5);
        other.PerfoFlips(p, r);
        s.ConvertToFlips();
        return s.MergeFlips(other.FlipArray(), 64, 192);
    });
}

} // namespace

BENCHMARK(BM_PerfoFlips)->DenseRange(2, 8, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PerfoFlipsNew)->DenseRange(2, 8, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PerfoFlipsQor)->DenseRange(2, 8, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergeFlips)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Timing of the groove effect on a 150 lpi screen at 2400 dpi (tile 192, 256 with 400 dots):
// the QOR mode end to end through the effect group (the 8x rebuilt 45 degree tile, the AM
// transition and the minimum dots), and the approximate ruling and angle search: ms per run and
// the peak resident size. Run one benchmark per process (--benchmark_filter) for a peak size of
// that case alone.
#include "../src/effects/Wendrill_Priv.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

scrparams grooveRecord()
{
    CEffectGroup defaults(nullptr, nullptr);
    scrparams r = defaults.getScreenEffectParams();
    wendrill_properties_t& w = r.wendrill;
    std::strcpy(w.original_dot, "Round");
    w.pattern_shape = 0;
    w.pattern_scheme = 3;
    w.perfoexc = -95;
    w.perfoshift = 1;
    w.start_percentage = 0.1203;        // AM dots of 12 to 3 pixels
    w.stop_original_screen = 0.40;      // highlight mindot bound 40
    w.solid_pattern_percentage = -0.23; // mindot mode 2, 3 cells
    w.approximate_angle = 30;
    w.approximate_ruling = 600;
    w.resolution = 2400;
    w.hastransition = 1;
    r.quillon.mindot = 3;
    r.quillon.minhole = 0;
    r.advanced.max_super_size_cell_pix = 110000;
    return r;
}

// 150 lpi at 2400 dpi: 2400 * sqrt(12^2 + 16^2) / sqrt(192^2 + 256^2) = 150.
bool classicTile(Vindral& tile)
{
    if (tile.Init(192, 256, 12, 16, 0, 1) != 0 ||
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255) != 0)
        return false;
    tile.setResolution(2400);
    return true;
}

void BM_QorEndToEnd(benchmark::State& state)
{
    const scrparams record = grooveRecord();
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vindral tile;
        if (!classicTile(tile))
            state.SkipWithError("tile");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        CEffectGroup group(&record, nullptr);
        int m = 1, l = 0;
        if (group.ChangeRequiredTileProperties(&tile, 0, 0, 150.0, m, l) != 0 ||
            group.ApplyEffectsOnScreen(&tile, 0, 0, 150.0, m) != 0)
            state.SkipWithError(group.GetErrorBuffer(false).c_str());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.counters["tile_pixels"] = static_cast<double>(tile.getTileArea());
    }
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_ApproximateSearch(benchmark::State& state)
{
    scrparams record = grooveRecord();
    record.wendrill.perfoexc = -1;
    Vindral tile;
    if (!classicTile(tile))
        state.SkipWithError("tile");
    CWendrill_Priv effect;
    effect.Init(&record);
    double ms = 0;
    for (auto _ : state) {
        int multiplier = 0, levels = 255;
        const auto t0 = std::chrono::steady_clock::now();
        if (effect.CalcRequiredTileChanges(&tile, 0, 0, 150, multiplier, levels) != 0)
            state.SkipWithError("CalcRequiredTileChanges failed");
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

BENCHMARK(BM_QorEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApproximateSearch)->Unit(benchmark::kMicrosecond);

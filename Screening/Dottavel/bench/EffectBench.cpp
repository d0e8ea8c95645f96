// Timing of ApplyEffectsOnScreen with the CellCenter effect (defaults and a doubled perforation
// ruling) with and without a press curve on a 10^6-pixel tile (1000 x 1000, a dot every 10 pixels): ms per run
// and the peak resident size.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

void BM_CellCenterWithCurve(benchmark::State& state)
{
    scrparams record{};
    {
        CEffectGroup defaults(nullptr, nullptr);
        record = defaults.getScreenEffectParams();
    }
    record.cellcenter = cellcenter_properties_t{static_cast<int>(state.range(0)), 0.7, 0.01, 1.0, 0.1, 0.8, 0};
    if (state.range(1) != 0)
        std::strcpy(record.advanced.curve, "<D62>");
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vindral tile;
        tile.Init(0, 1000, 0, 100, 0, 1);
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255);
        tile.setResolution(4000);
        CEffectGroup group(&record, nullptr);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (group.ApplyEffectsOnScreen(&tile, 0, 0, 400.0, 1) != 0)
            state.SkipWithError("ApplyEffectsOnScreen failed");
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

// Arguments: the perforation's ruling multiplier, with (1) or without (0) the press curve.
BENCHMARK(BM_CellCenterWithCurve)->Args({1, 1})->Args({2, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

// Timing of the Concentric effect by both paths on a 10^6-pixel tile (1000 x 1000, cells of 20
// pixels: ring curves over a classic tile, and the ring generator over a K 30, L 40 tile), and
// of the PlateCell replacement screen search: ms per run and the peak resident size. Run one
// benchmark per process (--benchmark_filter) for a peak size of that case alone.
#include "../src/effects/Concentric_Priv.h"
#include "../src/effects/PlateCell_Priv.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

scrparams emptyRecord()
{
    CEffectGroup defaults(nullptr, nullptr);
    return defaults.getScreenEffectParams();
}

// Arguments: 0 ring curves, 1 ring generator; PixelAreaLin.
void BM_Concentric(benchmark::State& state)
{
    scrparams record = emptyRecord();
    record.concentric = CConcentric_Priv::Defaults();
    record.concentric.pixel_area_lin = static_cast<int>(state.range(1));
    const bool generator = state.range(0) != 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vindral tile;
        if (generator)
            tile.Init(0, 1000, 40, 30, 0, 1);
        else
            tile.Init(0, 1000, 0, 50, 0, 1);
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255);
        tile.setResolution(2540);
        tile.setKLMFlag(generator ? 1 : 0);
        CEffectGroup group(&record, nullptr);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (group.ApplyEffectsOnScreen(&tile, 0, 0, 0.0, 1) != 0)
            state.SkipWithError("ApplyEffectsOnScreen failed");
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

// The replacement search of a 45 degree pattern over a 10^6-pixel classic screen.
void BM_PlateCellReplacementSearch(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halvorn-platecell-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        Ssb pattern;
        pattern.Init(5, 7, 1, 0, 0, 1);
        pattern.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255);
        pattern.OutCsb((folder / "PlateCell_45_5_7_s.csb").string().c_str(), "bench", -1, 0);
    }
    setenv("KOVATERM_PLATECELLPATTERNS", folder.string().c_str(), 1);
    scrparams record = emptyRecord();
    std::strcpy(record.platecell.pattern, "PlateCell_45_5_7_s.csb");
    record.platecell.pattern_threshold = 0.5;
    record.platecell.pattern_shift = 2;
    Vindral tile;
    tile.Init(0, 1000, 0, 50, 0, 1);
    tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255);
    tile.setResolution(2540);
    CPlateCell_Priv effect;
    effect.Init(&record);
    double ms = 0;
    for (auto _ : state) {
        int multiplier = 0, levels = 255;
        const auto t0 = std::chrono::steady_clock::now();
        if (effect.CalcRequiredTileChanges(&tile, 0, 0, 200, multiplier, levels) != 0)
            state.SkipWithError("CalcRequiredTileChanges failed");
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    std::filesystem::remove_all(folder);
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

BENCHMARK(BM_Concentric)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PlateCellReplacementSearch)->Unit(benchmark::kMicrosecond);

// Timing of the highlight effect through ApplyEffectsOnScreen on a 10^6-pixel tile (1000 x 1000,
// a dot every 20 pixels, 2500 dots): the Quillon fill with its centre relaxation, the Smooth fill
// with the relaxation of stochastic centres, and the Traditional fill for comparison; ms per pass
// and the peak resident size.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_Highlight(benchmark::State& state)
{
    scrparams record{};
    {
        CEffectGroup defaults(nullptr, nullptr);
        record = defaults.getScreenEffectParams();
    }
    quillon_properties_t& q = record.quillon;
    q = quillon_properties_t{};
    q.mindot = 25;
    q.progressive_h = static_cast<int>(state.range(0));
    q.progressive_s = 2;
    if (q.progressive_h == 3) {
        q.microlight_distance = 1000; // symmetric repositioning: stochastic centres, relaxed
        q.dist_h = 2.0;
    }
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vindral tile;
        tile.Init(0, 1000, 0, 50, 0, 1);
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 4000);
        tile.setResolution(4000);
        CEffectGroup group(&record, nullptr);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (group.ApplyEffectsOnScreen(&tile, 0, 0, 200.0, 1) != 0)
            state.SkipWithError(group.GetErrorBuffer().c_str());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

// Argument: the highlight transition type (0 Quillon, 3 Smooth with relaxed centres, 2 Traditional).
BENCHMARK(BM_Highlight)->Arg(0)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

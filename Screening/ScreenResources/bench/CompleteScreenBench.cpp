// The complete screen of the demo dot "C" at 2540 ppi with the groove effects of its demo groove
// screen "CGR", per customised tile, beside the screening library building the same tiles
// without effects.
#include <Kovaterm/ScrResMgr.h>

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kScreens = KOVATERM_DEMO_SCREENS;

std::string OutputFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("kovaterm-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder.string() + "/";
}

int TileCount(ScrResMgr& mgr)
{
    int tiles = 0;
    for (int f = 0; f < mgr.GetNumFilteredAngles(); ++f) {
        for (int r = 0; r < mgr.GetNumFilteredRulings(f); ++r) {
            bool fromSource = false;
            tiles += mgr.GetFilteredScrEntry(f, r, &fromSource) != nullptr && !fromSource ? 1 : 0;
        }
    }
    return tiles;
}

void CompleteScreen(benchmark::State& state, bool groove)
{
    const std::string out = OutputFolder();
    CQN_ErrorHandler parent("BENCH");
    ScrResMgr mgr(&parent);
    std::string original;
    if (groove && mgr.getEffectGroup().LoadEffectParametersFromPath(kScreens.c_str(), "CGR", original) != 0) {
        state.SkipWithError("groove effects of CGR not loaded");
        return;
    }
    int tiles = 0;
    for (auto _ : state) {
        bool failed = false, warned = false;
        if (mgr.Write_CompleteScreen("Bench", "BENCH", "C", 2540, "100", "", nullptr, failed, warned, kScreens.c_str(),
                                     nullptr, out.c_str(), out.c_str()) != 0 ||
            failed) {
            state.SkipWithError(mgr.ErrorHandler().GetErrorBuffer(true).c_str());
            break;
        }
        tiles += TileCount(mgr);
    }
    state.counters["tiles"] = benchmark::Counter(tiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(out);
}

// The same tiles as the screening library builds them for the dynamic rows, without effects.
void PlainTiles(benchmark::State& state)
{
    CQN_ErrorHandler parent("BENCH");
    ScrResMgr mgr(&parent);
    if (mgr.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", kScreens.c_str(), kScreens.c_str()) != 0 ||
        mgr.ApplyScreenFilter(nullptr) != 0) {
        state.SkipWithError("demo dot not loaded");
        return;
    }
    std::vector<screntry> entries;
    for (int f = 0; f < mgr.GetNumFilteredAngles(); ++f) {
        for (int r = 0; r < mgr.GetNumFilteredRulings(f); ++r) {
            bool fromSource = false;
            const screntry* e = mgr.GetFilteredScrEntry(f, r, &fromSource);
            if (e != nullptr && !fromSource)
                entries.push_back(*e);
        }
    }
    int tiles = 0;
    for (auto _ : state) {
        for (const screntry& e : entries) {
            Vindral tile(&parent);
            tile.setResolution(2540);
            int rc = 0;
            if (e.dynamic > 0) {
                // As the manager builds a dynamic row: K, L, M rows with dot shape 51.
                const ShapeOptions shape;
                const StepBalOptions steps;
                tile.setKLMFlag(e.klmTile);
                rc = tile.Init(e.A, e.B, e.M, e.N, 4095, 1);
                if (rc == 0)
                    rc = tile.FillWithStandardHeight(e.klmTile != 0 ? 51 : e.spotFunction, &shape, &steps,
                                                     e.klmTile != 0 ? 0 : e.centreScheme,
                                                     e.klmTile != 0 ? 0 : e.fillMethod, 4095);
            } else {
                rc = tile.LoadFile((kScreens + e.tileFileName).c_str(), 0, 1);
            }
            if (rc != 0) {
                state.SkipWithError("tile not built");
                return;
            }
            benchmark::DoNotOptimize(tile.Pixel(0, 0));
            ++tiles;
        }
    }
    state.counters["tiles"] = benchmark::Counter(tiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CompleteScreenWithGroove(benchmark::State& state) { CompleteScreen(state, true); }
void BM_CompleteScreenWithoutEffects(benchmark::State& state) { CompleteScreen(state, false); }
void BM_DottavelTilesWithoutEffects(benchmark::State& state) { PlainTiles(state); }

} // namespace

BENCHMARK(BM_CompleteScreenWithGroove)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompleteScreenWithoutEffects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DottavelTilesWithoutEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

// Timings of the screen parameter searches: the exhaustive search alone at maximum sizes 512,
// 2048 and 20000 for 0, 15, 45 and 75 degrees, the seamless searches per request, and the whole
// supercell generation (search and round-dot fill, method 1) at 150 lpi and 2400 dpi.
#include <Dottavel/Ssb.h>

#include "TileSupport.h"

#include <benchmark/benchmark.h>

namespace {

const double kAngles[] = {0, 15, 45, 75};

void BM_Irrational(benchmark::State& state)
{
    const double angle = kAngles[state.range(0)];
    const int maxSize = static_cast<int>(state.range(1));
    int A = 0;
    for (auto _ : state) {
        Ssb tile;
        tile.Find_ParIrrational(angle, 150, 2400, maxSize, 1000000, -1, 0.0);
        A = tile.getA() + tile.getB();
    }
    state.counters["A+B"] = A;
    state.SetLabel(std::to_string(static_cast<int>(angle)) + " deg");
}
BENCHMARK(BM_Irrational)
    ->ArgsProduct({{0, 1, 2, 3}, {512, 2048}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Irrational)->ArgsProduct({{0, 1, 2, 3}, {20000}})->Unit(benchmark::kMillisecond)->Iterations(1);

// Through the entry: accuracy 8 (seamless weighing), 9 (exact divisibility) and the
// second entry's seamless search within a pixel.
void BM_Seamless(benchmark::State& state)
{
    const double angle = kAngles[state.range(0)];
    const int kind = static_cast<int>(state.range(1));
    int code = 0;
    for (auto _ : state) {
        Ssb tile;
        int ss = 0, sc = 0, mid = 0;
        if (kind == 0)
            code = tile.FindScreenParameters(angle, 150, 2400, 8, 1, 0, 4800, 512, 1000000, &ss, &sc, &mid);
        else if (kind == 1)
            code = tile.FindScreenParameters(angle, 150, 2400, 9, 1, 0, -4800, 512, 1000000, &ss, &sc, &mid);
        else
            code = tile.FindScreenParametersPM(angle, 90, 150, 2400, 10, 1, 0, 4800, 256, 1000000, 0, &ss, &sc, &mid);
    }
    state.counters["code"] = code;
    static const char* names[] = {"weighed", "exact", "within a pixel"};
    state.SetLabel(std::to_string(static_cast<int>(angle)) + " deg " + names[kind]);
}
BENCHMARK(BM_Seamless)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Generation(benchmark::State& state)
{
    const double angle = kAngles[state.range(0)];
    unsigned crc = 0;
    for (auto _ : state) {
        Ssb tile;
        int ss = 0, sc = 0, mid = 0;
        tile.FindScreenParameters(angle, 150, 2400, 2, 1, 0, 0, 512, 1000000, &ss, &sc, &mid);
        tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0);
        crc = TileSupport::TileChecksum(tile);
    }
    state.counters["crc"] = static_cast<double>(crc);
    state.SetLabel(std::to_string(static_cast<int>(angle)) + " deg");
}
BENCHMARK(BM_Generation)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

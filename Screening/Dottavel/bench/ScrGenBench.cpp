// Timings of the generation exports end to end: ScrGenSampled_XJDot2 for the round dot, a Velkor
// dot and each demo effect screen, and ScrGenSampled from a sampled round dot at 150 lpi and
// 2400 dpi for 15, 75, 0 and 45 degrees (beside ghostscript_screens.sh for Ghostscript's own).
#include <Dottavel/ScrGen.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Screen {
    const char* code;
    double angle;
};

const Screen kScreens[] = {{"C", 15},       {"M", 15},      {"scrcon", 15}, {"scrtav", 15},
                           {"scrcc", 75},   {"scrpc", 0},   {"scrring2", 15}, {"scrgroove", 15}};

void BM_XJDot(benchmark::State& state)
{
    const Screen& s = kScreens[state.range(0)];
    setenv("XJ_DATA_SCREENS", HALVORN_EFFECT_SCREENS, 1);
    int status = 0;
    for (auto _ : state) {
        ScrGenResult r = ScrGenSampled_XJDot2(nullptr, 2540, 150, s.angle, 2, s.code, 255, 512, 0, 0, 0, 0, 0);
        status = r.status;
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
    }
    state.counters["status"] = status;
    state.SetLabel(std::string(s.code) + " " + std::to_string(static_cast<int>(s.angle)) + " deg");
}
BENCHMARK(BM_XJDot)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// A 300 x 300 round-dot height matrix, as the dot-name exports sample it.
std::vector<uint16_t> roundDot()
{
    const int size = 300;
    std::vector<uint16_t> m(static_cast<size_t>(size) * size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const double dv = (r + 0.5) / size - 0.5, dh = (c + 0.5) / size - 0.5;
            m[static_cast<size_t>(r) * size + c] = static_cast<uint16_t>(65535 * (1 - 2 * (dv * dv + dh * dh)));
        }
    return m;
}

void BM_Sampled(benchmark::State& state)
{
    static const double kAngles[] = {15, 75, 0, 45};
    const double angle = kAngles[state.range(0)];
    static const std::vector<uint16_t> matrix = roundDot();
    int size = 0;
    for (auto _ : state) {
        ScrGenResult r = ScrGenSampled(nullptr, 2400, 150, angle, 2, 300, 300, matrix.data(), 255, 512, 0);
        size = r.header != nullptr ? r.header->A + r.header->B : -r.status;
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
    }
    state.counters["A+B"] = size;
    state.SetLabel(std::to_string(static_cast<int>(angle)) + " deg");
}
BENCHMARK(BM_Sampled)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

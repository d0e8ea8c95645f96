// Timings of the CSB writer and reader for tiles of 10^6 and 10^7 pixels, single-threshold and
// with two flips per pixel, against one plain fwrite of the same bytes; and of the perimeter
// table, incremental against the level-by-level count.
#include <Dottavel/MultithresholdSsb.h>

#include "CsbSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string tempFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// (A, B) of the two sizes: a tilted 10^6-pixel tile and an axis tile of about 10^7 pixels.
void shape(int which, int& A, int& B)
{
    A = which == 0 ? 600 : 0;
    B = which == 0 ? 800 : 3163;
}

void makeTile(CMultithresholdSsb& tile, int which, bool flips, int maxlevel)
{
    int A = 0, B = 0;
    shape(which, A, B);
    tile.Init(A, B, 6, 8, maxlevel, 1);
    CsbSupport::FillWith(tile, [&](int v, int h) { return static_cast<int>((v * 131LL + h * 71LL) % (maxlevel - 3)); });
    if (!flips)
        return;
    tile.AllocateFlips();
    const int side = A + B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr >= 0) {
                tile.UpdateFlips(v, h, tile.Pixel(v, h)->thr, 0);
                tile.UpdateFlips(v, h, tile.Pixel(v, h)->thr + 3, 0);
            }
}

void BM_OutCsb(benchmark::State& state)
{
    CMultithresholdSsb tile;
    makeTile(tile, static_cast<int>(state.range(0)), state.range(1) != 0, 4095);
    const std::string file = tempFile("halvorn-bench-out.csb");
    for (auto _ : state)
        if (tile.OutCsb(file.c_str(), "bench", -1, 0) != 0)
            state.SkipWithError("OutCsb failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
}
BENCHMARK(BM_OutCsb)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCsb(benchmark::State& state)
{
    CMultithresholdSsb tile;
    makeTile(tile, static_cast<int>(state.range(0)), state.range(1) != 0, 4095);
    const std::string file = tempFile("halvorn-bench-load.csb");
    tile.OutCsb(file.c_str(), "bench", -1, 0);
    for (auto _ : state) {
        CMultithresholdSsb back;
        csbheader h;
        if (back.LoadCsb(file.c_str(), h, 0, 1, nullptr) != 0)
            state.SkipWithError("LoadCsb failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadCsb)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same number of bytes in one fwrite.
void BM_PlainFwrite(benchmark::State& state)
{
    CMultithresholdSsb tile;
    makeTile(tile, static_cast<int>(state.range(0)), state.range(1) != 0, 4095);
    csbheader h;
    int bytes = 0, samples = 0;
    tile.MakeCsbHeader(&h, &bytes, &samples, "bench", 0, -1, 0, 0);
    const std::vector<unsigned char> data(static_cast<size_t>(bytes) * samples + 256, 7);
    const std::string file = tempFile("halvorn-bench-fwrite.bin");
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_PlainFwrite)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

struct PeriInput {
    csbheader header;
    std::vector<unsigned char> data;
};

PeriInput periInput(int A, int B, int maxlevel)
{
    CMultithresholdSsb tile;
    tile.Init(A, B, 3, 4, maxlevel, 1);
    CsbSupport::FillWith(tile, [&](int v, int h) { return static_cast<int>((v * 131LL + h * 71LL) % maxlevel); });
    PeriInput in;
    int bytes = 0, samples = 0;
    tile.MakeCsbHeader(&in.header, &bytes, &samples, "peri", 1, -1, 0, 0);
    in.data.resize(static_cast<size_t>(bytes) * samples);
    tile.MakeCsbData(in.data.data(), &in.header, static_cast<int>(in.data.size()));
    return in;
}

void BM_MakePeriIncremental(benchmark::State& state)
{
    const int maxlevel = static_cast<int>(state.range(0));
    const int A = static_cast<int>(state.range(1));
    const PeriInput in = periInput(A, A * 4 / 3, maxlevel);
    Ssb tile;
    std::vector<csbperi> table(static_cast<size_t>(maxlevel));
    for (auto _ : state)
        tile.MakePeri(table.data(), &in.header, in.data.data());
    state.counters["pixels"] = static_cast<double>(in.header.height) * in.header.width;
}
BENCHMARK(BM_MakePeriIncremental)->ArgsProduct({{255, 4095}, {60, 600}})->Unit(benchmark::kMillisecond);

void BM_MakePeriBruteForce(benchmark::State& state)
{
    const int maxlevel = static_cast<int>(state.range(0));
    const PeriInput in = periInput(60, 80, maxlevel);
    for (auto _ : state)
        benchmark::DoNotOptimize(CsbSupport::BruteForcePeri(in.header, in.data.data()));
    state.counters["pixels"] = static_cast<double>(in.header.height) * in.header.width;
}
BENCHMARK(BM_MakePeriBruteForce)->Arg(255)->Arg(4095)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

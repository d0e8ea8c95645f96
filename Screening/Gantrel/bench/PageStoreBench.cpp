// The tiled page store alone: an A4 page at 2540 ppi of mixed tiles (every word random) put and
// taken out turned a quarter, its tiles in memory or in its temporary file, beside a memcpy of
// the same bytes. Peak RSS is the process's: run one case per process (--benchmark_filter).
#include "TiledPageStore.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 21000, kHeight = 29700;

double PeakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// rotation, and the memory budget: 0 the default (the tiles go to the file), 1 all in memory.
void BM_PageStoreTurn(benchmark::State& state)
{
    const int rotation = static_cast<int>(state.range(0));
    if (state.range(1) == 1)
        setenv("HALVORN_TLP_SPILL_BYTES", "1000000000000", 1);
    else
        unsetenv("HALVORN_TLP_SPILL_BYTES");
    TLP_init(nullptr, nullptr, nullptr);
    const int words = (kWidth + 31) / 32;
    std::uint64_t fileWords = 0;
    for (auto _ : state) {
        TLP_Context* page = TLP_alloc(kHeight, kWidth, rotation, 0);
        if (page == nullptr)
            return state.SkipWithError("TLP_alloc");
        std::uint64_t x = 88172645463325252ull;
        for (int y = 0; y < kHeight; ++y) {
            for (int k = 0; k < words; ++k) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                page->row[k] = static_cast<std::uint32_t>(x);
            }
            if (TLP_putrow(page, 0) != 1)
                return state.SkipWithError(TLP_error(page));
        }
        const int rows = rotation % 2 == 1 ? kWidth : kHeight;
        for (int y = 0; y < rows; ++y) {
            if (TLP_getrow(page, y) != 1)
                return state.SkipWithError(TLP_error(page));
            benchmark::DoNotOptimize(page->row[0]);
        }
        fileWords = TLP_file_words(page);
        TLP_free(page);
    }
    TLP_exit();
    unsetenv("HALVORN_TLP_SPILL_BYTES");
    state.counters["page_MiB"] = static_cast<double>(kWidth + 7) / 8 * kHeight / (1024.0 * 1024.0);
    state.counters["file_MiB"] = static_cast<double>(fileWords) * 4 / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_PageStoreTurn)
    ->ArgNames({"rotation", "in_memory"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_PageMemcpy(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(kWidth + 7) / 8 * kHeight;
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

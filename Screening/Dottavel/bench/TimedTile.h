// The counters of a benchmark that makes one tile per iteration: ms per tile, the checksum of
// the last tile and the peak resident size.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// run() makes the tile and returns its checksum.
template <class Run>
void timedTile(benchmark::State& state, Run run)
{
    unsigned crc = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        crc = run();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms"] = ms / static_cast<double>(state.iterations());
    state.counters["crc"] = crc;
    state.counters["peak_rss_mb"] = peakRssMb();
}

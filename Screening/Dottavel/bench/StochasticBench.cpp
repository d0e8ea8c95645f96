// Timings of stochastic tiles of about 256 x 256 pixels: centres placed on the repel field with
// the relaxed cell fill, and the Velkor fill at pattern sizes 101, 201 and 401, beside a plain
// void-and-cluster mask (Gaussian filter, sigma 1.5) written here as the baseline. Each reports
// ms per tile, the peak resident size and the output checksum.
#include <Dottavel/Crc32.h>
#include <Dottavel/Vindral.h>

#include "TileSupport.h"
#include "TimedTile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void BM_StochCentersCellNoise(benchmark::State& state)
{
    timedTile(state, [] {
        Ssb cell;
        cell.Init(0, 2, 0, 1, 0, 1);
        cell.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0);
        Vindral tile(0);
        tile.Init(0, 256, 0, 80, 0, 1);
        tile.StochCenters(6400);
        const unsigned centres = tile.Clusters() != nullptr ? unsigned(tile.Clusters()[6399].v) : 0u;
        tile.FillWithCell_Noise(&cell, 0.5, 2.0);
        return TileSupport::TileChecksum(tile) ^ centres;
    });
}

void BM_Velkor(benchmark::State& state)
{
    const int P = static_cast<int>(state.range(0));
    timedTile(state, [P] {
        Ssb tile;
        tile.MakeVelkor(1, 1, 0, 0, P, 0, nullptr);
        return TileSupport::TileChecksum(tile);
    });
}

// The baseline: Ulichney's void-and-cluster on a 256 x 256 torus with a Gaussian energy filter of
// sigma 1.5 cut at 4 sigma; ranks 0 .. 65535.
unsigned voidAndCluster()
{
    const int S = 256, R = 6;
    const double sigma = 1.5;
    std::vector<double> kernel((2 * R + 1) * (2 * R + 1));
    for (int i = -R; i <= R; ++i)
        for (int j = -R; j <= R; ++j)
            kernel[(i + R) * (2 * R + 1) + j + R] = std::exp(-(i * i + j * j) / (2 * sigma * sigma));
    std::vector<double> energy(S * S, 0.0);
    std::vector<char> on(S * S, 0);
    std::vector<int> rank(S * S, -1);
    auto add = [&](int p, double sign) {
        const int v = p / S, h = p % S;
        for (int i = -R; i <= R; ++i)
            for (int j = -R; j <= R; ++j)
                energy[((v + i + S) % S) * S + (h + j + S) % S] += sign * kernel[(i + R) * (2 * R + 1) + j + R];
    };
    auto extreme = [&](bool wantOn, bool largest) {
        int best = -1;
        for (int p = 0; p < S * S; ++p)
            if ((on[p] != 0) == wantOn && (best < 0 || (largest ? energy[p] > energy[best] : energy[p] < energy[best])))
                best = p;
        return best;
    };
    // Initial pattern: 10 % of the pixels from a fixed linear congruential sequence.
    uint32_t state = 12345;
    int ones = 0;
    while (ones < S * S / 10) {
        state = state * 1664525u + 1013904223u;
        const int p = static_cast<int>(state >> 16) % (S * S);
        if (!on[p]) {
            on[p] = 1;
            add(p, 1);
            ++ones;
        }
    }
    for (;;) { // tighten: move the tightest cluster into the largest void
        const int cluster = extreme(true, true);
        on[cluster] = 0;
        add(cluster, -1);
        const int voidP = extreme(false, false);
        if (voidP == cluster) {
            on[cluster] = 1;
            add(cluster, 1);
            break;
        }
        on[voidP] = 1;
        add(voidP, 1);
    }
    const std::vector<char> prototype = on;
    const std::vector<double> prototypeEnergy = energy;
    for (int r = ones - 1; r >= 0; --r) { // phase 1: remove clusters
        const int p = extreme(true, true);
        on[p] = 0;
        add(p, -1);
        rank[p] = r;
    }
    on = prototype;
    energy = prototypeEnergy;
    for (int r = ones; r < S * S; ++r) { // phases 2 and 3: fill voids
        const int p = extreme(false, false);
        on[p] = 1;
        add(p, 1);
        rank[p] = r;
    }
    CCrc32 crc;
    return crc.Compute(rank.data(), static_cast<int>(rank.size() * sizeof(int)));
}

void BM_VoidAndClusterBaseline(benchmark::State& state)
{
    timedTile(state, [] { return voidAndCluster(); });
}

} // namespace

BENCHMARK(BM_StochCentersCellNoise)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Velkor)->Arg(101)->Arg(201)->Arg(401)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidAndClusterBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

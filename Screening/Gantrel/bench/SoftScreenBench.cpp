// Soft screening: softscr_ct over 10,000-pixel rows (unscaled and scaled 2x) and the chain set-up
// of single and multi-threshold tiles of widths 7 to 20000, each beside a memcpy of the bytes it
// writes.
#include "SoftScreener.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kRow = 10000;

struct Tile {
    std::vector<unsigned char> header, data;
};

Tile MakeTile(int width, bool multi)
{
    std::mt19937 random(width);
    csbheader h;
    std::memset(&h, 0, sizeof h);
    h.tileKind = multi ? CSB_KIND_MULTI : CSB_KIND_SINGLE;
    h.flags = 3;
    h.height = 1;
    h.width = width;
    h.maxlevel = 1000;
    h.thresholdsPerPixel = 1;
    Tile t;
    auto put = [&](unsigned v) {
        t.data.push_back(static_cast<unsigned char>(v & 0xFF));
        t.data.push_back(static_cast<unsigned char>(v >> 8));
    };
    for (int k = 0; k < width; ++k) {
        const unsigned first = 1 + random() % 900;
        put(first);
        if (multi) {
            put(first + 1 + random() % 99); // off again above a second value
            put(0);
        }
    }
    h.dataLength = static_cast<int>(t.data.size());
    t.header.resize(CSB_HEADER_SIZE);
    csbheader_encode(&h, t.header.data());
    return t;
}

void BM_softscr_ct(benchmark::State& state)
{
    const int sourceLength = static_cast<int>(state.range(0));
    CQN_ErrorHandler handler("bench", nullptr);
    CQN_CreateSCRDES maker(&handler);
    const Tile t = MakeTile(241, false);
    screntry entry;
    ResetScrEntry(entry);
    screen_descr* d = nullptr;
    if (maker.ExpandScreenToGrayTiles(2400, 0, 0, 255, entry, t.header.data(), t.data.data(), t.data.size(), &d,
                                      nullptr, -1, -1) != 0) {
        state.SkipWithError("expansion failed");
        return;
    }
    std::vector<unsigned char> samples(static_cast<size_t>(sourceLength));
    for (int i = 0; i < sourceLength; ++i)
        samples[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 37) & 0xFF);
    std::vector<unsigned char> row(kRow / 8 + 16);
    softscr_row r;
    r.bytes = row.data();
    softscr_layer layer;
    layer.data = samples.data();
    layer.sourceCount = layer.sourceLength = sourceLength;
    layer.outputLength = kRow;
    softscr_scan scan;
    scan.descr = d;
    scan.layer = &layer;
    maker.Screener().SetBitsPerPixel(1);
    int y = 0;
    for (auto _ : state) {
        maker.Screener().softscr_newscan(&r, y++, 0);
        maker.Screener().softscr_ct(scan, 0, kRow);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * kRow);
    maker.CleanupNewScreen(d);
}
BENCHMARK(BM_softscr_ct)->Arg(kRow)->Arg(kRow / 2);

void BM_memcpy_row(benchmark::State& state)
{
    std::vector<unsigned char> from(kRow / 8, 0x5A), to(kRow / 8);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_memcpy_row);

void BM_chain_setup(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const bool multi = state.range(1) != 0;
    CQN_ErrorHandler handler("bench", nullptr);
    CQN_CreateSCRDES maker(&handler);
    const Tile t = MakeTile(width, multi);
    screntry entry;
    ResetScrEntry(entry);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        screen_descr* d = nullptr;
        if (maker.ExpandScreenToGrayTiles(2400, 0, 0, 255, entry, t.header.data(), t.data.data(), t.data.size(), &d,
                                          nullptr, -1, -1) != 0) {
            state.SkipWithError("expansion failed");
            return;
        }
        bytes = d->BITMAPLEN;
        maker.CleanupNewScreen(d);
    }
    state.counters["bitmap_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_chain_setup)
    ->ArgsProduct({{7, 100, 2000, 20000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_memcpy_bitmap(benchmark::State& state)
{
    // The chain bitmap size of a one-chain tile of the width.
    screen_descr d;
    d.NCHAINS = 1;
    d.CHAINLEN = static_cast<int>(state.range(0));
    NorvagelSoftScreener::ComputeChainGeometry(d);
    std::vector<unsigned char> from(static_cast<size_t>(d.BITMAPLEN), 0x5A), to(static_cast<size_t>(d.BITMAPLEN));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_memcpy_bitmap)->Arg(7)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

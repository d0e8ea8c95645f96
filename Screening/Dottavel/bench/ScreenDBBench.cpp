// Timings of writing and loading a catalogue of 10,000 records, and of the CRC-32 over 16 MB
// against zlib's crc32.
#include <Dottavel/Crc32.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string& folder()
{
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "halvorn-screendb-bench";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return path;
}

void fill(CScreenGenDB& db)
{
    auto& p = db.Priv();
    p.version = 5001;
    for (int64_t k = 0; k < 100; ++k) {
        screengendatakey key;
        key.keyIdent = k;
        std::snprintf(key.application, sizeof key.application, "App %d", static_cast<int>(k));
        p.keys[k] = key;
    }
    for (int r = 0; r < 10000; ++r) {
        screengendatarecord record;
        record.keyIdent = r % 100;
        for (int i = 0; i < screengendatarecord::kNumParameters; ++i)
            record.parameters[i] = r * 0.25 + i;
        std::snprintf(record.longName, sizeof record.longName, "Screen %05d", r);
        std::snprintf(record.basicDotCode, sizeof record.basicDotCode, "D%d", r % 7);
        p.records[record.longName] = record;
    }
}

void BM_Write(benchmark::State& state)
{
    CScreenGenDB db(folder().c_str());
    db.SetHistoryFile(nullptr, false);
    fill(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(db.WriteScreenGenDBFile());
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    {
        CScreenGenDB db(folder().c_str());
        db.SetHistoryFile(nullptr, false);
        fill(db);
        db.WriteScreenGenDBFile();
    }
    for (auto _ : state) {
        CScreenGenDB db(folder().c_str());
        db.SetHistoryFile(nullptr, false);
        benchmark::DoNotOptimize(db.LoadScreenGenDB());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

const std::vector<unsigned char>& block()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(16 << 20);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
        return b;
    }();
    return bytes;
}

void BM_Crc32(benchmark::State& state)
{
    const CCrc32 crc;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(block().data(), static_cast<int>(block().size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block().size()));
}
BENCHMARK(BM_Crc32);

void BM_ZlibCrc32(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, block().data(), static_cast<uInt>(block().size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block().size()));
}
BENCHMARK(BM_ZlibCrc32);

} // namespace

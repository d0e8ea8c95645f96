// Timings of writing and loading a catalogue of 10,000 records, of an update from a list file of
// 10,000 screens into an empty catalogue, and of the CRC-32 over 16 MB against zlib's crc32.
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

// A list of 100 keys and 10,000 screens of one basic dot, merged into an empty catalogue.
void BM_UpdateFromList(benchmark::State& state)
{
    const std::string list = folder() + "/bench.sdb";
    {
        std::string text = "SCREENGENDBLIST VERSION=5012\nbasicdotshape;C;Circle\n";
        for (int k = 0; k < 100; ++k)
            text += "key;" + std::to_string(k) + ";r;App " + std::to_string(k) + ";Plate;T;I;L\n";
        for (int r = 0; r < 10000; ++r)
            text += std::to_string(r % 100) + ";S%s" + std::to_string(r) + ";Screen %s " + std::to_string(r) +
                    ";Velbrant Screen;1;5;2;25;4;2;0.5\n";
        FILE* file = std::fopen(list.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    const std::string catalogue = folder() + "/" + kScreenGenDBFile;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(catalogue.c_str());
        state.ResumeTiming();
        CScreenGenDB db(folder().c_str());
        db.SetHistoryFile(nullptr, false);
        int required = 0;
        benchmark::DoNotOptimize(db.UpdateScreenDBFromSDBFile(1, false, required, list.c_str(), nullptr, nullptr));
    }
}
BENCHMARK(BM_UpdateFromList)->Unit(benchmark::kMillisecond);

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

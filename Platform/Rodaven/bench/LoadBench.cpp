// Loading, searching and writing a resource file of 100,000 items (1,000 topics of 100).
#include <Rodaven/Rodaven.h>

#include <NumberText/NumberText.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTopics = 1000;
constexpr int kItemsPerTopic = 100;

std::string topicName(int t)
{
    return "Sample " + std::to_string(t);
}
std::string itemName(int i)
{
    return "perfo_item_" + std::to_string(i);
}

const std::string& bigText()
{
    static const std::string text = [] {
        std::string out;
        for (int t = 0; t < kTopics; ++t) {
            out += "[" + topicName(t) + "]\n";
            for (int i = 0; i < kItemsPerTopic; ++i) {
                out += itemName(i) + " = ";
                out += i % 10 == 0 ? "\"quoted \\\"value\\\" " + std::to_string(i) + "\""
                                   : NumberText::format("%f", i * 0.25);
                out += '\n';
            }
        }
        return out;
    }();
    return text;
}

// The file to load, in the temporary folder, removed when the benchmark ends.
class BigFile {
public:
    BigFile()
        : m_path((std::filesystem::temp_directory_path() / ("halvorn-bench-" + std::to_string(getpid()) + ".res"))
                     .string())
    {
        std::ofstream out(m_path, std::ios::binary);
        out << bigText();
        m_written = static_cast<bool>(out.flush());
    }
    ~BigFile() { std::remove(m_path.c_str()); }
    BigFile(const BigFile&) = delete;
    BigFile& operator=(const BigFile&) = delete;
    const std::string& path() const { return m_path; }
    bool written() const { return m_written; }

private:
    std::string m_path;
    bool m_written = false;
};

void BM_LoadFile(benchmark::State& state)
{
    const BigFile file;
    if (!file.written())
        state.SkipWithError("cannot write the file to load");
    const std::string& path = file.path();
    for (auto _ : state) {
        rdb_db* db = rdb_open();
        if (!rdb_push_rfile(db, path.c_str()))
            state.SkipWithError("load failed");
        rdb_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kTopics * kItemsPerTopic);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bigText().size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_SearchEveryItem(benchmark::State& state)
{
    rdb_db* db = rdb_open();
    rdb_push_rdata(db, bigText().c_str());
    std::vector<std::pair<std::string, std::string>> keys;
    for (int t = 0; t < kTopics; ++t)
        for (int i = 0; i < kItemsPerTopic; ++i)
            keys.emplace_back(topicName(t), itemName(i));
    for (auto _ : state) {
        for (const auto& key : keys) {
            char* value = nullptr;
            benchmark::DoNotOptimize(rdb_search(db, key.first.c_str(), key.second.c_str(), &value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    rdb_close(db);
}
BENCHMARK(BM_SearchEveryItem)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State& state)
{
    rdb_db* db = rdb_open();
    rdb_push_rdata(db, bigText().c_str());
    for (auto _ : state) {
        char* text = rdb_to_text(db);
        benchmark::DoNotOptimize(text);
        std::free(text);
    }
    rdb_close(db);
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

} // namespace

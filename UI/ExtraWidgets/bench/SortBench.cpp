// Sorting 100,000 file names in natural order: NumericCompare against glibc's strverscmp and
// QCollator's numeric mode.
#include <Pellix/TextFunctions.h>

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 100000;

// File names as a prepress folder holds them: numbered scans, plates, jobs and versions.
const std::vector<std::string>& fileNames()
{
    static const std::vector<std::string> names = [] {
        std::mt19937 random(20261217);
        std::uniform_int_distribution<int> number(0, 99999);
        std::uniform_int_distribution<int> small(1, 12);
        std::uniform_int_distribution<int> pattern(0, 4);
        std::vector<std::string> out;
        out.reserve(kNames);
        char text[96];
        for (int i = 0; i < kNames; ++i) {
            switch (pattern(random)) {
            case 0: std::snprintf(text, sizeof text, "IMG_%d.tif", number(random)); break;
            case 1: std::snprintf(text, sizeof text, "scan%05d_v%d.png", number(random), small(random)); break;
            case 2: std::snprintf(text, sizeof text, "Job %d - Plate %d.len", number(random), small(random)); break;
            case 3: std::snprintf(text, sizeof text, "chart-%d.%d.%d.it8", small(random), small(random), number(random)); break;
            default: std::snprintf(text, sizeof text, "file%d", number(random)); break;
            }
            out.emplace_back(text);
        }
        return out;
    }();
    return names;
}

void BM_NumericCompare(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> names = fileNames();
        state.ResumeTiming();
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return Tessary::NumericCompare(a, b) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_NumericCompare)->Unit(benchmark::kMillisecond);

void BM_Strverscmp(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> names = fileNames();
        state.ResumeTiming();
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return strverscmp(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_Strverscmp)->Unit(benchmark::kMillisecond);

void BM_QCollatorNumeric(benchmark::State& state)
{
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    std::vector<QString> source;
    for (const std::string& name : fileNames())
        source.push_back(QString::fromStdString(name));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> names = source;
        state.ResumeTiming();
        std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) { return collator(a, b); });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_QCollatorNumeric)->Unit(benchmark::kMillisecond);

}  // namespace

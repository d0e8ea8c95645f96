// A device history of 10,000 items in either storage form: loading it, saving it in place
// after one change, and exporting it to the other form.
#include "Archives.h"
#include "DeviceHistory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Kastrel;

std::string MakeFile(int mode)
{
    static const bool xml = InitializeXmlLibrary() == 0;
    (void)xml;
    const std::string path = std::filesystem::temp_directory_path().string() + "/kastrel-bench-" +
                             std::to_string(getpid()) + (mode ? ".xml" : ".txt");
    TDeviceHistory history(1, -1, mode);
    const TRefineStatistics stats(3, 1.25, 2.5, 0.5, 1, 0.75, "dE2000");
    const TInkLimitInfo ink("limit 300");
    for (int i = 0; i < 10000; ++i) {
        if (i % 3 == 0)
            history.AddItemRefine("Checked", "press", "profile", "refinement", nullptr, &ink, &stats, nullptr,
                                  "a comment");
        else
            history.AddItem("Set up", "press", "profile", "refinement", nullptr, &ink, nullptr);
    }
    history.WriteToFile(path.c_str(), mode);
    return path;
}

void Load(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const std::string path = MakeFile(mode);
    for (auto _ : state) {
        TDeviceHistory history(1, -1, path.c_str(), mode);
        benchmark::DoNotOptimize(history.GetNrItems());
    }
    std::remove(path.c_str());
}

void SaveInPlace(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const std::string path = MakeFile(mode);
    TDeviceHistory history(1, -1, path.c_str(), mode);
    for (auto _ : state) {
        history.ItemSetComments(5000, "changed");
        if (history.WriteToFile(path.c_str(), mode) != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}

void Export(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const std::string path = MakeFile(mode);
    const std::string target = path + ".other";
    TDeviceHistory history(1, -1, path.c_str(), mode);
    for (auto _ : state)
        if (history.WriteToFile(target.c_str(), 1 - mode) != 0) state.SkipWithError("export failed");
    std::remove(path.c_str());
    std::remove(target.c_str());
}

} // namespace

BENCHMARK(Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

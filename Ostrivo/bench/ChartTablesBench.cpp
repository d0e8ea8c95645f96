// The resource chart tables of 1,617 and 3,000 patches: the device values of every sample
// (each call walks the counter wheel from its place's start) and the search by device values.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <Ostrivo/TMTDbRdb.h>

namespace {

// A resource chart of one table and page: places of nx x ny patches, CMYK from 0 % in steps of
// 10 % with the counter wheel.
std::string chartFile(int places, int nx, int ny)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ostrivo-bench-" + std::to_string(getpid()) + "-" + std::to_string(places * nx * ny) + ".res");
    std::ofstream out(path);
    out << "[Bench]\nNRDEV = 4\nNTAB = 1\nTAB1-NPAG = 1\nTAB1-PAG1-NLOC = " << places << "\n";
    for (int l = 1; l <= places; ++l) {
        const std::string p = "TAB1-PAG1-LOC" + std::to_string(l) + "-";
        out << p << "PAT-NX = " << nx << "\n" << p << "PAT-NY = " << ny << "\n" << p << "PAT-DX = 7\n"
            << p << "PAT-DY = 7\n" << p << "X0 = 10\n" << p << "Y0 = " << 10 + 7 * ny * (l - 1) << "\n"
            << p << "CMYK = \"0 0 0 0\"\n" << p << "DCMYK = \"10 0 0 0\"\n";
    }
    return path.string();
}

struct Chart {
    std::string file;
    std::unique_ptr<TMTDbRdb> db;
    Chart(int places, int nx, int ny) : file(chartFile(places, nx, ny))
    {
        db = std::make_unique<TMTDbRdb>(std::vector<std::string>{file}, "Bench", "Gretag EyeOne IO");
    }
    ~Chart() { std::filesystem::remove(file); }
};

// 1,617 patches as 3 places of 77 x 7, 3,000 as 4 places of 30 x 25.
Chart& chartOf(int patches)
{
    static Chart small(3, 77, 7);
    static Chart large(4, 30, 25);
    return patches == 1617 ? small : large;
}

void EverySampleDeviceValues(benchmark::State& state)
{
    TMTDb& db = *chartOf(static_cast<int>(state.range(0))).db;
    const int samples = db.GetNrSamples();
    double values[4];
    for (auto _ : state) {
        for (int n = 0; n < samples; ++n)
            db.GetSampleDeviceValues(n, values);
        benchmark::DoNotOptimize(values);
    }
    state.counters["samples"] = samples;
}

// Values no patch carries: the search walks the whole chart.
void FindMissingValues(benchmark::State& state)
{
    TMTDb& db = *chartOf(static_cast<int>(state.range(0))).db;
    const int samples = db.GetNrSamples();
    const double values[4] = {5.0, 5.0, 5.0, 5.0};
    int found = -1;
    for (auto _ : state) {
        db.SetCurrentSample(1);
        db.FindSampleByDeviceValues(values, 4, &found);
        benchmark::DoNotOptimize(found);
    }
    state.counters["samples"] = samples;
}

} // namespace

BENCHMARK(EverySampleDeviceValues)->Arg(1617)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindMissingValues)->Arg(1617)->Arg(3000)->Unit(benchmark::kMicrosecond);

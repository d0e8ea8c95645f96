// Recalculation of DGC curves over growing measurements, compensation tables and inverse values,
// and curve files read and written back.
#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/Resource.h>

#include <Sarnith/Sarnith.h>

#include <TestSupport/BenchSmoke.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Sarnith::DGC_TDGC;

namespace {

const Sarnith::Sarnith_TContext kContext;

// n pairs on a smooth dot gain curve, nominal inputs spread evenly over 1..99 %.
void Measurement(int n, std::vector<double>& x, std::vector<double>& y, double gain)
{
    x.resize(n);
    y.resize(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 1.0 + 98.0 * (i + 0.5) / n;
        y[i] = x[i] + gain * x[i] * (100.0 - x[i]) / 100.0;
    }
}

std::unique_ptr<DGC_TDGC> Curve(int n, int optimize, double gain)
{
    std::vector<double> x, y;
    Measurement(n, x, y, gain);
    auto curve = std::make_unique<DGC_TDGC>();
    curve->SetOptimize(optimize);
    curve->AddMeasuredValues(n, x.data(), y.data(), 0);
    return curve;
}

// Arguments: pair count, optimised algorithm, with reference.
void BM_Recalculate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto curve = Curve(n, static_cast<int>(state.range(1)), 0.4);
    if (state.range(2) != 0) {
        auto reference = Curve(9, static_cast<int>(state.range(1)), 0.2);
        curve->Reference = "reference";
        curve->ReferenceResource =
            std::make_unique<Sarnith::Sarnith_TResource>(nullptr, "reference.dgc", *reference);
    }
    for (auto _ : state) {
        const int result = curve->Recalculate();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(curve->GetStatus() == 0 ? "" : "failed");
}
BENCHMARK(BM_Recalculate)
    ->ArgsProduct({{2, 10, 50, 200, 1000}, {0, 1}, {0, 1}})
    ->ArgNames({"pairs", "optimize", "reference"})
    ->Unit(benchmark::kMicrosecond);

void BM_CompensationTable(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto curve = Curve(50, 0, 0.4);
    std::vector<double> table(n);
    int length = n;
    for (auto _ : state) {
        // Alternating lengths make every request refill the table.
        length = length == n ? n - 1 : n;
        curve->GetCompensationTable(length, table.data(), kContext);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompensationTable)->Arg(256)->Arg(4096)->ArgName("entries")->Unit(benchmark::kMicrosecond);

void BM_InverseValue(benchmark::State& state)
{
    auto curve = Curve(50, static_cast<int>(state.range(0)), 0.4);
    double y = 0.0;
    for (auto _ : state) {
        y = y >= 99.0 ? 0.5 : y + 0.37;
        benchmark::DoNotOptimize(curve->GetCompensationValueInverted(y, kContext));
    }
}
BENCHMARK(BM_InverseValue)->Arg(0)->Arg(1)->ArgName("optimize");

// Curve files of a few kilobytes found by the fuzzers (the binary reader's and, without its
// first byte, the curve factory's), whose highlight bump never settles, so that every table
// entry recalculates the curve, two files four bytes beside the factory's, whose extended points
// pile up at one input, a plain optimised curve, the binary one with four bytes changed (187
// pairs instead of 5), that one grown to 4 KiB with a table of 851 entries, one recalculation
// each, and one whose highlight bump has no width (its slope search runs all its passes for every
// entry). Each iteration reads the file and writes it back in the binary form.
const char* const kCurveFiles[] = {"dgc-binary-slow.bin",
                                   "curve-factory-slow.dgc",
                                   "optimised.dgc",
                                   "curve-factory-neighbour-1.bin",
                                   "curve-factory-neighbour-2.bin",
                                   "dgc-binary-neighbour.bin",
                                   "dgc-binary-full-table.bin",
                                   "curve-factory-bump-slope-search.dgc"};

std::string CurveFile(const std::string& name)
{
    std::ifstream file(std::string(SARNITH_BENCH_DATA) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

void ReadAndWrite(const std::string& bytes, Sarnith::Sarnith_TResourceMgr* library)
{
    std::unique_ptr<DGC_TDGC> curve(Sarnith::ReadDgcFromBytes(bytes.data(), bytes.size(), library));
    char* written = nullptr;
    if (curve)
        benchmark::DoNotOptimize(Sarnith::WriteBinary(*curve, &written));
    std::free(written);
}

void BM_ReadAndWriteCurveFile(benchmark::State& state)
{
    const std::string name = kCurveFiles[state.range(0)];
    const std::string bytes = CurveFile(name);
    SarnithSetLogFunction(nullptr, nullptr);
    Sarnith::Sarnith_TResourceMgr* library = SarnithInitByRootDir("/", 0);
    for (auto _ : state)
        ReadAndWrite(bytes, library);
    SarnithExit(library);
    state.SetLabel(bytes.empty() ? "missing " + name : name);
}
BENCHMARK(BM_ReadAndWriteCurveFile)->DenseRange(0, 7)->ArgName("file")->Unit(benchmark::kMillisecond);

// Copies of a slow file with one to four bytes set at random (fixed seeds, the same copies in
// every run), each read and written back once per iteration: the time of all and, as the counter
// worst_ms, of the slowest copy.
void BM_ReadAndWriteMutatedCurveFiles(benchmark::State& state)
{
    const std::string name = kCurveFiles[state.range(0)];
    const std::string bytes = CurveFile(name);
    const int copies = benchSmokeRun() ? 4 : 100;
    std::vector<std::string> mutants;
    std::uint64_t random = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(state.range(0));
    auto next = [&random]() {
        random = random * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(random >> 33);
    };
    for (int k = 0; k < copies && !bytes.empty(); ++k) {
        std::string mutant = bytes;
        for (std::size_t changes = 1 + next() % 4; changes > 0; --changes)
            mutant[next() % mutant.size()] = static_cast<char>(next() & 0xFF);
        mutants.push_back(std::move(mutant));
    }
    SarnithSetLogFunction(nullptr, nullptr);
    Sarnith::Sarnith_TResourceMgr* library = SarnithInitByRootDir("/", 0);
    double worst = 0.0;
    for (auto _ : state) {
        for (const std::string& mutant : mutants) {
            const auto start = std::chrono::steady_clock::now();
            ReadAndWrite(mutant, library);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
    }
    SarnithExit(library);
    state.counters["worst_ms"] = worst;
    state.SetLabel(bytes.empty() ? "missing " + name : name);
}
BENCHMARK(BM_ReadAndWriteMutatedCurveFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->ArgName("file")
    ->Unit(benchmark::kMillisecond);

} // namespace

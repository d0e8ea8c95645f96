// A combiner of three DGC curves beside plain baselines in the same iteration: its 4096-entry
// table beside a loop over three precomputed 4096-entry tables with linear interpolation, and,
// with a tone range correction of both ends, its inverse table (one inverse value per entry)
// beside its forward table. The counter "ratio" is the combiner's time over the baseline's.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <Sarnith/Combiner.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ToneRangeCorrection.h>

#include "dgc/DGC_TDGC.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 4096;
const Sarnith::Sarnith_TContext kContext;

// A DGC curve of 50 measured pairs with up to ±0.5 % noise on a dot gain of the given strength.
std::unique_ptr<Sarnith::DGC_TDGC> MakeCurve(int optimize, double gain, std::uint64_t seed)
{
    std::vector<double> x(50), y(50);
    std::uint64_t state = seed;
    for (int i = 0; i < 50; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double r = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        x[i] = 1.0 + 98.0 * (i + 0.5) / 50;
        y[i] = x[i] + gain * x[i] * (100.0 - x[i]) / 100.0 + r;
    }
    auto curve = std::make_unique<Sarnith::DGC_TDGC>();
    curve->SetOptimize(optimize);
    curve->AddMeasuredValues(50, x.data(), y.data(), 0);
    return curve;
}

struct Setup {
    std::vector<std::unique_ptr<Sarnith::DGC_TDGC>> curves;
    std::vector<std::unique_ptr<Sarnith::Sarnith_TResource>> resources;
    std::unique_ptr<Sarnith::Sarnith_TCombiner> combiner;

    explicit Setup(bool correction)
    {
        const struct {
            int optimize;
            double gain;
        } kinds[] = {{0, 0.4}, {1, 0.2}, {0, -0.15}};
        std::vector<const Sarnith::Sarnith_TResource*> list;
        for (const auto& k : kinds) {
            curves.push_back(MakeCurve(k.optimize, k.gain, 7 + curves.size()));
            resources.push_back(std::make_unique<Sarnith::Sarnith_TResource>(
                nullptr, "curve" + std::to_string(resources.size()) + ".dgc", *curves.back()));
            list.push_back(resources.back().get());
        }
        combiner = std::make_unique<Sarnith::Sarnith_TCombiner>(list.data(), 3, nullptr);
        if (correction)
            combiner->UseToneRangeCorrection(Sarnith::Sarnith_TToneRangeCorrectionParameters(
                Sarnith::eToneRangeCorrectionBoth, 10, 5, Sarnith::eToneRangeMinimumCut, 90, 95,
                Sarnith::eToneRangeMaximumSolid));
    }
};

// Linear interpolation in a table of kEntries values over 0..1.
inline double Lookup(const std::vector<double>& table, double x)
{
    const double p = std::min(std::max(x, 0.0), 1.0) * (kEntries - 1);
    const int i = std::min(static_cast<int>(p), kEntries - 2);
    const double t = p - i;
    return table[i] + t * (table[i + 1] - table[i]);
}

void Report(benchmark::State& state, Clock::duration measured, Clock::duration baseline)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = static_cast<double>(measured.count()) / static_cast<double>(baseline.count());
    state.counters["combiner_us"] = std::chrono::duration<double, std::micro>(measured).count() / iterations;
    state.counters["baseline_us"] = std::chrono::duration<double, std::micro>(baseline).count() / iterations;
}

void BM_TableBesideThreeTables(benchmark::State& state)
{
    Setup setup(false);
    std::vector<std::vector<double>> tables(3, std::vector<double>(kEntries));
    for (int k = 0; k < 3; ++k) {
        setup.curves[k]->GetCompensationTable(kEntries, tables[k].data(), kContext);
        for (double& v : tables[k])
            v /= 100.0;
    }
    std::vector<double> table(kEntries), plain(kEntries);
    Clock::duration measured{}, baseline{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        setup.combiner->GetCompensationTable(kEntries, table.data(), kContext);
        benchmark::DoNotOptimize(table.data());
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kEntries; ++i) {
            double v = static_cast<double>(i) / (kEntries - 1);
            for (const auto& t : tables)
                v = Lookup(t, v);
            plain[i] = 100.0 * v;
        }
        benchmark::DoNotOptimize(plain.data());
        const Clock::time_point end = Clock::now();
        measured += middle - start;
        baseline += end - middle;
    }
    Report(state, measured, baseline);
}
BENCHMARK(BM_TableBesideThreeTables)->Unit(benchmark::kMicrosecond);

// Argument fresh: the correction is set anew before each table (untimed), so that both tables
// are the first ones of their functions; without it the functions are kept between tables.
void BM_CorrectedInverseBesideForward(benchmark::State& state)
{
    Setup setup(true);
    const bool fresh = state.range(0) != 0;
    const Sarnith::Sarnith_TToneRangeCorrectionParameters correction(
        Sarnith::eToneRangeCorrectionBoth, 10, 5, Sarnith::eToneRangeMinimumCut, 90, 95,
        Sarnith::eToneRangeMaximumSolid);
    std::vector<double> inverse(kEntries), forward(kEntries);
    Clock::duration measured{}, baseline{};
    for (auto _ : state) {
        if (fresh)
            setup.combiner->UseToneRangeCorrection(correction);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEntries; ++i)
            inverse[i] = setup.combiner->GetCompensationValueInverted(100.0 * i / (kEntries - 1), kContext);
        benchmark::DoNotOptimize(inverse.data());
        Clock::time_point middle = Clock::now();
        if (fresh) {
            setup.combiner->UseToneRangeCorrection(correction);
            middle = Clock::now();
        }
        setup.combiner->GetCompensationTable(kEntries, forward.data(), kContext);
        benchmark::DoNotOptimize(forward.data());
        const Clock::time_point end = Clock::now();
        measured += middle - start;
        baseline += end - middle;
    }
    Report(state, measured, baseline);
}
BENCHMARK(BM_CorrectedInverseBesideForward)->Arg(1)->Arg(0)->ArgName("fresh")->Unit(benchmark::kMicrosecond);

} // namespace

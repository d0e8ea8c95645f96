// DGC recalculation beside a plain baseline that makes the same output: two natural cubic splines
// through the measured pairs (compensation and dot gain orientation) and their two 256-value
// tables. Both run in every iteration, one after the other, so that a loaded machine slows both
// alike; the counter "ratio" is the recalculation's time over the baseline's.
#include "dgc/DGC_TDGC.h"

#include <Sarnith/Resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

using Sarnith::DGC_TDGC;

namespace {

using Clock = std::chrono::steady_clock;

// n pairs over 1..99 %; with noise, outputs scatter by up to ±0.5 % as real measurements do.
void Measurement(int n, bool noise, std::vector<double>& x, std::vector<double>& y)
{
    x.resize(n);
    y.resize(n);
    std::uint64_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double r = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        x[i] = 1.0 + 98.0 * (i + 0.5) / n;
        y[i] = x[i] + 0.4 * x[i] * (100.0 - x[i]) / 100.0 + (noise ? r : 0.0);
    }
}

// The baseline: a natural cubic spline (second derivatives by the tridiagonal sweep) and a table
// of evenly spaced inputs evaluated with a cursor that moves forward.
class NaturalSpline {
public:
    void Fit(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        x = xs;
        y = ys;
        const std::size_t n = x.size();
        m.assign(n, 0.0);
        u.assign(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
            const double p = sig * m[i - 1] + 2.0;
            m[i] = (sig - 1.0) / p;
            const double d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
            u[i] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
        }
        m[n - 1] = 0.0;
        for (std::size_t k = n - 1; k-- > 0;)
            m[k] = m[k] * m[k + 1] + u[k];
    }
    void Table(int count, double* out) const
    {
        std::size_t k = 0;
        for (int i = 0; i < count; ++i) {
            const double t = x.front() + (x.back() - x.front()) * i / (count - 1);
            while (k + 2 < x.size() && x[k + 1] < t)
                ++k;
            const double h = x[k + 1] - x[k];
            const double a = (x[k + 1] - t) / h;
            const double b = (t - x[k]) / h;
            out[i] = a * y[k] + b * y[k + 1] + ((a * a * a - a) * m[k] + (b * b * b - b) * m[k + 1]) * h * h / 6.0;
        }
    }

private:
    std::vector<double> x, y, m, u;
};

// Pairs with (0, 0) and (100, 100) added, as a DGC curve holds them.
struct Pairs {
    std::vector<double> x, y;
    Pairs(int n, bool noise)
    {
        Measurement(n, noise, x, y);
        x.insert(x.begin(), 0.0);
        y.insert(y.begin(), 0.0);
        x.push_back(100.0);
        y.push_back(100.0);
    }
};

double Baseline(const Pairs& pairs, NaturalSpline& compensation, NaturalSpline& dotGain,
                std::vector<double>& table)
{
    // Compensation runs from the measured output to the nominal input: its inputs are sorted
    // outputs (a noisy measurement may not be monotone; the order does not change the cost).
    std::vector<double> ys = pairs.y;
    std::sort(ys.begin(), ys.end());
    compensation.Fit(ys, pairs.x);
    compensation.Table(256, table.data());
    dotGain.Fit(pairs.x, pairs.y);
    dotGain.Table(256, table.data() + 256);
    return table[128] + table[384];
}

// Arguments: pair count, optimised algorithm, noisy measurement.
void BM_RecalculateBesideTwoSplines(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool noise = state.range(2) != 0;
    std::vector<double> x, y;
    Measurement(n, noise, x, y);
    DGC_TDGC curve;
    curve.SetOptimize(static_cast<int>(state.range(1)));
    curve.AddMeasuredValues(n, x.data(), y.data(), 0);
    const Pairs pairs(n, noise);
    NaturalSpline compensation, dotGain;
    std::vector<double> table(512);
    Clock::duration recalculation{}, baseline{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(curve.Recalculate());
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(Baseline(pairs, compensation, dotGain, table));
        const Clock::time_point end = Clock::now();
        recalculation += middle - start;
        baseline += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = static_cast<double>(recalculation.count()) / static_cast<double>(baseline.count());
    state.counters["recalc_us"] = std::chrono::duration<double, std::micro>(recalculation).count() / iterations;
    state.counters["baseline_us"] = std::chrono::duration<double, std::micro>(baseline).count() / iterations;
    state.counters["recalc_ns_per_pair"] =
        std::chrono::duration<double, std::nano>(recalculation).count() / iterations / n;
    state.SetLabel(curve.GetStatus() == 0 ? "" : "failed");
}
BENCHMARK(BM_RecalculateBesideTwoSplines)
    ->ArgsProduct({{10, 50, 200, 1000}, {0, 1}, {0, 1}})
    ->ArgNames({"pairs", "optimize", "noise"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

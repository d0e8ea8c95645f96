// Throughput of press-curve evaluation, inversion and construction, and the time of one match.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "PressCurves/CorvaneCurve.h"
#include "PressCurves/CorvaneMatch.h"

namespace {

const char* const kCurves[] = {
    "<D50>", "<A70>", "<H20>", "<C45>0.03|0.97", "<G35>0|1|0.02|35|1|24", "<F55>0.02|0.96|0|47|0|12"};

constexpr int kValues = 1000;

CorvaneCurveParameters named(const char* name)
{
    CorvaneCurveParameters p;
    p.ParseName(name);
    return p;
}

void evaluate(benchmark::State& state)
{
    const char* name = kCurves[state.range(0)];
    CCorvaneCurve curve;
    curve.ConstructCurve(named(name));
    for (auto _ : state)
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(curve.GetY((i + 0.5) / kValues));
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(name);
}

void invert(benchmark::State& state)
{
    const char* name = kCurves[state.range(0)];
    CCorvaneCurve curve;
    curve.ConstructCurve(named(name));
    for (auto _ : state)
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(curve.GetX((i + 0.5) / kValues));
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(name);
}

// The cost of one inverse in forward evaluations: forward and inverse passes over the same
// curve alternate in every iteration, and the counter is the ratio of their summed times.
void inverseInForwardEvaluations(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const char* name = kCurves[state.range(0)];
    CCorvaneCurve curve;
    curve.ConstructCurve(named(name));
    curve.GetX(0.5); // the inverse's first call samples the curve once
    Clock::duration forward{}, inverse{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(curve.GetY((i + 0.5) / kValues));
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(curve.GetX((i + 0.5) / kValues));
        const Clock::time_point end = Clock::now();
        forward += middle - start;
        inverse += end - middle;
    }
    state.counters["forward_per_inverse"] =
        static_cast<double>(inverse.count()) / static_cast<double>(forward.count());
    state.SetLabel(name);
}

// The forward evaluations one inverse makes, counted: GetX reaches the curve through GetY.
class CountingCurve : public CCorvaneCurve {
public:
    double GetY(double x) const override
    {
        ++calls;
        return CCorvaneCurve::GetY(x);
    }
    mutable long calls = 0;
};

// Counter "forward_evaluations": evaluations per inverse over 1000 outputs spread over 0..1, after
// the first inverse (whose samples of the curve are made once per curve and reported apart).
void countedForwardEvaluations(benchmark::State& state)
{
    const char* name = kCurves[state.range(0)];
    CountingCurve curve;
    curve.ConstructCurve(named(name));
    curve.calls = 0;
    curve.GetX(0.5);
    const long first = curve.calls;
    long inverses = 0;
    curve.calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(curve.GetX((i + 0.5) / kValues));
        inverses += kValues;
    }
    state.counters["forward_evaluations"] = static_cast<double>(curve.calls) / static_cast<double>(inverses);
    state.counters["first_inverse"] = static_cast<double>(first);
    state.SetLabel(name);
}

void construct(benchmark::State& state)
{
    const char* name = kCurves[state.range(0)];
    const CorvaneCurveParameters parameters = named(name);
    CCorvaneCurve curve;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.ConstructCurve(parameters));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(name);
}

// Points of a shaped curve, matched from E50 with the curve's keep0.
void match(benchmark::State& state, double powerMode)
{
    const int count = static_cast<int>(state.range(0));
    CCorvaneCurve curve;
    curve.ConstructCurve(named("<G35>0|1|0.02|35|1|24"));
    std::vector<CorvaneXYPoint> points;
    for (int i = 1; i <= count; ++i) {
        const double x = static_cast<double>(i) / (count + 1);
        points.push_back({x, curve.GetY(x), 0.0});
    }
    const CorvaneCurveParameters start = named("<E50>0|1|0.02|0|1|0");
    for (auto _ : state) {
        CorvaneCurveParameters result;
        double deviation = 0.0;
        benchmark::DoNotOptimize(
            FindBestCorvaneCurve(count, points.data(), start, powerMode, &deviation, result));
    }
}

void matchPlain(benchmark::State& state)
{
    match(state, 2.0);
}
void matchSplit(benchmark::State& state)
{
    match(state, 22.0);
}

} // namespace

BENCHMARK(evaluate)->DenseRange(0, 5);
BENCHMARK(invert)->DenseRange(0, 5);
BENCHMARK(inverseInForwardEvaluations)->DenseRange(0, 5);
BENCHMARK(countedForwardEvaluations)->DenseRange(0, 5);
BENCHMARK(construct)->DenseRange(0, 5);
BENCHMARK(matchPlain)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(matchSplit)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

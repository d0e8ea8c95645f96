// The DGC curve wrapper beside the bare curve library: FromCurvePoints with 20 points and then
// 1,000 GetValue and GetInverseValue calls, against SarnithInitByRootDir, SarnithDGCNew,
// SarnithDGCAddMeasuredValues and the same 2,000 evaluations. The gap is mostly the curve
// library instance that each wrapper build creates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <Brimtal/CVCALC_CFileSpecs.h>

#include "CVCALC_CDGCCurve.h"

using namespace CorvaneCalculator;

namespace {

std::string benchRoot()
{
    static const std::string root = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimtal-dgc-bench";
        std::filesystem::create_directories(dir / "refdgc");
        return dir.string() + "/";
    }();
    return root;
}

CVCALC_PointSet twentyPoints()
{
    CVCALC_PointSet points;
    for (int i = 0; i < 20; ++i) {
        const double x = i / 19.0;
        points.insert(SarnithPoint(x, 1.0 - (1.0 - x) * (1.0 - x) * (1.0 + 0.2 * x), 0.0));
    }
    return points;
}

void WrapperBuildAndEvaluate(benchmark::State& state)
{
    CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(benchRoot());
    const CVCALC_PointSet points = twentyPoints();
    for (auto _ : state) {
        CVCALC_CDGCCurve curve;
        curve.FromCurvePoints(points, 1.5, 0.0, false, 0, false);
        double sum = 0.0;
        for (int i = 0; i < 1000; ++i) {
            sum += curve.GetValue(i / 999.0);
            sum += curve.GetInverseValue(i / 999.0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(WrapperBuildAndEvaluate)->Unit(benchmark::kMicrosecond);

void BareLibraryBuildAndEvaluate(benchmark::State& state)
{
    const CVCALC_PointSet points = twentyPoints();
    std::vector<double> in, out;
    for (const SarnithPoint& p : points) {
        in.push_back(p.x * 100.0);
        out.push_back(p.y * 100.0);
    }
    SarnithLib* lib = SarnithInitByRootDir(benchRoot().c_str(), 0);
    for (auto _ : state) {
        SarnithRes* res = SarnithDGCNew(lib, "bench.dgc");
        SarnithDGCSetMaxDensity(lib, res, 1.5);
        SarnithDGCSetOptimize(lib, res, 1);
        SarnithDGCSetSmoothingFactor(lib, res, 0.0);
        SarnithDGCAddMeasuredValues(lib, res, static_cast<int>(in.size()), in.data(), out.data(), 0);
        double sum = 0.0;
        for (int i = 0; i < 1000; ++i) {
            double v = 0.0;
            SarnithDGCGetDotGainValue(lib, res, i * 100.0 / 999.0, &v);
            sum += v;
            SarnithResourceGetCompensationValue(lib, res, i * 100.0 / 999.0, &v, nullptr, nullptr, nullptr, 0.0, 0.0,
                                                1);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
        SarnithResourceClose(lib, res);
    }
    SarnithExit(lib);
}
BENCHMARK(BareLibraryBuildAndEvaluate)->Unit(benchmark::kMicrosecond);

// One library instance alone: what each wrapper build pays on top.
void LibraryInstance(benchmark::State& state)
{
    for (auto _ : state) {
        SarnithLib* lib = SarnithInitByRootDir(benchRoot().c_str(), 0);
        benchmark::DoNotOptimize(lib);
        SarnithExit(lib);
    }
}
BENCHMARK(LibraryInstance)->Unit(benchmark::kMicrosecond);

} // namespace

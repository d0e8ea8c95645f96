// Loading and saving curve sets of logic "NONE" with 50 and 500 history records whose strategies
// hold 16 inks. The saved files are left in the benchmark folder for "xmllint --valid --timing".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_element_i.h"

using namespace CorvaneCalculator;

namespace {

std::string benchRoot()
{
    static const std::string root = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimtal-curveset-bench";
        std::filesystem::create_directories(dir / "refdgc");
        return dir.string() + "/";
    }();
    return root;
}

std::vector<CVCALC_CInk> sixteenInks()
{
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(),  CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                  CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk(),  CVCALC_CInk::RedInk(),
                                  CVCALC_CInk::GreenInk(), CVCALC_CInk::BlueInk(),    CVCALC_CInk::VioletInk()};
    for (int i = 0; i < 7; ++i) {
        const std::string name = "PANTONE " + std::to_string(185 + i) + " C";
        inks.emplace_back("PANTONE+ Solid Coated", name, name);
    }
    return inks;
}

std::vector<CVCALC_CCorvaneCurve> curves(int shift)
{
    std::vector<CVCALC_CCorvaneCurve> list;
    for (int i = 0; i < 16; ++i) {
        CVCALC_CCorvaneCurve curve(nullptr);
        switch ((i + shift) % 3) {
        case 0: break;
        case 1: curve.SetCorvaneParameters("<D50>0.03|0.97"); break;
        default:
            curve.SetCorvaneParameters("<E55>");
            curve.SetCVAdvancedParameters(0.02, 23, 1.0, 11);
            break;
        }
        list.push_back(curve);
    }
    return list;
}

// Builds and saves the curve set of that many records once; the file name.
std::string savedFile(int records)
{
    const std::string name = "history" + std::to_string(records);
    if (std::filesystem::exists(benchRoot() + name + ".corvx"))
        return name + ".corvx";
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    const CVCALC_CCorvaneStrategy_i strategy(&handler, sixteenInks(), curves(0));
    set.InitCurveSet(sixteenInks(), &strategy);
    for (int i = 0; i < records; ++i) {
        CVCALC_CHistory_element_i record(handler);
        record.SetID(CVCALC_TimeStamp(1700000000000000LL + i * 1000003LL));
        record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(CVCALC_CCorvaneStrategy_i(&handler, sixteenInks(), curves(i))));
        set.GetHistory().AddRecord(record);
        set.GetHistory().GetActiveRecord_i() = record;
    }
    if (set.SaveToXmlFile(name, benchRoot(), true) < 0)
        std::fprintf(stderr, "save failed: %s\n", handler.GetEventString());
    return name + ".corvx";
}

void BM_LoadCurveSet(benchmark::State& state)
{
    const std::string file = savedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CCVCurveSet_i set(handler);
        if (set.LoadFromXmlFile(file, benchRoot()) != 0)
            state.SkipWithError(handler.GetEventString());
        benchmark::DoNotOptimize(set.GetHistory().GetNumRecords());
    }
}
BENCHMARK(BM_LoadCurveSet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SaveCurveSet(benchmark::State& state)
{
    const std::string file = savedFile(static_cast<int>(state.range(0)));
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    set.LoadFromXmlFile(file, benchRoot());
    for (auto _ : state) {
        if (set.SaveToXmlFile("resaved" + std::to_string(state.range(0)), benchRoot(), true) < 0)
            state.SkipWithError(handler.GetEventString());
    }
}
BENCHMARK(BM_SaveCurveSet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

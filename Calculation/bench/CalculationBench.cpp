// Import and calculation of a FromCGATS measurement with 4 and 8 inks in fit power modes 2 and
// 102: the chart of a setup's desired values (19 tones per ink) saved as a measured file, then
// ImportMeasuredDataFiles and CalculateCorvaneCurves per iteration. Counters: milliseconds per
// ink, and the share of the time spent fitting the press curves (the same fits timed alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"

using namespace CorvaneCalculator;

namespace {

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                    CVCALC_CInk::YellowInk()};

std::vector<CVCALC_CInk> inksOf(int count)
{
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(),   CVCALC_CInk::MagentaInk(),
                                  CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk(),
                                  CVCALC_CInk::OrangeInk(), CVCALC_CInk::GreenInk(),
                                  CVCALC_CInk::VioletInk(), CVCALC_CInk::RedInk()};
    inks.resize(static_cast<std::size_t>(count));
    return inks;
}

void ImportAndCalculate(benchmark::State& state)
{
    const int inkCount = static_cast<int>(state.range(0));
    const int fitMode = static_cast<int>(state.range(1));
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    setenv("XJ_DATA_DGC", (dataDir() + "/dgc/").c_str(), 0);
    setenv("XJ_DATA_MONDAVEL", (dataDir() + "/mondavel/").c_str(), 0);
    CErrorHandler handler;
    const std::vector<CVCALC_CInk> inks = inksOf(inkCount);
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kCMY);
    setup.CreateDefaultSetup(eLogicCMYK, inks, nullptr);
    setup.SetTargetProfileName("FOGRA39L coated");
    std::vector<CVCALC_TonePatch> tones;
    for (int t = 5; t <= 95; t += 5)
        tones.emplace_back(t / 100.0, 0.0, 0.0);
    for (const std::string& id : setup.GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel_i& channel = *setup.GetToneSetupChannel_i(id);
        channel.SetMetric(eMetricRelativeDeltaE);
        channel.SetTargetCurve(CVCALC_CTargetCurve::eLinear, "", &setup);
        channel.SetPaperAndSolidValues(0.0, 1.0);
        channel.SetTonePatches(eMeasurementTestChart, tones);
        channel.SetTonePatches(eMeasurementControlStrip, tones);
    }
    CVCALC_TCGats* made = nullptr;
    if (setup.CreateCGATSLayout(0, &made) != 0 || !made) {
        state.SkipWithError(handler.GetEventString());
        return;
    }
    std::unique_ptr<CVCALC_TCGats> layout(made);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("halvorn-calc-bench-" + std::to_string(inkCount) + ".it8");
    if (layout->SaveAs(path.c_str()) != 0) {
        state.SkipWithError("the chart could not be saved");
        return;
    }
    CVCALC_CCorvaneStrategy strategy(&handler);
    strategy.SetInks(setup.GetInks(false), {});
    const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, fitMode >= 100 ? 2 : 0);
    handler.ClearEvent();

    double fitSeconds = 0.0;
    double runSeconds = 0.0;
    int calculated = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        CVCALC_CMeasurement_i m(&handler, CVCALC_TimeStamp(1), eMeasurementFromCGATS, strategy, &setup,
                                options);
        std::string report;
        std::vector<std::string> texts;
        m.ImportMeasuredDataFiles({path.string()}, {2}, nullptr, report, texts);
        handler.ClearEvent();
        if (m.CalculateCorvaneCurves(options) != 0) {
            state.SkipWithError(handler.GetEventString());
            break;
        }
        state.PauseTiming();
        runSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        calculated = 0;
        for (const CVCALC_CInk& ink : inks) {
            const CVCALC_CCVCalcResults result = m.GetCalculatedResult(ink);
            if (!result.resultFlag)
                continue;
            ++calculated;
            CVCALC_CCorvaneCurve curve(result.secondCurve);
            double deviation = 0.0;
            const auto start = std::chrono::steady_clock::now();
            curve.FitCorvaneCurveToPoints(result.thirdPoints, fitMode, result.metric.minimumDot[0],
                                          result.metric.maximumDot[0], deviation);
            fitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["inks"] = calculated;
    state.counters["ms_per_ink"] = calculated > 0 ? 1000.0 * runSeconds / iterations / calculated : 0.0;
    // The fits timed alone against the whole import and calculation.
    state.counters["fit_share"] = runSeconds > 0.0 ? fitSeconds / runSeconds : 0.0;
}

} // namespace

BENCHMARK(ImportAndCalculate)
    ->Args({4, 2})
    ->Args({4, 102})
    ->Args({8, 2})
    ->Args({8, 102})
    ->Unit(benchmark::kMillisecond);

// One round of the closed loop on the ICC test press (dot gain g, then the demo profile through
// LittleCMS), four presses: the measured chart of 19 tones per ink, printed once with linear
// curves, imported into a new measurement of a curve set of logic "CMYK" and its press curves of
// the four inks calculated (fit power mode 102). The time is that of the import and calculation
// of one round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>

#include "support/IccPress.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;

namespace {

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

bool environment()
{
    setenv("HALVORN_DATA_DIR", dataDir().c_str(), 0);
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    setenv("XJ_DATA_DGC", (dataDir() + "/dgc/").c_str(), 0);
    setenv("XJ_DATA_MONDAVEL", (dataDir() + "/mondavel/").c_str(), 0);
    return true;
}

// A curve set with linear %DotArea targets on 19 tones and the chart its setup lays out, printed
// by the press with linear curves.
struct Loop {
    bool environmentSet = environment();
    std::filesystem::path folder;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    CVCALC_CCorvaneStrategy linear{nullptr};
    std::string chart;
    bool ready = false;

    explicit Loop(double gain)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("brimtal-iccpress-bench-" + std::to_string(static_cast<int>(gain * 10)));
        std::filesystem::create_directories(folder);
        const std::string root = folder.string() + "/";
        curveSet.SetFilePaths(root.c_str(), root.c_str(), nullptr, nullptr, nullptr);
        const std::unique_ptr<BrimtalTest::IccPress> press = BrimtalTest::IccPress::Open(gain);
        if (!press || curveSet.CreateCurveSet(eLogicCMYK, BrimtalTest::SimulatedPress::Inks(), {}) < 0)
            return;
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        if (!setup || setup->SetTargetProfileName(BrimtalTest::SimulatedPress::kProcess) != 0)
            return;
        std::vector<CVCALC_TonePatch> tones;
        for (int t = 5; t <= 95; t += 5)
            tones.emplace_back(t / 100.0, 0.0, 0.0);
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel& channel = *setup->GetToneSetupChannel(id);
            channel.SetPaperAndSolidValues(0.0, 1.5);
            for (const EMeasurementType type : {eMeasurementTestChart, eMeasurementControlStrip, eMeasurementFromCGATS})
                channel.SetTonePatches(type, tones);
            channel.SetTargetCurve(0, BrimtalTest::SimulatedPress::kProcess, setup);
        }
        if (curveSet.CloseSetup(true) < 0)
            return;
        handler.ClearEvent();
        CVCALC_TCGats* made = nullptr;
        if (curveSet.GetActiveSetup()->CreateCGATSLayout(0, &made) != 0 || !made)
            return;
        const std::unique_ptr<CVCALC_TCGats> layout(made);
        linear = curveSet.GetCurveSetCVStrategy();
        linear.SetAllCVCurvesLinear();
        chart = (folder / "printed.it8").string();
        ready = press->PrintChart(*layout, linear, chart, handler) == 0;
    }
    ~Loop() { std::filesystem::remove_all(folder); }

    bool round()
    {
        CVCALC_CMeasurement* m = curveSet.StartNewMeasurement(eMeasurementFromCGATS, &linear);
        if (!m)
            return false;
        std::string report;
        std::vector<std::string> texts;
        bool ok = m->ImportMeasuredDataFiles({chart}, {1}, nullptr, report, texts) >= 0;
        handler.ClearEvent();
        ok = ok && m->CalculateCorvaneCurves(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 2)) == 0;
        curveSet.CloseMeasurement(false, false);
        handler.ClearEvent();
        return ok;
    }
};

void BM_IccPressRound(benchmark::State& state)
{
    const double gain = state.range(0) / 10.0;
    Loop loop(gain);
    if (!loop.ready) {
        state.SkipWithError(loop.handler.GetEventString());
        return;
    }
    for (auto _ : state) {
        if (!loop.round()) {
            state.SkipWithError(loop.handler.GetEventString());
            return;
        }
    }
}
// Press gains 0, 0.3, 0.6, 0.8 (tenths).
BENCHMARK(BM_IccPressRound)->Arg(0)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

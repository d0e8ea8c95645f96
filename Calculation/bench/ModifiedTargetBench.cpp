// The modified-target workflow of the curve set on FOGRA39L.ti3 (1617 patches, mapped onto
// "IT874_cmyk_Visual"): import, with a transition point on cyan's target curve a first
// calculation and the highlights bent towards it, the calculation, the report and the close.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>

using namespace CorvaneCalculator;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

std::string benchRoot()
{
    static const std::string root = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "brimtal-modified-target-bench";
        std::filesystem::create_directories(dir / "refdgc");
        return dir.string() + "/";
    }();
    return root;
}

CVCALC_CCVCurveSet::CSetupModifiedTargetData cyanData(double scale)
{
    CVCALC_CCVCurveSet::CSetupModifiedTargetData d;
    d.userName = "bench";
    d.measurementInfo = "FOGRA39L";
    d.ink = CVCALC_CInk::CyanInk();
    d.measuredFiles = {kFogra};
    d.screen = CVCALC_CScreenInfo("FM 25", 0.0, 150.0, 2, 0.05, false);
    d.transitionScale = scale;
    d.transitionTarget = 0.05;
    // extra 2: the advanced curves; gray finder 1; feather-off from 50 % to 100 %.
    d.calcParameters = 2 | (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16);
    return d;
}

// range(0): 1 with the transition point (two calculations), 0 without (one).
void ModifiedTargetFogra39(benchmark::State& state)
{
    if (!std::filesystem::exists(kFogra)) {
        state.SkipWithError("FOGRA39L.ti3 is not installed (package icc-profiles-free)");
        return;
    }
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    setenv("XJ_DATA_DGC", (dataDir() + "/dgc/").c_str(), 0);
    setenv("XJ_DATA_MONDAVEL", (dataDir() + "/mondavel/").c_str(), 0);
    CErrorHandler handler;
    CVCALC_CCVCurveSet curveSet(handler);
    curveSet.SetFilePaths(benchRoot().c_str(), benchRoot().c_str(), nullptr, nullptr, nullptr);
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                        CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    if (curveSet.CreateCurveSet(eLogicCMYK, inks, {}) < 0 || !curveSet.GetNewSetup()) {
        state.SkipWithError(handler.GetEventString());
        return;
    }
    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    setup->SetTargetProfileName("FOGRA39L coated");
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(-1.0, -1.0);
    curveSet.CloseSetup(true);
    const CVCALC_CCVCurveSet::CSetupModifiedTargetData d =
        cyanData(0.5);
    const bool transition = state.range(0) != 0;
    if (transition && curveSet.createSetupForModifiedCurve(d, {}) < 0) {
        state.SkipWithError(handler.GetEventString());
        return;
    }
    const CVCALC_CCorvaneStrategy strategy = curveSet.GetCurveSetCVStrategy();
    const CVCALC_CHistory& history = curveSet.GetHistory();
    std::size_t reportSize = 0;
    for (auto _ : state) {
        std::string report;
        if (curveSet.createMeasurementForModifiedTarget(d, strategy, nullptr, &report) < 0) {
            state.SkipWithError(handler.GetEventString());
            break;
        }
        reportSize = report.size();
        // Back to the last setup record, so that every iteration starts from the same history.
        state.PauseTiming();
        const CVCALC_CHistory_element* last = history.GetRecord(history.GetNumRecords() - 1);
        curveSet.RestoreCurveSetFromHistory(*history.GetRecord(history.GetNumRecords() - 2), false);
        curveSet.RemoveHistoryRecord(*last);
        handler.ClearEvent();
        state.ResumeTiming();
    }
    state.counters["records"] = history.GetNumRecords();
    state.counters["report_kB"] = static_cast<double>(reportSize) / 1000.0;
}

} // namespace

BENCHMARK(ModifiedTargetFogra39)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

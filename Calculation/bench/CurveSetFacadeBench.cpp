// SaveCurveSet and LoadCurveSet through the curve-set facade of a curve set of logic "CMYK" with
// 50 measurements: charts laid out from its setup, printed by the simulated press, imported and
// calculated, each kept in the history. The file stays in the benchmark folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>

#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;

namespace {

const char* const kName = "measured50";
constexpr int kMeasurements = 50;

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

std::string benchRoot()
{
    static const std::string root = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "brimtal-curveset-facade-bench";
        std::filesystem::create_directories(dir / "refdgc");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(dataDir()) / "dgc" / "refdgc"))
            std::filesystem::copy_file(entry.path(), dir / "refdgc" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return dir.string() + "/";
    }();
    return root;
}

bool environment()
{
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    setenv("XJ_DATA_DGC", (dataDir() + "/dgc/").c_str(), 0);
    setenv("XJ_DATA_MONDAVEL", (dataDir() + "/mondavel/").c_str(), 0);
    return true;
}

bool fail(const CErrorHandler& handler, const char* step)
{
    std::fprintf(stderr, "%s failed: %s\n", step, handler.GetEventString());
    return false;
}

// The measured curve set, kept alive for the save benchmark.
struct Measured {
    // Before the first curve set: it opens the colour-management library.
    bool environmentSet = environment();
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    bool ready = false;

    Measured()
    {
        curveSet.SetFilePaths(nullptr, benchRoot().c_str(), nullptr, nullptr, nullptr);
        ready = build();
    }

    bool build()
    {
        const std::unique_ptr<BrimtalTest::SimulatedPress> press =
            BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        if (!press)
            return false;
        if (curveSet.CreateCurveSet(eLogicCMYK, BrimtalTest::SimulatedPress::Inks(), {}) < 0)
            return fail(handler, "CreateCurveSet");
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        if (!setup || setup->SetTargetProfileName(BrimtalTest::SimulatedPress::kProcess) < 0)
            return fail(handler, "SetTargetProfileName");
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5);
        if (curveSet.CloseSetup(true) < 0)
            return fail(handler, "CloseSetup");
        CVCALC_TCGats* made = nullptr;
        if (curveSet.GetActiveSetup()->CreateCGATSLayout(0, &made) < 0)
            return fail(handler, "CreateCGATSLayout");
        const std::unique_ptr<CVCALC_TCGats> layout(made);
        const std::string chart = benchRoot() + "chart.it8";
        if (press->PrintChart(*layout, curveSet.GetCurveSetCVStrategy(), chart, handler) != 0)
            return fail(handler, "PrintChart");
        // Fit mode 0, gray finder 1, feather-off from 50 % to 100 %.
        const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone,
                                            (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16));
        for (int i = 0; i < kMeasurements; ++i) {
            CVCALC_CMeasurement* m = curveSet.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
            std::string report;
            std::vector<std::string> texts;
            if (!m || m->ImportMeasuredDataFiles({chart}, {1}, nullptr, report, texts) < 0)
                return fail(handler, "ImportMeasuredDataFiles");
            handler.ClearEvent();
            if (m->CalculateCorvaneCurves(options) != 0)
                return fail(handler, "CalculateCorvaneCurves");
            if (curveSet.CloseMeasurement(true, i % 2 == 0) < 0)
                return fail(handler, "CloseMeasurement");
            handler.ClearEvent();
        }
        if (curveSet.SaveCurveSet(kName, false, false, nullptr) < 0)
            return fail(handler, "SaveCurveSet");
        return true;
    }
};

Measured& measured()
{
    static Measured m;
    return m;
}

void SaveCurveSet50Measurements(benchmark::State& state)
{
    Measured& m = measured();
    if (!m.ready) {
        state.SkipWithError("the measured curve set could not be built");
        return;
    }
    for (auto _ : state) {
        if (m.curveSet.SaveCurveSet(kName, false, true, nullptr) < 0) {
            state.SkipWithError(m.handler.GetEventString());
            return;
        }
    }
    state.counters["records"] = static_cast<double>(m.curveSet.GetHistory().GetNumRecords());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(benchRoot() + kName + ".corvx"));
}
BENCHMARK(SaveCurveSet50Measurements)->Unit(benchmark::kMillisecond);

void LoadCurveSet50Measurements(benchmark::State& state)
{
    if (!measured().ready) {
        state.SkipWithError("the measured curve set could not be built");
        return;
    }
    CErrorHandler handler(1);
    CVCALC_CCVCurveSet curveSet(handler);
    for (auto _ : state) {
        if (curveSet.LoadCurveSet(kName) != 0) {
            state.SkipWithError(handler.GetEventString());
            return;
        }
    }
    state.counters["records"] = static_cast<double>(curveSet.GetHistory().GetNumRecords());
}
BENCHMARK(LoadCurveSet50Measurements)->Unit(benchmark::kMillisecond);

} // namespace

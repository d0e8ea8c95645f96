// Showing a measured chart of 10,000 patches: the model made from the chart's layout, the
// measured CIELAB values added to it (each one's screen colour made through the monitor
// process) and the chart view built over it, as the stored-measurement window does on a load.
// The smoke run shows a chart of 100 patches.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include <QApplication>

#include <Colvarin/Library.h>
#include <Colvarin/Processes.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Nucleorin/TCgats.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/BenchSmoke.h>

namespace {

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

const int kColumns = 100;

// Tints in percent of sample s: cyan in steps of 1 %, the other inks in steps of 10 %.
void tintsOf(int s, double* cmyk)
{
    cmyk[0] = s % 100;
    cmyk[1] = s / 100 % 10 * 10;
    cmyk[2] = s % 5 * 10;
    cmyk[3] = s / 1000 % 10 * 10;
}

// A chart of `samples` patches in rows of 100; with `measured`, the CIELAB values that the
// demo installation's FOGRA39 process gives for the tints, as a measured print holds them.
std::string chartText(int samples, bool measured)
{
    const TProcPtr print = measured ? TCMS_ProcDBNew(Measure::GetCMSLib(), "FOGRA39L coated") : TProcPtr();
    if (measured && !print)
        return std::string();
    std::string t = "CGATS.17\nKEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER \"Gretag EyeOne IO\"\n"
                    "NUMBER_OF_ROWS " +
                    std::to_string((samples + kColumns - 1) / kColumns) + "\nNUMBER_OF_COLUMNS " +
                    std::to_string(kColumns) + "\nNUMBER_OF_PAGES 1\nNUMBER_OF_FIELDS " +
                    (measured ? "8" : "5") + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K" +
                    (measured ? " LAB_L LAB_A LAB_B" : "") + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " +
                    std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s) {
        double cmyk[4], device[4], lab[3];
        tintsOf(s, cmyk);
        t += std::to_string(s + 1);
        for (int c = 0; c < 4; ++c) {
            t += " " + std::to_string(static_cast<int>(cmyk[c]));
            device[c] = 1.0 - cmyk[c] / 100.0;
        }
        if (measured) {
            if (TCMS_ProcToLAB(print, device, lab, nullptr, 1) != 0)
                return std::string();
            t += NumberText::format(" %.4f %.4f %.4f", lab[0], lab[1], lab[2]);
        }
        t += "\n";
    }
    return t + "END_DATA\n";
}

// An offscreen application and the library started on the demo installation.
bool started()
{
    static const bool ok = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "IvrolekChartShowBench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        Scribbon::ErrorLogger::install(new QuietLogger);
        const std::filesystem::path writable =
            std::filesystem::temp_directory_path() / ("ivrolek-show-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable / "cmn");
        const TCMSLibraryPtr library = TCMS_Init(std::string(IVROLEK_BENCH_DATA_DIR) + "/cms/",
                                                 writable.string() + "/", nullptr, false, false);
        return Measure::initialize(library) == 0;
    }();
    return ok;
}

// The layout of a chart of that size, added once.
std::string layoutOf(int samples)
{
    static std::set<int> added;
    const std::string name = "show bench " + std::to_string(samples);
    if (added.insert(samples).second) {
        const std::string text = chartText(samples, false);
        const TCgats chart(text.data(), text.size());
        if (TCMS_LayoutAddFromCgats(name.c_str(), &chart, "Gretag EyeOne IO", {}, false) != 0)
            return std::string();
    }
    return name;
}

void ShowMeasuredChart(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const int samples = static_cast<int>(state.range(0));
    const std::string layout = layoutOf(samples);
    const std::string text = chartText(samples, true);
    const TCgats measured(text.data(), text.size());
    if (layout.empty() || text.empty() || measured.GetError() != 0)
        return state.SkipWithError("chart not made");
    for (auto _ : state) {
        const std::shared_ptr<Measure::Model> model = Measure::Model::newFromLayout(layout, "");
        if (model->error() != 0 || model->addCgats(Measure::Measured, &measured) != 0)
            return state.SkipWithError("measured values not taken");
        Measure::View view(model);
        view.setMeasurementType(Measure::LayoutReference, Measure::Measured);
        benchmark::DoNotOptimize(view.nrPages());
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

BENCHMARK(ShowMeasuredChart)->Arg(benchSmokeRun() ? 100 : 10000)->Unit(benchmark::kMillisecond);

} // namespace

// The chart view over one page of 500, 1,600 and 3,000 patches: a whole scene rebuild (the
// current page set again) beside the update of one patch when the model reports one new value.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QMetaObject>

#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Scribbon/ErrorLogger.h>

namespace {

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

// One table of `samples` patches in rows of `columns`; the only table of a chart is laid out by
// its row length, so the page holds all of them.
std::string onePageChart(int samples, int columns)
{
    std::string t = "CGATS.17\nKEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER \"Gretag EyeOne IO\"\n"
                    "NUMBER_OF_ROWS " +
                    std::to_string(samples / columns) + "\nNUMBER_OF_COLUMNS " + std::to_string(columns) +
                    "\nNUMBER_OF_PAGES 1\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M "
                    "CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS " +
                    std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s)
        t += std::to_string(s + 1) + " " + std::to_string(s % 100) + " " + std::to_string(s / 100 % 10 * 10) +
             " " + std::to_string(s % 5 * 10) + " 0\n";
    return t + "END_DATA\n";
}

const std::map<int, int> kColumns = {{500, 25}, {1600, 40}, {3000, 50}};

// An offscreen application and the library started on the demo installation, with the charts.
bool started()
{
    static const bool ok = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "IvrolekViewBench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        Scribbon::ErrorLogger::install(new QuietLogger);
        const std::filesystem::path writable =
            std::filesystem::temp_directory_path() / ("ivrolek-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable / "cmn");
        const TCMSLibraryPtr library = TCMS_Init(std::string(IVROLEK_BENCH_DATA_DIR) + "/cms/",
                                                 writable.string() + "/", nullptr, false, false);
        if (Measure::initialize(library) != 0)
            return false;
        for (const auto& size : kColumns) {
            const std::string text = onePageChart(size.first, size.second);
            const TCgats chart(text.data(), text.size());
            if (TCMS_LayoutAddFromCgats(("view bench " + std::to_string(size.first)).c_str(), &chart,
                                        "Gretag EyeOne IO", {}, false) != 0)
                return false;
        }
        return true;
    }();
    return ok;
}

std::shared_ptr<Measure::Model> model(int samples)
{
    return Measure::Model::newFromLayout("view bench " + std::to_string(samples), "");
}

void RebuildScene(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const std::shared_ptr<Measure::Model> m = model(static_cast<int>(state.range(0)));
    Measure::View view(m);
    if (m->error() != 0 || view.nrPages() != 1)
        return state.SkipWithError("chart not on one page");
    for (auto _ : state)
        view.setPage(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OneSampleChanged(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const std::shared_ptr<Measure::Model> m = model(static_cast<int>(state.range(0)));
    Measure::View view(m);
    unsigned int n = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&view, "onModelDataChanged", Qt::DirectConnection, Q_ARG(unsigned int, n));
        n = (n + 1) % static_cast<unsigned int>(state.range(0));
    }
}

BENCHMARK(RebuildScene)->Arg(500)->Arg(1600)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneSampleChanged)->Arg(500)->Arg(1600)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace

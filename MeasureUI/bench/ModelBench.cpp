// Measurement models of 1,617 (the FOGRA39L table layout) and 3,000 samples (a chart whose
// samples come in pairs of equal device values): finding every sample by its coordinates,
// comparing two models, and exporting the measurements with duplicates merged.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Scribbon/ErrorLogger.h>

namespace {

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

std::string pairedChart(int samples)
{
    std::string t =
        "CGATS.17\nKEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER \"Gretag EyeOne IO\"\n"
        "NUMBER_OF_ROWS 20\nNUMBER_OF_COLUMNS 30\nNUMBER_OF_PAGES 5\n"
        "NUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
        "NUMBER_OF_SETS " +
        std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s) {
        const int p = s / 2;
        t += std::to_string(s + 1) + " " + std::to_string(p % 10 * 10) + " " +
             std::to_string(p / 10 % 10 * 10) + " " + std::to_string(p / 100 * 5) + " 0\n";
    }
    return t + "END_DATA\n";
}

// The library started once on the demo installation, with a 3,000-sample chart added.
bool started()
{
    static const bool ok = [] {
        Scribbon::ErrorLogger::install(new QuietLogger);
        const std::filesystem::path writable =
            std::filesystem::temp_directory_path() / ("ivrolek-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable / "cmn");
        const TCMSLibraryPtr library = TCMS_Init(std::string(IVROLEK_BENCH_DATA_DIR) + "/cms/",
                                                 writable.string() + "/", nullptr, false, false);
        if (Measure::initialize(library) != 0)
            return false;
        const std::string text = pairedChart(3000);
        const TCgats chart(text.data(), text.size());
        return TCMS_LayoutAddFromCgats("bench 3000", &chart, "Gretag EyeOne IO", {}, false) == 0;
    }();
    return ok;
}

std::shared_ptr<Measure::Model> measuredModel(int samples)
{
    std::shared_ptr<Measure::Model> model =
        Measure::Model::newFromLayout(samples == 1617 ? "FOGRA39L table" : "bench 3000", "");
    std::vector<double> wavelengths, values;
    for (int i = 0; i < 36; ++i)
        wavelengths.push_back(380.0 + 10.0 * i);
    for (unsigned int s = 0; s < model->nrSamples(); ++s) {
        values.assign(36, 0.05 + 0.9 * (s % 97) / 97.0);
        auto kernel = std::make_shared<TReflectionSpectrum>(TSpectrum(wavelengths, values), nullptr);
        model->addMeasurement(s, Measure::Measured, Measure::Measurement(kernel, ""), false, "");
    }
    return model;
}

void SampleNrOfEverySample(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const std::shared_ptr<Measure::Model> model = measuredModel(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (unsigned int s = 0; s < model->nrSamples(); ++s)
            benchmark::DoNotOptimize(model->sampleNr(model->sample(s)));
    state.SetItemsProcessed(state.iterations() * model->nrSamples());
}

void CompatibleWith(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const std::shared_ptr<Measure::Model> model = measuredModel(static_cast<int>(state.range(0)));
    const std::shared_ptr<Measure::Model> other =
        Measure::Model::newFromLayout(state.range(0) == 1617 ? "FOGRA39L table" : "bench 3000", "");
    for (auto _ : state)
        benchmark::DoNotOptimize(model->compatibleWith(other));
}

void SaveMergedMeasurements(benchmark::State& state)
{
    if (!started())
        return state.SkipWithError("no installation");
    const std::shared_ptr<Measure::Model> model = measuredModel(static_cast<int>(state.range(0)));
    const bool labOnly = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(model->saveMeasurementsToCgats(-1, Measure::Measured, labOnly, {}, true));
}

BENCHMARK(SampleNrOfEverySample)->Arg(1617)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(CompatibleWith)->Arg(1617)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveMergedMeasurements)
    ->Args({1617, 0})
    ->Args({1617, 1})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

// A whole chart measured by simulation: the simulated table walks the 1,617 patches of the
// FOGRA39L table layout row by row with spectra matched to its Lab; the prompts are answered
// as they are shown and the pauses return at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <Colvarin/Illuminants.h>
#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/MeterFunctions.h>

#include "DriverHooks.h"

namespace {

const std::filesystem::path kData = OSTRIVO_BENCH_DATA_DIR;
const char* const kLayout = "FOGRA39L table";

struct Installation {
    std::filesystem::path writable;
    TCMSLibraryPtr library;
    std::unique_ptr<TCgats> simulated;
    Installation()
    {
        writable = std::filesystem::temp_directory_path() / ("ostrivo-simulated-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable);
        library = TCMS_Init((kData / "cms").string() + "/", writable.string() + "/", nullptr, false, false);
        TCMS_MeasureInit(library);
        Ostrivo::SetPauseHook([](int, bool) {});
        TCMS_MeterSetDummy("Gretag EyeOne IO");
        TCMS_MeterDetect();
        // The layout's device values with spectra matched to its Lab.
        const TCgats layout((kData / "cms" / "layout" / "FOGRA39L_table.it8").string().c_str());
        const TIlluminantAndObserver pair(TCMS_GetDefaultIlluminant(library), TCMS_GetDefaultObserver(library));
        double white[3];
        pair.GetXYZWhite(white);
        const TLabSpace space(white);
        TCgats::Rows coordinates, spectra;
        std::vector<double> waves;
        for (int i = 0; i < 36; ++i)
            waves.push_back(380.0 + 10.0 * i);
        for (int s = 0; s < layout.GetNrSamples(0); ++s) {
            std::vector<double> device(4), spectrum;
            double lab[3], xyz[3];
            layout.GetCoordinates(0, s, device.data());
            layout.GetLab(0, s, lab);
            space.LabToXYZ(lab, xyz);
            pair.CalculateMatchingSpectrum(xyz, white, nullptr, 0, spectrum);
            coordinates.push_back(device);
            spectra.push_back(spectrum);
        }
        simulated = std::make_unique<TCgats>(100, 0, coordinates, TCgats::Rows(), TCgats::Rows(), spectra, waves,
                                             std::vector<std::string>(), std::vector<std::string>(), 0, 0, 0, false);
    }
    ~Installation()
    {
        TCMS_MeterDelete();
        TCMS_MeasureEnd();
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
    }
};

void WholeChart(benchmark::State& state)
{
    static Installation installation;
    std::int64_t patches = 0;
    for (auto _ : state) {
        const TMIFPtr mif = TCMS_MIFNew(kLayout, false, installation.simulated.get());
        // The user answers each placement and reference prompt at once.
        boost::signals2::scoped_connection user = Ostrivo::Message::signal.connect(
            [&mif](Ostrivo::MIFMessage, std::string, bool waiting) {
                if (waiting)
                    TCMS_MIFContinue(mif);
            });
        TCMS_MIFMeterSetMeasurementMode(mif, Ostrivo::MIFMeasurementModeScan);
        TCMS_MIFMoveToTableStart(mif, -1, false);
        while (TCMS_MIFMoveToNextSample(mif) >= 0) {
            auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
            if (!measurement)
                break;
            benchmark::DoNotOptimize(measurement);
            ++patches;
        }
    }
    state.SetItemsProcessed(patches);
    state.counters["patches"] = benchmark::Counter(static_cast<double>(patches) / state.iterations());
}
BENCHMARK(WholeChart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

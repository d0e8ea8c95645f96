// Grid listings of ink processes of four, five and six inks and the B2A listing of FOGRA39L,
// beside LittleCMS (the engine of transicc) converting the same points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <lcms2.h>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasurementListing.h>

namespace {

const std::filesystem::path kData = OSTRIVO_BENCH_DATA_DIR;

// The demo installation with a writable area holding five- and six-ink processes.
struct Installation {
    Installation()
    {
        writable = std::filesystem::temp_directory_path() / ("ostrivo-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable / "processes");
        const std::string inks = "inks = process/cyan; process/magenta; process/yellow; process/black; "
                                 "ClassicColors/Orange";
        std::ofstream(writable / "processes" / "five.res")
            << "[Process]\nname = five\nkind = inks\nclass = print\nsubtype = inkproc\n" << inks
            << "\ninkset = 3\nblack = 3\n";
        std::ofstream(writable / "processes" / "six.res")
            << "[Process]\nname = six\nkind = inks\nclass = print\nsubtype = inkproc\n" << inks
            << "; ClassicColors/Green\ninkset = 10\nblack = 3\n";
        TCMS_MeasureInit(TCMS_Init((kData / "cms").string() + "/", writable.string() + "/", nullptr, false, false));
    }
    ~Installation()
    {
        TCMS_MeasureEnd();
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
    }
    std::filesystem::path writable;
};

Installation& installation()
{
    static Installation i;
    return i;
}

TMeasurementListingOptions labOptions()
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.deviceCoordinates = o.lab = o.clear = true;
    return o;
}

void BM_InkGridListing(benchmark::State& state, const char* name)
{
    installation();
    std::int64_t samples = 0;
    for (auto _ : state) {
        TMeasurementDataSet data;
        TCMS_ProfileMeasurementList(name, labOptions(), &data);
        samples += data.nrSamples;
    }
    state.SetItemsProcessed(samples);
}
BENCHMARK_CAPTURE(BM_InkGridListing, cmyk_10e4, "CMYK process inks")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InkGridListing, five_8e5, "five")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InkGridListing, six_5e6, "six")->Unit(benchmark::kMillisecond);

void BM_B2AListing(benchmark::State& state)
{
    installation();
    std::int64_t samples = 0;
    for (auto _ : state) {
        TMeasurementDataSet data;
        TCMS_B2AMeasurementList("FOGRA39L coated", labOptions(), &data);
        samples += data.nrSamples;
    }
    state.SetItemsProcessed(samples);
}
BENCHMARK(BM_B2AListing)->Unit(benchmark::kMillisecond);

// LittleCMS on the same points: the B2A grid's Lab to CMYK (as transicc through B2A).
void BM_LcmsB2A(benchmark::State& state)
{
    installation();
    TMeasurementDataSet grid;
    TCMS_B2AMeasurementList("FOGRA39L coated", labOptions(), &grid);
    const int n = static_cast<int>(std::lround(std::cbrt(grid.nrSamples)));
    std::vector<cmsCIELab> points;
    for (int i = 0; i < grid.nrSamples; ++i)
        points.push_back({(i / (n * n)) / double(n - 1) * 100.390625, (i % n) / double(n - 1) * 255.996 - 128.0,
                          127.996 - ((i / n) % n) / double(n - 1) * 255.996});
    cmsHPROFILE icc = cmsOpenProfileFromFile((kData / "cms" / "profiles" / "FOGRA39L.icc").string().c_str(), "r");
    cmsHPROFILE lab = cmsCreateLab2Profile(cmsD50_xyY());
    cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, icc, TYPE_CMYK_DBL, INTENT_PERCEPTUAL,
                                         cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    std::vector<double> out(points.size() * 4);
    for (auto _ : state) {
        cmsDoTransform(t, points.data(), out.data(), static_cast<cmsUInt32Number>(points.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(icc);
}
BENCHMARK(BM_LcmsB2A)->Unit(benchmark::kMillisecond);

// LittleCMS converting a 10^4 CMYK grid to Lab (absolute colorimetric, as transicc -t3).
void BM_LcmsCmykGrid(benchmark::State& state)
{
    std::vector<double> points;
    for (int i = 0; i < 10000; ++i)
        for (int d = 0, v = i; d < 4; ++d, v /= 10)
            points.push_back((v % 10) * 100.0 / 9);
    cmsHPROFILE icc = cmsOpenProfileFromFile((kData / "cms" / "profiles" / "FOGRA39L.icc").string().c_str(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM t = cmsCreateTransform(icc, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                         cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    std::vector<double> out(10000 * 3);
    for (auto _ : state) {
        cmsDoTransform(t, points.data(), out.data(), 10000);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(icc);
}
BENCHMARK(BM_LcmsCmykGrid)->Unit(benchmark::kMillisecond);

} // namespace

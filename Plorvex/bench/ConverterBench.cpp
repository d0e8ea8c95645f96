// Converting the four 8-bit separations of an A4 page at 600 dpi (4961 x 7016 each) per
// compression and encoding, beside libtiff reading the same files line by line.
#include <Plorvex/PlorvexConverter.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 4961;
constexpr int kHeight = 7016;

// Screened-looking content: long runs of paper and solid with noisy edges between them.
struct Files {
    std::filesystem::path folder;
    std::vector<std::string> paths;
    Files()
    {
        folder = std::filesystem::temp_directory_path() / ("plorvex-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::mt19937 random(5);
        std::vector<unsigned char> line(kWidth);
        for (int s = 0; s < 4; ++s) {
            const std::string path = (folder / ("sep" + std::to_string(s) + ".tif")).string();
            TIFF* tiff = TIFFOpen(path.c_str(), "w");
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 600.0f);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 600.0f);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const int band = (x / 300 + y / 400 + s) % 4;
                    line[x] = band == 0 ? 255 : band == 1 ? 0 : static_cast<unsigned char>(random() >> 24);
                }
                TIFFWriteScanline(tiff, line.data(), static_cast<unsigned>(y), 0);
            }
            TIFFClose(tiff);
            paths.push_back(path);
        }
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files& files()
{
    static Files made;
    return made;
}

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_Convert(benchmark::State& state)
{
    Files& f = files();
    Plorvex::PlorvexConverter converter;
    XJ_TArray names, paths;
    for (int s = 0; s < 4; ++s) {
        names.append(XJ_TAny::of(XJ_TString("Ink" + std::to_string(s))));
        paths.append(XJ_TAny::of(XJ_TURL(f.paths[s])));
    }
    converter.AddSheet(names, paths, {}, {});
    XJ_TDict required;
    required.set("CIP3AdmJobName", std::make_shared<XJ_TString>("Bench"));
    converter.SetRequiredParameters(0, required);
    converter.SetCompression(static_cast<Plorvex::PlorvexConverter::CIP3Compression>(state.range(0)));
    converter.SetEncoding(static_cast<Plorvex::PlorvexConverter::CIP3Encoding>(state.range(1)));
    const std::string target = (f.folder / "out.ppf").string();
    for (auto _ : state)
        converter.CreateCIP3File(XJ_TURL(target));
    const double inputBytes = 4.0 * kWidth * kHeight;
    state.SetBytesProcessed(static_cast<int64_t>(inputBytes) * state.iterations());
    state.counters["ppf_MB"] = std::filesystem::file_size(target) / 1e6;
    state.counters["peak_rss_MB"] = peakRssMB();
}

void BM_LibtiffReadScanline(benchmark::State& state)
{
    Files& f = files();
    std::vector<unsigned char> line(kWidth);
    for (auto _ : state) {
        for (const std::string& path : f.paths) {
            TIFF* tiff = TIFFOpen(path.c_str(), "r");
            for (int y = 0; y < kHeight; ++y)
                TIFFReadScanline(tiff, line.data(), static_cast<unsigned>(y), 0);
            benchmark::DoNotOptimize(line.data());
            TIFFClose(tiff);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(4.0 * kWidth * kHeight) * state.iterations());
}

} // namespace

BENCHMARK(BM_LibtiffReadScanline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Convert)
    ->ArgNames({"compression", "encoding"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Converting a plate: four 8-bit separations of a 2400 dpi plate (120000 x 85000 each, PackBits
// like a RIP writes them) and of the same plate at 600 dpi, with the peak resident size of the
// run (the PPF is composed in memory). The smoke run converts a 1200 x 850 plate.
//
// The separations are made once per size in a folder of the temporary folder that the program
// removes at its end: mostly paper and solid, with a few noisy patches.
#include <Plorvex/PlorvexConverter.h>
#include <TestSupport/BenchSmoke.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Plate {
    std::filesystem::path folder;
    std::vector<std::string> paths;
    double inputMB = 0;
};

// The program's folder of separations, removed at its end.
struct BenchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plorvex-plate-bench-" + std::to_string(getpid()));
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
} benchFolder;

// A separation line: 256-pixel segments of paper (0), solid (255) or noise, chosen per segment,
// band of 1024 lines and separation, about one in 32 noisy.
void drawLine(std::vector<unsigned char>& line, uint32_t y, int separation)
{
    const size_t width = line.size();
    uint64_t noise = 0x9E3779B97F4A7C15ull * (y + 1) + static_cast<uint64_t>(separation);
    for (size_t x = 0; x < width; x += 256) {
        const size_t n = std::min<size_t>(256, width - x);
        uint64_t h = (x / 256 + 1) * 0xBF58476D1CE4E5B9ull ^ (y / 1024 + 1) * 0x94D049BB133111EBull
                     ^ static_cast<uint64_t>(separation) * 0x2545F4914F6CDD1Dull;
        h ^= h >> 31;
        const unsigned kind = static_cast<unsigned>(h % 32);
        if (kind == 0) {
            for (size_t i = 0; i < n; ++i) {
                noise ^= noise << 13, noise ^= noise >> 7, noise ^= noise << 17;
                line[x + i] = static_cast<unsigned char>(noise);
            }
        } else {
            std::memset(line.data() + x, kind <= 10 ? 255 : 0, n);
        }
    }
}

const Plate& plate(uint32_t width, uint32_t height, double dpi)
{
    static std::map<std::pair<uint32_t, uint32_t>, Plate> made;
    Plate& p = made[{width, height}];
    if (!p.paths.empty())
        return p;
    p.folder = benchFolder.path / (std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::create_directories(p.folder);
    std::vector<unsigned char> line(width);
    for (int s = 0; s < 4; ++s) {
        const std::string path = (p.folder / ("sep" + std::to_string(s) + ".tif")).string();
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
        for (uint32_t y = 0; y < height; ++y) {
            drawLine(line, y, s);
            TIFFWriteScanline(tiff, line.data(), y, 0);
        }
        TIFFClose(tiff);
        p.paths.push_back(path);
        p.inputMB += static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    }
    return p;
}

// The largest resident size since the last reset (VmHWM), in MB; the reset makes it the peak
// of what follows rather than of the whole program.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    double kb = 0;
    while (status >> word)
        if (word == "VmHWM:" && status >> kb)
            break;
    return kb / 1024.0;
}

void BM_ConvertPlate(benchmark::State& state)
{
    const bool smoke = benchSmokeRun();
    const auto width = static_cast<uint32_t>(smoke ? 1200 : state.range(0));
    const auto height = static_cast<uint32_t>(smoke ? 850 : state.range(1));
    const double dpi = static_cast<double>(state.range(2));
    const Plate& p = plate(width, height, dpi);
    const std::string target = (p.folder / "plate.ppf").string();
    double peak = 0;
    for (auto _ : state) {
        Plorvex::PlorvexConverter converter;
        XJ_TArray names, paths;
        for (int s = 0; s < 4; ++s) {
            names.append(XJ_TAny::of(XJ_TString("Ink" + std::to_string(s))));
            paths.append(XJ_TAny::of(XJ_TURL(p.paths[static_cast<size_t>(s)])));
        }
        converter.AddSheet(names, paths, {}, {});
        XJ_TDict required;
        required.set("CIP3AdmJobName", std::make_shared<XJ_TString>("Plate"));
        converter.SetRequiredParameters(0, required);
        resetPeak();
        try {
            converter.CreateCIP3File(XJ_TURL(target));
        } catch (const XJ_EException& e) {
            state.SkipWithError(e.XJ_Message().value().c_str());
            break;
        }
        peak = std::max(peak, peakResidentMB());
    }
    state.SetBytesProcessed(static_cast<int64_t>(4.0 * width * height) * state.iterations());
    state.counters["input_MB"] = p.inputMB;
    if (std::filesystem::exists(target))
        state.counters["ppf_MB"] = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
    state.counters["peak_rss_MB"] = peak;
}

}  // namespace

// Width, height and resolution of each separation.
BENCHMARK(BM_ConvertPlate)
    ->ArgNames({"width", "height", "dpi"})
    ->Args({30000, 21250, 600})
    ->Args({120000, 85000, 2400})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

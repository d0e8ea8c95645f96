// An A4 page at 600 dpi, 8-bit gray, per compression: every line through the reader beside
// libtiff's scanline loop over the same file.
#include "BenchFile.h"

#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 4961;   // 210 mm at 600 dpi
constexpr uint32_t kHeight = 7016;  // 297 mm at 600 dpi

struct Variant {
    const char* name;
    uint16_t compression;
    uint16_t predictor;
};

const Variant kVariants[] = {
    {"none", COMPRESSION_NONE, 1},
    {"packbits", COMPRESSION_PACKBITS, 1},
    {"lzw", COMPRESSION_LZW, 1},
    {"lzw_predictor", COMPRESSION_LZW, 2},
};

// A page of smooth tone areas, text-like strokes and scanner noise.
std::string makePage(const Variant& v)
{
    const std::string path = (std::filesystem::temp_directory_path() / (std::string("rastovin_bench_") + v.name + ".tif")).string();
    if (std::filesystem::exists(path))
        return path;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, v.compression);
    if (v.predictor != 1)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, v.predictor);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::mt19937 random(1);
    std::vector<uint8_t> row(kWidth);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint8_t value = static_cast<uint8_t>((x / 20 + y / 30) & 0xFF);
            if ((y / 200) % 3 == 1 && (x / 40) % 5 == 0)
                value = 0;
            if ((y / 1000) % 2 == 1)
                value = static_cast<uint8_t>(value + (random() & 7));
            row[x] = value;
        }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    return path;
}

void BM_Rastovin(benchmark::State& state)
{
    const Variant& v = kVariants[state.range(0)];
    const std::string path = makePage(v);
    std::vector<unsigned char> line(kWidth);
    unsigned char* planes[1] = {line.data()};
    for (auto _ : state) {
        TIFFRD_InitParams params = BenchFile::paramsFor(path);
        TIFFRD_Reader* reader = TIFFRD_init(&params);
        for (uint32_t y = 0; y < kHeight; ++y)
            if (TIFFRD_ct_line_or_tile(reader, planes, 1) != 0)
                state.SkipWithError("line failed");
        benchmark::DoNotOptimize(line.data());
        TIFFRD_end(reader);
    }
    state.SetLabel(v.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_Libtiff(benchmark::State& state)
{
    const Variant& v = kVariants[state.range(0)];
    const std::string path = makePage(v);
    BenchFile::libtiffScanlines(state, path, kHeight, kWidth);
    state.SetLabel(v.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_Rastovin)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libtiff)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

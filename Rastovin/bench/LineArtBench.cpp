// An A4 page at 600 dpi, 1 bit, per compression: every line as a transition list through the
// reader beside libtiff's scanline loop over the same file; and the HC colour table filled to
// its 65536 colours.
#include "BenchFile.h"

#include <Rastovin/TiffColorHC.h>
#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 4961;   // 210 mm at 600 dpi
constexpr uint32_t kHeight = 7016;  // 297 mm at 600 dpi

struct Variant {
    const char* name;
    uint16_t compression;
    uint32_t t4Options;
};

const Variant kVariants[] = {
    {"none", COMPRESSION_NONE, 0},      {"packbits", COMPRESSION_PACKBITS, 0},
    {"lzw", COMPRESSION_LZW, 0},        {"mh", COMPRESSION_CCITTRLE, 0},
    {"t4_2d", COMPRESSION_CCITTFAX3, 1}, {"g4", COMPRESSION_CCITTFAX4, 0},
};

// Text-like strokes, halftone dots and solid areas.
std::string makePage(const Variant& v)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("rastovin_lw_bench_") + v.name + ".tif")).string();
    if (std::filesystem::exists(path))
        return path;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, v.compression);
    if (v.compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, v.t4Options);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<uint8_t> row((kWidth + 7) / 8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (uint32_t x = 0; x < kWidth; ++x) {
            bool ink = false;
            if ((y / 300) % 3 == 0)
                ink = (x / 7 + y / 11) % 9 == 0;  // strokes
            else if ((y / 300) % 3 == 1)
                ink = ((x % 12) - 6) * ((x % 12) - 6) + ((y % 12) - 6) * ((y % 12) - 6) < 12;  // dots
            else
                ink = (x / 500) % 2 == 0;  // solids
            if (ink)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    return path;
}

void BM_RastovinLineArt(benchmark::State& state)
{
    const Variant& v = kVariants[state.range(0)];
    const std::string path = makePage(v);
    std::vector<int> line(kWidth + 10);
    for (auto _ : state) {
        TIFFRD_InitParams params = BenchFile::paramsFor(path);
        TIFFRD_Reader* reader = TIFFRD_init(&params);
        for (uint32_t y = 0; y < kHeight; ++y)
            if (TIFFRD_lw_line(reader, line.data()) < 0)
                state.SkipWithError("line failed");
        benchmark::DoNotOptimize(line.data());
        TIFFRD_end(reader);
    }
    state.SetLabel(v.name);
}

void BM_LibtiffLineArt(benchmark::State& state)
{
    const Variant& v = kVariants[state.range(0)];
    const std::string path = makePage(v);
    BenchFile::libtiffScanlines(state, path, kHeight, (kWidth + 7) / 8);
    state.SetLabel(v.name);
}

void BM_HcTableFill(benchmark::State& state)
{
    std::mt19937 random(5);
    std::vector<uint32_t> colours(TIFCOLHC_MAX_COLORS);
    for (uint32_t i = 0; i < colours.size(); ++i)
        colours[i] = i * 2654435761u;  // distinct, scattered keys
    for (auto _ : state) {
        TIFCOLHC_init(0);
        for (uint32_t c : colours)
            benchmark::DoNotOptimize(TIFCOLHC_give_color_nr(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24));
    }
}

}  // namespace

BENCHMARK(BM_RastovinLineArt)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffLineArt)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HcTableFill)->Unit(benchmark::kMillisecond);

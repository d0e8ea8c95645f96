// 8-bit gray pages read line by line, per compression and fill order, on an A4 page at 600 dpi
// and on a 20000 x 15000 plate: every line through the reader into a plane, beside libtiff's
// scanline loop over the same file doing what a caller of libtiff does for the same plane (the
// MinIsBlack samples mapped to ink values, 255 - v, in a plain loop while copying the line into
// the plane).
//
// The pages are made once per content in the temporary folder under names that tell all of it
// (size, compression, predictor, fill order, drawing version) and appear only whole (written under
// a temporary name, then renamed), so a run never reads a page of other parameters, an older
// drawing or one another process is still writing. Before its first timing each benchmark checks
// that both sides give the same lines; a failing line stops it with an error, never with a time.
#include "BenchFile.h"

#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Size {
    const char* name;
    uint32_t width, height;
};
const Size kSizes[] = {
    {"a4_600dpi", 4961, 7016},  // 210 x 297 mm at 600 dpi
    {"plate", 20000, 15000},
};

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

constexpr int kDrawingVersion = 2;

struct Page {
    const Size& size;
    const Variant& variant;
    int fillOrder;
    std::string name() const
    {
        return std::string(size.name) + "/" + variant.name + "/fillorder" + std::to_string(fillOrder);
    }
};

Page pageOf(const benchmark::State& state)
{
    return {kSizes[state.range(0)], kVariants[state.range(1)], static_cast<int>(state.range(2))};
}

// A page of smooth tone areas, text-like strokes and scanner noise.
std::string makePage(const Page& page)
{
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("rastovin_read_" + std::to_string(page.size.width) + "x" + std::to_string(page.size.height) + "_" +
          page.variant.name + "_fo" + std::to_string(page.fillOrder) + "_v" + std::to_string(kDrawingVersion) +
          ".tif"))
            .string();
    if (std::filesystem::exists(path))
        return path;
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    TIFF* tif = TIFFOpen(temporary.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.size.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.size.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, page.variant.compression);
    TIFFSetField(tif, TIFFTAG_FILLORDER, page.fillOrder == 2 ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
    if (page.variant.predictor != 1)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, page.variant.predictor);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::mt19937 random(1);
    std::vector<uint8_t> row(page.size.width);
    for (uint32_t y = 0; y < page.size.height; ++y) {
        for (uint32_t x = 0; x < page.size.width; ++x) {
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
    std::rename(temporary.c_str(), path.c_str());
    return path;
}

// What a caller of libtiff does with each line for the plane our reader fills.
void libtiffLine(const std::vector<unsigned char>& row, unsigned char* plane)
{
    for (size_t x = 0; x < row.size(); ++x)
        plane[x] = static_cast<unsigned char>(255 - row[x]);
}

// Whether both sides give the same planes for every line of the page (once per process).
bool sameLines(const Page& page, const std::string& path)
{
    static std::set<std::string> checked;
    if (checked.count(path))
        return true;
    TIFFRD_InitParams params = BenchFile::paramsFor(path);
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    std::vector<unsigned char> ours(page.size.width), theirs(page.size.width), row(page.size.width);
    unsigned char* planes[1] = {ours.data()};
    bool same = reader && tif;
    for (uint32_t y = 0; same && y < page.size.height; ++y) {
        same = TIFFRD_ct_line_or_tile(reader, planes, 1) == 0 && TIFFReadScanline(tif, row.data(), y, 0) >= 0;
        libtiffLine(row, theirs.data());
        same = same && ours == theirs;
    }
    if (tif)
        TIFFClose(tif);
    TIFFRD_end(reader);
    if (same)
        checked.insert(path);
    return same;
}

void BM_Rastovin(benchmark::State& state)
{
    const Page page = pageOf(state);
    const std::string path = makePage(page);
    if (!sameLines(page, path)) {
        state.SkipWithError("the reader's lines differ from libtiff's");
        return;
    }
    std::vector<unsigned char> line(page.size.width);
    unsigned char* planes[1] = {line.data()};
    for (auto _ : state) {
        TIFFRD_InitParams params = BenchFile::paramsFor(path);
        TIFFRD_Reader* reader = TIFFRD_init(&params);
        for (uint32_t y = 0; y < page.size.height; ++y)
            if (TIFFRD_ct_line_or_tile(reader, planes, 1) != 0) {
                state.SkipWithError("line failed");
                break;
            }
        benchmark::DoNotOptimize(line.data());
        TIFFRD_end(reader);
    }
    state.SetLabel(page.name());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size.width * page.size.height);
}

void BM_Libtiff(benchmark::State& state)
{
    const Page page = pageOf(state);
    const std::string path = makePage(page);
    if (!sameLines(page, path)) {
        state.SkipWithError("the reader's lines differ from libtiff's");
        return;
    }
    std::vector<unsigned char> row(page.size.width), plane(page.size.width);
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        if (!tif) {
            state.SkipWithError("libtiff cannot open the page");
            break;
        }
        for (uint32_t y = 0; y < page.size.height; ++y) {
            if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
                state.SkipWithError("scanline failed");
                break;
            }
            libtiffLine(row, plane.data());
        }
        benchmark::DoNotOptimize(plane.data());
        TIFFClose(tif);
    }
    state.SetLabel(page.name());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size.width * page.size.height);
}

// Size, compression, fill order.
void pages(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"size", "compression", "fillorder"});
    for (int size = 0; size < 2; ++size)
        for (int variant = 0; variant < 4; ++variant)
            for (int fillOrder = 1; fillOrder <= 2; ++fillOrder)
                b->Args({size, variant, fillOrder});
}

}  // namespace

BENCHMARK(BM_Rastovin)->Apply(pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libtiff)->Apply(pages)->Unit(benchmark::kMillisecond);

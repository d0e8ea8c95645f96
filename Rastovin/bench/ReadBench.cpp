// 8-bit gray pages read line by line (ReadPages.h: the benchmark's own pages, pages of libtiff's
// tools and Ghostscript's text pages, per content, compression, strips and fill order): every
// line through the reader into a plane, beside two loops of libtiff over the same file, all three
// in each iteration so that a loaded machine slows them alike, their order turned round from one
// iteration to the next (an even number of them) so that neither side always runs first on a
// cold cache. The fair peer does what a caller of libtiff does for the same plane:
// TIFFReadScanline, then the MinIsBlack samples mapped to ink values (255 - v) in a plain loop
// that the compiler vectorises; the bare loop only reads the scanlines. The counter "ratio" is the
// reader's time over the fair peer's, "ratio_bare" over the bare loop's; the label names the
// commands that made the page.
//
// Before its first timing each case checks that the page's tags are what its name says and that
// the reader and libtiff give the same lines; a failure stops it with an error, never with a
// time. A page whose tool is not installed is left out with a message.
#include "BenchFile.h"
#include "ReadPages.h"

#include <Rastovin/TiffRead.h>

#include <TestSupport/BenchSmoke.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The caller's mapping of one line: the width a local, the line and the plane apart.
void mapLine(const unsigned char* __restrict row, unsigned char* __restrict plane, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        plane[x] = static_cast<unsigned char>(255 - row[x]);
}

uint32_t imageWidth(TIFF* tif)
{
    uint32_t width = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    return width;
}
uint32_t imageLength(TIFF* tif)
{
    uint32_t length = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    return length;
}

// Whether both sides give the same planes for every line of the page.
bool sameLines(const std::string& path)
{
    TIFFRD_InitParams params = BenchFile::paramsFor(path);
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    bool same = reader && tif;
    if (same) {
        const uint32_t width = imageWidth(tif), height = imageLength(tif);
        std::vector<unsigned char> ours(width), theirs(width), row(width);
        unsigned char* planes[1] = {ours.data()};
        for (uint32_t y = 0; same && y < height; ++y) {
            same = TIFFRD_ct_line_or_tile(reader, planes, 1) == 0 && TIFFReadScanline(tif, row.data(), y, 0) >= 0;
            mapLine(row.data(), theirs.data(), width);
            same = same && ours == theirs;
        }
    }
    if (tif)
        TIFFClose(tif);
    TIFFRD_end(reader);
    return same;
}

bool readerPass(const std::string& path, uint32_t height, std::vector<unsigned char>& line)
{
    TIFFRD_InitParams params = BenchFile::paramsFor(path);
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    unsigned char* planes[1] = {line.data()};
    bool good = reader != nullptr;
    for (uint32_t y = 0; good && y < height; ++y)
        good = TIFFRD_ct_line_or_tile(reader, planes, 1) == 0;
    benchmark::DoNotOptimize(line.data());
    TIFFRD_end(reader);
    return good;
}

// libtiff's scanline loop, with the caller's mapping into plane when it is given.
bool libtiffPass(const std::string& path, uint32_t height, std::vector<unsigned char>& row, unsigned char* plane)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    bool good = tif != nullptr;
    for (uint32_t y = 0; good && y < height; ++y) {
        good = TIFFReadScanline(tif, row.data(), y, 0) >= 0;
        if (plane)
            mapLine(row.data(), plane, row.size());
    }
    benchmark::DoNotOptimize(row.data());
    if (plane)
        benchmark::DoNotOptimize(plane);
    if (tif)
        TIFFClose(tif);
    return good;
}

void BM_ReadBesideLibtiff(benchmark::State& state, const ReadPages::Page& page)
{
    const std::string path = ReadPages::pageFile(page);
    if (path.empty()) {
        state.SkipWithError("the page could not be made");
        return;
    }
    const std::string differ = ReadPages::tagsDiffer(page, path);
    if (!differ.empty()) {
        state.SkipWithError(differ.c_str());
        return;
    }
    if (!sameLines(path)) {
        state.SkipWithError("the reader's lines differ from libtiff's");
        return;
    }
    state.SetLabel(ReadPages::recipe(page));
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    const uint32_t width = imageWidth(tif), height = imageLength(tif);
    TIFFClose(tif);
    std::vector<unsigned char> line(width), row(width), plane(width);
    if (!BenchFile::timeBesideLibtiff(
            state, [&] { return readerPass(path, height, line); },
            [&] { return libtiffPass(path, height, row, plane.data()); },
            [&] { return libtiffPass(path, height, row, nullptr); }))
        return;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height);
}

// A few iterations on the smaller pages, two (one in each order) on a plate.
int iterationsFor(const ReadPages::Page& page)
{
    if (benchSmokeRun())
        return 1;
    if (page.size == "narrow_2000px")
        return 8;
    if (page.size == "a4_600dpi")
        return 4;
    return 2;
}

const bool kRegistered = [] {
    for (const ReadPages::Page& page : ReadPages::pages())
        benchmark::RegisterBenchmark(("BM_ReadBesideLibtiff/" + page.name()).c_str(),
                                     [page](benchmark::State& state) { BM_ReadBesideLibtiff(state, page); })
            ->Iterations(iterationsFor(page))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

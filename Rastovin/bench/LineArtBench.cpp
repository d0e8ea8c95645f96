// 1-bit pages read line by line as transition lists (LineArtPages.h: a scanned page as PIL writes
// it and through tiffcp, a screened plate at 2400 dpi as Ghostscript's tiffsep1 device writes it
// and through tiffcp, the benchmark's own drawing in every coding): every line through
// TIFFRD_lw_line beside two loops of libtiff over the same file, all three in each iteration so
// that a loaded machine slows them alike, their order turned round from one iteration to the
// next (an even number of them). The fair peer does what a caller of libtiff does for the same
// lists: TIFFReadScanline, then the ink runs of the row found a 64-bit word at a time (words of
// the current run's colour skipped, the next change found by counting leading zeros of the word
// against that colour). The bare loop only reads the scanlines. The counter "ratio" is the
// reader's time over the fair peer's, "ratio_bare" over the bare loop's; the label names the
// commands that made the page. And the HC colour table filled to its 65536 colours.
//
// Before its first timing each case checks that the page's tags are what its name says and that
// the reader's list of every line equals the peer's; a failure stops it with an error, never
// with a time. A page whose tool is not installed is left out with a message.
#include "BenchFile.h"
#include "LineArtPages.h"

#include <Rastovin/TiffColorHC.h>
#include <Rastovin/TiffRead.h>

#include <TestSupport/BenchSmoke.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The caller's loop: the ink runs of a row of most-significant-first bytes as a transition list
// (starts and ends of runs of ink); paper is the bits of paper, 0 (MinIsWhite) or all ones
// (MinIsBlack). The count of entries.
int peerTransitions(const unsigned char* row, int width, uint64_t paper, int* out)
{
    int n = 0;
    uint64_t colour = paper;
    const int words = width / 64;
    const auto runs = [&](uint64_t w, int base, uint64_t valid) {
        uint64_t x = (w ^ colour) & valid;
        while (x) {
            const int lz = __builtin_clzll(x);
            out[n++] = base + lz;
            colour = ~colour;
            x = (w ^ colour) & valid & (~uint64_t{0} >> lz);
        }
    };
    for (int k = 0; k < words; ++k) {
        uint64_t w;
        std::memcpy(&w, row + 8 * k, 8);
        runs(__builtin_bswap64(w), 64 * k, ~uint64_t{0});
    }
    if (const int rest = width % 64) {
        uint64_t w = 0;
        for (int i = 0; i < (rest + 7) / 8; ++i)
            w |= static_cast<uint64_t>(row[8 * words + i]) << (56 - 8 * i);
        runs(w, 64 * words, ~uint64_t{0} << (64 - rest));
    }
    if (colour != paper)
        out[n++] = width;
    return n;
}

struct PageShape {
    uint32_t width = 0, height = 0;
    uint64_t paper = 0;
};

PageShape shapeOf(const std::string& path)
{
    PageShape shape;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return shape;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &shape.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &shape.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    shape.paper = photometric == PHOTOMETRIC_MINISBLACK ? ~uint64_t{0} : 0;
    TIFFClose(tif);
    return shape;
}

// Whether the reader's list of every line equals the peer's.
bool sameLists(const std::string& path, const PageShape& shape)
{
    TIFFRD_InitParams params = BenchFile::paramsFor(path);
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    bool same = reader && tif;
    const int width = static_cast<int>(shape.width);
    std::vector<int> ours(shape.width + 10), theirs(shape.width + 10);
    std::vector<unsigned char> row((shape.width + 7) / 8);
    for (uint32_t y = 0; same && y < shape.height; ++y) {
        const int n = TIFFRD_lw_line(reader, ours.data());
        same = n >= 0 && TIFFReadScanline(tif, row.data(), y, 0) >= 0 &&
               peerTransitions(row.data(), width, shape.paper, theirs.data()) == n &&
               std::equal(ours.begin(), ours.begin() + n, theirs.begin());
    }
    if (tif)
        TIFFClose(tif);
    TIFFRD_end(reader);
    return same;
}

bool readerPass(const std::string& path, uint32_t height, std::vector<int>& line)
{
    TIFFRD_InitParams params = BenchFile::paramsFor(path);
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    bool good = reader != nullptr;
    for (uint32_t y = 0; good && y < height; ++y)
        good = TIFFRD_lw_line(reader, line.data()) >= 0;
    benchmark::DoNotOptimize(line.data());
    TIFFRD_end(reader);
    return good;
}

// libtiff's scanline loop, with the caller's transition loop into line when it is given.
bool libtiffPass(const std::string& path, const PageShape& shape, std::vector<unsigned char>& row, int* line)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    bool good = tif != nullptr;
    for (uint32_t y = 0; good && y < shape.height; ++y) {
        good = TIFFReadScanline(tif, row.data(), y, 0) >= 0;
        if (line)
            benchmark::DoNotOptimize(peerTransitions(row.data(), static_cast<int>(shape.width), shape.paper, line));
    }
    benchmark::DoNotOptimize(row.data());
    if (line)
        benchmark::DoNotOptimize(line);
    if (tif)
        TIFFClose(tif);
    return good;
}

void BM_LineArtBesideLibtiff(benchmark::State& state, const LineArtPages::Page& page)
{
    const std::string path = LineArtPages::pageFile(page);
    if (path.empty()) {
        state.SkipWithError("the page could not be made");
        return;
    }
    const std::string differ = LineArtPages::tagsDiffer(page, path);
    if (!differ.empty()) {
        state.SkipWithError(differ.c_str());
        return;
    }
    const PageShape shape = shapeOf(path);
    if (shape.width == 0 || !sameLists(path, shape)) {
        state.SkipWithError("the reader's transition lists differ from the peer's");
        return;
    }
    state.SetLabel(LineArtPages::recipe(page));
    std::vector<int> line(shape.width + 10), peerLine(shape.width + 10);
    std::vector<unsigned char> row((shape.width + 7) / 8);
    BenchFile::timeBesideLibtiff(
        state, [&] { return readerPass(path, shape.height, line); },
        [&] { return libtiffPass(path, shape, row, peerLine.data()); },
        [&] { return libtiffPass(path, shape, row, nullptr); });
}

// Enough iterations on the A4 pages to outlast a scheduler's tick, fewer on a plate.
int iterationsFor(const LineArtPages::Page& page)
{
    if (benchSmokeRun())
        return 1;
    return page.content().find("2400dpi") != std::string::npos ? 6 : 16;
}

const bool kRegistered = [] {
    for (const LineArtPages::Page& page : LineArtPages::pages())
        benchmark::RegisterBenchmark(("BM_LineArtBesideLibtiff/" + page.name()).c_str(),
                                     [page](benchmark::State& state) { BM_LineArtBesideLibtiff(state, page); })
            ->Iterations(iterationsFor(page))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_HcTableFill(benchmark::State& state)
{
    std::vector<uint32_t> colours(TIFCOLHC_MAX_COLORS);
    for (uint32_t i = 0; i < colours.size(); ++i)
        colours[i] = i * 2654435761u; // distinct, scattered keys
    for (auto _ : state) {
        TIFCOLHC_init(0);
        for (uint32_t c : colours)
            benchmark::DoNotOptimize(TIFCOLHC_give_color_nr(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24));
    }
}

} // namespace

BENCHMARK(BM_HcTableFill)->Unit(benchmark::kMillisecond);

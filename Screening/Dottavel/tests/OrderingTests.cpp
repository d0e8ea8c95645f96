// Threshold orderings on tiles whose clusters and heights are set by hand: level histograms read
// by netpbm's pgmhist from exported PGMs, the level maps with and without scaling, and the sort.
#include <Dottavel/Ssb.h>

#include "../src/levels/PixelSort.h"
#include "TileSupport.h"

#include <TestSupport/TempDir.h>
#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The level histogram of the tile as pgmhist reads it from a 16-bit PGM; the outside positions
// (exported as 0) are taken off level 0.
std::map<int, int> pgmHistogram(const Ssb& tile)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "tile.pgm").string();
    EXPECT_TRUE(TileSupport::WritePgm(tile, path, 16));
    std::istringstream in(TestSupport::commandOutput("pgmhist -machine '" + path + "'"));
    in.imbue(std::locale::classic());
    std::map<int, int> hist;
    int value = 0;
    int count = 0;
    while (in >> value >> count)
        if (count > 0)
            hist[value] = count;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr == -3 && --hist[0] == 0)
                hist.erase(0);
    return hist;
}

// A 20 x 20 axis-parallel tile of four dots (M 0, N 2), one per quadrant: rows 0..4 of a
// quadrant are its dot (cluster q), rows 5..9 its hole (cluster 4 + q); the height grows along
// the rows, so rank k of a dot (hole) list is its k-th pixel in row order.
void quadrants(Ssb& tile, bool holes = true)
{
    ASSERT_EQ(tile.Init(0, 20, 0, 2, 0, 1), 0);
    for (int v = 0; v < 20; ++v)
        for (int h = 0; h < 20; ++h) {
            Ssb::pixel* p = tile.Pixel(v, h);
            const int q = (v / 10) * 2 + h / 10;
            const int row = v % 10;
            p->clus = holes && row >= 5 ? 4 + q : q;
            p->height = static_cast<float>((holes ? row % 5 : row) * 10 + h % 10);
        }
}

} // namespace

TEST(DottavelOrdering, StufSortGivesOnePixelPerDotAndLevel)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(1, 7, 1, 1, 0, 1), 0); // S = 50, D = 2
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h)
            tile.Pixel(v, h)->height = static_cast<float>((v * 37 + h * 11) % 23);
    ASSERT_EQ(tile.Stuf_sort(), 0);
    EXPECT_EQ(tile.getMaxlevel(), 25);
    EXPECT_EQ(tile.getOutMaxlevel(), 25);
    EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
    std::map<int, int> expected;
    for (int level = 0; level < 25; ++level)
        expected[level] = 2;
    EXPECT_EQ(pgmHistogram(tile), expected);
    // Ascending heights: a lower level never holds a higher pixel.
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h)
            for (int w = 0; w < 8; ++w)
                for (int g = 0; g < 8; ++g) {
                    const Ssb::pixel* a = tile.Pixel(v, h);
                    const Ssb::pixel* b = tile.Pixel(w, g);
                    if (a->thr >= 0 && b->thr >= 0 && a->thr < b->thr) {
                        ASSERT_LE(a->height, b->height);
                    }
                }
}

TEST(DottavelOrdering, SortAdv2LevelMaps)
{
    // Each dot and hole 50 pixels: map[k] = k for both, maxlevel trunc(49 + 1 + 49 + 1 + 0.5).
    Ssb plain;
    quadrants(plain);
    ASSERT_EQ(plain.Stuf_sortAdv2(5.0, 0, -1), 0);
    EXPECT_EQ(plain.getMaxlevel(), 100);
    std::map<int, int> expected;
    for (int k = 0; k < 50; ++k) {
        expected[k] = 4;           // rank k of every dot: trunc(k + 0.99999)
        expected[100 - k - 1] = 4; // rank j of a hole: 100 - trunc(49 - j + 0.999999) - 1
    }
    EXPECT_EQ(pgmHistogram(plain), expected);

    // Mode 2 at maxlevel 100: k = 1 + trunc(1024.1 / 100) = 11. Without a growth sequence the
    // dots' orders count 0: dot rank k at 11 k, hole rank j at 1100 - 11 (49 - j) - 1.
    Ssb scaled;
    quadrants(scaled);
    const int seed = scaled.GetGlobalSeed();
    ASSERT_EQ(scaled.Stuf_sortAdv2(5.0, 2, -1), 0);
    EXPECT_EQ(scaled.getMaxlevel(), 1100);
    EXPECT_EQ(scaled.GetGlobalSeed(), seed); // no random number drawn
    expected.clear();
    for (int k = 0; k < 50; ++k) {
        expected[11 * k] = 4;
        expected[1100 - 11 * (49 - k) - 1] = 4;
    }
    EXPECT_EQ(pgmHistogram(scaled), expected);

    // With a growth sequence each dot adds trunc(order * 11 / 4): 0, 2, 5, 8.
    Ssb ordered;
    quadrants(ordered);
    ASSERT_EQ(ordered.CreateSequence(1234), 0);
    ASSERT_EQ(ordered.Stuf_sortAdv2(5.0, 2, 0), 0);
    expected.clear();
    for (int k = 0; k < 50; ++k)
        for (const int offset : {0, 2, 5, 8}) {
            expected[11 * k + offset] = 1;
            expected[1100 - (11 * (49 - k) + offset) - 1] = 1;
        }
    EXPECT_EQ(pgmHistogram(ordered), expected);

    // Mode 3 always ends at 2000; mode 1 doubles; a given maxlevel scales by new div old.
    struct Row {
        int mode;
        int newMaxlevel;
        int maxlevel;
    };
    for (const Row r : {Row{3, -1, 2000}, Row{1, 0, 200}, Row{0, 300, 300}, Row{0, 100, 100}, Row{0, 50, 50}}) {
        Ssb tile;
        quadrants(tile);
        ASSERT_EQ(tile.Stuf_sortAdv2(5.0, r.mode, r.newMaxlevel), 0);
        EXPECT_EQ(tile.getMaxlevel(), r.maxlevel) << r.mode << " " << r.newMaxlevel;
        const auto hist = pgmHistogram(tile);
        EXPECT_GE(hist.begin()->first, 0);
        EXPECT_LT(hist.rbegin()->first, r.maxlevel);
    }
}

TEST(DottavelOrdering, SortAdv2RoundRobinInGrowthOrder)
{
    Ssb tile;
    quadrants(tile);
    EXPECT_NE(tile.Stuf_sortAdv2(5.0, 4, -1), 0); // no growth sequence
    tile.ClearErrors();
    ASSERT_EQ(tile.CreateSequence(1234), 0);
    ASSERT_EQ(tile.Stuf_sortAdv2(5.0, 4, -1), 0);
    EXPECT_EQ(tile.getMaxlevel(), 400);
    std::map<int, int> expected;
    for (int level = 0; level < 400; ++level)
        expected[level] = 1;
    EXPECT_EQ(pgmHistogram(tile), expected);
    // Rank 0 of the first dot in growth order takes level 0; holes count down from 399.
    const int* seq = tile.getSequence();
    const int first = static_cast<int>(std::find(seq, seq + 4, 0) - seq);
    const int row0 = (first / 2) * 10;
    const int col0 = (first % 2) * 10;
    EXPECT_EQ(tile.Pixel(row0, col0)->thr, 0);
    EXPECT_EQ(tile.Pixel(row0 + 9, col0 + 9)->thr, 399); // highest hole pixel of that dot
}

TEST(DottavelOrdering, SortAdvSpreadsOnlyShortDots)
{
    // Four equal dots of 100 pixels: the bands are drawn (two numbers per slot) but add nothing.
    Ssb tile;
    quadrants(tile, false);
    Ssb reference;
    reference.SetGlobalSeed(tile.GetGlobalSeed());
    for (int k = 0; k < 8; ++k)
        reference.rnd_glob();
    ASSERT_EQ(tile.Stuf_sortAdv(), 0);
    EXPECT_EQ(tile.GetGlobalSeed(), reference.GetGlobalSeed());
    EXPECT_EQ(tile.getMaxlevel(), 100);
    std::map<int, int> expected;
    for (int level = 0; level < 100; ++level)
        expected[level] = 4;
    EXPECT_EQ(pgmHistogram(tile), expected);

    // A dot one pixel short inserts its missing level inside its band: it still ends at 99.
    Ssb shorter;
    quadrants(shorter, false);
    shorter.Pixel(0, 0)->clus = 3;
    ASSERT_EQ(shorter.Stuf_sortAdv(), 0);
    EXPECT_EQ(shorter.getMaxlevel(), 101);
    std::vector<int> levels;
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            if (v + h > 0)
                levels.push_back(shorter.Pixel(v, h)->thr);
    EXPECT_EQ(levels.back(), 100);
    EXPECT_EQ(std::adjacent_find(levels.begin(), levels.end()), levels.end()); // all distinct
    EXPECT_EQ(levels.front(), 0);
}

TEST(DottavelOrdering, SortWendrillTakesHeightsAsLevels)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 4, 0, 1, 0, 1), 0);
    for (int v = 0; v < 4; ++v)
        for (int h = 0; h < 4; ++h)
            tile.Pixel(v, h)->height = static_cast<float>(v * 4 + h) - 3.5f; // -3.5 .. 11.5
    ASSERT_EQ(tile.Stuf_sort_wendrill(), 0);
    EXPECT_EQ(tile.Pixel(0, 0)->thr, 0);  // round(-3.5) = -4, lifted by 4
    EXPECT_EQ(tile.Pixel(3, 3)->thr, 16); // round(11.5) = 12, + 4
    EXPECT_EQ(tile.getMaxlevel(), 17);    // the highest prints at full tone
}

TEST(DottavelOrdering, SortIsDeterministicAndBounded)
{
    // Many ties: one input always gives one order, and the order is by height.
    std::vector<Ssb::pixel> pixels(2000);
    for (size_t k = 0; k < pixels.size(); ++k) {
        pixels[k].height = static_cast<float>((k * 7919) % 13);
        pixels[k].thr = static_cast<int>(k);
    }
    auto sorted = [&](bool descending) {
        std::vector<Ssb::pixel*> refs(pixels.size() + 1, nullptr);
        for (size_t k = 0; k < pixels.size(); ++k)
            refs[k + 1] = &pixels[k];
        EXPECT_TRUE(PixelSort::Sort(refs.data(), static_cast<std::ptrdiff_t>(pixels.size()), descending));
        EXPECT_EQ(refs[0], nullptr); // the marker position is never touched
        std::vector<int> order;
        for (size_t k = 1; k < refs.size(); ++k)
            order.push_back(refs[k]->thr);
        return order;
    };
    const std::vector<int> first = sorted(false);
    EXPECT_EQ(sorted(false), first);
    for (size_t k = 1; k < first.size(); ++k)
        ASSERT_LE(pixels[static_cast<size_t>(first[k - 1])].height, pixels[static_cast<size_t>(first[k])].height);
    const std::vector<int> down = sorted(true);
    for (size_t k = 1; k < down.size(); ++k)
        ASSERT_GE(pixels[static_cast<size_t>(down[k - 1])].height, pixels[static_cast<size_t>(down[k])].height);
    // A sort that needs more stack than it has reports it instead of running over.
    std::vector<Ssb::pixel*> refs(pixels.size() + 1, nullptr);
    for (size_t k = 0; k < pixels.size(); ++k)
        refs[k + 1] = &pixels[k];
    EXPECT_FALSE(PixelSort::Sort(refs.data(), static_cast<std::ptrdiff_t>(pixels.size()), false, 2));
    std::vector<Ssb::pixel*> kept(refs.begin() + 1, refs.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end()); // still every pixel once
}

TEST(DottavelOrdering, WrongStatusAndSizes)
{
    Ssb empty;
    EXPECT_EQ(empty.Stuf_sort(), 115);
    EXPECT_EQ(Ssb().Stuf_sortAdv(), 115);
    EXPECT_EQ(Ssb().Stuf_sort_wendrill(), 115);
    EXPECT_EQ(Ssb().Stuf_sortAdv2(1, 0, -1), 115);
}

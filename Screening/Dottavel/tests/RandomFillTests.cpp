// Ssb::FillWithRnd: the random cluster-growth fill, its step values, its golden table, and the
// exports of threshold arrays read back by netpbm and libtiff tools.
#include <Dottavel/Random.h>
#include <Dottavel/Ssb.h>

#include "../src/tiles/TileMemory.h"
#include "TileSupport.h"

#include <TestSupport/TempDir.h>
#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

unsigned fill(int a, int b, int seed, int size, int levels = 1)
{
    Ssb tile;
    if (tile.InitRnd(a, b, seed, size, nullptr, 1, 0, levels) != 0)
        return 0;
    // Clusters grow from both ends of the tone range until they meet: every level holds its share.
    EXPECT_LE(TileSupport::ToneDeviationInLevels(tile), 1.0) << a << " " << b << " seed " << seed << " size " << size;
    return TileSupport::TileChecksum(tile);
}

// 8-connected groups of the pixels whose threshold lies in 0..top, across the tile's edges.
int components(const Ssb& tile, int top)
{
    const int side = tile.getA() + tile.getB();
    std::vector<int> seen(static_cast<size_t>(side * side), 0);
    int groups = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            if (t < 0 || t > top || seen[static_cast<size_t>(v * side + h)])
                continue;
            ++groups;
            std::vector<std::pair<int, int>> stack{{v, h}};
            seen[static_cast<size_t>(v * side + h)] = 1;
            while (!stack.empty()) {
                auto [pv, ph] = stack.back();
                stack.pop_back();
                for (int dv = -1; dv <= 1; ++dv)
                    for (int dh = -1; dh <= 1; ++dh) {
                        int nv = pv + dv;
                        int nh = ph + dh;
                        tile.Normalise_fast(nv, nh);
                        const int nt = tile.Pixel(nv, nh)->thr;
                        if (nt < 0 || nt > top || seen[static_cast<size_t>(nv * side + nh)])
                            continue;
                        seen[static_cast<size_t>(nv * side + nh)] = 1;
                        stack.emplace_back(nv, nh);
                    }
            }
        }
    return groups;
}

} // namespace

TEST(DottavelRandomFill, StepValuesAndSeeds)
{
    Ssb tile;
    ASSERT_EQ(tile.InitRnd(0, 16, 7, 6, nullptr, 1, 0, 1), 0);
    EXPECT_EQ(tile.getStatus(), 140);
    EXPECT_EQ(tile.getMaxlevel(), 256);
    EXPECT_EQ(tile.getDotCode(), 7);
    std::multiset<int> values;
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            values.insert(tile.Pixel(v, h)->thr);
    // 127 steps: dots 0..126, holes 255..129, the two cells left at the middle 128.
    for (int s = 0; s < 127; ++s) {
        EXPECT_EQ(values.count(s), 1u) << s;
        EXPECT_EQ(values.count(255 - s), 1u) << s;
    }
    EXPECT_EQ(values.count(128), 2u);
    EXPECT_EQ(fill(0, 16, 7, 6), TileSupport::TileChecksum(tile));
    EXPECT_EQ(fill(0, 16, -7, 6), TileSupport::TileChecksum(tile));
    EXPECT_NE(fill(0, 16, 8, 6), TileSupport::TileChecksum(tile));
    // An odd pixel count: 12 steps of each kind and one cell at 12.
    Ssb odd;
    ASSERT_EQ(odd.InitRnd(3, 4, 3, 2, nullptr, 1, 0, 1), 0);
    std::multiset<int> oddValues;
    for (int v = 0; v < 7; ++v)
        for (int h = 0; h < 7; ++h)
            if (odd.Pixel(v, h)->thr != -3)
                oddValues.insert(odd.Pixel(v, h)->thr);
    std::multiset<int> expected;
    for (int t = 0; t < 25; ++t)
        expected.insert(t);
    EXPECT_EQ(oddValues, expected);
}

TEST(DottavelRandomFill, SmallSizeDisperses)
{
    Ssb dispersed;
    ASSERT_EQ(dispersed.InitRnd(0, 32, 5, 1, nullptr, 1, 0, 1), 0);
    Ssb clustered;
    ASSERT_EQ(clustered.InitRnd(0, 32, 5, 12, nullptr, 1, 0, 1), 0);
    // The first 40 dot pixels: one group each when dispersed, a few grown groups otherwise.
    EXPECT_EQ(components(dispersed, 39), 40);
    EXPECT_LT(components(clustered, 39), 12);
    // The holes likewise (the highest 40 thresholds).
    Ssb inverted;
    ASSERT_EQ(inverted.InitRnd(0, 32, 5, 1, nullptr, 1, 0, 1), 0);
    ASSERT_EQ(inverted.Invert(), 0);
    EXPECT_EQ(components(inverted, 39), 40);
}

TEST(DottavelRandomFill, LevelsPerPixelAndFailures)
{
    Ssb tile;
    ASSERT_EQ(tile.InitRnd(0, 8, 2, 3, nullptr, 1, 0, 2), 0);
    // T = 64, half = 32: a dot step v gets (k * 32 + v) / 2, a hole step (k * 32 + 32 + v) / 2.
    Ssb plain;
    ASSERT_EQ(plain.InitRnd(0, 8, 2, 3, nullptr, 1, 0, 1), 0);
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h) {
            const int s = plain.Pixel(v, h)->thr;
            const Ssb::pixel* p = tile.Pixel(v, h);
            ASSERT_NE(p->vals, nullptr);
            for (int k = 0; k < 2; ++k) {
                const int expected = s < 32 ? (k * 32 + s) / 2 : (k * 32 + 32 + s) / 2;
                EXPECT_EQ(p->vals[k], expected) << s;
            }
            EXPECT_EQ(p->thr, p->vals[0]);
        }
    // The grid cannot be allocated: an error, no process exit.
    Ssb failing;
    ASSERT_EQ(failing.Init(0, 8, 0, 1, -1, 1), 0);
    TileMemory_FailAfter(0);
    EXPECT_EQ(failing.FillWithRnd(3, 2, nullptr, 1, 0), 101);
    TileMemory_FailAfter(-1);
    EXPECT_NE(failing.GetErrorBuffer().find("Error in allocate_supercel()"), std::string::npos);
    EXPECT_EQ(failing.getStatus(), 130);
    Ssb unallocated;
    EXPECT_EQ(unallocated.FillWithRnd(3, 2, nullptr, 1, 0), 115);
}

TEST(DottavelRandomFill, GoldenTableLocale)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/FillWithRnd.txt");
    struct Row {
        int a, b, seed, size;
    };
    const Row rows[] = {{0, 24, 1, 1},  {0, 24, 1, 8},  {0, 24, 99, 8}, {5, 12, 1, 1},
                        {5, 12, 42, 6}, {7, 9, 3, 4},   {7, 9, -3, 12}, {0, 31, 12345, 20}};
    for (const Row& r : rows) {
        const std::string name = "a" + std::to_string(r.a) + "_b" + std::to_string(r.b) + "_seed" +
                                 std::to_string(r.seed) + "_size" + std::to_string(r.size);
        table.Add(name, [r] {
            // Other tiles draw from the shared generator first: the fill must not depend on it.
            Ssb other;
            other.rnd_glob(17);
            other.rnd_glob();
            return fill(r.a, r.b, r.seed, r.size);
        });
    }
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
    RecordProperty("seconds_per_table", std::to_string(result.seconds));
    std::printf("FillWithRnd golden table: %.3f s per table\n", result.seconds);
}

// Tiles wider than the repulsion window, square and sheared, for cluster sizes 1 to 16: the
// growth's minima kept block by block must choose the cells the full search chose (checksums of
// the tiles that refreshed every block around each taken cell, and of the tiles that kept every
// block's minima exact after each take, and of the tiles that added every window's repulsion at
// once). Size 1 starts a cluster at every step, so the start minimum searched only where a
// changed block wins is asked for after every take; the sheared tiles wrap the window's rows in
// pieces; the repulsion waits per block for the block's next search, and must come in take order
// on sides that are not whole blocks (307, 320) and on tiles so small that one window reaches a
// cell two or more times (sides 2 to 7).
TEST(DottavelRandomFill, WideTilesKeepTheirCells)
{
    struct Row {
        int a, b, seed, size;
        unsigned crc;
    };
    const Row rows[] = {{0, 96, 7, 8, 0x6050ff03u},    {0, 64, 11, 1, 0xdf6332a7u},  {20, 50, 5, 16, 0xf2703d8fu},
                        {0, 128, 5, 1, 0x715ef15fu},   {13, 40, 3, 4, 0x367d91eeu},  {30, 70, 9, 2, 0xa325566fu},
                        {120, 200, 3, 8, 0xcc109544u}, {77, 230, 4, 1, 0x485a2ed3u}, {3, 4, 3, 2, 0x5e3d6c55u},
                        {0, 3, 1, 2, 0x544288bdu},     {2, 3, 4, 1, 0x17bb6f6au},    {1, 1, 1, 1, 0x64581a68u}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b << " seed " << r.seed << " size " << r.size);
        Ssb tile;
        ASSERT_EQ(tile.InitRnd(r.a, r.b, r.seed, r.size, nullptr, 1, 0, 1), 0) << tile.GetErrorBuffer();
        EXPECT_EQ(TileSupport::TileChecksum(tile), r.crc);
    }
}

TEST(DottavelRandomFill, ExportsReadBackByTools)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_EQ(tile.InitRnd(0, 16, 11, 1, nullptr, 1, 0, 1), 0);
    const std::vector<unsigned> array = TileSupport::ThresholdArray(tile);
    const std::string pgm8 = (dir / "tile8.pgm").string();
    const std::string pgm16 = (dir / "tile16.pgm").string();
    const std::string tif = (dir / "tile.tif").string();
    ASSERT_TRUE(TileSupport::WritePgm(tile, pgm8, 8));
    ASSERT_TRUE(TileSupport::WritePgm(tile, pgm16, 16));
    ASSERT_TRUE(TileSupport::WriteTiff16(tile, tif));
    EXPECT_NE(TestSupport::commandOutput("pamfile '" + pgm8 + "'").find("16 by 16  maxval 255"), std::string::npos)
        << TestSupport::commandOutput("pamfile '" + pgm8 + "'");
    EXPECT_NE(TestSupport::commandOutput("pamfile '" + pgm16 + "'").find("16 by 16  maxval 256"), std::string::npos);
    const std::string info = TestSupport::commandOutput("tiffinfo '" + tif + "' 2>&1");
    EXPECT_NE(info.find("Image Width: 16 Image Length: 16"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;

    // pgmhist: one pixel per dot step 0..126 and hole step 255..129, two at the middle 128.
    std::istringstream hist(TestSupport::commandOutput("pgmhist '" + pgm8 + "'"));
    std::map<int, int> counts;
    std::string line;
    while (std::getline(hist, line)) {
        std::istringstream fields(line);
        int value = 0;
        int count = 0;
        if (fields >> value >> count)
            counts[value] = count;
    }
    for (int s = 0; s < 127; ++s) {
        EXPECT_EQ(counts[s], 1) << s;
        EXPECT_EQ(counts[255 - s], 1) << s;
    }
    EXPECT_EQ(counts[128], 2);

    // tifftopnm (row by row, keeping all 16 bits) gives back the array.
    const std::string pnm = TestSupport::commandOutput("tifftopnm -byrow '" + tif + "' 2>/dev/null");
    std::istringstream header(pnm);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxval = 0;
    header >> magic >> width >> height >> maxval;
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 16);
    const size_t dataStart = static_cast<size_t>(header.tellg()) + 1;
    const int bytes = maxval > 255 ? 2 : 1;
    ASSERT_EQ(pnm.size(), dataStart + 256 * static_cast<size_t>(bytes));
    for (size_t i = 0; i < 256; ++i) {
        unsigned value = static_cast<unsigned char>(pnm[dataStart + i * bytes]);
        if (bytes == 2)
            value = value * 256 + static_cast<unsigned char>(pnm[dataStart + i * 2 + 1]);
        EXPECT_EQ(value, array[i]) << i;
    }
    // The 16-bit PGM's samples are big-endian pairs.
    std::string raw = TestSupport::commandOutput("cat '" + pgm16 + "'");
    EXPECT_EQ(raw.size(), std::string("P5\n16 16\n256\n").size() + 512);
    EXPECT_FALSE(TileSupport::WritePgm(tile, pgm8, 12));
}

TEST(DottavelTileChecksum, LittleEndianRowOrder)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 2, 0, 1, 0, 1), 0);
    int values[4] = {0, 1, 2, 0x01020304};
    for (int i = 0; i < 4; ++i)
        tile.Pixel(i / 2, i % 2)->thr = values[i];
    // CRC-32 of 00000000 01000000 02000000 04030201, computed independently (zlib, Python).
    const unsigned char bytes[16] = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1};
    unsigned crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    EXPECT_EQ(TileSupport::TileChecksum(tile), crc ^ 0xFFFFFFFFu);
    const std::vector<std::vector<int>> flips = {{3}, {}, {1, 2}, {}};
    EXPECT_NE(TileSupport::TileChecksum(tile, &flips), TileSupport::TileChecksum(tile));
}

// The tone measure of the golden checks on hand-made tiles: an even spread, a tile where every
// pixel prints from level 1, and one with a free pixel.
TEST(DottavelRandomFill, ToneMeasureOnHandMadeTiles)
{
    Ssb even;
    ASSERT_EQ(even.Init(0, 4, 0, 1, 16, 1), 0);
    for (int v = 0; v < 4; ++v)
        for (int h = 0; h < 4; ++h)
            even.Pixel(v, h)->thr = v * 4 + h;
    EXPECT_DOUBLE_EQ(TileSupport::ToneDeviationInLevels(even), 0.0);
    EXPECT_TRUE(TileSupport::EveryLevelOnce(even));
    even.Pixel(3, 3)->thr = 0; // level 15 lost, level 0 twice: 15 of 16 print at level 1
    EXPECT_DOUBLE_EQ(TileSupport::ToneDeviationInLevels(even), 1.0);
    EXPECT_FALSE(TileSupport::EveryLevelOnce(even));
    for (int v = 0; v < 4; ++v)
        for (int h = 0; h < 4; ++h)
            even.Pixel(v, h)->thr = 0;
    EXPECT_DOUBLE_EQ(TileSupport::ToneDeviationInLevels(even), 15.0);
    even.Pixel(0, 0)->thr = -1; // never prints: 15 of 16 from level 1
    EXPECT_DOUBLE_EQ(TileSupport::ToneDeviationInLevels(even), 14.0);
}

// Perimeter tables (edge cases, the frozen table, against a count over the tile itself) and LP
// rasters (geometry, header bytes, decoded rows against the thresholds and flips, netpbm).
#include "CsbSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/MultithresholdSsb.h>

#include <Cadrillo/Cadrillo.h>
#include <Lupatrin/Lupatrin.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool perimeterFillClassic(Ssb& tile, int A, int B, int M, int N, int maxlevel)
{
    return tile.Init(A, B, M, N, 0, 1) == 0 && tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, maxlevel) == 0;
}

struct Block {
    csbheader header;
    std::vector<unsigned char> data;
};

Block blockOf(Ssb& tile)
{
    Block b;
    int bytes = 0, samples = 0;
    EXPECT_EQ(tile.MakeCsbHeader(&b.header, &bytes, &samples, "p", 1, -1, 0, 0), 0);
    b.data.resize(static_cast<size_t>(bytes) * samples);
    EXPECT_EQ(tile.MakeCsbData(b.data.data(), &b.header, static_cast<int>(b.data.size())), 0);
    return b;
}

// The records counted over the tile: the neighbours of stored (r, c) are the tile pixels at
// (r - 1, c - 1), (r - 1, c), (r, c - 1) wrapped by the tile itself; on below the level.
std::vector<csbperi> countOverTile(const Ssb& tile, const csbheader& h)
{
    auto on = [&](int v, int c, int level) {
        tile.Normalise(v, c);
        const int t = tile.Pixel(v, c)->thr;
        return t < level || t < 1; // data value t + 1 at most the level (1 at the least)
    };
    std::vector<csbperi> out;
    const int table[16][5] = {
        {0, 0, 0, 0, 0}, {1, 1, 1, 0, 1}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 1, 0, 0},
        {0, 1, 1, 2, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 1, 1, 2, 0}, {0, 0, 1, 0, 0}, {1, 1, 0, 1, 0},
        {0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}, {1, 0, 0, 0, 0},
    };
    for (int level = 1; level <= h.maxlevel; ++level) {
        int s[5] = {0, 0, 0, 0, 0};
        for (int r = 0; r < h.height; ++r)
            for (int c = 0; c < h.width; ++c) {
                const int code = on(r - 1, c - 1, level) + 2 * on(r - 1, c, level) + 4 * on(r, c - 1, level) +
                                 8 * on(r, c, level);
                for (int f = 0; f < 5; ++f)
                    s[f] += table[code][f];
            }
        out.push_back(csbperi{s[0], s[1], s[2], s[3], s[4]});
    }
    return out;
}

bool same(const csbperi& a, const csbperi& b)
{
    return a.pixPerDot == b.pixPerDot && a.periV == b.periV && a.periH == b.periH && a.inAngles == b.inAngles &&
           a.outAngles == b.outAngles;
}

} // namespace

TEST(DottavelPerimeter, EdgeCasesOfTheTable)
{
    // Every value at most 1: level 1 holds every pixel and no outline (all corners code 15).
    csbheader h{};
    h.tileKind = 0x3150;
    h.flags = 1;
    h.height = 2;
    h.width = 6;
    h.bandShift = 3;
    h.maxlevel = 3;
    h.thresholdsPerPixel = 1;
    h.dataLength = 12;
    std::vector<unsigned char> ones(12, 1);
    ones[4] = 0;
    Ssb tile;
    std::vector<csbperi> records(3);
    ASSERT_EQ(tile.MakePeri(records.data(), &h, ones.data()), 0);
    for (const csbperi& r : records)
        EXPECT_TRUE(same(r, csbperi{12, 0, 0, 0, 0}));
    // One pixel on at level 2 in an off rectangle: 1, 2, 2, 0, 4.
    std::vector<unsigned char> one(12, 9);
    one[7] = 2;
    ASSERT_EQ(tile.MakePeri(records.data(), &h, one.data()), 0);
    EXPECT_TRUE(same(records[0], csbperi{0, 0, 0, 0, 0}));
    EXPECT_TRUE(same(records[1], csbperi{1, 2, 2, 0, 4}));
    EXPECT_TRUE(same(records[2], csbperi{1, 2, 2, 0, 4}));
    // The empty table, and refusals.
    ASSERT_EQ(tile.MakeEmptyPeri(&h, nullptr), 0);
    ASSERT_EQ(tile.PeriTable().size(), 3u);
    for (const csbperi& r : tile.PeriTable())
        EXPECT_TRUE(same(r, csbperi{0, 0, 0, 0, 0}));
    EXPECT_EQ(tile.MakePeri(records.data(), nullptr, one.data()), -1);
    csbheader shortBlock = h;
    shortBlock.dataLength = 11;
    EXPECT_EQ(tile.MakePeri(records.data(), &shortBlock, one.data()), -1);
}

TEST(DottavelPerimeter, IncrementalTableEqualsCountsOverTheTile)
{
    std::mt19937 random(7);
    struct Case {
        int A, B, maxlevel;
    };
    for (const Case& c : {Case{3, 4, 40}, Case{0, 9, 30}, Case{5, 12, 64}, Case{6, 9, 25}, Case{7, 7, 50}}) {
        SCOPED_TRACE(std::to_string(c.A) + "," + std::to_string(c.B));
        Ssb tile;
        ASSERT_EQ(tile.Init(c.A, c.B, 1, 1, c.maxlevel, 1), 0);
        CsbSupport::FillWith(tile, [&](int, int) { return static_cast<int>(random() % (c.maxlevel + 3)) - 1; });
        Block b = blockOf(tile);
        ASSERT_EQ(tile.MakePeri(&b.header, b.data.data()), 0);
        const auto expected = countOverTile(tile, b.header);
        ASSERT_EQ(tile.PeriTable().size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_TRUE(same(tile.PeriTable()[k], expected[k])) << "level " << k + 1;
        const auto brute = CsbSupport::BruteForcePeri(b.header, b.data.data());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_TRUE(same(brute[k], expected[k])) << "level " << k + 1;
    }
}

TEST(DottavelPerimeter, WrittenTableIsFrozenAndLoadsBack)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(perimeterFillClassic(tile, 3, 4, 1, 2, 254));
    const std::string file = (dir / "p.csb").string();
    ASSERT_EQ(tile.OutCsb(file.c_str(), "p", -1, 1), 0);
    EXPECT_TRUE(tile.PeriTable().empty()); // freed after writing
    const std::vector<unsigned char> bytes = CsbSupport::ReadBytes(file);
    const std::vector<unsigned char> table(bytes.begin() + 256 + 25, bytes.end());
    EXPECT_EQ(table, CsbSupport::Golden("peri_3_4_ml254.bin", table));
    csbheader h;
    csbheader_decode(bytes.data(), &h);
    Ssb back;
    ASSERT_EQ(back.LoadPeri(file.c_str(), &h), 0) << back.GetErrorBuffer();
    ASSERT_EQ(back.PeriTable().size(), 254u);
    // Level 254 prints all 25 pixels: no outline left.
    EXPECT_TRUE(same(back.PeriTable()[253], csbperi{25, 0, 0, 0, 0}));
    // Offsets and lengths are checked before reading.
    struct Bad {
        int offset, length;
    };
    for (const Bad& bad : {Bad{256, 20 * 254}, Bad{281, 20 * 253}, Bad{282, 20 * 254}, Bad{-5, 20 * 254}}) {
        csbheader edited = h;
        edited.periOffset = bad.offset;
        edited.periLength = bad.length;
        EXPECT_EQ(back.LoadPeri(file.c_str(), &edited), 108) << bad.offset << " " << bad.length;
    }
    EXPECT_EQ(back.LoadPeri((dir / "none.csb").string().c_str(), &h), 128);
}

namespace {

struct LpFile {
    std::vector<unsigned char> bytes;
    uint32_t rows = 0, width = 0;
};

LpFile readLp(const std::string& path)
{
    LpFile f;
    f.bytes = CsbSupport::ReadBytes(path);
    if (f.bytes.size() >= 512) {
        f.rows = CsbSupport::Le32(f.bytes, 24);
        f.width = CsbSupport::Le32(f.bytes, 28);
    }
    return f;
}

// The decoded rows of an LP file (1 = on), through the row reader.
std::vector<std::vector<int>> decode(const std::string& path, int rows, int width)
{
    std::vector<std::vector<int>> out;
    fdbtyp* fd = fdbset(0, "s");
    fopenr(fd, path.c_str(), nullptr, 0);
    fputp(fd, 512);
    std::vector<int> t(static_cast<size_t>(width));
    std::vector<unsigned char> bits(static_cast<size_t>((width + 7) / 8));
    for (int r = 0; r < rows; ++r) {
        const int n = lp_fgetrow(fd, width, t.data(), width);
        if (n < 0 || lp_transitions_to_bits(t.data(), n, width, bits.data()) != 0)
            break;
        std::vector<int> row;
        for (int x = 0; x < width; ++x)
            row.push_back((bits[static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1);
        out.push_back(row);
    }
    fdbfree(fd);
    return out;
}

} // namespace

TEST(DottavelLpRaster, GeometryAndHeaderBytes)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(perimeterFillClassic(tile, 0, 10, 0, 2, 255));
    const std::string file = (dir / "a.lp").string();
    struct Case {
        int steps;
        uint32_t rows;
    };
    for (const Case& c : {Case{20, 20}, Case{16, 10}, Case{1, 10}, Case{5000, 1250}}) {
        ASSERT_EQ(tile.OutLp(file.c_str(), c.steps), 0) << tile.GetErrorBuffer();
        const LpFile f = readLp(file);
        EXPECT_EQ(f.rows, c.rows) << c.steps;
        EXPECT_EQ(f.width, 160u);
    }
    ASSERT_EQ(tile.OutLp(file.c_str(), 20), 0);
    const LpFile f = readLp(file);
    const auto rows = decode(file, 20, 160);
    ASSERT_EQ(rows.size(), 20u);
    // The header: every other byte of the 512 is zero.
    uint32_t largest = 0;
    {
        fdbtyp* fd = fdbset(0, "s");
        fopenr(fd, file.c_str(), nullptr, 0);
        fputp(fd, 512);
        std::vector<int> t(160);
        for (int r = 0; r < 20; ++r)
            largest = std::max<uint32_t>(largest, 4 + 4 * static_cast<uint32_t>(lp_fgetrow(fd, 160, t.data(), 160)));
        fdbfree(fd);
    }
    const std::map<size_t, uint32_t> fields = {{0, 0x23148},  {4, 0x30000}, {16, 1000}, {24, 20},
                                               {28, 160},     {32, 20},     {36, 160},  {44, largest},
                                               {64, static_cast<uint32_t>(f.bytes.size() - 512)}, {68, 512}};
    for (size_t k = 0; k < 512; k += 4)
        EXPECT_EQ(CsbSupport::Le32(f.bytes, k), fields.count(k) ? fields.at(k) : 0u) << "offset " << k;

    // Levels -1 on a tile of maxlevel 4095 work with 2000 levels.
    Ssb fine;
    ASSERT_TRUE(perimeterFillClassic(fine, 0, 10, 0, 2, 4095));
    ASSERT_EQ(fine.OutLp(file.c_str(), -1), 0);
    EXPECT_EQ(readLp(file).rows, 125u * 10u);
    EXPECT_NE(tile.OutLp((dir / "no" / "dir.lp").string().c_str(), 16), 0);
    EXPECT_NE(tile.GetErrorBuffer(true).find("cannot write LP file"), std::string::npos);
}

TEST(DottavelLpRaster, DecodedRowsPrintWhatTheTileAndFlipsPrint)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(perimeterFillClassic(tile, 3, 4, 1, 2, 255));
    const int S = 7;
    const std::string file = (dir / "s.lp").string();
    ASSERT_EQ(tile.OutLp(file.c_str(), 20), 0);
    const auto rows = decode(file, 2 * S, 16 * S);
    ASSERT_EQ(rows.size(), static_cast<size_t>(2 * S));
    int printed = 0;
    for (int k = 0; k < 2 * S; ++k)
        for (int j = 0; j < 16; ++j) {
            const int64_t cut = int64_t{255} * (16 * (k / S) + j) / 20;
            for (int x = 0; x < S; ++x) {
                const int t = tile.Pixel(k % S, x)->thr;
                const int want = (t != -3 && cut >= t) ? 1 : 0;
                ASSERT_EQ(rows[static_cast<size_t>(k)][static_cast<size_t>(j * S + x)], want) << k << "," << j << "," << x;
                printed += want;
            }
        }
    // The PBM export read by netpbm: size and the count of black pixels.
    fdbtyp* fd = fdbset(0, "s");
    fopenr(fd, file.c_str(), nullptr, 0);
    fputp(fd, 512);
    const std::string pbm = (dir / "s.pbm").string();
    ASSERT_EQ(lp_export_pbm(fd, 16 * S, 2 * S, pbm.c_str()), 0);
    fdbfree(fd);
    EXPECT_NE(TestSupport::commandOutput("pamfile '" + pbm + "'").find("112 by 14"), std::string::npos);
    EXPECT_EQ(TestSupport::commandOutput("pbmtopgm 1 1 '" + pbm + "' | pgmhist -machine"),
              "0 " + std::to_string(printed) + "\n1 " + std::to_string(16 * S * 2 * S - printed) + "\n");

    // Flips: a pixel prints where an odd number of its flips are at most the level.
    CMultithresholdSsb flips;
    Ssb pattern;
    ASSERT_TRUE(perimeterFillClassic(flips, 3, 4, 1, 2, 255));
    ASSERT_TRUE(perimeterFillClassic(pattern, 3, 4, 1, 2, 255));
    ASSERT_EQ(flips.PerfoFlips2(pattern, 1.5, 0.3, 0.5, 0, 0.9), 0);
    ASSERT_EQ(flips.OutLp(file.c_str(), 32), 0) << flips.GetErrorBuffer();
    const auto flipRows = decode(file, 2 * S, 16 * S);
    ASSERT_EQ(flipRows.size(), static_cast<size_t>(2 * S));
    for (int k = 0; k < 2 * S; ++k)
        for (int j = 0; j < 16; ++j) {
            const int64_t level = int64_t{255} * (16 * (k / S) + j) / 32;
            for (int x = 0; x < S; ++x) {
                const std::vector<int> list = FlipSupport::Get(flips, k % S, x);
                int reached = 0;
                for (int l : list)
                    reached += l <= level;
                ASSERT_EQ(flipRows[static_cast<size_t>(k)][static_cast<size_t>(j * S + x)], reached % 2)
                    << k << "," << j << "," << x;
            }
        }
}

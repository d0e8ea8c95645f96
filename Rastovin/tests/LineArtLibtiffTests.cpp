// Line-art lines through the reader against libtiff: 1-bit pages in every compression, fill
// order and byte order, tiled copies with runs across tile borders and padding beyond the
// width, MinIsWhite and MinIsBlack; each line's transition list equals the runs of the row
// libtiff decodes (TIFFReadScanline or TIFFReadTile), complemented for MinIsBlack.
#include "ReaderHarness.h"

#include <TestSupport/BitRows.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <random>

using namespace RastovinTest;

namespace {

struct Bits {
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0;
    std::vector<std::vector<uint8_t>> rows;  // most significant bit first
};

// Rows as libtiff decodes them, from strips or tiles.
Bits libtiffBits(const std::string& path)
{
    Bits bits;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return bits;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &bits.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &bits.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &bits.photometric);
    const size_t rowBytes = (bits.width + 7) / 8;
    bits.rows.assign(bits.height, std::vector<uint8_t>(rowBytes, 0));
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
        std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize(tif)));
        const size_t tileRowBytes = static_cast<size_t>(TIFFTileRowSize(tif));
        for (uint32_t ty = 0; ty < bits.height; ty += tl)
            for (uint32_t tx = 0; tx < bits.width; tx += tw) {
                if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0)
                    return Bits{};
                for (uint32_t y = ty; y < ty + tl && y < bits.height; ++y)
                    for (uint32_t x = tx; x < tx + tw && x < bits.width; ++x) {
                        const uint8_t* trow = tile.data() + (y - ty) * tileRowBytes;
                        const uint32_t i = x - tx;
                        if ((trow[i / 8] >> (7 - i % 8)) & 1)
                            bits.rows[y][x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                    }
            }
    } else {
        for (uint32_t y = 0; y < bits.height; ++y)
            if (TIFFReadScanline(tif, bits.rows[y].data(), y, 0) < 0)
                return Bits{};
    }
    TIFFClose(tif);
    return bits;
}

// Transitions of the runs of clear bits.
std::vector<int> clearRuns(const std::vector<uint8_t>& row, int width)
{
    std::vector<uint8_t> inverse(row);
    for (auto& b : inverse)
        b = static_cast<uint8_t>(~b);
    return TestSupport::bitWalkTransitions(inverse.data(), width);
}

// Every line of the file through TIFFRD_lw_line against libtiff.
void checkLines(const std::string& path)
{
    const Bits bits = libtiffBits(path);
    ASSERT_EQ(bits.rows.size(), bits.height) << "libtiff cannot read " << path;
    Session s(path);
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    ASSERT_EQ(s.params.imageType, TIFFRD_TYPE_LINEART);
    LPFileHeader header;
    ASSERT_EQ(TIFFRD_get_lphdr(s.reader, &header), 0) << s.allErrors();
    const int entries = header.bytes[44] | (header.bytes[45] << 8) | (header.bytes[46] << 16);
    ASSERT_EQ(entries, static_cast<int>(bits.width) + 10);
    std::vector<int> line(static_cast<size_t>(entries));
    const int width = static_cast<int>(bits.width);
    for (uint32_t y = 0; y < bits.height; ++y) {
        const int n = TIFFRD_lw_line(s.reader, line.data());
        ASSERT_GE(n, 0) << "line " << y << ": " << s.allErrors();
        const std::vector<int> got(line.begin(), line.begin() + n);
        const std::vector<int> want = bits.photometric == PHOTOMETRIC_MINISBLACK ? clearRuns(bits.rows[y], width)
                                                                                 : TestSupport::bitWalkTransitions(bits.rows[y].data(), width);
        ASSERT_EQ(got, want) << "line " << y;
    }
    EXPECT_EQ(TIFFRD_lw_line(s.reader, line.data()), -1);
    EXPECT_TRUE(s.errors.empty()) << s.allErrors();
    EXPECT_EQ(s.end(), 0);
}

// Blobs, long runs, noise, stripes crossing 64-pixel tile borders, an empty line and a
// full one.
std::string pbmPage(int width, int height, unsigned seed)
{
    const int rowBytes = (width + 7) / 8;
    std::string rows(static_cast<size_t>(rowBytes * height), '\0');
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool black = false;
            switch (y % 7) {
            case 0: black = false; break;
            case 1: black = true; break;
            case 2: black = random() % 5 == 0; break;
            case 3: black = x >= 60 && x < 70; break;                 // across the first tile border
            case 4: black = x == 0 || x == width - 1 || (x > 63 && x < 129); break;
            case 5: black = ((x / (1 + y % 4)) % 2) == 0; break;
            default: black = (x * x + y * y) % 89 < 30; break;
            }
            if (black)
                rows[static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
    return "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + rows;
}

// The page written through libtiff as MinIsBlack with the same bits.
void writeMinIsBlack(const std::string& path, const Bits& bits, uint16_t compression, bool tiled)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, bits.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, bits.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    if (tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 64);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 64);
        std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize(tif)));
        for (uint32_t ty = 0; ty < bits.height; ty += 64)
            for (uint32_t tx = 0; tx < bits.width; tx += 64) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = ty; y < ty + 64 && y < bits.height; ++y)
                    for (uint32_t x = tx; x < tx + 64 && x < bits.width; ++x)
                        if ((bits.rows[y][x / 8] >> (7 - x % 8)) & 1)
                            tile[(y - ty) * 8 + (x - tx) / 8] |= static_cast<uint8_t>(0x80 >> ((x - tx) % 8));
                ASSERT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        for (uint32_t y = 0; y < bits.height; ++y) {
            std::vector<uint8_t> row(bits.rows[y]);
            ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
        }
    }
    TIFFClose(tif);
}

class LineArtLibtiff : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTiffTools())
            GTEST_SKIP() << "libtiff-tools not installed";
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(LineArtLibtiff, StripsInEveryCompressionFillOrderAndByteOrder)
{
    const std::string in = (dir / "page.pbm").string();
    const std::string base = (dir / "page.tif").string();
    writeBytes(in, pbmPage(203, 45, 1));
    ASSERT_TRUE(run("ppm2tiff " + in + " " + base));
    std::vector<std::string> outputs;
    std::string groups[4] = {"true", "true", "true", "true"};
    for (const char* compression : {"none", "packbits", "lzw", "g3:1d", "g3:2d", "g3:2d:fill", "g4"})
        for (const char* fill : {"", "-f lsb2msb"})
            for (const char* order : {"-B", "-L"}) {
                const std::string out = (dir / ("v" + std::to_string(outputs.size()) + ".tif")).string();
                groups[outputs.size() % 4] += std::string(" && tiffcp -r 16 -c ") + compression + " " + fill + " "
                                              + order + " " + base + " " + out;
                outputs.push_back(out);
            }
    run("(" + groups[0] + ") & (" + groups[1] + ") & (" + groups[2] + ") & (" + groups[3] + ") & wait");
    for (const std::string& out : outputs) {
        SCOPED_TRACE(out);
        checkLines(out);
    }
}

TEST_F(LineArtLibtiff, TilesJoinRunsAcrossBordersAndCutThePadding)
{
    const std::string in = (dir / "page.pbm").string();
    const std::string base = (dir / "page.tif").string();
    // 150 pixels: the third tile column holds 22 pixels and 42 of padding.
    writeBytes(in, pbmPage(150, 140, 2));
    ASSERT_TRUE(run("ppm2tiff " + in + " " + base));
    for (const char* compression : {"none", "packbits", "lzw", "g4"}) {
        const std::string out = (dir / (std::string("t_") + compression + ".tif")).string();
        ASSERT_TRUE(run(std::string("tiffcp -t -w 64 -l 64 -c ") + compression + " " + base + " " + out));
        SCOPED_TRACE(out);
        checkLines(out);
    }
}

TEST_F(LineArtLibtiff, MinIsBlackGivesTheComplement)
{
    const std::string in = (dir / "page.pbm").string();
    const std::string base = (dir / "page.tif").string();
    writeBytes(in, pbmPage(150, 70, 3));
    ASSERT_TRUE(run("ppm2tiff " + in + " " + base));
    const Bits bits = libtiffBits(base);
    ASSERT_EQ(bits.rows.size(), 70u);
    for (bool tiled : {false, true})
        for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_CCITTFAX4}) {
            const std::string out = (dir / ("mb" + std::to_string(compression) + (tiled ? "t" : "s") + ".tif")).string();
            writeMinIsBlack(out, bits, compression, tiled);
            SCOPED_TRACE(out);
            checkLines(out);
        }
}

TEST(LineArt, EmptyLineGivesNothingAndInvertedTheWholeWidth)
{
    // Two uncompressed lines of 20 pixels: empty, then ink from pixel 0 to 5.
    const std::string data = std::string("\0\0\0", 3) + std::string("\xF8\0\0", 3);
    for (int photometric : {0, 1}) {
        TiffBuilder b;
        b.longTag(256, 20).longTag(257, 2).shortTag(258, 1).shortTag(259, 1).shortTag(262, static_cast<uint32_t>(photometric))
            .longTag(273, TiffBuilder::dataOffset()).longTag(278, 2).longTag(279, 6).data(data);
        putFile("line.tif", b.build());
        Session s("line.tif");
        ASSERT_NE(s.open(), nullptr) << s.allErrors();
        std::vector<int> line(30);
        const int first = TIFFRD_lw_line(s.reader, line.data());
        const std::vector<int> empty(line.begin(), line.begin() + std::max(first, 0));
        const int second = TIFFRD_lw_line(s.reader, line.data());
        const std::vector<int> ink(line.begin(), line.begin() + std::max(second, 0));
        if (photometric == 0) {
            EXPECT_EQ(empty, std::vector<int>{});
            EXPECT_EQ(ink, (std::vector<int>{0, 5}));
        } else {
            EXPECT_EQ(empty, (std::vector<int>{0, 20}));
            EXPECT_EQ(ink, (std::vector<int>{5, 20}));
        }
        EXPECT_EQ(TIFFRD_lw_line(s.reader, line.data()), -1);
        EXPECT_TRUE(s.errors.empty()) << s.allErrors();
    }
    clearFiles();
}

TEST(LineArt, TiledIt8RunsAreRefusedAtOpening)
{
    for (uint32_t compression : {32896u, 32897u}) {
        TiffBuilder b;
        b.longTag(256, 100).longTag(257, 10).shortTag(258, 8).shortTag(259, compression).shortTag(262, 5)
            .shortTag(277, 4).longTag(322, 64).longTag(323, 64).entry(324, 4, 2, {8, 8}).entry(325, 4, 2, {1, 1})
            .data(std::string(2, '\0'));
        putFile("tiled_it8.tif", b.build());
        Session s("tiled_it8.tif");
        s.open();
        EXPECT_NE(s.allErrors().find("Tiled IT8 LW and HC images are not supported"), std::string::npos)
            << compression << ": " << s.allErrors();
        if (s.reader) {
            std::vector<int> line(300);
            EXPECT_EQ(TIFFRD_lw_line(s.reader, line.data()), -1);
        }
    }
    clearFiles();
}

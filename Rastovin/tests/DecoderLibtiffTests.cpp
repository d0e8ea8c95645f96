// Line-art decoders against libtiff: 1-bit pages from PBM through ppm2tiff and tiffcp in every
// compression, fill order and byte order, and modified Huffman written through libtiff; each
// strip's raw bytes give, line by line, the runs of libtiff's decoded rows.
#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <TestSupport/BitRows.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <random>

using namespace RastovinTest;

namespace {

struct Page {
    int width, height;
    std::vector<uint8_t> rows;  // 1 = black, most significant bit first
};

// Blobs, thin lines, noise and runs across the make-up code lengths.
Page makePage(int width, int height, unsigned seed)
{
    Page page{width, height, {}};
    const int rowBytes = (width + 7) / 8;
    page.rows.assign(static_cast<size_t>(rowBytes * height), 0);
    std::mt19937 random(seed);
    auto set = [&](int x, int y) { page.rows[static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8)); };
    for (int y = 0; y < height; ++y) {
        const int kind = y % 6;
        for (int x = 0; x < width; ++x) {
            bool black = false;
            switch (kind) {
            case 0: black = false; break;                                       // white line
            case 1: black = x >= 3 && x < width - 1; break;                     // long black run
            case 2: black = (random() % 7) == 0; break;                         // noise
            case 3: black = ((x / (1 + y % 5)) % 2) == 0; break;                // stripes
            case 4: black = (x * x + y * y) % 97 < 40; break;                   // curves
            default: black = x == width - 1 || (x > width / 3 && x < width / 2); break;
            }
            if (black)
                set(x, y);
        }
    }
    return page;
}

std::string pbm(const Page& page)
{
    std::string out = "P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n";
    out.append(reinterpret_cast<const char*>(page.rows.data()), page.rows.size());
    return out;
}

// Writes the page through libtiff in modified Huffman (which tiffcp cannot make).
void writeModifiedHuffman(const std::string& path, const Page& page, bool bigEndian)
{
    TIFF* tif = TIFFOpen(path.c_str(), bigEndian ? "wb" : "wl");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(page.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    const int rowBytes = (page.width + 7) / 8;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < page.height; ++y) {
        std::copy_n(page.rows.begin() + y * rowBytes, rowBytes, row.begin());
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0), 0);
    }
    TIFFClose(tif);
}

// Every strip of the file through the expansion state against libtiff's rows.
void checkStrips(const std::string& path)
{
    const auto rows = libtiffRows(path);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t compression = 1, fillOrder = 1;
    uint32_t t4Options = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    if (compression == COMPRESSION_CCITTFAX3)
        TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &t4Options);
    ASSERT_EQ(rows.size(), height);
    const int capacity = static_cast<int>(2 * width + 10);
    ExpandFeed feed(compression, static_cast<int>(width), 1, capacity, 5);
    ASSERT_NE(feed.state, nullptr);
    TIFFXPD_set_t4_options(feed.state, t4Options);
    const tstrip_t strips = TIFFNumberOfStrips(tif);
    uint32_t y = 0;
    for (tstrip_t strip = 0; strip < strips; ++strip) {
        const tmsize_t size = TIFFRawStripSize(tif, strip);
        std::string raw(static_cast<size_t>(size), '\0');
        ASSERT_EQ(TIFFReadRawStrip(tif, strip, raw.data(), size), size);
        ASSERT_EQ(feed.reset(raw, fillOrder == FILLORDER_LSB2MSB), 1);
        for (uint32_t i = 0; i < rowsPerStrip && y < height; ++i, ++y) {
            int result = 0;
            const std::vector<int> got = feed.lpLine(result);
            ASSERT_GE(result, 0) << "line " << y << " of strip " << strip << (feed.errors.empty() ? "" : feed.errors.back());
            ASSERT_EQ(got, TestSupport::bitWalkTransitions(rows[y].data(), static_cast<int>(width))) << "line " << y;
        }
    }
    EXPECT_EQ(y, height);
    EXPECT_EQ(feed.end(), 0);
    TIFFClose(tif);
}

class DecoderLibtiff : public ::testing::TestWithParam<Page> {
protected:
    void SetUp() override
    {
        if (!haveTiffTools())
            GTEST_SKIP() << "libtiff-tools not installed";
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_P(DecoderLibtiff, EveryCompressionFillOrderAndByteOrderGivesLibtiffsRuns)
{
    const Page& page = GetParam();
    const std::string in = (dir / "page.pbm").string();
    const std::string base = (dir / "page.tif").string();
    writeBytes(in, pbm(page));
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
    for (bool big : {false, true}) {
        outputs.push_back((dir / (big ? "mh_b.tif" : "mh_l.tif")).string());
        writeModifiedHuffman(outputs.back(), page, big);
    }
    for (const std::string& out : outputs) {
        SCOPED_TRACE(out);
        checkStrips(out);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DecoderLibtiff,
                         ::testing::Values(makePage(203, 61, 1), makePage(2650, 12, 2), makePage(8, 7, 3)));

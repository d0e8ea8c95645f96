// Bilevel rows as transition lists on each road a row takes: rows of runs of every length at
// every bit offset, in widths about the word sizes, written through libtiff uncompressed, in
// PackBits and in LZW, in both fill orders and in strips of one row, of some rows and of the
// whole page, read through the reader against libtiff's rows and a plain walk over their bits;
// uncompressed rows taken in place from input blocks of every size about the row's; LZW rows
// whose strings come from the rows before them, over many rows and a strip after another.
#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <TestSupport/BitRows.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <random>
#include <string>
#include <vector>

using namespace RastovinTest;
using TestSupport::bitWalkTransitions;

namespace {

using Rows = std::vector<std::vector<uint8_t>>;

const int kRowWidths[] = {7, 63, 64, 65, 200, 1001, 4961};

// Rows enough that the widest page's data passes the reader's read-ahead block.
Rows testRows(int width)
{
    return TestSupport::runRows(width, 200, std::min<size_t>(3000, 2980000 / static_cast<size_t>(width)),
                                static_cast<unsigned>(width));
}

bool writePage(const std::string& path, const Rows& rows, int width, uint16_t compression, int fillOrder,
               uint32_t rowsPerStrip)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rows.size()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_FILLORDER, fillOrder == 2 ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    bool good = true;
    for (uint32_t y = 0; good && y < rows.size(); ++y) {
        std::vector<uint8_t> row = rows[y];
        good = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return good;
}

// A line art's rows: runs of whole ink and paper bytes whose edges move by a byte or so from row
// to row, with a partial byte at some edges and a speck now and then, so that the long strings
// of one row come again in the rows after it.
std::string lineArtBytes(std::mt19937& random, int rowBytes, int rows)
{
    std::vector<int> edges;
    for (int x = static_cast<int>(random() % 40); x < rowBytes; x += 1 + static_cast<int>(random() % 300))
        edges.push_back(x);
    std::string data;
    for (int y = 0; y < rows; ++y) {
        for (int& e : edges)
            e = std::max(0, std::min(rowBytes, e + static_cast<int>(random() % 3) - 1));
        std::string row(static_cast<size_t>(rowBytes), '\0');
        bool ink = false;
        size_t k = 0;
        for (int x = 0; x < rowBytes; ++x) {
            while (k < edges.size() && edges[k] <= x) {
                ink = !ink;
                ++k;
                if (random() % 2)
                    row[static_cast<size_t>(x)] = static_cast<char>(ink ? 0x0F : 0xF0);
            }
            if (row[static_cast<size_t>(x)] == '\0')
                row[static_cast<size_t>(x)] = static_cast<char>(ink ? 0xFF : 0x00);
            if (random() % 997 == 0)
                row[static_cast<size_t>(x)] ^= static_cast<char>(0x18);
        }
        data += row;
    }
    return data;
}

// Every line of the strip raw of rows of rowBytes bytes through an expansion state, from input
// blocks of block bytes: each line's list is the walk of its row.
void expectLines(ExpandFeed& feed, const std::string& raw, const std::string& rows, int rowBytes)
{
    feed.reset(raw);
    for (size_t y = 0; y < rows.size() / static_cast<size_t>(rowBytes); ++y) {
        int result = 0;
        const std::vector<int> got = feed.lpLine(result);
        ASSERT_GE(result, 0) << "line " << y;
        ASSERT_EQ(got, bitWalkTransitions(reinterpret_cast<const uint8_t*>(rows.data()) + y * rowBytes, feed.width))
            << "line " << y;
    }
    EXPECT_TRUE(feed.errors.empty());
}

}  // namespace

TEST(LineArtRows, RowsOfEveryRunLengthAndOffsetThroughTheReaderAreLibtiffsRows)
{
    if (!haveTiffTools())
        GTEST_SKIP() << "libtiff-tools not installed";
    TestSupport::TempDir dir;
    for (const int width : kRowWidths) {
        const Rows rows = testRows(width);
        const uint32_t rowsPerStripChoices[] = {1, 23, static_cast<uint32_t>(rows.size())};
        for (const uint16_t compression : {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW})
            for (const int fillOrder : {1, 2})
                for (const uint32_t rowsPerStrip : rowsPerStripChoices) {
                    const std::string name = "w" + std::to_string(width) + "_c" + std::to_string(compression) + "_f" +
                                             std::to_string(fillOrder) + "_r" + std::to_string(rowsPerStrip);
                    SCOPED_TRACE(name);
                    const std::string path = (dir / (name + ".tif")).string();
                    ASSERT_TRUE(writePage(path, rows, width, compression, fillOrder, rowsPerStrip));
                    const std::vector<std::vector<uint8_t>> theirs = libtiffRows(path);
                    ASSERT_EQ(theirs, rows) << "libtiff reads other rows than it was given";
                    Session s(path);
                    ASSERT_NE(s.open(), nullptr) << s.allErrors();
                    std::vector<int> line(static_cast<size_t>(width) + 10);
                    for (size_t y = 0; y < rows.size(); ++y) {
                        const int n = TIFFRD_lw_line(s.reader, line.data());
                        ASSERT_GE(n, 0) << "line " << y << ": " << s.allErrors();
                        ASSERT_EQ(std::vector<int>(line.begin(), line.begin() + n),
                                  bitWalkTransitions(theirs[y].data(), width))
                            << "line " << y;
                    }
                    EXPECT_TRUE(s.errors.empty()) << s.allErrors();
                }
    }
}

// The rows of an uncompressed strip from blocks of every size about the row's: rows that lie in
// one block (taken in place), that cross into the next one, that start with the byte a refill
// hands out, and rows longer than the block.
TEST(LineArtRows, UncompressedRowsFromBlocksOfEverySizeAreTheirBits)
{
    for (const int width : {7, 64, 65, 1001}) {
        const int rowBytes = (width + 7) / 8;
        const Rows rows = TestSupport::runRows(width, 200, 300, static_cast<unsigned>(width) + 5);
        std::string raw;
        for (const auto& row : rows)
            raw.append(row.begin(), row.end());
        for (const int block : {1, 2, rowBytes - 1, rowBytes, rowBytes + 1, 2 * rowBytes, 2 * rowBytes + 3, 4096}) {
            if (block < 1)
                continue;
            SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block));
            ExpandFeed feed(1, width, 1, width + 8, block);
            expectLines(feed, raw, raw, rowBytes);
        }
    }
}

// LZW rows of a line art, many more than the rows the decoder keeps after each other, whose
// strings come again from row to row, and a second strip after the first: each row's strings are
// copied from the rows before it only where they lie there in this strip.
TEST(LineArtRows, LzwRowsWhoseStringsComeFromTheRowsBeforeAreTheirBits)
{
    std::mt19937 random(21);
    for (const int rowBytes : {9, 621, 8000, 70000}) {
        const int rows = std::max(3, 900000 / rowBytes);
        const std::string first = lineArtBytes(random, rowBytes, rows);
        const std::string second = lineArtBytes(random, rowBytes, rows / 2 + 1);
        for (const int block : {1, 300, 98304}) {
            SCOPED_TRACE("row bytes " + std::to_string(rowBytes) + ", block " + std::to_string(block));
            ExpandFeed feed(COMPRESSION_LZW, rowBytes * 8, 1, rowBytes * 8 + 8, block);
            expectLines(feed, lzwEncode(first), first, rowBytes);
            expectLines(feed, lzwEncode(second), second, rowBytes);
        }
    }
}

// Strip data read ahead in blocks: a strip's request served from the block held must lie in it
// whole, whether it is larger than the block, ends exactly at its end or straddles it; strips
// that follow each other are read once; and a second directory of another fill order is never
// served from the block of the first. Pages written through libtiff, read by libtiff beside.
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace RastovinTest;

namespace {

// The block the reader reads ahead at least, and the request sizes the cases are made of.
constexpr int kReadAheadBlock = 256 << 10;

struct StripPage {
    uint32_t width, height, rowsPerStrip;
    uint16_t compression, fillOrder;
    // Rows of the first strip one flat tone, so that the strip after it starts early in a block.
    bool flatFirstStrip;
    uint32_t seed;
    // WhiteIsZero samples come out as they are, BlackIsZero ones as 255 - v.
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
};

// Noise (which neither scheme compresses) or, in a flat strip, one tone.
std::vector<uint8_t> stripPageRow(const StripPage& page, uint32_t y, std::mt19937& random)
{
    std::vector<uint8_t> row(page.width);
    const bool flat = page.flatFirstStrip && y < page.rowsPerStrip;
    for (uint8_t& v : row)
        v = flat ? static_cast<uint8_t>(page.seed) : static_cast<uint8_t>(random());
    return row;
}

// Writes the pages as the directories of one file, in order.
bool writePages(const std::string& path, const std::vector<StripPage>& pages)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    bool good = true;
    for (const StripPage& page : pages) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tif, TIFFTAG_FILLORDER, page.fillOrder);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);
        std::mt19937 random(page.seed);
        for (uint32_t y = 0; good && y < page.height; ++y) {
            std::vector<uint8_t> row = stripPageRow(page, y, random);
            good = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
        good = good && TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return good;
}

// Bytes the reader's file callbacks handed out.
uint64_t g_bytesRead = 0;
int (*g_readFile)(int, void*, int) = nullptr;
int countingRead(int handle, void* buffer, int count)
{
    const int got = g_readFile(handle, buffer, count);
    if (got > 0)
        g_bytesRead += static_cast<uint64_t>(got);
    return got;
}

// The reader's lines of the current directory, up to the first that fails.
std::vector<std::vector<uint8_t>> readerRows(Session& s, uint32_t width, uint32_t height)
{
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> row(width);
    unsigned char* planes[1] = {row.data()};
    for (uint32_t y = 0; y < height && TIFFRD_ct_line_or_tile(s.reader, planes, 1) == 0; ++y)
        rows.push_back(row);
    return rows;
}

struct ReadAheadCase {
    const char* name;
    StripPage page;
    int readBufferSize; // the strip requests' size; 0 for the reader's default
    // Every byte of the strips is read from the file once: requests that end where the block
    // ends are served from it.
    bool readOnce;
};

void PrintTo(const ReadAheadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadAhead : public ::testing::TestWithParam<ReadAheadCase> {
protected:
    TestSupport::TempDir dir;
};

const ReadAheadCase kReadAheadCases[] = {
    // One-row strips of 3 KB: every block ends within a strip, whose request straddles it.
    {"straddling", {3001, 300, 1, COMPRESSION_PACKBITS, FILLORDER_MSB2LSB, false, 1}, 0, false},
    {"straddling_fillorder2", {3001, 300, 1, COMPRESSION_PACKBITS, FILLORDER_LSB2MSB, false, 2}, 0, false},
    {"straddling_lzw", {3001, 300, 1, COMPRESSION_LZW, FILLORDER_MSB2LSB, false, 3}, 0, false},
    {"straddling_blackiszero",
     {3001, 300, 1, COMPRESSION_PACKBITS, FILLORDER_MSB2LSB, false, 9, PHOTOMETRIC_MINISBLACK}, 0, false},
    // A 5 KB strip, then strips of 320 KB asked for whole: a request larger than the block that
    // starts within it.
    {"larger", {4000, 240, 80, COMPRESSION_PACKBITS, FILLORDER_MSB2LSB, true, 4}, 1 << 20, false},
    {"larger_lzw", {4000, 240, 80, COMPRESSION_LZW, FILLORDER_MSB2LSB, true, 5}, 1 << 20, false},
    // One strip of 264 KB asked for in quarters of the block: the fourth ends where it ends.
    {"ending_with_the_block", {4096, 64, 64, COMPRESSION_PACKBITS, FILLORDER_MSB2LSB, false, 6}, kReadAheadBlock / 4, true},
    // Requests of the block's size.
    {"block_sized", {4096, 64, 64, COMPRESSION_PACKBITS, FILLORDER_MSB2LSB, false, 7}, kReadAheadBlock, true},
    {"block_sized_strips", {4096, 192, 64, COMPRESSION_PACKBITS, FILLORDER_LSB2MSB, false, 8}, kReadAheadBlock, false},
};

}  // namespace

TEST_P(ReadAhead, LinesAreLibtiffsLines)
{
    const ReadAheadCase& c = GetParam();
    const std::string path = (dir / "page.tif").string();
    ASSERT_TRUE(writePages(path, {c.page}));
    auto wanted = libtiffRows(path);
    ASSERT_EQ(wanted.size(), c.page.height);
    if (c.page.photometric == PHOTOMETRIC_MINISBLACK)
        for (auto& row : wanted)
            for (uint8_t& v : row)
                v = static_cast<uint8_t>(255 - v);

    Session s(path);
    s.params.readBufferSize = c.readBufferSize;
    g_readFile = s.params.readFile;
    s.params.readFile = countingRead;
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    g_bytesRead = 0;
    const auto rows = readerRows(s, c.page.width, c.page.height);
    EXPECT_EQ(s.allErrors(), "");
    ASSERT_EQ(rows.size(), wanted.size());
    for (size_t y = 0; y < rows.size(); ++y)
        ASSERT_EQ(rows[y], wanted[y]) << "line " << y;
    if (c.readOnce) {
        // Beside the strips, only the odd directory value and the probe of the file's size.
        const uint64_t fileSize = readBytes(path).size();
        EXPECT_LE(g_bytesRead, fileSize + 4096) << "the file is " << fileSize << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ReadAhead, ::testing::ValuesIn(kReadAheadCases),
                         [](const ::testing::TestParamInfo<ReadAheadCase>& test) { return std::string(test.param.name); });

// The block read ahead for the first directory holds the whole file, bits in that directory's
// order: the second directory, of the other fill order, reads its strips afresh.
TEST(ReadAheadDirectories, ASecondDirectoryOfAnotherFillOrderIsReadAfresh)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "two.tif").string();
    for (const uint16_t compression : {COMPRESSION_PACKBITS, COMPRESSION_LZW}) {
        SCOPED_TRACE(compression);
        const StripPage first{600, 40, 8, compression, FILLORDER_MSB2LSB, false, 11};
        const StripPage second{500, 30, 8, compression, FILLORDER_LSB2MSB, false, 12};
        ASSERT_TRUE(writePages(path, {first, second}));
        const auto wantedFirst = libtiffRows(path);
        const auto wantedSecond = libtiffRows(path, 0, 1);
        ASSERT_EQ(wantedSecond.size(), second.height);

        Session s(path);
        ASSERT_NE(s.open(), nullptr) << s.allErrors();
        ASSERT_EQ(readerRows(s, first.width, first.height), wantedFirst) << s.allErrors();
        char name[TIFFRD_FP_NAME_SIZE];
        int type = 0, orientation = 0;
        double width = 0, height = 0, x = 0, y = 0;
        ASSERT_EQ(TIFFRD_get_next_fp_item(s.reader, name, &type, &width, &height, &x, &y, &orientation), 1)
            << s.allErrors();
        EXPECT_EQ(type, TIFFRD_TYPE_CONTONE);
        // The reader describes the component now: its header is the second directory's.
        CTFileHeader header;
        ASSERT_EQ(TIFFRD_get_cthdr(s.reader, &header), 0) << s.allErrors();
        const auto field = [&header](int offset) {
            return uint32_t{header.bytes[offset]} | uint32_t{header.bytes[offset + 1]} << 8 |
                   uint32_t{header.bytes[offset + 2]} << 16 | uint32_t{header.bytes[offset + 3]} << 24;
        };
        EXPECT_EQ(field(TIFFRD_CTHDR_OFF_LINES), second.height);
        EXPECT_EQ(field(TIFFRD_CTHDR_OFF_PIXELS), second.width);
        const auto rows = readerRows(s, second.width, second.height);
        EXPECT_EQ(s.allErrors(), "");
        ASSERT_EQ(rows.size(), wantedSecond.size());
        for (size_t line = 0; line < rows.size(); ++line)
            ASSERT_EQ(rows[line], wantedSecond[line]) << "line " << line << " of the second directory";
    }
}

// Strips whose data ends early, in every compression libtiff writes: a file written through
// libtiff has one StripByteCounts entry cut short; libtiff refuses a line of it, and so must the
// reader, naming the file, the strip and the line. The uncut file reads as libtiff reads it.
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <tuple>

using namespace RastovinTest;

namespace {

constexpr uint32_t kHeight = 40;
constexpr uint32_t kRowsPerStrip = 8;
constexpr uint32_t kCutStrip = 2;

struct Case {
    const char* name;
    uint16_t compression;
    int bits;          // 8: gray contone, 1: line art
    uint16_t predictor; // 0: no Predictor tag
    uint16_t fillOrder;
    // The cut strip's byte count from its true one.
    uint32_t (*cut)(uint32_t count);
    uint32_t rowsPerStrip = kRowsPerStrip;
};

uint32_t halved(uint32_t count) { return count / 2; }
uint32_t less20(uint32_t count) { return count > 20 ? count - 20 : 1; }
// CCITT data that ends within a strip's later lines is taken by libtiff as a badly terminated
// strip (it may complete the line blank); within its first line libtiff refuses it too.
uint32_t firstLine(uint32_t) { return 3; }

uint32_t widthOf(const Case& c) { return c.bits == 8 ? 97 : 203; }

// Gray ramps with noise, or 1-bit blobs and stripes: nothing a scheme codes in a few bytes.
std::vector<uint8_t> rowOf(const Case& c, uint32_t y)
{
    const uint32_t width = widthOf(c);
    uint32_t noise = 2166136261u ^ (y * 16777619u);
    auto next = [&] { noise = noise * 1103515245u + 12345u; return noise >> 16; };
    if (c.bits == 8) {
        std::vector<uint8_t> row(width);
        for (uint32_t x = 0; x < width; ++x)
            row[x] = static_cast<uint8_t>((x * 3 + y * 5) % 256 ^ (next() % 4 == 0 ? next() & 0x3F : 0));
        return row;
    }
    std::vector<uint8_t> row((width + 7) / 8, 0);
    for (uint32_t x = 0; x < width; ++x) {
        const bool black = ((x / (1 + y % 7)) % 2 == 0) != (next() % 9 == 0);
        if (black)
            row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return row;
}

void writeTiff(const std::string& path, const Case& c)
{
    TIFF* tif = TIFFOpen(path.c_str(), "wl");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, widthOf(c));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_FILLORDER, c.fillOrder);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0);
    if (c.predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, c.predictor);
    if (c.compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, c.name[4] == '2' ? GROUP3OPT_2DENCODING : 0);
    for (uint32_t y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> row = rowOf(c, y);
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
    }
    TIFFClose(tif);
}

uint32_t get(const std::string& bytes, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}
void put(std::string& bytes, size_t at, int size, uint32_t v)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Where the value of entry tag of the first directory (little-endian file) lies: its element
// size and the position of element index; 0 when absent.
size_t valueAt(const std::string& bytes, uint16_t tag, uint32_t index, int& size)
{
    const size_t directory = get(bytes, 4, 4);
    const uint32_t entries = get(bytes, directory, 2);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + 12 * i;
        if (get(bytes, entry, 2) != tag)
            continue;
        size = get(bytes, entry + 2, 2) == 3 ? 2 : 4;
        const uint32_t count = get(bytes, entry + 4, 4);
        const size_t values = static_cast<uint64_t>(count) * size <= 4 ? entry + 8 : get(bytes, entry + 8, 4);
        return values + static_cast<size_t>(index) * size;
    }
    return 0;
}

void setValue(std::string& bytes, uint16_t tag, uint32_t index, uint32_t (*change)(uint32_t))
{
    int size = 0;
    const size_t at = valueAt(bytes, tag, index, size);
    ASSERT_NE(at, 0u) << "tag " << tag;
    put(bytes, at, size, change(get(bytes, at, size)));
}

struct Outcome {
    std::vector<std::vector<uint8_t>> rows; // 8-bit samples, or 1-bit rows as set bits
    std::vector<std::string> errors;
    uint32_t failedLine = kHeight; // the first line refused
};

// Every line through the reader: contone lines as bytes, line art as the transitions turned
// back into bits.
Outcome readAll(const std::string& path, const Case& c)
{
    Outcome out;
    Session s(path);
    if (!s.open()) {
        out.errors = s.errors;
        out.failedLine = 0;
        return out;
    }
    const uint32_t width = widthOf(c);
    if (c.bits == 8) {
        CTFileHeader header;
        if (TIFFRD_get_cthdr(s.reader, &header) == 0) {
            std::vector<uint8_t> line(width);
            unsigned char* planes[1] = {line.data()};
            for (uint32_t y = 0; y < kHeight; ++y) {
                if (TIFFRD_ct_line_or_tile(s.reader, planes, 1) != 0) {
                    out.failedLine = y;
                    break;
                }
                out.rows.push_back(line);
            }
        } else {
            out.failedLine = 0;
        }
    } else {
        LPFileHeader header;
        if (TIFFRD_get_lphdr(s.reader, &header) == 0) {
            std::vector<int> line(width + 10);
            for (uint32_t y = 0; y < kHeight; ++y) {
                const int n = TIFFRD_lw_line(s.reader, line.data());
                if (n < 0) {
                    out.failedLine = y;
                    break;
                }
                std::vector<uint8_t> row((width + 7) / 8, 0);
                for (int k = 0; k + 1 < n; k += 2)
                    for (int x = line[k]; x < line[k + 1]; ++x)
                        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                out.rows.push_back(row);
            }
        } else {
            out.failedLine = 0;
        }
    }
    out.errors = s.errors;
    return out;
}

// libtiff's rows of a WhiteIsZero file: the reader's output values (0 white) and ink runs are
// its samples and set bits as they are.
std::vector<std::vector<uint8_t>> libtiffOf(const std::string& path)
{
    return libtiffRows(path);
}

class StripEnd : public ::testing::TestWithParam<Case> {
protected:
    TestSupport::TempDir dir;
};

const Case kCases[] = {
    {"none8", COMPRESSION_NONE, 8, 0, FILLORDER_MSB2LSB, halved},
    {"packbits8", COMPRESSION_PACKBITS, 8, 0, FILLORDER_MSB2LSB, halved},
    {"packbits8less20", COMPRESSION_PACKBITS, 8, 0, FILLORDER_MSB2LSB, less20},
    {"lzw8", COMPRESSION_LZW, 8, 0, FILLORDER_MSB2LSB, halved},
    {"lzw8less20", COMPRESSION_LZW, 8, 0, FILLORDER_MSB2LSB, less20},
    {"lzw8fill2", COMPRESSION_LZW, 8, 0, FILLORDER_LSB2MSB, halved},
    {"lzw8predictor", COMPRESSION_LZW, 8, 2, FILLORDER_MSB2LSB, less20},
    {"none1", COMPRESSION_NONE, 1, 0, FILLORDER_MSB2LSB, halved},
    {"packbits1", COMPRESSION_PACKBITS, 1, 0, FILLORDER_MSB2LSB, less20},
    {"lzw1", COMPRESSION_LZW, 1, 0, FILLORDER_MSB2LSB, halved},
    {"mh1", COMPRESSION_CCITTRLE, 1, 0, FILLORDER_MSB2LSB, halved},
    {"g3-1d", COMPRESSION_CCITTFAX3, 1, 0, FILLORDER_MSB2LSB, halved},
    {"g3-2d", COMPRESSION_CCITTFAX3, 1, 0, FILLORDER_LSB2MSB, firstLine},
    {"g4", COMPRESSION_CCITTFAX4, 1, 0, FILLORDER_MSB2LSB, firstLine},
};

}  // namespace

TEST_P(StripEnd, CutStripIsRefusedAsLibtiffRefusesItNamingFileStripAndLine)
{
    const Case& c = GetParam();
    const std::string whole = (dir / (std::string(c.name) + ".tif")).string();
    const std::string cut = (dir / (std::string(c.name) + "-cut.tif")).string();
    writeTiff(whole, c);
    std::string bytes = readBytes(whole);
    setValue(bytes, TIFFTAG_STRIPBYTECOUNTS, kCutStrip, c.cut);
    writeBytes(cut, bytes);

    // The whole file: every line as libtiff reads it, no error.
    const auto wanted = libtiffOf(whole);
    ASSERT_EQ(wanted.size(), kHeight);
    const Outcome good = readAll(whole, c);
    EXPECT_TRUE(good.errors.empty()) << good.errors.front();
    EXPECT_TRUE(good.rows == wanted) << "the whole file's lines differ from libtiff's";

    // The cut file: libtiff refuses a line of the cut strip, the reader refuses one too.
    const size_t libtiffLines = libtiffOf(cut).size();
    ASSERT_GE(libtiffLines, kCutStrip * kRowsPerStrip);
    ASSERT_LT(libtiffLines, (kCutStrip + 1) * kRowsPerStrip) << "libtiff reads the cut file";
    const Outcome got = readAll(cut, c);
    ASSERT_FALSE(got.errors.empty()) << "line " << got.failedLine;
    EXPECT_GE(got.failedLine, kCutStrip * kRowsPerStrip);
    EXPECT_LT(got.failedLine, (kCutStrip + 1) * kRowsPerStrip);
    const std::string expected = "Strip " + std::to_string(kCutStrip) + " of " + cut + " ends within line "
                                 + std::to_string(got.failedLine);
    EXPECT_NE(got.errors.front().find(expected), std::string::npos) << got.errors.front();
    // The lines before the cut strip are libtiff's.
    ASSERT_EQ(got.rows.size(), got.failedLine);
    for (uint32_t y = 0; y < kCutStrip * kRowsPerStrip; ++y)
        EXPECT_TRUE(got.rows[y] == wanted[y]) << "line " << y;
}

INSTANTIATE_TEST_SUITE_P(Compressions, StripEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& test) {
                             std::string name = test.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// Cuts that take the last byte or bytes of a line, or end exactly after a line: the reader stops
// at the very line libtiff stops at, and every line before it is libtiff's. A decoder that takes
// one byte from beyond the data reads a line libtiff refuses.
struct Cut {
    const char* name;
    int bytes;     // bytes cut from the strip's end, or
    int lineEnds;  // when bytes is 0: the strip keeps this many whole lines
};
const Cut kByteCuts[] = {{"less1", 1, 0}, {"less2", 2, 0}, {"less3", 3, 0}};
const Cut kLineEndCuts[] = {{"oneLine", 0, 1}, {"halfTheLines", 0, 4}, {"allButOne", 0, 7}};

// Where each coded line of a strip ends in its bytes, for the schemes that code line by line on
// byte boundaries (none, and PackBits as libtiff writes it, one row at a time); empty otherwise.
std::vector<size_t> lineEnds(const std::string& strip, uint16_t compression, size_t rowBytes)
{
    std::vector<size_t> ends;
    if (compression == COMPRESSION_NONE) {
        for (size_t end = rowBytes; end <= strip.size(); end += rowBytes)
            ends.push_back(end);
    } else if (compression == COMPRESSION_PACKBITS) {
        size_t at = 0, produced = 0;
        while (at < strip.size()) {
            const int n = static_cast<signed char>(strip[at++]);
            if (n >= 0) {
                at += static_cast<size_t>(n) + 1;
                produced += static_cast<size_t>(n) + 1;
            } else if (n != -128) {
                at += 1;
                produced += static_cast<size_t>(1 - n);
            }
            if (produced % rowBytes == 0 && produced > 0 && (ends.empty() || ends.back() != at))
                ends.push_back(at);
        }
    }
    return ends;
}

class StripEndCut : public ::testing::TestWithParam<std::tuple<Case, Cut>> {
protected:
    TestSupport::TempDir dir;
};

const Case kByteCases[] = {
    {"none8", COMPRESSION_NONE, 8, 0, FILLORDER_MSB2LSB, halved},
    {"packbits8", COMPRESSION_PACKBITS, 8, 0, FILLORDER_MSB2LSB, halved},
    {"lzw8", COMPRESSION_LZW, 8, 0, FILLORDER_MSB2LSB, halved},
    {"lzw8fill2", COMPRESSION_LZW, 8, 0, FILLORDER_LSB2MSB, halved},
    {"lzw8predictor", COMPRESSION_LZW, 8, 2, FILLORDER_MSB2LSB, halved},
    {"none1", COMPRESSION_NONE, 1, 0, FILLORDER_MSB2LSB, halved},
    {"none1fill2", COMPRESSION_NONE, 1, 0, FILLORDER_LSB2MSB, halved},
    {"packbits1", COMPRESSION_PACKBITS, 1, 0, FILLORDER_MSB2LSB, halved},
    {"lzw1", COMPRESSION_LZW, 1, 0, FILLORDER_MSB2LSB, halved},
};
// The schemes whose lines end on byte boundaries.
const Case kLineEndCases[] = {
    {"none8", COMPRESSION_NONE, 8, 0, FILLORDER_MSB2LSB, halved},
    {"packbits8", COMPRESSION_PACKBITS, 8, 0, FILLORDER_MSB2LSB, halved},
    {"none1", COMPRESSION_NONE, 1, 0, FILLORDER_MSB2LSB, halved},
    {"none1fill2", COMPRESSION_NONE, 1, 0, FILLORDER_LSB2MSB, halved},
    {"packbits1", COMPRESSION_PACKBITS, 1, 0, FILLORDER_MSB2LSB, halved},
};

TEST_P(StripEndCut, ReaderStopsAtLibtiffsLineWithLibtiffsLinesBefore)
{
    const Case& c = std::get<0>(GetParam());
    const Cut& k = std::get<1>(GetParam());
    const std::string whole = (dir / "whole.tif").string();
    const std::string cut = (dir / "cut.tif").string();
    writeTiff(whole, c);
    std::string bytes = readBytes(whole);
    int size = 0, offsetSize = 0;
    const size_t countAt = valueAt(bytes, TIFFTAG_STRIPBYTECOUNTS, kCutStrip, size);
    const size_t offsetAt = valueAt(bytes, TIFFTAG_STRIPOFFSETS, kCutStrip, offsetSize);
    ASSERT_NE(countAt, 0u);
    ASSERT_NE(offsetAt, 0u);
    const uint32_t count = get(bytes, countAt, size);
    uint32_t kept = count - static_cast<uint32_t>(k.bytes);
    if (k.bytes == 0) {
        const std::vector<size_t> ends =
            lineEnds(bytes.substr(get(bytes, offsetAt, offsetSize), count), c.compression, c.bits == 8 ? widthOf(c)
                                                                                              : (widthOf(c) + 7) / 8);
        ASSERT_EQ(ends.size(), kRowsPerStrip);
        kept = static_cast<uint32_t>(ends[static_cast<size_t>(k.lineEnds) - 1]);
    }
    put(bytes, countAt, size, kept);
    writeBytes(cut, bytes);

    const auto wanted = libtiffOf(whole);
    ASSERT_EQ(wanted.size(), kHeight);
    // A cut LZW strip may lose no code (the last byte may hold only the end code and padding):
    // libtiff then reads the whole file, and so must the reader.
    const size_t libtiffLines = libtiffOf(cut).size();
    ASSERT_GE(libtiffLines, kCutStrip * kRowsPerStrip);
    if (c.compression != COMPRESSION_LZW || k.bytes > 1) {
        ASSERT_LT(libtiffLines, (kCutStrip + 1) * kRowsPerStrip) << "libtiff reads the cut file";
    }
    if (k.bytes == 0) {
        ASSERT_EQ(libtiffLines, kCutStrip * kRowsPerStrip + static_cast<size_t>(k.lineEnds));
    }

    const Outcome got = readAll(cut, c);
    EXPECT_EQ(got.failedLine, libtiffLines);
    if (libtiffLines == kHeight) {
        EXPECT_TRUE(got.errors.empty()) << got.errors.front();
        EXPECT_TRUE(got.rows == wanted) << "the lines differ from libtiff's";
        return;
    }
    ASSERT_FALSE(got.errors.empty()) << "no error; line " << got.failedLine;
    const std::string expected = "Strip " + std::to_string(kCutStrip) + " of " + cut + " ends within line "
                                 + std::to_string(got.failedLine);
    EXPECT_NE(got.errors.front().find(expected), std::string::npos) << got.errors.front();
    ASSERT_EQ(got.rows.size(), got.failedLine);
    for (uint32_t y = 0; y < got.failedLine && y < libtiffLines; ++y)
        EXPECT_TRUE(got.rows[y] == wanted[y]) << "line " << y;
}

std::string cutName(const ::testing::TestParamInfo<std::tuple<Case, Cut>>& param)
{
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}
INSTANTIATE_TEST_SUITE_P(Bytes, StripEndCut,
                         ::testing::Combine(::testing::ValuesIn(kByteCases), ::testing::ValuesIn(kByteCuts)), cutName);
INSTANTIATE_TEST_SUITE_P(LineEnds, StripEndCut,
                         ::testing::Combine(::testing::ValuesIn(kLineEndCases), ::testing::ValuesIn(kLineEndCuts)),
                         cutName);

// A Predictor the reader does not know, on LZW data: refused, as libtiff refuses it, instead of
// the lines coming back as differences.
TEST(StripEndPredictor, UnknownPredictorOnLzwIsRefused)
{
    TestSupport::TempDir dir;
    const Case c{"lzw8predictor", COMPRESSION_LZW, 8, 2, FILLORDER_MSB2LSB, halved};
    const std::string whole = (dir / "predictor.tif").string();
    writeTiff(whole, c);
    for (uint32_t predictor : {3u, 32770u, 0u}) {
        SCOPED_TRACE(predictor);
        std::string bytes = readBytes(whole);
        int size = 0;
        const size_t at = valueAt(bytes, TIFFTAG_PREDICTOR, 0, size);
        ASSERT_NE(at, 0u);
        put(bytes, at, size, predictor);
        const std::string path = (dir / ("predictor" + std::to_string(predictor) + ".tif")).string();
        writeBytes(path, bytes);
        EXPECT_LT(libtiffOf(path).size(), kHeight) << "libtiff reads Predictor " << predictor;
        const Outcome got = readAll(path, c);
        EXPECT_EQ(got.failedLine, 0u);
        ASSERT_FALSE(got.errors.empty());
        EXPECT_EQ(got.errors.front(), "tiffread: Predictor " + std::to_string(predictor) + " not supported");
    }
}

// The one strip of an uncompressed image with a byte count short of its lines: libtiff takes the
// count for a wrong one and reads the lines on from the offset, and so does the reader.
TEST(StripEndSingleStrip, UncompressedLinesReadOnFromTheOffset)
{
    TestSupport::TempDir dir;
    for (const int bits : {8, 1}) {
        SCOPED_TRACE(bits);
        const Case c{"one strip", COMPRESSION_NONE, bits, 0, FILLORDER_MSB2LSB, halved, kHeight};
        const std::string path = (dir / ("single" + std::to_string(bits) + ".tif")).string();
        writeTiff(path, c);
        std::string bytes = readBytes(path);
        setValue(bytes, TIFFTAG_STRIPBYTECOUNTS, 0, c.cut);
        writeBytes(path, bytes);
        const auto wanted = libtiffOf(path);
        ASSERT_EQ(wanted.size(), kHeight);
        const Outcome got = readAll(path, c);
        EXPECT_TRUE(got.errors.empty()) << got.errors.front();
        EXPECT_TRUE(got.rows == wanted);
    }
}

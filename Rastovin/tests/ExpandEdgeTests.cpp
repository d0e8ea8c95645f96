// Expansion edge cases on hand-made bytes: modified Huffman byte alignment, Group 4 line ends
// and codes, IT8 LW and HC runs, LZW table life, PackBits overruns, capacities and the state
// in error.
#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <TestSupport/TempDir.h>

#include <random>

using namespace RastovinTest;

namespace {

// Packs a text of '0' and '1' (blanks ignored) into bytes, most significant bit first,
// padding the last byte with zeros.
std::string bits(const std::string& text)
{
    std::string out;
    int n = 0;
    unsigned char byte = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            continue;
        byte = static_cast<unsigned char>((byte << 1) | (c == '1'));
        if (++n == 8) {
            out.push_back(static_cast<char>(byte));
            n = 0;
            byte = 0;
        }
    }
    if (n > 0)
        out.push_back(static_cast<char>(byte << (8 - n)));
    return out;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// LZW codes at the widths a TIFF decoder reads them (9 bits, one more after entries 510,
// 1022 and 2046); a code after the first one of a table adds an entry.
struct LzwWriter {
    std::string out;
    uint64_t buffer = 0;
    int held = 0, width = 9, next = 258;
    bool first = true;
    void code(int c)
    {
        buffer = (buffer << width) | static_cast<uint64_t>(c);
        held += width;
        while (held >= 8) {
            out.push_back(static_cast<char>((buffer >> (held - 8)) & 0xFF));
            held -= 8;
        }
        if (c == 256) {
            width = 9, next = 258, first = true;
            return;
        }
        if (first) {
            first = false;
            return;
        }
        const int added = next++;
        if (added == (1 << width) - 2 && width < 12)
            ++width;
    }
    std::string finish()
    {
        if (held > 0)
            out.push_back(static_cast<char>((buffer << (8 - held)) & 0xFF));
        held = 0;
        return out;
    }
};

std::vector<int> line(ExpandFeed& feed, int& result)
{
    return feed.lpLine(result);
}

}  // namespace

TEST(ExpandFax, ModifiedHuffmanLinesStartOnAByteBoundary)
{
    ExpandFeed feed(2, 8, 1, 26);
    // White 8 and three set fill bits; then white 2, black 6.
    ASSERT_EQ(feed.reset(bits("10011 111  0111 0010")), 1);
    int result = 0;
    EXPECT_EQ(line(feed, result), std::vector<int>());
    EXPECT_EQ(line(feed, result), std::vector<int>({2, 8}));
    EXPECT_EQ(feed.end(), 0);
}

TEST(ExpandFax, Group4LinesEndingAtTheWidthInALongBlackRunAndEndOfBlock)
{
    ExpandFeed feed(4, 16, 1, 42);
    // Line 1 against the white line: horizontal, white 4, black 12 (to the line end).
    // Line 2: V0 twice (b1 = 4, then the line end). Then the end-of-block code.
    ASSERT_EQ(feed.reset(bits("001 1011 0000111  1 1  000000000001 000000000001")), 1);
    int result = 0;
    EXPECT_EQ(line(feed, result), std::vector<int>({4, 16}));
    EXPECT_EQ(line(feed, result), std::vector<int>({4, 16}));
    line(feed, result);
    EXPECT_EQ(result, -10);
    // A new strip starts against the white line again: V0 on the white line is the line end.
    ASSERT_EQ(feed.reset(bits("1")), 1);
    EXPECT_EQ(line(feed, result), std::vector<int>());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(feed.end(), 0);
}

TEST(ExpandFax, ExtensionCodeIsAnErrorAndTheStateRefusesLaterCalls)
{
    ExpandFeed feed(4, 16, 1, 42);
    ASSERT_EQ(feed.reset(bits("0000001 000")), 1);
    int result = 0;
    line(feed, result);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(feed.errors.size(), 1u);
    EXPECT_EQ(feed.errors[0], "G4-code 'Extension' not supported");
    line(feed, result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(feed.reset(""), -1);
    std::vector<unsigned char> ct;
    EXPECT_EQ(feed.ctLine(ct), -1);
    EXPECT_EQ(feed.end(), -1);
    EXPECT_EQ(feed.errors, std::vector<std::string>(
                               {"G4-code 'Extension' not supported", "Unable to proceed\n", "Unable to proceed\n",
                                "Unable to proceed\n", "Unable to proceed\n"}));
    EXPECT_EQ(TIFFXPD_end(nullptr), -1);
    EXPECT_EQ(TIFFXPD_reset(nullptr), -1);
    EXPECT_EQ(TIFFXPD_next_lp_line(nullptr, nullptr), -1);
    EXPECT_EQ(TIFFXPD_next_ct_line(nullptr, nullptr), -1);
}

TEST(ExpandFax, LinesBeyondTheCapacityEndWithAnErrorAndWriteNothingPastIt)
{
    const struct {
        const char* name;
        int compression;
        std::string data;
    } cases[] = {
        // White 1, black 1, white 1, black 1, white 4: four transitions.
        {"modified Huffman", 2, bits("000111 010 000111 010 1011")},
        // Two horizontal codes: 1 white 1 black, twice, then V0 to the end.
        {"Group 4", 4, bits("001 000111 010  001 000111 010  1")},
        {"T.4 one-dimensional", 3, bits("000000000001 000111 010 000111 010 1011")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpandFeed feed(c.compression, 8, 1, 3);
        ASSERT_EQ(feed.reset(c.data), 1);
        int result = 0;
        line(feed, result);
        EXPECT_EQ(result, -1);  // -1000 would be a write past the capacity
        ASSERT_FALSE(feed.errors.empty());
        EXPECT_EQ(feed.errors[0], "more changing elements in a line than 3");
        EXPECT_EQ(feed.end(), -1);
    }
}

TEST(ExpandFax, SetRunReachingTheLastPixelClosesWithTheWidth)
{
    const struct {
        int width;
        std::string row;
        std::vector<int> expected;
    } cases[] = {
        {8, bytes({0x0F}), {4, 8}},
        {6, bytes({0xFC}), {0, 6}},
        {6, bytes({0xFF}), {0, 6}},  // bits past the width are ignored
        {12, bytes({0x80, 0x1F}), {0, 1, 11, 12}},
        {12, bytes({0x00, 0x00}), {}},
    };
    for (const auto& c : cases) {
        ExpandFeed feed(1, c.width, 1, 2 * c.width + 10);
        ASSERT_EQ(feed.reset(c.row), 1);
        int result = 0;
        EXPECT_EQ(line(feed, result), c.expected) << c.width;
    }
}

TEST(ExpandIt8, LineWorkRunsMergeColoursAndCheckTheirRunLengths)
{
    ExpandFeed feed(32896, 10, 1, 30);
    // Colour 5 in two runs (3 and 2), a line-repeat code of colour 9, colour 7 with a 16-bit
    // length; then a line whose first run is colour 0.
    ASSERT_EQ(feed.reset(bytes({0, 0, 5, 3, 5, 2, 9, 0, 0, 0, 7, 0, 0, 5, 0, 0,
                                0, 0, 0, 4, 2, 6, 0, 0})),
              1);
    int result = 0;
    EXPECT_EQ(line(feed, result), std::vector<int>({5, 5, 9, 5, 7, 10}));
    EXPECT_EQ(line(feed, result), std::vector<int>({0, 4, 2, 10}));
    EXPECT_EQ(feed.end(), 0);

    const struct {
        const char* name;
        std::string data;
        const char* error;
    } failures[] = {
        {"leading", bytes({0, 1, 5, 10, 0, 0}), "Missing leading runlen"},
        {"trailing", bytes({0, 0, 5, 10, 0, 1}), "Missing trailing runlen"},
        // Nothing but zero bytes after the leading run length: endless repeat codes.
        {"zero-length repeats", bytes({0, 0}) + std::string(200, '\0'), "more runs in a line than 30"},
        // The data ends within the line.
        {"cut short", bytes({0, 0, 5, 3}), "Data ends within line 0 of the strip"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        ExpandFeed bad(32896, 10, 1, 30);
        ASSERT_EQ(bad.reset(f.data), 1);
        line(bad, result);
        EXPECT_EQ(result, -1);
        line(bad, result);
        EXPECT_EQ(bad.errors, std::vector<std::string>({f.error, "Unable to proceed\n"}));
    }
}

TEST(ExpandIt8, HighResolutionContoneRunsAsRecordsAndAsLines)
{
    // Every line opens and closes with a run of length 0 (its colour bytes unused).
    const std::string data = bytes({0, 0, 9, 9, 9, 0, 4, 1, 2, 3, 0, 8, 4, 5, 6, 0, 0, 9, 9, 9});
    ExpandFeed lp(32897, 10, 3, 30);
    ASSERT_EQ(lp.reset(data), 1);
    int result = 0;
    std::vector<int> records = line(lp, result);
    ASSERT_EQ(result, 2);
    std::string packed(reinterpret_cast<const char*>(records.data()), 14);
    EXPECT_EQ(packed, bytes({1, 2, 3, 4, 0, 0, 0, 4, 5, 6, 12, 0, 0, 0}));

    // As a contone line the second run is cut at the line end.
    ExpandFeed ct(32897, 10, 3, 0);
    ASSERT_EQ(ct.reset(data), 1);
    std::vector<unsigned char> out;
    EXPECT_EQ(ct.ctLine(out), 30);
    std::string expected;
    for (int x = 0; x < 10; ++x)
        expected += x < 4 ? bytes({1, 2, 3}) : bytes({4, 5, 6});
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);

    ExpandFeed wide(32897, 4, 17, 30);
    ASSERT_EQ(wide.reset(data), 1);
    EXPECT_EQ(wide.ctLine(out), -1);
    EXPECT_EQ(wide.errors, std::vector<std::string>({"HC data with more than 16 samples not supported"}));

    ExpandFeed missing(32897, 4, 1, 30);
    ASSERT_EQ(missing.reset(bytes({0, 0, 0, 0, 4, 1, 0, 5, 0})), 1);
    EXPECT_EQ(missing.ctLine(out), -1);
    EXPECT_EQ(missing.errors, std::vector<std::string>({"Missing trailing runlen"}));
}

TEST(ExpandPackBits, RunCrossingTheRequestEndFails)
{
    ExpandFeed feed(32773, 4, 1, 0);
    // A literal of 2, then a repeat of 5 that would cross the 4-byte line.
    ASSERT_EQ(feed.reset(bytes({1, 'a', 'b', -4, 'c'})), 1);
    std::vector<unsigned char> out;
    EXPECT_EQ(feed.ctLine(out), -1);
    EXPECT_TRUE(feed.errors.empty());
    // -128 is skipped.
    ExpandFeed skip(32773, 4, 1, 0);
    ASSERT_EQ(skip.reset(bytes({-128, -3, 'z'})), 1);
    EXPECT_EQ(skip.ctLine(out), 4);
    EXPECT_EQ(std::string(out.begin(), out.end()), "zzzz");
}

TEST(ExpandLzw, TableFillsWithoutClearCodeOrEndsEarly)
{
    LzwWriter w;
    w.code(256);
    w.code('a');
    // Every code adds an entry; after entry 4094 only a ClearCode may follow.
    for (int added = 258; added <= 4094; ++added)
        w.code('a');
    const int bytesBeforeFull = 1 + (4094 - 258 + 1);
    w.code('b');
    ExpandFeed feed(5, bytesBeforeFull + 5, 1, 0, 97);
    ASSERT_EQ(feed.reset(w.finish()), 1);
    std::vector<unsigned char> out;
    EXPECT_EQ(feed.ctLine(out), -1);
    EXPECT_EQ(feed.errors, std::vector<std::string>({"Expected ClearCode code missing after 5 bytes"}));
    EXPECT_EQ(std::string(out.begin(), out.begin() + bytesBeforeFull), std::string(static_cast<size_t>(bytesBeforeFull), 'a'));

    // The same with a ClearCode goes on.
    LzwWriter ok;
    ok.code(256);
    ok.code('a');
    for (int added = 258; added <= 4094; ++added)
        ok.code('a');
    ok.code(256);
    ok.code('b');
    ok.code(257);
    ExpandFeed cleared(5, bytesBeforeFull + 1, 1, 0, 97);
    ASSERT_EQ(cleared.reset(ok.finish()), 1);
    EXPECT_EQ(cleared.ctLine(out), bytesBeforeFull + 1);
    EXPECT_EQ(out.back(), 'b');
    EXPECT_TRUE(cleared.errors.empty());

    LzwWriter early;
    early.code(256);
    early.code('x');
    early.code(257);
    ExpandFeed ended(5, 4, 1, 0);
    ASSERT_EQ(ended.reset(early.finish()), 1);
    EXPECT_EQ(ended.ctLine(out), -1);
    EXPECT_EQ(ended.errors, std::vector<std::string>({"Unexpected EndOfImage code after 3 bytes"}));
}

TEST(ExpandLzw, LibtiffStripsWithClearedTablesAndStringsAcrossLines)
{
    TestSupport::TempDir dir;
    std::mt19937 random(5);
    enum Content { kNoise, kFlat, kRuns };
    const struct {
        const char* name;
        uint32_t width, height;
        Content content;
    } images[] = {{"noise fills and clears the table", 256, 64, kNoise},
                  {"long strings cross lines", 5, 300, kFlat},
                  // Strings written in an earlier line are rebuilt, those of the same line copied.
                  {"runs of every length across odd lines", 997, 200, kRuns},
                  {"runs of every length within long lines", 30011, 9, kRuns}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        const std::string path = (dir / "lzw.tif").string();
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, image.height);
        std::vector<uint8_t> row(image.width);
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                const uint32_t run = 1 + y % 29;
                row[x] = image.content == kNoise  ? static_cast<uint8_t>(random())
                         : image.content == kFlat ? 'A'
                                                  : static_cast<uint8_t>((x / run) * 37 + y + (y % 5 == 0 ? random() & 3 : 0));
            }
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
        TIFFClose(tif);

        const auto rows = libtiffRows(path);
        tif = TIFFOpen(path.c_str(), "r");
        const tmsize_t size = TIFFRawStripSize(tif, 0);
        std::string raw(static_cast<size_t>(size), '\0');
        TIFFReadRawStrip(tif, 0, raw.data(), size);
        TIFFClose(tif);
        ExpandFeed feed(5, static_cast<int>(image.width), 1, 0, 4096);
        ASSERT_EQ(feed.reset(raw), 1);
        std::vector<unsigned char> out;
        for (uint32_t y = 0; y < image.height; ++y) {
            ASSERT_EQ(feed.ctLine(out), static_cast<int>(image.width));
            ASSERT_EQ(out, rows[y]) << "line " << y;
        }
        EXPECT_EQ(feed.end(), 0);
    }
}

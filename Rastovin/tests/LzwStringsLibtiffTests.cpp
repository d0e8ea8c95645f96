// LZW strings of every length from 1 to a few hundred, each decoded again from a table code
// both where its last copy lies in the same request and where it lies in an earlier one; the
// lines against libtiff's, one request per line and through the reader's chunks of lines. The
// strip is coded here (libtiff's own coder clears its table when the ratio drops, which would
// cut the strings short); libtiff decodes it.
#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <map>
#include <set>

using namespace RastovinTest;

namespace {

constexpr int kLongest = 300;

// The strings of a TIFF LZW strip in order, parsed here on their own: each code's string, where
// it starts in the output and its length, the code before it (-1 after a ClearCode) and the
// table entry it made (-1 for none).
struct StringAt {
    int code, previous, entry;
    uint64_t start;
    int length;
};
std::vector<StringAt> stringsOf(const std::string& raw)
{
    std::vector<StringAt> strings;
    std::vector<int> length(4096, 1);
    uint64_t produced = 0;
    walkLzwCodes(raw, [&](int code, int previous, int entry) {
        StringAt string{code, previous, entry, produced, 1};
        if (previous >= 0) {
            string.length = code < entry ? length[static_cast<size_t>(code)] : length[static_cast<size_t>(previous)] + 1;
            length[static_cast<size_t>(entry)] = length[static_cast<size_t>(previous)] + 1;
        }
        strings.push_back(string);
        produced += static_cast<uint64_t>(string.length);
        return true;
    });
    return strings;
}

// The lengths of the table codes of a strip: for each code decoded from the table, its string's
// length and whether the place it was last written lies within the same request of
// requestBytes (as the decoder sees it) or before that request.
struct Reuse {
    std::set<int> within, across;
};

Reuse reuseOf(const std::string& raw, uint64_t requestBytes)
{
    Reuse reuse;
    std::vector<uint64_t> place(4096, 0);
    const std::vector<StringAt> strings = stringsOf(raw);
    for (const StringAt& string : strings) {
        const size_t code = static_cast<size_t>(string.code);
        if (string.previous >= 0 && string.code > 257 && string.code != string.entry) {
            const uint64_t requestStart = string.start / requestBytes * requestBytes;
            (place[code] >= requestStart ? reuse.within : reuse.across).insert(string.length);
        }
        if (string.entry >= 0)
            place[static_cast<size_t>(string.entry)] = place[static_cast<size_t>(string.previous)];
        if (code < 4096)
            place[code] = string.start;
    }
    if (!strings.empty() && strings.back().code < 256)
        reuse.within.insert(1);
    return reuse;
}

// Every line of lineWidth bytes of data, one request each, decoded from raw as data has them.
void expectLinesOfRequests(const std::string& raw, const std::string& data, uint32_t lineWidth, int block)
{
    SCOPED_TRACE(lineWidth);
    ExpandFeed feed(COMPRESSION_LZW, static_cast<int>(lineWidth), 1, 0, block);
    ASSERT_EQ(feed.reset(raw), 1);
    std::vector<unsigned char> out;
    for (size_t at = 0; at + lineWidth <= data.size(); at += lineWidth) {
        ASSERT_EQ(feed.ctLine(out), static_cast<int>(lineWidth)) << "at " << at;
        ASSERT_TRUE(out == std::vector<unsigned char>(data.begin() + static_cast<long>(at),
                                                      data.begin() + static_cast<long>(at + lineWidth)))
            << "at " << at;
    }
    EXPECT_EQ(feed.end(), 0);
}

// Every line of the file through the reader (chunks of lines) as libtiff's rows.
void expectReaderLines(const std::string& path, const std::vector<std::vector<uint8_t>>& rows)
{
    Session s(path);
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    CTFileHeader header;
    ASSERT_EQ(TIFFRD_get_cthdr(s.reader, &header), 0) << s.allErrors();
    std::vector<uint8_t> line(rows.empty() ? 0 : rows[0].size());
    unsigned char* planes[1] = {line.data()};
    for (size_t y = 0; y < rows.size(); ++y) {
        ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), 0) << "line " << y << ": " << s.allErrors();
        ASSERT_TRUE(line == rows[y]) << "line " << y;
    }
    EXPECT_TRUE(s.errors.empty()) << s.allErrors();
}

bool coversEveryLength(const std::set<int>& lengths, int& missing)
{
    for (int n = 2; n <= kLongest; ++n)
        if (!lengths.count(n)) {
            missing = n;
            return false;
        }
    return true;
}

}  // namespace

TEST(LzwStrings, EveryLengthReusedWithinAndAcrossRequestsDecodesAsLibtiff)
{
    TestSupport::TempDir dir;
    // Long runs of two bytes make the strings of 1 to 301 equal bytes. Then, for each n, a run
    // of n of one of them and a stop byte, twice: the first run decodes a string made in a long
    // run, lines back; the second the string of the first with its stop byte, a few bytes back.
    // No stop byte is followed by the same run byte twice, so every run starts a new string.
    const size_t longRun = kLongest * (kLongest + 1) / 2 + kLongest + 1;
    std::string data = std::string(longRun, 'a') + std::string(longRun, 'e');
    std::string stops;
    for (int c = 0; c < 256; ++c)
        if (c != 'a' && c != 'e')
            stops += static_cast<char>(c);
    for (int n = 1; n <= kLongest; ++n) {
        const std::string run(static_cast<size_t>(n), n % 2 ? 'a' : 'e');
        const char stop = stops[static_cast<size_t>(n / 2) % stops.size()];
        data += run + stop + run + stop;
    }
    const uint32_t width = 1009;
    const uint32_t height = static_cast<uint32_t>((data.size() + width - 1) / width);
    data.resize(static_cast<size_t>(width) * height, 'c');
    const std::string raw = lzwEncode(data);
    const std::string path = (dir / "strings.tif").string();
    TiffBuilder b;
    b.longTag(256, width).longTag(257, height).shortTag(258, 8).shortTag(259, 5).shortTag(262, 0);
    b.longTag(273, TiffBuilder::dataOffset()).shortTag(277, 1).longTag(278, height);
    b.longTag(279, static_cast<uint32_t>(raw.size())).rationalTag(282, 300, 1).rationalTag(283, 300, 1);
    writeBytes(path, b.data(raw).build());
    const auto rows = libtiffRows(path);
    ASSERT_EQ(rows.size(), height);
    for (uint32_t y = 0; y < height; ++y)
        ASSERT_TRUE(rows[y] == std::vector<uint8_t>(data.begin() + static_cast<long>(y) * width,
                                                    data.begin() + static_cast<long>(y + 1) * width))
            << "libtiff decodes line " << y << " otherwise";

    // The decodings below together: one request per line of the image and of lines of another
    // width over the same strip, and the reader's chunks of whole lines of at most 64 KiB.
    const uint32_t otherWidth = 997;
    Reuse all;
    for (const uint64_t request : {uint64_t{width}, uint64_t{otherWidth}, uint64_t{65536 / width * width}}) {
        const Reuse reuse = reuseOf(raw, request);
        all.within.insert(reuse.within.begin(), reuse.within.end());
        all.across.insert(reuse.across.begin(), reuse.across.end());
    }
    int missing = 0;
    EXPECT_TRUE(coversEveryLength(all.within, missing)) << "no string of " << missing << " bytes within a request";
    EXPECT_TRUE(coversEveryLength(all.across, missing)) << "no string of " << missing << " bytes across requests";

    // One request per line; libtiff's lines are the bytes coded. Then chunks of lines through
    // the reader.
    for (const uint32_t lineWidth : {width, otherWidth})
        ASSERT_NO_FATAL_FAILURE(expectLinesOfRequests(raw, data, lineWidth, 4096));
    ASSERT_NO_FATAL_FAILURE(expectReaderLines(path, rows));
}

// A wide flat plate in one strip, coded by libtiff: its strings grow to thousands of bytes, so
// the strings at most request ends are long and cross or end close to them. One request per
// line of several widths and the reader's chunks of lines, each line against libtiff's.
TEST(LzwStrings, LongStringsAtRequestEndsOfAWideFlatPlateDecodeAsLibtiff)
{
    TestSupport::TempDir dir;
    const uint32_t width = 20000, height = 256;
    const std::string path = (dir / "plate.tif").string();
    {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
        const std::vector<uint8_t> row(width, 0x40);
        for (uint32_t y = 0; y < height; ++y)
            ASSERT_GE(TIFFWriteScanline(tif, const_cast<uint8_t*>(row.data()), y, 0), 0);
        TIFFClose(tif);
    }
    const auto rows = libtiffRows(path);
    ASSERT_EQ(rows.size(), height);
    std::string raw;
    {
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        raw.resize(static_cast<size_t>(TIFFRawStripSize(tif, 0)));
        ASSERT_EQ(TIFFReadRawStrip(tif, 0, &raw[0], static_cast<tmsize_t>(raw.size())),
                  static_cast<tmsize_t>(raw.size()));
        TIFFClose(tif);
    }
    std::string data;
    for (const auto& row : rows)
        data.append(row.begin(), row.end());

    // Of the requests of each width, most end within a string of more than 2,000 bytes.
    for (const uint32_t lineWidth : {width, 4999u, 1000u}) {
        SCOPED_TRACE(lineWidth);
        int longEnds = 0, ends = 0;
        for (const StringAt& string : stringsOf(raw)) {
            const uint64_t end = string.start + static_cast<uint64_t>(string.length);
            if (end / lineWidth != string.start / lineWidth) {
                ++ends;
                longEnds += string.length > 2000;
            }
        }
        EXPECT_GT(longEnds, ends / 3) << "of " << ends;
        ASSERT_NO_FATAL_FAILURE(expectLinesOfRequests(raw, data, lineWidth, 98304));
    }
    ASSERT_NO_FATAL_FAILURE(expectReaderLines(path, rows));
}

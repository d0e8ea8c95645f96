// LZW and PackBits strips of many kinds decoded line by line, for many line widths and input
// block sizes, against plain reference decoders written here: one byte at a time, nothing
// copied in blocks, no fast road. Every line the reference decodes whole must come out the same,
// and a PackBits run that crosses a line end fails that very line.
#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace RastovinTest;

namespace {

// TIFF LZW decoding as the format describes it: codes MSB first, early change, strings walked
// through their prefixes.
std::string referenceLzw(const std::string& raw)
{
    std::vector<std::string> table(4096);
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = std::string(1, static_cast<char>(i));
    std::string out;
    walkLzwCodes(raw, [&](int code, int previous, int entry) {
        if (previous < 0 ? code > 255 : code > entry)
            return false;
        std::string string;
        if (previous < 0) {
            string = table[static_cast<size_t>(code)];
        } else {
            string = code < entry ? table[static_cast<size_t>(code)]
                                  : table[static_cast<size_t>(previous)] + table[static_cast<size_t>(previous)][0];
            if (entry < 4096)
                table[static_cast<size_t>(entry)] = table[static_cast<size_t>(previous)] + string[0];
        }
        out += string;
        return true;
    });
    return out;
}

// Bytes to code: stretches of noise, of one byte, of short repeated patterns and of ramps, of
// random lengths up to longest, so that strings of every length meet line and block ends.
std::string mixedData(std::mt19937& random, size_t size, int longest)
{
    std::string data;
    while (data.size() < size) {
        const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(longest));
        const int kind = static_cast<int>(random() % 4);
        const char byte = static_cast<char>(random());
        for (int i = 0; i < length; ++i) {
            switch (kind) {
            case 0: data += static_cast<char>(random()); break;
            case 1: data += byte; break;
            case 2: data += static_cast<char>(byte + i % 3); break;
            default: data += static_cast<char>(byte + i / 7); break;
            }
        }
    }
    data.resize(size);
    return data;
}

struct Decoded {
    std::vector<std::string> lines;
    int failedLine = -1; // the first line that failed, -1 when none did
};

Decoded decodeLines(int compression, const std::string& raw, int width, int lines, int block)
{
    Decoded decoded;
    ExpandFeed feed(compression, width, 1, 0, block);
    feed.reset(raw);
    std::vector<unsigned char> line;
    for (int y = 0; y < lines; ++y) {
        if (feed.ctLine(line) != width) {
            decoded.failedLine = y;
            break;
        }
        decoded.lines.emplace_back(line.begin(), line.end());
    }
    return decoded;
}

const int kWidths[] = {7, 16, 17, 100, 997, 4961};
const int kBlocks[] = {1, 7, 300, 4096, 98304};

// Decodes the LZW strip raw in lines of each width from input blocks of each size: every whole
// line of content must come out as it is.
void expectLzwLines(const std::string& raw, const std::string& content, const std::vector<int>& widths,
                    const std::vector<int>& blocks)
{
    for (const int width : widths)
        for (const int block : blocks) {
            SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block));
            const int lines = static_cast<int>(content.size()) / width;
            const Decoded decoded = decodeLines(COMPRESSION_LZW, raw, width, lines, block);
            ASSERT_EQ(decoded.failedLine, -1);
            for (int y = 0; y < lines; ++y)
                ASSERT_EQ(decoded.lines[static_cast<size_t>(y)], content.substr(static_cast<size_t>(y) * width, width))
                    << "line " << y;
        }
}

}  // namespace

TEST(DecoderReference, LzwLinesOfEveryWidthAndBlockSizeAreTheReferencesLines)
{
    std::mt19937 random(7);
    for (const int longest : {4, 40, 600, 5000}) {
        const std::string data = mixedData(random, 40000, longest);
        const std::string raw = lzwEncode(data);
        ASSERT_EQ(referenceLzw(raw), data) << "the reference or the coder is wrong";
        SCOPED_TRACE("longest " + std::to_string(longest));
        expectLzwLines(raw, data, std::vector<int>(std::begin(kWidths), std::end(kWidths)),
                       std::vector<int>(std::begin(kBlocks), std::end(kBlocks)));
    }
}

// Content each of whose tables the decoder's two roads take: noise (about one byte a code), noise
// of 32 values (mostly pairs, some single bytes and triples), long runs (many bytes a code) and
// pairs of a few values (between), each long enough to fill several tables, so that every table
// after the first takes the road the one before chose, from input blocks of every size about a
// 16-byte word.
TEST(DecoderReference, LzwTablesOfNoiseRunsAndPairsAreTheReferencesLines)
{
    std::mt19937 random(5);
    std::string noise, few, runs, pairs;
    while (noise.size() < 60000)
        noise += static_cast<char>(random());
    while (few.size() < 60000)
        few += static_cast<char>(random() % 32);
    while (runs.size() < 400000)
        runs.append(8 + random() % 300, static_cast<char>(random()));
    while (pairs.size() < 60000) {
        pairs += static_cast<char>(random() % 6);
        pairs += static_cast<char>(random() % 6 + 100);
    }
    const std::string* const contents[] = {&noise, &few, &runs, &pairs};
    for (size_t c = 0; c < 4; ++c) {
        const std::string* content = contents[c];
        const std::string raw = lzwEncode(*content);
        ASSERT_EQ(referenceLzw(raw), *content) << "the reference or the coder is wrong";
        SCOPED_TRACE("content " + std::to_string(c));
        expectLzwLines(raw, *content, {17, 997, 4961}, {1, 15, 16, 17, 33, 300, 98304});
    }
}

// Strips whose codes the test chooses: runs of 1 to 40 codes each equal to the next free one
// (each the string before and its first byte again) after bases of every kind (a single byte, a
// pair, a run just ended, any string the table holds), between known codes; the table cleared
// before it is full, so that the later tables take the road the runs choose. The reference
// walks each code's string through the table it builds.
TEST(DecoderReference, LzwRunsOfNextFreeCodesAreTheReferencesLines)
{
    std::mt19937 random(13);
    std::vector<int> codes{256};
    int next = 258;
    bool makesEntry = false;
    const auto put = [&](int code) {
        codes.push_back(code);
        next += makesEntry ? 1 : 0;
        makesEntry = true;
    };
    while (codes.size() < 24000) {
        if (next >= 4000) {
            codes.push_back(256);
            next = 258, makesEntry = false;
        }
        if (!makesEntry || random() % 4 == 0) {
            put(static_cast<int>(random() % 256));
        } else if (random() % 2 == 0 && next > 258) {
            put(258 + static_cast<int>(random() % static_cast<unsigned>(next - 258)));
        } else {
            for (int run = 1 + static_cast<int>(random() % 40); run > 0 && next < 4000; --run)
                put(next);
        }
    }
    codes.push_back(257);
    const std::string raw = lzwPackCodes(codes);
    const std::string content = referenceLzw(raw);
    ASSERT_GT(content.size(), 400000u) << "the codes make too little to cross many lines";
    expectLzwLines(raw, content, {17, 997, 4961}, {1, 16, 300, 98304});
}

// Lines longer than the longest string (4095 bytes) by far, so that the clear and end codes
// meet the fast road with more room left than any string takes: a clear code is a code (the
// table starts again), an end code ends the strip early, never a string of whatever length its
// entry holds.
TEST(DecoderReference, LzwClearAndEndCodesInLongLinesAreCodesNotStrings)
{
    std::mt19937 random(9);
    const int width = 70001;
    std::string noise;
    while (noise.size() < 3u * width)
        noise += static_cast<char>(random());
    const std::string raw = lzwEncode(noise);
    ASSERT_EQ(referenceLzw(raw), noise) << "the reference or the coder is wrong";
    std::string beforeEnd = lzwEncode(noise.substr(0, width));
    for (int i = 0; i < 64; ++i)
        beforeEnd += static_cast<char>(random());
    for (const int block : {300, 98304}) {
        SCOPED_TRACE("block " + std::to_string(block));
        const Decoded decoded = decodeLines(COMPRESSION_LZW, raw, width, 3, block);
        ASSERT_EQ(decoded.failedLine, -1);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(decoded.lines[static_cast<size_t>(y)], noise.substr(static_cast<size_t>(y) * width, width))
                << "line " << y;

        ExpandFeed ended(COMPRESSION_LZW, 2 * width, 1, 0, block);
        ASSERT_EQ(ended.reset(beforeEnd), 1);
        std::vector<unsigned char> line;
        EXPECT_EQ(ended.ctLine(line), -1);
        EXPECT_EQ(ended.errors, std::vector<std::string>({"Unexpected EndOfImage code after 70001 bytes"}));
    }
}

// The same strips through the reader, which decodes chunks of lines in one request.
TEST(DecoderReference, LzwStripsThroughTheReaderAreTheReferencesLines)
{
    std::mt19937 random(11);
    for (const int longest : {4, 600, 5000})
        for (const uint32_t width : {17u, 997u, 20000u}) {
            SCOPED_TRACE("longest " + std::to_string(longest) + ", width " + std::to_string(width));
            const uint32_t height = 240000 / width;
            const std::string data = mixedData(random, static_cast<size_t>(width) * height, longest);
            const std::string raw = lzwEncode(data);
            TiffBuilder b;
            b.longTag(256, width).longTag(257, height).shortTag(258, 8).shortTag(259, 5).shortTag(262, 0);
            b.longTag(273, TiffBuilder::dataOffset()).shortTag(277, 1).longTag(278, height);
            b.longTag(279, static_cast<uint32_t>(raw.size()));
            putFile("reference.tif", b.data(raw).build());
            Session s("reference.tif");
            ASSERT_NE(s.open(), nullptr) << s.allErrors();
            CTFileHeader header;
            ASSERT_EQ(TIFFRD_get_cthdr(s.reader, &header), 0) << s.allErrors();
            std::string line(width, '\0');
            unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(&line[0])};
            for (uint32_t y = 0; y < height; ++y) {
                ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), 0) << "line " << y << ": " << s.allErrors();
                ASSERT_EQ(line, data.substr(static_cast<size_t>(y) * width, width)) << "line " << y;
            }
            EXPECT_TRUE(s.errors.empty()) << s.allErrors();
        }
    clearFiles();
}

namespace {

// A random PackBits run of n bytes (literal or repeated) appended to raw, its bytes to made.
void appendRun(std::mt19937& random, int n, std::string& raw, std::string& made)
{
    const bool literal = n == 1 || random() % 2 == 0;
    appendRandomPackBitsRun(random, n, literal, raw, made);
}

// PackBits runs of random kinds and lengths (literal, repeat, the no-op -128), each within its
// line, the bytes they make in referenceBytes. With crossing, runs may pass a line end: the
// first that does ends the stream (crossed set), its bytes not made.
std::string packBitsOf(std::mt19937& random, int width, int lines, bool crossing, std::string& referenceBytes,
                       bool& crossed)
{
    std::string out;
    crossed = false;
    for (int y = 0; y < lines; ++y) {
        int left = width;
        while (left > 0) {
            if (random() % 50 == 0)
                out += static_cast<char>(-128);
            const int most = crossing ? 128 : std::min(left, 128);
            const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
            std::string made;
            appendRun(random, n, out, made);
            if (n > left) {
                crossed = true;
                return out;
            }
            referenceBytes += made;
            left -= n;
        }
    }
    return out;
}

}  // namespace

TEST(DecoderReference, PackBitsLinesOfEveryWidthAndBlockSizeAreTheReferencesLines)
{
    std::mt19937 random(3);
    for (const int width : kWidths)
        for (const int block : kBlocks)
            for (const bool crossing : {false, true}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block) +
                             (crossing ? ", a run crossing a line end" : ""));
                const int lines = std::max(2, 40000 / width);
                std::string bytes;
                bool crossed = false;
                const std::string raw = packBitsOf(random, width, lines, crossing, bytes, crossed);
                // The line of the run that crosses its end fails; every line before is whole.
                const int wanted = static_cast<int>(bytes.size()) / width;
                const Decoded decoded = decodeLines(32773, raw, width, lines, block);
                ASSERT_EQ(decoded.failedLine, crossed ? wanted : -1);
                ASSERT_EQ(static_cast<int>(decoded.lines.size()), wanted);
                for (int y = 0; y < wanted; ++y)
                    ASSERT_EQ(decoded.lines[static_cast<size_t>(y)], bytes.substr(static_cast<size_t>(y) * width, width))
                        << "line " << y;
            }
}

// A line that a later run overruns keeps past its last whole run what the plain decoder leaves
// there (the caller takes a line art row as far as it was filled): the block copies of the runs
// before it write nothing beyond their own bytes.
TEST(DecoderReference, PackBitsLineOverrunByALaterRunHoldsNothingPastItsRuns)
{
    const int width = 200;
    std::string raw;
    raw += static_cast<char>(55);
    raw.append(56, '\x11'); // bytes 0..55
    raw += static_cast<char>(112);
    raw.append(113, '\x22'); // bytes 56..168, copied in blocks up to byte 183
    raw += static_cast<char>(127);
    raw.append(128, '\x33'); // 128 bytes where 31 remain: the line fails
    ExpandFeed feed(32773, width, 1, 0, 98304);
    feed.reset(raw);
    std::vector<unsigned char> line;
    ASSERT_NE(feed.ctLine(line), width);
    ASSERT_EQ(static_cast<int>(line.size()), width);
    for (int x = 0; x < width; ++x) {
        const unsigned char wanted = x < 56 ? 0x11 : x < 169 ? 0x22 : 0xEE; // 0xEE: as given
        ASSERT_EQ(line[static_cast<size_t>(x)], wanted) << "byte " << x;
    }
}

namespace {


// A run length: mostly short ones (one store's worth), else any up to 128.
int runLength(std::mt19937& random, int most)
{
    const int n =
        random() % 3 != 0 ? 1 + static_cast<int>(random() % 32) : 1 + static_cast<int>(random() % 128);
    return std::min(n, most);
}

}  // namespace

// Whole lines, then a line of runs that a last run passes, starting at any of the last 128
// bytes: the failing line holds the bytes of the runs before that run and, past them, exactly
// what it held (the runs decoded with room to spare write past themselves only where later runs
// write), whatever the input block size.
TEST(DecoderReference, PackBitsLineOverrunNearItsEndHoldsItsRunsAndNothingPastThem)
{
    std::mt19937 random(17);
    for (const int width : {161, 300, 999, 4961})
        for (const int block : {7, 40, 300, 98304})
            for (int stream = 0; stream < 60; ++stream) {
                SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block) +
                             ", stream " + std::to_string(stream));
                std::string raw, made;
                for (int y = 0; y < 2; ++y)
                    for (int left = width; left > 0;) {
                        const int n = runLength(random, left);
                        appendRun(random, n, raw, made);
                        left -= n;
                    }
                // Runs up to a point within the last 127 bytes, then one of up to 128 that passes
                // the end.
                const int stop = width - 1 - static_cast<int>(random() % 127);
                std::string failing;
                for (int at = 0; at < stop;) {
                    const int n = runLength(random, stop - at);
                    appendRun(random, n, raw, failing);
                    at += n;
                }
                std::string lost;
                const int beyond = width - stop + 1;
                appendRun(random, beyond + static_cast<int>(random() % static_cast<unsigned>(129 - beyond)),
                          raw, lost);
                ExpandFeed feed(32773, width, 1, 0, block);
                feed.reset(raw);
                std::vector<unsigned char> line;
                for (int y = 0; y < 2; ++y) {
                    ASSERT_EQ(feed.ctLine(line), width);
                    ASSERT_EQ(std::string(line.begin(), line.end()),
                              made.substr(static_cast<size_t>(y) * width, width));
                }
                ASSERT_EQ(feed.ctLine(line), -1);
                const std::string wanted = failing + std::string(static_cast<size_t>(width - stop), '\xEE');
                ASSERT_EQ(std::string(line.begin(), line.end()), wanted)
                    << "the run passing the end starts at " << stop;
            }
}

// PackBits strips through the reader into the caller's plane, WhiteIsZero samples as they are
// and BlackIsZero ones as 255 - v (applied as the runs are decoded), for runs of every kind and
// length.
TEST(DecoderReference, PackBitsStripsThroughTheReaderAreTheReferencesLines)
{
    std::mt19937 random(19);
    for (const uint32_t photometric : {0u, 1u})
        for (const uint32_t width : {17u, 997u, 4961u}) {
            SCOPED_TRACE("photometric " + std::to_string(photometric) + ", width " + std::to_string(width));
            const uint32_t height = 200000 / width;
            std::string data;
            bool crossed = false;
            const std::string raw = packBitsOf(random, static_cast<int>(width), static_cast<int>(height), false, data, crossed);
            TiffBuilder b;
            b.longTag(256, width).longTag(257, height).shortTag(258, 8).shortTag(259, 32773).shortTag(262, photometric);
            b.longTag(273, TiffBuilder::dataOffset()).shortTag(277, 1).longTag(278, height);
            b.longTag(279, static_cast<uint32_t>(raw.size()));
            putFile("packbits.tif", b.data(raw).build());
            Session s("packbits.tif");
            ASSERT_NE(s.open(), nullptr) << s.allErrors();
            std::string line(width, '\0');
            unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(&line[0])};
            for (uint32_t y = 0; y < height; ++y) {
                ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), 0) << "line " << y << ": " << s.allErrors();
                std::string wanted = data.substr(static_cast<size_t>(y) * width, width);
                if (photometric == 1)
                    for (char& v : wanted)
                        v = static_cast<char>(255 - static_cast<unsigned char>(v));
                ASSERT_EQ(line, wanted) << "line " << y;
            }
            EXPECT_TRUE(s.errors.empty()) << s.allErrors();
        }
    clearFiles();
}

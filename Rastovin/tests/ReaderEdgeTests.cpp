// The reader's edge cases on hand-made files: byte order, missing directories and tags,
// strips, colour maps, ink names, refusals and the checks on counts and sizes.
#include "ReaderHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace RastovinTest;

namespace {

// A gray (BlackIsZero unless told) image of width x lines, uncompressed in one strip.
TiffBuilder grayImage(uint32_t width, uint32_t lines, const std::string& pixels, uint32_t photometric = 0,
                      bool big = false)
{
    TiffBuilder b(big);
    b.data(pixels);
    b.shortTag(256, width).shortTag(257, lines).shortTag(258, 8).shortTag(259, 1).shortTag(262, photometric);
    b.longTag(273, TiffBuilder::dataOffset()).shortTag(277, 1).longTag(279, static_cast<uint32_t>(pixels.size()));
    return b;
}

std::vector<std::string> grayLines(Session& session, uint32_t width, int lines)
{
    std::vector<std::string> out;
    std::string line(width, '\0');
    unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(line.data())};
    for (int i = 0; i < lines; ++i) {
        if (TIFFRD_ct_line_or_tile(session.reader, planes, 1) != 0)
            break;
        out.push_back(line);
    }
    return out;
}

struct OpenCase {
    const char* name;
    std::string file;
    bool opens;
    int imageType;
    const char* firstMessageOrError;  // texts as reported, "" for none
    bool inError;
};

std::string bigEndianWithIiMagic()
{
    std::string f = grayImage(2, 1, "\x10\x20", 0, true).build();
    f[0] = 'I';
    f[1] = 'I';
    return f;
}

std::string stripWithoutByteCountsPackBits()
{
    // PackBits rows of 3 pixels: a literal of 3, then a repeat of 3.
    TiffBuilder b;
    b.data(std::string("\x02\x01\x02\x03\xFE\x09", 6));
    b.shortTag(256, 3).shortTag(257, 2).shortTag(258, 8).shortTag(259, 32773).shortTag(262, 0);
    b.longTag(273, 8).shortTag(277, 1).shortTag(278, 0);
    return b.build();
}

}  // namespace

TEST(ReaderOpening, EdgeCasesOfOpening)
{
    TiffBuilder tooManyExtra = grayImage(2, 1, "ab");
    tooManyExtra.entry(338, 3, 64, std::vector<uint32_t>(64, 0));
    TiffBuilder tooManyTiles;
    tooManyTiles.shortTag(256, 1025).shortTag(257, 1).shortTag(258, 8).shortTag(262, 0).shortTag(322, 1)
        .shortTag(323, 1).entry(324, 4, 2, {8, 8}).entry(325, 4, 2, {1, 1});
    TiffBuilder wide;
    wide.longTag(256, 0x40000000).shortTag(257, 1).shortTag(258, 8).shortTag(262, 2).shortTag(277, 3)
        .longTag(273, 8).longTag(279, 1);
    TiffBuilder channels;
    channels.shortTag(256, 1).shortTag(257, 1).shortTag(258, 8).shortTag(262, 1).longTag(273, 8)
        .shortTag(277, 65).longTag(279, 65);
    TiffBuilder rgbTwo = grayImage(1, 1, "ab", 2);
    rgbTwo.shortTag(277, 2);
    TiffBuilder palette = grayImage(1, 1, "a", 3);
    TiffBuilder noData;
    noData.shortTag(256, 4).shortTag(257, 4).shortTag(258, 8).shortTag(262, 1);
    TiffBuilder bits16;
    bits16.shortTag(256, 1).shortTag(257, 1).shortTag(258, 16).shortTag(262, 1).longTag(273, 8).longTag(279, 2);
    TiffBuilder hugeCount = grayImage(1, 1, "a");
    hugeCount.raw(273, 4, 0x40000000, std::string(8, '\0'));  // a later StripOffsets is ignored
    TiffBuilder hugeFirst;
    hugeFirst.shortTag(256, 1).shortTag(257, 1).shortTag(258, 8).shortTag(262, 1).raw(273, 4, 0x40000000, "abcdefgh");
    TiffBuilder lineArtBl;
    lineArtBl.shortTag(256, 8).shortTag(257, 1).shortTag(258, 1).shortTag(259, 32898).shortTag(262, 0)
        .longTag(273, 8).longTag(279, 1);
    TiffBuilder lineArtDeflate = lineArtBl;
    lineArtDeflate.shortTag(259, 8);  // the first Compression entry wins: still 32898
    TiffBuilder deflate;
    deflate.shortTag(256, 8).shortTag(257, 1).shortTag(258, 1).shortTag(259, 32946).shortTag(262, 0)
        .longTag(273, 8).longTag(279, 1);
    TiffBuilder jpeg = deflate;
    TiffBuilder lineArtJpeg;
    lineArtJpeg.shortTag(256, 8).shortTag(257, 1).shortTag(258, 1).shortTag(259, 6).shortTag(262, 0)
        .longTag(273, 8).longTag(279, 1);

    const OpenCase cases[] = {
        {"II with a big-endian 42", bigEndianWithIiMagic(), true, TIFFRD_TYPE_CONTONE, "", false},
        {"no directory", grayImage(2, 1, "ab").build(true), true, TIFFRD_TYPE_NONE, "", false},
        {"not a TIFF file", "GIF89a..", false, 0, "no TIFF file", false},
        {"42 missing", std::string("II\x2B\0\x08\0\0\0", 8), false, 0, "no TIFF file", false},
        {"truncated header", "II*", false, 0, "no TIFF file", false},
        {"64 extra samples", tooManyExtra.build(), true, TIFFRD_TYPE_NONE, "tiffread: too many extra samples", true},
        {"1025 tiles across", tooManyTiles.build(), true, TIFFRD_TYPE_NONE, "tiffread: Max. number of TilesAcross exceeded!!", true},
        {"width x samples above 2^31", wide.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: Image too wide : 1073741824 pixels of 3 samples", true},
        {"65 channels", channels.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: Invalid samples_per_pixel 65 (1 to 64 supported)", true},
        {"RGB with 2 samples", rgbTwo.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: Invalid samples_per_pixel for RGB image (min. is 3)!!", true},
        {"palette without ColorMap", palette.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: No ColorMap tag for palette-color image!!", true},
        {"no data location", noData.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: Tags for data location are missing!!", true},
        {"16 bits per sample", bits16.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: contains 16 bits per sample, only 8 bits are supported", true},
        {"huge count of a second entry", hugeCount.build(), true, TIFFRD_TYPE_CONTONE, "", false},
        {"entry count beyond the file", std::string("II*\0\x08\0\0\0\xFF\xFF", 10) + std::string(12, '\0'), true,
         TIFFRD_TYPE_LINEART, "tiffread: read error : read_short", true},
        {"huge count beyond the file", hugeFirst.build(), true, TIFFRD_TYPE_CONTONE, "tiffread: read error : read_long", true},
        {"last entry cut short by the end of the file",
         std::string("II*\0\x08\0\0\0\x02\0"
                     "\0\x01\x03\0\x01\0\0\0\x08\0\0\0"
                     "\x01\x01\x03\0\x01\0\0\0\x08\0\0",
                     33),
         true, TIFFRD_TYPE_LINEART, "tiffread: read error : read_short", true},
        {"IT8 BL line art", lineArtBl.build(), false, 0, "IT8 BL decompression not supported on 1-bit lineart images", false},
        {"first Compression wins", lineArtDeflate.build(), false, 0, "IT8 BL decompression not supported on 1-bit lineart images", false},
        {"Deflate line art", deflate.build(), false, 0, "Deflate decompression not supported on 1-bit lineart images", false},
        {"JPEG line art", lineArtJpeg.build(), false, 0, "JPEG decompression not supported on 1-bit lineart images", false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        putFile("case.tif", c.file);
        Session session("case.tif");
        TIFFRD_Reader* reader = session.open();
        EXPECT_EQ(reader != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(session.params.imageType, c.imageType);
        }
        const std::string first = !session.errors.empty() ? session.errors.front()
                                  : !session.messages.empty() ? session.messages.front() : "";
        EXPECT_EQ(first, c.firstMessageOrError);
        if (reader) {
            EXPECT_EQ(session.end(), c.inError ? -1 : 0) << session.allErrors();
        }
    }
    Session missing("does/not/exist.tif");
    EXPECT_EQ(missing.open(), nullptr);
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0], "Unable to open TIFF file does/not/exist.tif");
    EXPECT_EQ(TIFFRD_end(nullptr), 0);
}

// An uncompressed line is bounded by the file's size: a line of all the bytes after its strip's
// offset is delivered, one a byte longer refused before its buffer is made; whether the reads
// before it ended at the file's end or bytes no read reached follow.
TEST(ReaderLines, UncompressedLineOfTheRestOfTheFileIsReadOneByteLongerIsRefused)
{
    for (const size_t trailing : {0u, 1u, 100u})
        for (const uint32_t longer : {0u, 1u}) {
            SCOPED_TRACE(std::to_string(trailing) + " bytes after the directory, " + std::to_string(longer) +
                         " past the file's end");
            // The file's size does not depend on the width it declares.
            const size_t size = grayImage(1, 1, "a").build().size() + trailing;
            const uint32_t width = static_cast<uint32_t>(size - TiffBuilder::dataOffset()) + longer;
            const std::string file = grayImage(width, 1, "a").build() + std::string(trailing, 'z');
            ASSERT_EQ(file.size(), size);
            putFile("rest.tif", file);
            Session session("rest.tif");
            ASSERT_NE(session.open(), nullptr) << session.allErrors();
            std::string line(width, '\0');
            unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(&line[0])};
            if (longer == 0) {
                ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 1), 0) << session.allErrors();
                EXPECT_EQ(line, file.substr(TiffBuilder::dataOffset()));
            } else {
                EXPECT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 1), -1);
                ASSERT_FALSE(session.errors.empty());
                EXPECT_EQ(session.errors.front(), "tiffread: Image line of " + std::to_string(width) +
                                                      " bytes larger than the image data of the file");
            }
        }
    clearFiles();
}

TEST(ReaderLines, BigEndianFileWithIiMagicDeliversItsSamples)
{
    putFile("be.tif", bigEndianWithIiMagic());
    Session session("be.tif");
    ASSERT_NE(session.open(), nullptr);
    // WhiteIsZero: samples unchanged.
    EXPECT_EQ(grayLines(session, 2, 2), std::vector<std::string>({"\x10\x20"}));
}

TEST(ReaderLines, RowsPerStripZeroOrBeyondTheImageActAsOneStrip)
{
    for (uint32_t rows : {0u, 99u}) {
        TiffBuilder b = grayImage(2, 3, "abcdef");
        b.shortTag(278, rows);
        putFile("rows.tif", b.build());
        Session session("rows.tif");
        ASSERT_NE(session.open(), nullptr);
        EXPECT_EQ(grayLines(session, 2, 4), std::vector<std::string>({"ab", "cd", "ef"}));
        EXPECT_EQ(session.end(), 0);
    }
}

TEST(ReaderLines, SingleCompressedStripWithoutByteCountsIsReadToItsComputedSize)
{
    putFile("nocount.tif", stripWithoutByteCountsPackBits());
    Session session("nocount.tif");
    ASSERT_NE(session.open(), nullptr) << session.allErrors();
    EXPECT_EQ(grayLines(session, 3, 2), std::vector<std::string>({"\x01\x02\x03", "\x09\x09\x09"}));
    EXPECT_EQ(session.end(), 0) << session.allErrors();
}

TEST(ReaderLines, StripsWithoutByteCountAreMissingData)
{
    TiffBuilder b;
    b.data("abcdef");
    b.shortTag(256, 2).shortTag(257, 3).shortTag(258, 8).shortTag(262, 0).entry(273, 4, 3, {8, 10, 12})
        .shortTag(277, 1).shortTag(278, 1).entry(279, 4, 2, {2, 2});
    putFile("short.tif", b.build());
    Session session("short.tif");
    ASSERT_NE(session.open(), nullptr);
    EXPECT_EQ(grayLines(session, 2, 3), std::vector<std::string>({"ab", "cd"}));
    EXPECT_EQ(session.allErrors(), "tiffread: Missing data|");
}

TEST(ReaderLines, ColorMapBytesComeFromTheLowOrHighBytesAndMissingEntriesAreZero)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> map;
        uint8_t sample;
        std::array<uint8_t, 3> rgb;  // palette colour of the sample, 8-bit
    } cases[] = {
        {"low bytes", {}, 2, {12, 22, 32}},
        {"high bytes", {}, 2, {12, 22, 32}},
        {"short map", {}, 200, {0, 0, 0}},
    };
    cases[0].map.resize(768);
    cases[1].map.resize(768);
    cases[2].map.resize(30);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) {
            const uint32_t v = static_cast<uint32_t>((10 * c + 10 + i) & 0xFF);
            cases[0].map[static_cast<size_t>(c * 256 + i)] = v;
            cases[1].map[static_cast<size_t>(c * 256 + i)] = v * 257;
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder b = grayImage(1, 1, std::string(1, static_cast<char>(c.sample)), 3);
        b.entry(320, 3, static_cast<uint32_t>(c.map.size()), c.map);
        putFile("palette.tif", b.build());
        Session session("palette.tif");
        ASSERT_NE(session.open(), nullptr) << session.allErrors();
        unsigned char out[3] = {0x55, 0x55, 0x55};
        unsigned char* planes[3] = {out, out + 1, out + 2};
        ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 3), 0) << session.allErrors();
        // Palette colours go through the table of an RGB image: 255 - v.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out[k], 255 - c.rgb[static_cast<size_t>(k)]);
    }
}

TEST(ReaderLines, InkNamesInAnyCaseAndOrderAreDeliveredAsCmyk)
{
    TiffBuilder b;
    b.data("\x01\x02\x03\x04");
    const std::string names = std::string("black\0Yellow\0\0MAGENTA\0cyan\0", 27);
    b.shortTag(256, 1).shortTag(257, 1).entry(258, 3, 4, {8, 8, 8, 8}).shortTag(262, 5).longTag(273, 8)
        .shortTag(277, 4).longTag(279, 4).raw(333, 2, static_cast<uint32_t>(names.size()), names);
    putFile("inks.tif", b.build());
    Session session("inks.tif");
    ASSERT_NE(session.open(), nullptr);
    CTFileHeader header;
    ASSERT_EQ(TIFFRD_get_cthdr(session.reader, &header), 0);
    EXPECT_EQ(header.bytes[4], 4);
    unsigned char out[4] = {};
    unsigned char* planes[4] = {out, out + 1, out + 2, out + 3};
    ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 4), 0);
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>({4, 3, 2, 1}));
}

// BlackIsZero samples are delivered as 255 - v into planes at every place modulo 4 KiB beside the
// reader's line buffer (in steps of 64 bytes), before and just after it, where the mapping runs
// from the line's end down; a width that is no multiple of 16 leaves a tail.
TEST(ReaderLines, InvertedSamplesReachPlanesAtEveryPlaceBesideTheLineBuffer)
{
    const uint32_t width = 1003, lines = 130;
    std::string pixels;
    for (uint32_t i = 0; i < width * lines; ++i)
        pixels += static_cast<char>((i * 7919u) >> 3);
    putFile("inverted.tif", grayImage(width, lines, pixels, 1).build());
    Session session("inverted.tif");
    ASSERT_NE(session.open(), nullptr);
    std::vector<unsigned char> planes(width + 64 * lines + 16);
    for (uint32_t y = 0; y < lines; ++y) {
        unsigned char* plane[1] = {planes.data() + 64 * y};
        ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, plane, 1), 0) << session.allErrors();
        for (uint32_t x = 0; x < width; ++x)
            ASSERT_EQ(plane[0][x], 255 - static_cast<unsigned char>(pixels[y * width + x])) << "line " << y << ", x " << x;
    }
}

TEST(ReaderLines, ExtraSamplesGoThroughTheTableOnlyWhenAsked)
{
    TiffBuilder b;
    b.data("\x10\x20");
    b.shortTag(256, 1).shortTag(257, 1).entry(258, 3, 2, {8, 8}).shortTag(262, 1).longTag(273, 8)
        .shortTag(277, 2).longTag(279, 2).shortTag(338, 0);
    for (int mapExtra : {1, 0}) {
        putFile("extra.tif", b.build());
        Session session("extra.tif");
        ASSERT_NE(session.open(), nullptr);
        unsigned char out[2] = {};
        unsigned char* planes[2] = {out, out + 1};
        ASSERT_EQ(TIFFRD_ct_line_or_tile_extra(session.reader, planes, 2, 2, mapExtra), 0);
        EXPECT_EQ(out[0], 255 - 0x10);
        EXPECT_EQ(out[1], mapExtra ? 255 - 0x20 : 0x20);
    }
}

TEST(ReaderLines, RequestAfterTheLastLineFailsAndErrorsRefuseLaterCalls)
{
    putFile("one.tif", grayImage(2, 1, "ab", 1).build());
    Session session("one.tif");
    ASSERT_NE(session.open(), nullptr);
    EXPECT_EQ(grayLines(session, 2, 1), std::vector<std::string>({"\x9e\x9d"}));
    std::string line(2, '\0');
    unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(line.data())};
    EXPECT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 1), -1);
    EXPECT_TRUE(session.errors.empty());
    EXPECT_EQ(session.end(), 0);

    // A strip cut short by the end of the file: the second line's read fails, and the reader
    // then refuses every call but the end.
    TiffBuilder cutStrip;
    cutStrip.data("abcd");
    cutStrip.shortTag(256, 4).shortTag(257, 3).shortTag(258, 8).shortTag(262, 0).longTag(273, 0xFFFF)
        .shortTag(277, 1).longTag(279, 12);
    std::string bytes = cutStrip.build();
    const uint32_t offset = static_cast<uint32_t>(bytes.size());
    bytes += "wxyzWX";
    // StripOffsets is the fifth entry, its value at directory + 2 + 4 * 12 + 8.
    const size_t directory = 12;
    std::memcpy(&bytes[directory + 2 + 4 * 12 + 8], &offset, 4);
    putFile("cut.tif", bytes);
    Session cut("cut.tif");
    ASSERT_NE(cut.open(), nullptr);
    EXPECT_EQ(grayLines(cut, 4, 3), std::vector<std::string>({"wxyz"}));
    EXPECT_EQ(cut.allErrors(), "tiffread: read error : reading a ct line|");
    EXPECT_EQ(TIFFRD_ct_line_or_tile(cut.reader, planes, 1), -1);
    CTFileHeader header;
    EXPECT_EQ(TIFFRD_get_cthdr(cut.reader, &header), -1);
    EXPECT_EQ(cut.allErrors(), "tiffread: read error : reading a ct line|tiffread: Unable to proceed|tiffread: Unable to proceed|");
    EXPECT_EQ(cut.end(), -1);
}

TEST(ReaderLines, LineInterleavedAndHighResolutionContoneLayouts)
{
    // Line interleaved CMYK: each line holds all C samples, then M, Y and K.
    TiffBuilder interleaved;
    interleaved.data("ccmmyykkCCMMYYKK");
    interleaved.shortTag(256, 2).shortTag(257, 2).entry(258, 3, 4, {8, 8, 8, 8}).shortTag(262, 5).longTag(273, 8)
        .shortTag(277, 4).longTag(279, 16).shortTag(284, 32768);
    putFile("lines.tif", interleaved.build());
    Session lines("lines.tif");
    ASSERT_NE(lines.open(), nullptr);
    std::string out(8, '\0');
    unsigned char* planes[4];
    for (int c = 0; c < 4; ++c)
        planes[c] = reinterpret_cast<unsigned char*>(out.data()) + c;
    ASSERT_EQ(TIFFRD_ct_line_or_tile(lines.reader, planes, 4), 0) << lines.allErrors();
    EXPECT_EQ(out, "cmykcmyk");
    ASSERT_EQ(TIFFRD_ct_line_or_tile(lines.reader, planes, 4), 0);
    EXPECT_EQ(out, "CMYKCMYK");
    EXPECT_EQ(lines.end(), 0);

    // IT8 HC: runs of whole pixel colours, one line of 3 pixels per call.
    TiffBuilder hc;
    const std::string zero(6, '\0');  // the zero-length run opening and closing a line
    const std::string runs = zero + std::string("\0\x02" "abcd" "\0\x01" "wxyz", 12) + zero + zero
                             + std::string("\0\x03" "ABCD", 6) + zero;
    hc.data(runs);
    hc.shortTag(256, 3).shortTag(257, 2).entry(258, 3, 4, {8, 8, 8, 8}).shortTag(259, 32897).shortTag(262, 5)
        .longTag(273, 8).shortTag(277, 4).longTag(279, static_cast<uint32_t>(runs.size()));
    putFile("hc.tif", hc.build());
    Session session("hc.tif");
    ASSERT_NE(session.open(), nullptr) << session.allErrors();
    EXPECT_EQ(session.params.imageType, TIFFRD_TYPE_HC);
    std::string pixels(12, '\0');
    for (int c = 0; c < 4; ++c)
        planes[c] = reinterpret_cast<unsigned char*>(pixels.data()) + c;
    ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 4), 0) << session.allErrors();
    EXPECT_EQ(pixels, "abcdabcdwxyz");
    ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, planes, 4), 0) << session.allErrors();
    EXPECT_EQ(pixels, "ABCDABCDABCD");
    EXPECT_EQ(session.end(), 0) << session.allErrors();
}

TEST(ReaderLines, DataCheckRefusesStripsThatCannotHoldTheDeclaredLines)
{
    TiffBuilder wide;
    wide.data("abcd");
    wide.longTag(256, 0x30000000)
        .shortTag(257, 1)
        .shortTag(258, 8)
        .shortTag(259, 1)
        .shortTag(262, 0)
        .longTag(273, 8)
        .shortTag(277, 1)
        .longTag(279, 4);
    TiffBuilder unreachable;
    unreachable.data("abcd");
    unreachable.longTag(256, 0x40000000)
        .shortTag(257, 4)
        .shortTag(258, 8)
        .shortTag(259, 1)
        .shortTag(262, 0)
        .longTag(273, 8)
        .shortTag(277, 1)
        .longTag(279, 4);
    TiffBuilder missing;
    missing.data("abcdef");
    missing.shortTag(256, 2)
        .shortTag(257, 3)
        .shortTag(258, 8)
        .shortTag(262, 0)
        .entry(273, 4, 3, {8, 10, 12})
        .shortTag(277, 1)
        .shortTag(278, 1)
        .entry(279, 4, 2, {2, 2});
    // A PackBits repeat run of 128 zeros cannot make 100 lines of 100 pixels.
    TiffBuilder packBits;
    packBits.data(std::string("\x81\x00", 2));
    packBits.shortTag(256, 100)
        .shortTag(257, 100)
        .shortTag(258, 8)
        .shortTag(259, 32773)
        .shortTag(262, 0)
        .longTag(273, 8)
        .shortTag(277, 1)
        .longTag(279, 2);
    TiffBuilder countBeyond;
    countBeyond.data(std::string("\x02\x01\x02\x03\xFE\x09", 6));
    countBeyond.shortTag(256, 3)
        .shortTag(257, 2)
        .shortTag(258, 8)
        .shortTag(259, 32773)
        .shortTag(262, 0)
        .longTag(273, 8)
        .shortTag(277, 1)
        .longTag(279, 5000);
    TiffBuilder tiled;
    tiled.data(std::string(16, 'a'));
    tiled.shortTag(256, 4)
        .shortTag(257, 4)
        .shortTag(258, 8)
        .shortTag(262, 0)
        .shortTag(322, 16)
        .shortTag(323, 16)
        .longTag(324, 8)
        .longTag(325, 16);
    TiffBuilder planes;
    planes.data("rrggbb");
    planes.shortTag(256, 2)
        .shortTag(257, 1)
        .entry(258, 3, 3, {8, 8, 8})
        .shortTag(262, 2)
        .entry(273, 4, 3, {8, 10, 12})
        .shortTag(277, 3)
        .entry(279, 4, 3, {2, 2, 2})
        .shortTag(284, 2);
    TiffBuilder planesMissing;
    planesMissing.data("rrggbb");
    planesMissing.shortTag(256, 2)
        .shortTag(257, 1)
        .entry(258, 3, 3, {8, 8, 8})
        .shortTag(262, 2)
        .entry(273, 4, 2, {8, 10})
        .shortTag(277, 3)
        .entry(279, 4, 2, {2, 2})
        .shortTag(284, 2);
    const struct {
        const char* name;
        std::string file;
        const char* errors; // "" when the data is there
    } cases[] = {
        {"uncompressed lines in the file", grayImage(2, 3, "abcdef").build(), ""},
        {"uncompressed lines beyond the file", grayImage(4, 1000, "abcd").build(),
         "tiffread: Image data beyond the end of the file|"},
        {"a line wider than the file", wide.build(), "tiffread: Image data beyond the end of the file|"},
        {"lines beyond every position a file can have", unreachable.build(),
         "tiffread: Image data beyond the end of the file|"},
        {"fewer strips than lines need", missing.build(), "tiffread: Missing data|"},
        {"PackBits bytes too few for the lines", packBits.build(),
         "tiffread: Strip 0 holds less data than its 100 lines need|"},
        {"PackBits byte count beyond the file", countBeyond.build(),
         "tiffread: Image data beyond the end of the file|"},
        {"PackBits without byte counts", stripWithoutByteCountsPackBits(), ""},
        {"tiled", tiled.build(), "tiffread: Conversion of tiled image to CT is not supported yet|"},
        {"separate planes", planes.build(), ""},
        {"separate planes, one missing", planesMissing.build(), "tiffread: Missing data|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile("check.tif", c.file);
        Session session("check.tif");
        ASSERT_NE(session.open(), nullptr) << session.allErrors();
        EXPECT_EQ(TIFFRD_check_ct_data(session.reader), *c.errors ? -1 : 0);
        EXPECT_EQ(session.allErrors(), c.errors);
    }
}

TEST(ReaderLines, DataCheckKeepsTheFilePositionOfTheLines)
{
    putFile("three.tif", grayImage(2, 3, "abcdef").build());
    Session session("three.tif");
    ASSERT_NE(session.open(), nullptr);
    EXPECT_EQ(TIFFRD_check_ct_data(session.reader), 0);
    EXPECT_EQ(grayLines(session, 2, 1), std::vector<std::string>({"ab"}));
    // Between two lines of one strip as well.
    EXPECT_EQ(TIFFRD_check_ct_data(session.reader), 0);
    EXPECT_EQ(grayLines(session, 2, 3), std::vector<std::string>({"cd", "ef"}));
    EXPECT_EQ(session.end(), 0) << session.allErrors();

    putFile("packbits.tif", stripWithoutByteCountsPackBits());
    Session packBits("packbits.tif");
    ASSERT_NE(packBits.open(), nullptr);
    EXPECT_EQ(TIFFRD_check_ct_data(packBits.reader), 0);
    EXPECT_EQ(grayLines(packBits, 3, 2), std::vector<std::string>({"\x01\x02\x03", "\x09\x09\x09"}));
    EXPECT_EQ(packBits.end(), 0) << packBits.allErrors();
}

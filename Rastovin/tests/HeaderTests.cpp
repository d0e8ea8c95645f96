// The contone header's exact bytes, and the opening reports at verbosity 1 to 3 as goldens.
#include "ReaderHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace RastovinTest;

namespace {

struct HeaderCase {
    const char* name;
    uint32_t photometric, samples;
    uint32_t xNum, xDen, yNum, yDen;
    uint32_t unit, orientation;
    const char* documentName;
    const char* description;
    uint32_t model, flags, resolution, height;  // expected
    const char* creator;
};

const std::string k70(70, 'd');

const HeaderCase kCases[] = {
    {"gray inch", 1, 1, 300, 1, 300, 1, 2, 1, nullptr, nullptr, 0, 0, 300000, 5000, "RASTOVIN 9.5"},
    {"white gray", 0, 1, 300, 1, 300, 1, 2, 1, nullptr, nullptr, 0, 0, 300000, 5000, "RASTOVIN 9.5"},
    {"rgb", 2, 3, 72, 1, 72, 1, 2, 1, "doc", nullptr, 3, 0, 72000, 5000, "RASTOVIN 9.5 - doc"},
    {"cmyk", 5, 4, 600, 1, 300, 1, 2, 1, nullptr, "desc", 4, 0, 600000, 10000, "RASTOVIN 9.5 : desc"},
    // 118.11 pixels per centimetre: x 2540 = 299999.4.
    {"centimetre", 1, 1, 11811, 100, 11811, 100, 3, 1, "a", "b", 0, 0x0020, 299999, 5000, "RASTOVIN 9.5 - a : b"},
    // Half a thousandth rounds away from zero: 5 x 1000 x 1 / 10000 = 0.5, x 3 = 1.5.
    {"half up", 1, 1, 1, 1, 10000, 1, 2, 1, nullptr, nullptr, 0, 0, 1000, 1, "RASTOVIN 9.5"},
    {"one and a half", 1, 1, 3, 1, 10000, 1, 2, 1, nullptr, nullptr, 0, 0, 3000, 2, "RASTOVIN 9.5"},
    {"orientation 2", 1, 1, 300, 1, 300, 1, 2, 2, nullptr, nullptr, 0, 0x4000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 3", 1, 1, 300, 1, 300, 1, 2, 3, nullptr, nullptr, 0, 0x2000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 4", 1, 1, 300, 1, 300, 1, 2, 4, nullptr, nullptr, 0, 0x6000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 5", 1, 1, 300, 1, 300, 1, 2, 5, nullptr, nullptr, 0, 0x7000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 6", 1, 1, 300, 1, 300, 1, 2, 6, nullptr, nullptr, 0, 0x3000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 7", 1, 1, 300, 1, 300, 1, 2, 7, nullptr, nullptr, 0, 0x5000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 8", 1, 1, 300, 1, 300, 1, 2, 8, nullptr, nullptr, 0, 0x1000, 300000, 5000, "RASTOVIN 9.5"},
    {"orientation 9", 1, 1, 300, 1, 300, 1, 2, 9, nullptr, nullptr, 0, 0, 300000, 5000, "RASTOVIN 9.5"},
    {"long creator", 1, 1, 300, 1, 300, 1, 2, 1, k70.c_str(), "x", 0, 0, 300000, 5000, nullptr},
};

constexpr uint32_t kHeaderWidth = 7, kHeaderLength = 5;

std::string file(const HeaderCase& c)
{
    TiffBuilder b;
    b.data(std::string(kHeaderWidth * kHeaderLength * c.samples, '\x11'));
    b.shortTag(256, kHeaderWidth).shortTag(257, kHeaderLength).entry(258, 3, c.samples, std::vector<uint32_t>(c.samples, 8));
    b.shortTag(259, 1).shortTag(262, c.photometric);
    if (c.documentName)
        b.ascii(269, c.documentName);
    if (c.description)
        b.ascii(270, c.description);
    b.longTag(273, TiffBuilder::dataOffset()).shortTag(274, c.orientation).shortTag(277, c.samples);
    b.shortTag(278, kHeaderLength).longTag(279, kHeaderWidth * kHeaderLength * c.samples);
    b.rationalTag(282, c.xNum, c.xDen).rationalTag(283, c.yNum, c.yDen).shortTag(296, c.unit);
    return b.build();
}

void put(std::string& h, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        h[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(ContoneHeader, ExactBytesForModelsUnitsRoundingOrientationsAndCreator)
{
    for (const HeaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        putFile("header.tif", file(c));
        Session session("header.tif");
        ASSERT_NE(session.open(), nullptr) << session.allErrors();
        CTFileHeader header;
        std::memset(header.bytes, 0xAB, sizeof header.bytes);
        ASSERT_EQ(TIFFRD_get_cthdr(session.reader, &header), 0) << session.allErrors();

        std::string expected(512, '\0');
        put(expected, 0, 0x00023149, 4);
        put(expected, 4, c.model, 2);
        put(expected, 8, c.flags, 2);
        put(expected, 16, c.resolution, 4);
        uint32_t height = c.height, width = kHeaderWidth * 1000;
        if (c.flags & 0x1000)
            std::swap(height, width);
        put(expected, 24, height, 4);
        put(expected, 28, width, 4);
        put(expected, 32, kHeaderLength, 4);
        put(expected, 36, kHeaderWidth, 4);
        const std::string creator = c.creator ? c.creator : ("RASTOVIN 9.5 - " + k70).substr(0, 63);
        expected.replace(192, creator.size(), creator);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.bytes), 512), expected);
        EXPECT_EQ(session.end(), 0);
    }
}

TEST(ContoneHeader, PhotometricWithoutColourModelAndOtherTypesFail)
{
    for (uint32_t photometric : {4u, 6u}) {
        HeaderCase c = kCases[0];
        c.photometric = photometric;
        putFile("photometric.tif", file(c));
        Session session("photometric.tif");
        ASSERT_NE(session.open(), nullptr);
        CTFileHeader header;
        EXPECT_EQ(TIFFRD_get_cthdr(session.reader, &header), -1);
        EXPECT_EQ(session.allErrors(), "tiffread: Wrong Photometric value|");
    }
    // Line art has no contone header.
    putFile("line.tif", TiffBuilder().shortTag(256, 8).shortTag(257, 2).shortTag(258, 1).shortTag(262, 0)
                            .longTag(273, 8).longTag(279, 2).build());
    Session lineArt("line.tif");
    ASSERT_NE(lineArt.open(), nullptr);
    EXPECT_EQ(lineArt.params.imageType, TIFFRD_TYPE_LINEART);
    CTFileHeader header;
    EXPECT_EQ(TIFFRD_get_cthdr(lineArt.reader, &header), -1);
    EXPECT_EQ(lineArt.allErrors(), "tiffread: CT asked but no CT format|");
}

TEST(ContoneHeaderLocale, OpeningReportsAtEachVerbosityMatchTheGoldens)
{
    TiffBuilder b;
    b.data(std::string(12, '\x20'));
    b.shortTag(256, 4).shortTag(257, 3).shortTag(258, 8).shortTag(259, 1).shortTag(262, 1);
    b.ascii(269, "page one").ascii(270, "a test page").ascii(271, "maker").ascii(305, "writer");
    b.longTag(273, 8).shortTag(277, 1).shortTag(278, 3).longTag(279, 12);
    b.rationalTag(282, 1016, 10).rationalTag(283, 1016, 10).shortTag(296, 3);
    b.ascii(306, "2024:01:02 03:04:05").ascii(33432, "nobody");
    b.shortTag(336, 2);        // DotRange with one value only: invalid count is not checked, range kept
    b.shortTag(40000, 7);      // unknown tag
    b.entry(256, 3, 2, {9, 9});  // a second ImageWidth, invalid count
    putFile("verbose.tif", b.build());
    for (int verbosity = 1; verbosity <= 3; ++verbosity) {
        SCOPED_TRACE(verbosity);
        Session session("verbose.tif", verbosity);
        ASSERT_NE(session.open(), nullptr);
        std::string got;
        for (const auto& m : session.messages)
            got += m + "\n";
        const std::string golden = std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/verbosity" + std::to_string(verbosity) + ".txt";
        if (std::getenv("RASTOVIN_WRITE_GOLDENS"))
            writeBytes(golden, got);
        EXPECT_EQ(got, readBytes(golden));
    }
}

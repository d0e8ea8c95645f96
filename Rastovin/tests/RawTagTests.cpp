// Raw tag access: tags outside the known table written by libtiff, found where tiffdump's
// directory listing puts them; entries failing the table kept; element sizes.
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

using namespace RastovinTest;

namespace {

const std::string kXmp = "<x:xmpmeta>a packet</x:xmpmeta>";
const std::string kPhotoshop = std::string("8BIM\x04\x04\0\0\0\0\0\x07resources", 22);
const std::string kProfile(300, '\x5A');

void writeWithRawTags(const std::string& path, bool bigEndian)
{
    TIFF* tif = TIFFOpen(path.c_str(), bigEndian ? "wb" : "wl");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_XMLPACKET, static_cast<uint32_t>(kXmp.size()), kXmp.data());
    TIFFSetField(tif, TIFFTAG_PHOTOSHOP, static_cast<uint32_t>(kPhotoshop.size()), kPhotoshop.data());
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(kProfile.size()), kProfile.data());
    const unsigned char row[3] = {1, 2, 3};
    for (uint32_t y = 0; y < 2; ++y)
        TIFFWriteScanline(tif, const_cast<unsigned char*>(row), y, 0);
    TIFFClose(tif);
}

struct Listed {
    uint32_t offset = 0, count = 0;
    bool found = false;
};

// Where tiffdump lists the tag: its entry index in the directory gives the value offset.
Listed fromTiffdump(const std::string& path, int tag, const std::string& bytes, bool big)
{
    const std::string out = path + ".dump";
    run("tiffdump " + path + " > " + out);
    std::istringstream lines(readBytes(out));
    std::string line;
    uint32_t directory = 0;
    int index = -1;
    Listed listed;
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]))
                 << (big ? 8 * (3 - i) : 8 * i);
        return v;
    };
    while (std::getline(lines, line)) {
        if (line.rfind("Directory 0: offset ", 0) == 0) {
            directory = static_cast<uint32_t>(std::strtoul(line.c_str() + 20, nullptr, 10));
            index = 0;
            continue;
        }
        if (index < 0)
            continue;
        // "Name (tag) TYPE (n) count<...>", or "tag (0xhex) TYPE (n) count<...>" for a tag
        // tiffdump has no name for.
        const bool named = line.find("(" + std::to_string(tag) + ") ") != std::string::npos;
        const bool numbered = line.rfind(std::to_string(tag) + " (0x", 0) == 0;
        if (named || numbered) {
            const size_t open = line.find('<');
            const size_t space = line.rfind(' ', open);
            listed.count = static_cast<uint32_t>(std::strtoul(line.c_str() + space + 1, nullptr, 10));
            listed.offset = u32(directory + 2 + 12 * static_cast<size_t>(index) + 8);
            listed.found = true;
            return listed;
        }
        ++index;
    }
    return listed;
}

}  // namespace

TEST(RawTags, TagsOutsideTheTableAreFoundAtTheOffsetsTiffdumpLists)
{
    if (!haveTiffTools())
        GTEST_SKIP() << "libtiff-tools not installed";
    TestSupport::TempDir dir;
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const std::string path = (dir / (big ? "raw_b.tif" : "raw_l.tif")).string();
        writeWithRawTags(path, big);
        const std::string bytes = readBytes(path);
        Session session(path);
        ASSERT_NE(session.open(), nullptr) << session.allErrors();

        const Listed xmp = fromTiffdump(path, 700, bytes, big);
        const Listed photoshop = fromTiffdump(path, 34377, bytes, big);
        const Listed profile = fromTiffdump(path, 34675, bytes, big);
        ASSERT_TRUE(xmp.found && photoshop.found && profile.found);
        unsigned int offset = 0, size = 0;
        ASSERT_EQ(TIFFRD_getXMPPacketTag(session.reader, &offset, &size), 1);
        EXPECT_EQ(offset, xmp.offset);
        EXPECT_EQ(size, xmp.count);
        EXPECT_EQ(bytes.substr(offset, size), kXmp);
        ASSERT_EQ(TIFFRD_getPhotoShopResourcesTag(session.reader, &offset, &size), 1);
        EXPECT_EQ(offset, photoshop.offset);
        EXPECT_EQ(size, photoshop.count);
        EXPECT_EQ(bytes.substr(offset, size), kPhotoshop);
        EXPECT_EQ(TIFFRD_hasEmbeddedCMSProfile(session.reader), 1);

        unsigned short type = 0;
        unsigned int count = 0;
        void* values = nullptr;
        ASSERT_EQ(TIFFRD_get_tag_content(session.reader, 34675, &type, &count, &values), 0);
        EXPECT_EQ(type, 1);  // UNDEFINED is held as BYTE
        EXPECT_EQ(count, profile.count);
        EXPECT_EQ(std::string(static_cast<char*>(values), count), kProfile);
        std::free(values);
        // 16-bit values are held as 32-bit numbers.
        ASSERT_EQ(TIFFRD_get_tag_content(session.reader, 256, &type, &count, &values), 0);
        EXPECT_EQ(type, 3);
        EXPECT_EQ(count, 1u);
        uint32_t width = 0;
        std::memcpy(&width, values, 4);
        EXPECT_EQ(width, 3u);
        std::free(values);
        EXPECT_EQ(TIFFRD_get_tag_content(session.reader, 999, &type, &count, &values), -1);
        EXPECT_EQ(values, nullptr);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(session.end(), 0);
    }
}

TEST(RawTags, EntriesFailingTheTableStayReachableAndTheFirstEntryWins)
{
    TiffBuilder b;
    b.data("abcdef");
    b.entry(256, 3, 2, {2, 9}).shortTag(256, 5).shortTag(257, 3).shortTag(258, 8).shortTag(262, 0)
        .longTag(273, 8).shortTag(277, 1).longTag(279, 6).entry(700, 1, 3, {7, 8, 9});
    putFile("table.tif", b.build());
    Session session("table.tif");
    ASSERT_NE(session.open(), nullptr);
    unsigned short type = 0;
    unsigned int count = 0;
    void* values = nullptr;
    ASSERT_EQ(TIFFRD_get_tag_content(session.reader, 256, &type, &count, &values), 0);
    EXPECT_EQ(count, 2u);
    uint32_t v[2] = {};
    std::memcpy(v, values, 8);
    EXPECT_EQ(v[0], 2u);
    EXPECT_EQ(v[1], 9u);
    std::free(values);
    // The invalid first ImageWidth is not interpreted, and the second is not taken either:
    // the width keeps its default of 300.
    CTFileHeader header;
    ASSERT_EQ(TIFFRD_get_cthdr(session.reader, &header), 0);
    EXPECT_EQ(header.bytes[36] | (header.bytes[37] << 8), 300);
    unsigned int offset = 0, size = 0;
    ASSERT_EQ(TIFFRD_getXMPPacketTag(session.reader, &offset, &size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(TIFFRD_hasEmbeddedCMSProfile(session.reader), 0);
    EXPECT_EQ(TIFFRD_getPhotoShopResourcesTag(session.reader, &offset, &size), 0);
    EXPECT_EQ(TIFFRD_isRGB(session.reader), 0);
    EXPECT_EQ(TIFFRD_isRGB(nullptr), 0);
    EXPECT_EQ(TIFFRD_get_tag_content(nullptr, 256, &type, &count, &values), -1);
    EXPECT_EQ(TIFFRD_getXMPPacketTag(nullptr, &offset, &size), 0);
}

TEST(RawTags, ElementSizesAsHeldInMemory)
{
    const int expected[] = {0, 1, 1, 4, 4, 8, 1, 1, 4, 4, 8, 0, 0};
    for (unsigned short type = 0; type <= 12; ++type)
        EXPECT_EQ(TIFFRD_get_tagtype_size(type), expected[type]) << type;
}

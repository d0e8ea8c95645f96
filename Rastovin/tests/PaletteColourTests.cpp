// Line-art headers, palettes delivered as colour runs with their CMYK table (against
// LittleCMS), IT8 colour tables and ink sets.
#include "ReaderHarness.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>

using namespace RastovinTest;

namespace {

uint32_t le32(const LPFileHeader& h, int at)
{
    return h.bytes[at] | (h.bytes[at + 1] << 8) | (h.bytes[at + 2] << 16) | (static_cast<uint32_t>(h.bytes[at + 3]) << 24);
}

// The expected 512 bytes: zero but for the listed little-endian fields and the creator text.
std::vector<unsigned char> expectedHeader(std::initializer_list<std::tuple<int, int, uint32_t>> fields)
{
    std::vector<unsigned char> bytes(512, 0);
    for (const auto& [offset, width, value] : fields)
        for (int i = 0; i < width; ++i)
            bytes[static_cast<size_t>(offset + i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    const char* creator = TIFFRD_VERSION_TEXT;
    std::memcpy(bytes.data() + 192, creator, std::strlen(creator));
    return bytes;
}

// A palette image of one line: indices 0 0 3 3 3, palette entries i -> (i*40, 255-i*30, i*7).
std::string writePalette(const std::filesystem::path& dir, std::vector<uint8_t> indices)
{
    const std::string path = (dir / "palette.tif").string();
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(indices.size()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 200.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 200.0);
    std::vector<uint16_t> r(256), g(256), b(256);
    for (int i = 0; i < 256; ++i) {
        r[i] = static_cast<uint16_t>(((i * 40) & 0xFF) * 257);
        g[i] = static_cast<uint16_t>(((255 - i * 30) & 0xFF) * 257);
        b[i] = static_cast<uint16_t>(((i * 7) & 0xFF) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    TIFFWriteScanline(tif, indices.data(), 0, 0);
    TIFFClose(tif);
    return path;
}

}  // namespace

TEST(LineArtHeader, BilevelColourAndPaletteBytes)
{
    // 1-bit, 16 x 3 at 300 dpi.
    TiffBuilder bilevel;
    bilevel.longTag(256, 16).longTag(257, 3).shortTag(258, 1).shortTag(259, 1).shortTag(262, 0)
        .longTag(273, TiffBuilder::dataOffset()).longTag(279, 6).data(std::string(6, '\0'));
    putFile("bilevel.tif", bilevel.build());
    Session s("bilevel.tif");
    ASSERT_NE(s.open(), nullptr);
    LPFileHeader h;
    ASSERT_EQ(TIFFRD_get_lphdr(s.reader, &h), 0) << s.allErrors();
    EXPECT_EQ(std::vector<unsigned char>(h.bytes, h.bytes + 512),
              expectedHeader({{0, 4, 0x00023148u}, {16, 4, 300000}, {24, 4, 3000}, {28, 4, 16000}, {32, 4, 3},
                              {36, 4, 16}, {40, 4, 1}, {44, 4, 26}}));

    // Colour line art: IT8 LW, CMYK, centimetre, two colours in the colour table.
    std::string table(40, '\0');
    table[1] = 0, table[21] = 1;
    TiffBuilder lw;
    lw.longTag(256, 10).longTag(257, 2).shortTag(258, 8).shortTag(259, 32896).shortTag(262, 5)
        .shortTag(277, 4).rationalTag(282, 100, 1).rationalTag(283, 100, 1).shortTag(296, 3)
        .longTag(273, TiffBuilder::dataOffset()).longTag(279, 4).raw(34022, 1, 40, table).data(std::string(4, '\0'));
    putFile("lw.tif", lw.build());
    Session c("lw.tif");
    ASSERT_NE(c.open(), nullptr) << c.allErrors();
    ASSERT_EQ(TIFFRD_get_lphdr(c.reader, &h), 0) << c.allErrors();
    EXPECT_EQ(std::vector<unsigned char>(h.bytes, h.bytes + 512),
              expectedHeader({{0, 4, 0x00023148u}, {4, 2, 1}, {8, 2, 0x20}, {10, 2, 1}, {16, 4, 254000},
                              {24, 4, 2000}, {28, 4, 10000}, {32, 4, 2}, {36, 4, 10}, {40, 4, 2}, {44, 4, 30}}));
    clearFiles();
}

TEST(LineArtHeader, ContoneRefusesWithoutThePaletteMode)
{
    TiffBuilder ct;
    ct.longTag(256, 4).longTag(257, 1).shortTag(258, 8).shortTag(262, 1)
        .longTag(273, TiffBuilder::dataOffset()).longTag(279, 4).data(std::string(4, '\0'));
    putFile("ct.tif", ct.build());
    Session s("ct.tif");
    ASSERT_NE(s.open(), nullptr);
    int type = 0;
    EXPECT_EQ(TIFFRD_palette_to_lp(s.reader, &type), 0);
    EXPECT_EQ(type, TIFFRD_TYPE_CONTONE);
    LPFileHeader h;
    EXPECT_EQ(TIFFRD_get_lphdr(s.reader, &h), -1);
    EXPECT_NE(s.allErrors().find("LP asked but no LP format"), std::string::npos);
    EXPECT_EQ(TIFFRD_get_lphdr(s.reader, &h), -1);
    EXPECT_NE(s.allErrors().find("Unable to proceed"), std::string::npos);
    clearFiles();
}

class PaletteRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = (TestSupport::dataDir() / "cms").string();
        setenv("XJ_DATA_CMS", root.c_str(), 1);
        unsetenv("XJ_CMS");
    }
    TestSupport::TempDir dir;
};

TEST_F(PaletteRuns, RunsOfIndicesAndTheCmykTableOfLittleCms)
{
    const std::string path = writePalette(dir.path(), {0, 0, 3, 3, 3});
    Session s(path);
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    int type = 0;
    ASSERT_EQ(TIFFRD_palette_to_lp(s.reader, &type), 0);
    EXPECT_EQ(type, TIFFRD_TYPE_LINEART);
    LPFileHeader h;
    ASSERT_EQ(TIFFRD_get_lphdr(s.reader, &h), 0) << s.allErrors();
    EXPECT_EQ(le32(h, 0), 0x00023148u);
    EXPECT_EQ(h.bytes[4], 1);
    EXPECT_EQ(h.bytes[10], 1);
    EXPECT_EQ(le32(h, 40), 256u);
    EXPECT_EQ(le32(h, 44), 2u * 5 + 10);
    int inks = 0, cmyk = 0;
    char** names = reinterpret_cast<char**>(1);
    ASSERT_EQ(TIFFRD_get_ink_set(s.reader, &inks, &names, &cmyk), 0);
    EXPECT_EQ(inks, 4);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(cmyk, 1);

    std::vector<int> line(20);
    ASSERT_EQ(TIFFRD_lw_line(s.reader, line.data()), 2) << s.allErrors();
    EXPECT_EQ(std::vector<int>(line.begin(), line.begin() + 4), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(TIFFRD_lw_line(s.reader, line.data()), -1);

    int count = 0;
    unsigned char* colours = nullptr;
    unsigned char* transparency = reinterpret_cast<unsigned char*>(1);
    ASSERT_EQ(TIFFRD_get_color_table(s.reader, &count, &colours, &transparency), 0) << s.allErrors();
    EXPECT_EQ(count, 5);
    EXPECT_EQ(transparency, nullptr);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(colours, colours + 4), std::vector<unsigned char>(4, 0));

    // LittleCMS on the palette's own RGB, sRGB to the coated process, perceptual.
    const std::string profiles = (TestSupport::dataDir() / "cms" / "profiles").string();
    cmsHPROFILE srgb = cmsOpenProfileFromFile((profiles + "/sRGB.icc").c_str(), "r");
    cmsHPROFILE fogra = cmsOpenProfileFromFile((profiles + "/FOGRA39L.icc").c_str(), "r");
    ASSERT_TRUE(srgb && fogra);
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, fogra, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 256; ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(i * 40), static_cast<unsigned char>(255 - i * 30),
                                      static_cast<unsigned char>(i * 7)};
        unsigned char want[4];
        cmsDoTransform(t, rgb, want, 1);
        ASSERT_EQ(std::vector<unsigned char>(colours + 4 * (i + 1), colours + 4 * (i + 2)),
                  std::vector<unsigned char>(want, want + 4))
            << "palette entry " << i;
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(fogra);
    EXPECT_TRUE(s.errors.empty()) << s.allErrors();
}

TEST(It8ColourTable, ColoursAndMasksInInkOrderAndNumbersOutsideTheTableIgnored)
{
    // Inks named in file order K, C, M, Y: the CMYK check puts them in C, M, Y, K order.
    const std::string inkNames = std::string("K\0C\0M\0Y\0", 8);
    // Entries: colour 0 with values 10 20 30 40 and mask K+Y; colour 1; then colour 1 again,
    // which ends the count and, as every entry does, writes its colour; then a colour number
    // beyond the count, which has no place in the tables.
    std::string table(80, '\0');
    auto entry = [&](int at, int number, unsigned mask, std::vector<int> values) {
        table[static_cast<size_t>(at * 20 + 1)] = static_cast<char>(number);
        table[static_cast<size_t>(at * 20 + 2)] = static_cast<char>(mask >> 8);
        table[static_cast<size_t>(at * 20 + 3)] = static_cast<char>(mask & 0xFF);
        for (size_t i = 0; i < values.size(); ++i)
            table[static_cast<size_t>(at * 20 + 4) + i] = static_cast<char>(values[i]);
    };
    entry(0, 0, 0x0009, {10, 20, 30, 40});
    entry(1, 1, 0x0002, {1, 2, 3, 4});
    entry(2, 1, 0x0000, {99, 99, 99, 99});
    entry(3, 7, 0x000F, {77, 77, 77, 77});
    TiffBuilder lw;
    lw.longTag(256, 10).longTag(257, 1).shortTag(258, 8).shortTag(259, 32896).shortTag(262, 5).shortTag(277, 4)
        .longTag(273, TiffBuilder::dataOffset()).longTag(279, 4).raw(34022, 1, 80, table)
        .raw(333, 2, 8, inkNames).data(std::string(4, '\0'));
    putFile("lw.tif", lw.build());
    Session s("lw.tif");
    s.params.lpLowValue = 0;
    s.params.lpHighValue = 255;
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    int inks = 0, cmyk = 0;
    char** names = nullptr;
    ASSERT_EQ(TIFFRD_get_ink_set(s.reader, &inks, &names, &cmyk), 0);
    ASSERT_EQ(inks, 4);
    EXPECT_EQ(cmyk, 1);
    EXPECT_STREQ(names[0], "C");
    EXPECT_STREQ(names[3], "K");
    int count = 0;
    unsigned char *colours = nullptr, *transparency = nullptr;
    ASSERT_EQ(TIFFRD_get_color_table(s.reader, &count, &colours, &transparency), 0) << s.allErrors();
    ASSERT_EQ(count, 2);
    // Output order C M Y K = file positions 1 2 3 0.
    EXPECT_EQ(std::vector<unsigned char>(colours, colours + 8), (std::vector<unsigned char>{20, 30, 40, 10, 99, 99, 99, 99}));
    EXPECT_EQ(std::vector<unsigned char>(transparency, transparency + 8),
              (std::vector<unsigned char>{0, 0, 255, 255, 0, 0, 0, 0}));
    clearFiles();
}

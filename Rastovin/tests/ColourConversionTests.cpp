// Colour conversion of contone lines: the built-in rule's black table (its formula computed
// here), pass-through, a missing colour-management library, and an RGB file with an embedded
// sRGB profile against LittleCMS.
#include "ReaderHarness.h"

#include <Colvarin/Library.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace RastovinTest;

namespace {

// An 8-bit contone file of one line; ICC profile bytes go into tag 34675.
std::string writeContone(const std::filesystem::path& path, int samples, const std::vector<uint8_t>& pixels,
                         const std::vector<unsigned char>& profile = {})
{
    TIFF* tif = TIFFOpen(path.string().c_str(), "w");
    const uint32_t width = static_cast<uint32_t>(pixels.size() / static_cast<size_t>(samples));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED);
    if (!profile.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.data());
    std::vector<uint8_t> row(pixels);
    TIFFWriteScanline(tif, row.data(), 0, 0);
    TIFFClose(tif);
    return path.string();
}

struct Planes {
    explicit Planes(size_t width) : data(4, std::vector<unsigned char>(width, 0xEE)) {}
    std::vector<std::vector<unsigned char>> data;
    unsigned char* pointers[4];
    unsigned char** get()
    {
        for (int c = 0; c < 4; ++c)
            pointers[c] = data[static_cast<size_t>(c)].data();
        return pointers;
    }
};

// The black table by its rule: black starts at 45 % of the range and reaches 70 % of it at
// the full gray component.
std::vector<int> blackRule(int L, int H)
{
    std::vector<int> table(256, L);
    const int p45 = L + (H - L) * 45 / 100, p70 = L + (H - L) * 70 / 100;
    auto round = [](double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); };
    if (L < H)
        for (int x = p45; x <= H; ++x)
            table[static_cast<size_t>(x)] = L + round((x - p45) * static_cast<double>(p70 - L) / (H - p45));
    else
        for (int x = H; x < p45; ++x)
            table[static_cast<size_t>(x)] = p70 + round((x - H) * static_cast<double>(L - p70) / (p45 - H));
    return table;
}

class ColourConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XJ_CMS", "XJ_DATA_CMS", "XJ_DATA_CMS_V010"})
            unsetenv(name);
    }
    void useDemoData()
    {
        setenv("XJ_DATA_CMS", (TestSupport::dataDir() / "cms").string().c_str(), 1);
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(ColourConversion, BuiltInRuleBlackTables)
{
    struct Case {
        int low, high;
        int p45Entry, p45Value, topEntry, topValue;
    };
    // Low 0, high 255: p45 114, p70 178. Low 255, high 0: entries from 141 on are 255, entry 0 is 77.
    for (const Case& c : {Case{0, 255, 114, 0, 255, 178}, Case{255, 0, 141, 255, 0, 77}}) {
        SCOPED_TRACE(c.low);
        const std::vector<int> rule = blackRule(c.low, c.high);
        ASSERT_EQ(rule[static_cast<size_t>(c.p45Entry)], c.p45Value);
        ASSERT_EQ(rule[static_cast<size_t>(c.topEntry)], c.topValue);
        // Pixel x holds the output value x in every channel, plus the pixel (200, 150, 130).
        std::vector<uint8_t> pixels;
        auto raw = [&](int value) { return static_cast<uint8_t>(c.low < c.high ? 255 - value : value); };
        for (int x = 0; x < 256; ++x)
            pixels.insert(pixels.end(), 3, raw(x));
        for (int v : {200, 150, 130})
            pixels.push_back(raw(v));
        const std::string path = writeContone(dir / "rgb.tif", 3, pixels);
        Session s(path);
        s.params.ctLowValue = c.low;
        s.params.ctHighValue = c.high;
        std::strcpy(s.params.profileName, "R2C");
        ASSERT_NE(s.open(), nullptr) << s.allErrors();
        Planes planes(257);
        ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes.get(), 1), 0) << s.allErrors();
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(planes.data[0][static_cast<size_t>(x)], x);
            ASSERT_EQ(planes.data[3][static_cast<size_t>(x)], rule[static_cast<size_t>(x)]) << "entry " << x;
        }
        EXPECT_EQ(planes.data[0][256], 200);
        EXPECT_EQ(planes.data[2][256], 130);
        // The gray component is the smallest value (low < high) or the largest.
        EXPECT_EQ(planes.data[3][256], rule[c.low < c.high ? 130 : 200]);
        if (c.low < c.high) {
            EXPECT_EQ(planes.data[3][256], 20);  // 178 * 16 / 141 rounded
        }
        EXPECT_TRUE(s.errors.empty()) << s.allErrors();
    }
}

TEST_F(ColourConversion, FourChannelsWithoutLinkOrDestinationPassThrough)
{
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 250, 100, 0, 255};
    const std::string path = writeContone(dir / "cmyk.tif", 4, pixels);
    Session s(path);
    s.reader = TIFFRD_init_color(&s.params, 1, "scan", nullptr, "", 5, 1);
    ASSERT_NE(s.reader, nullptr) << s.allErrors();
    Planes planes(2);
    ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes.get(), 1), 0) << s.allErrors();
    for (int c = 0; c < 4; ++c)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(planes.data[static_cast<size_t>(c)][static_cast<size_t>(x)], pixels[static_cast<size_t>(4 * x + c)]);
    EXPECT_TRUE(s.errors.empty()) << s.allErrors();
}

TEST_F(ColourConversion, WithoutTheLibraryOneReportAndLinesUnchanged)
{
    const std::vector<uint8_t> pixels = {10, 20, 30, 40, 50, 60};
    const std::string path = (dir / "rgb.tif").string();
    writeContone(path, 3, {pixels.begin(), pixels.end()});
    Session s(path);
    std::strcpy(s.params.profileName, "calib_crom");
    ASSERT_NE(s.open(), nullptr);
    Planes planes(2);
    ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes.get(), 1), 0) << s.allErrors();
    ASSERT_EQ(s.errors.size(), 1u) << s.allErrors();
    EXPECT_NE(s.errors[0].find("XJCMS not active"), std::string::npos);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(planes.data[static_cast<size_t>(c)][1], 255 - pixels[static_cast<size_t>(3 + c)]);
    EXPECT_EQ(planes.data[3][1], 0xEE);
    EXPECT_EQ(s.end(), 0);
}

TEST_F(ColourConversion, EmbeddedSrgbProfileToTheCoatedProcessAsLittleCmsComputes)
{
    useDemoData();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, nullptr, &size));
    std::vector<unsigned char> profile(size);
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, profile.data(), &size));
    cmsCloseProfile(srgb);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 3; ++c)
            pixels.push_back(static_cast<uint8_t>((i * (37 + 11 * c) + c * 90) & 0xFF));
    const std::string path = writeContone(dir / "tagged.tif", 3, pixels, profile);
    Session s(path);
    s.reader = TIFFRD_init_color(&s.params, 1, "scan", nullptr, "FOGRA39L coated", 5, 1);
    ASSERT_NE(s.reader, nullptr) << s.allErrors();
    CTFileHeader h;
    ASSERT_EQ(TIFFRD_get_cthdr(s.reader, &h), 0);
    EXPECT_EQ(h.bytes[4], 4);
    Planes planes(64);
    ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes.get(), 1), 0) << s.allErrors();
    EXPECT_TRUE(s.errors.empty()) << s.allErrors();

    cmsHPROFILE in = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE out = cmsOpenProfileFromFile((TestSupport::dataDir() / "cms/profiles/FOGRA39L.icc").string().c_str(), "r");
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    for (size_t x = 0; x < 64; ++x) {
        unsigned char want[4];
        cmsDoTransform(t, pixels.data() + 3 * x, want, 1);
        for (size_t c = 0; c < 4; ++c)
            ASSERT_EQ(planes.data[c][x], want[c]) << "pixel " << x << " channel " << c;
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
}

TEST_F(ColourConversion, ScanLinksPassFourChannelsThrough)
{
    // A writable area with two CMYK to CMYK links, one of product "scan".
    TestSupport::TempDir area;
    std::filesystem::create_directories(area / "links");
    writeBytes(area / "links" / "cmyk.res", "[Link]\nname = cmyk_scan\nproduct = scan\nsource = FOGRA39L coated\n"
                                            "destination = FOGRA39L coated\nintent = perceptual\n"
                                            "[Other]\nname = x\n");
    writeBytes(area / "links" / "proof.res", "[Link]\nname = cmyk_proof\nproduct = proof\nsource = FOGRA39L coated\n"
                                             "destination = FOGRA39L coated\nintent = absolute\n");
    // The library started here is the one the reader's transform reuses.
    const TCMSLibraryPtr library =
        TCMS_Init((TestSupport::dataDir() / "cms").string(), area.path().string(), nullptr, false, false);
    ASSERT_TRUE(library);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 40; ++i)
        pixels.push_back(static_cast<uint8_t>((i * 53) & 0xFF));
    const std::string path = writeContone(dir / "cmyk.tif", 4, pixels);
    for (const char* link : {"cmyk_scan", "cmyk_proof"}) {
        SCOPED_TRACE(link);
        Session s(path);
        std::strcpy(s.params.profileName, link);
        ASSERT_NE(s.open(), nullptr);
        Planes planes(10);
        ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes.get(), 1), 0) << s.allErrors();
        EXPECT_TRUE(s.errors.empty()) << s.allErrors();
        bool same = true;
        for (size_t x = 0; x < 10; ++x)
            for (size_t c = 0; c < 4; ++c)
                same &= planes.data[c][x] == pixels[4 * x + c];
        // Absolute colorimetric into the same process moves the colours; a scan link does not run.
        EXPECT_EQ(same, std::string(link) == "cmyk_scan");
    }
}

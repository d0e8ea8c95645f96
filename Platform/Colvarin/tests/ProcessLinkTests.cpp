// Process links against LittleCMS computed here, named links, tag lists, and the handle-less
// start and end of the library.
#include "TestLibrary.h"

#include <Colvarin/ProcessLinks.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <fstream>
#include <vector>

using namespace ColvarinTest;

namespace {

// LittleCMS on 8-bit RGB to CMYK between two profile files of the demo data.
std::vector<unsigned char> littleCms(const std::vector<unsigned char>& rgb, int intent)
{
    const std::string profiles = (demoRoot() / "profiles").string();
    cmsHPROFILE in = cmsOpenProfileFromFile((profiles + "/sRGB.icc").c_str(), "r");
    cmsHPROFILE out = cmsOpenProfileFromFile((profiles + "/FOGRA39L.icc").c_str(), "r");
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_CMYK_8, static_cast<cmsUInt32Number>(intent), 0);
    std::vector<unsigned char> cmyk(rgb.size() / 3 * 4);
    cmsDoTransform(t, rgb.data(), cmyk.data(), static_cast<cmsUInt32Number>(rgb.size() / 3));
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return cmyk;
}

std::vector<unsigned char> samples()
{
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 50; ++i)
        for (int c = 0; c < 3; ++c)
            rgb.push_back(static_cast<unsigned char>((i * (41 + 13 * c) + 70 * c) & 0xFF));
    return rgb;
}

} // namespace

TEST(ProcessLinks, NamedLinkConvertsPackedWordsInInkSenseAsLittleCms)
{
    struct Case {
        int low, high;
    };
    const std::vector<unsigned char> rgb = samples();
    const std::vector<unsigned char> want = littleCms(rgb, INTENT_PERCEPTUAL);
    for (const Case& c : {Case{0, 255}, Case{255, 0}}) {
        SCOPED_TRACE(c.low);
        TProcLinkPtr link = TCMS_ProcLinkDBNew(demo(), "scan", "calib_crom", c.low, c.high, c.low, c.high);
        ASSERT_TRUE(link) << TCMS_GetLastError();
        EXPECT_STREQ(TCMS_ProcLinkGetProd(link), "palette");
        // Low is paper: with low 0 the reader's value of white is 0.
        std::vector<uint32_t> in, out(rgb.size() / 3);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            uint32_t word = 0;
            for (int k = 0; k < 3; ++k)
                word |= static_cast<uint32_t>(c.low == 0 ? 255 - rgb[i + k] : rgb[i + k]) << (8 * k);
            in.push_back(word);
        }
        ASSERT_EQ(TCMS_ProcLinkConvertLong(link, in.data(), 1, out.data(), 1, static_cast<int>(in.size())), 0);
        for (size_t p = 0; p < out.size(); ++p)
            for (int k = 0; k < 4; ++k) {
                const int ink = want[4 * p + static_cast<size_t>(k)];
                ASSERT_EQ(static_cast<int>((out[p] >> (8 * k)) & 0xFF), c.low == 0 ? ink : 255 - ink)
                    << "pixel " << p << " channel " << k;
            }
    }
}

TEST(ProcessLinks, OutputRunsToTheRawHighValue)
{
    // 254 is taken as 255 on the input side and stays 254 on the output side.
    TProcLinkPtr link = TCMS_ProcLinkDBNew(demo(), "", "calib_crom", 0, 255, 0, 254);
    ASSERT_TRUE(link);
    const std::vector<unsigned char> want = littleCms({0, 0, 0, 255, 255, 255}, INTENT_PERCEPTUAL);
    const uint32_t in[2] = {0x00FFFFFFu, 0};
    uint32_t out[2] = {};
    ASSERT_EQ(TCMS_ProcLinkConvertLong(link, in, 1, out, 1, 2), 0);
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(static_cast<int>((out[p] >> (8 * k)) & 0xFF),
                      static_cast<int>(std::floor(254.0 * want[static_cast<size_t>(4 * p + k)] / 255.0 + 0.5)));
}

TEST(ProcessLinks, TagListsAndRefusals)
{
    std::ifstream file(demoRoot() / "profiles" / "sRGB.icc", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TCMSTagListPtr list = TCMS_TagListFromBinaryStream(demo(), bytes.data(), bytes.size());
    ASSERT_TRUE(list);
    TProcPtr source = TCMS_TagListMakeProc(list, 0);
    ASSERT_TRUE(source);
    EXPECT_EQ(TCMS_ProcGetNrInks(source), 3);
    TProcPtr destination = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    TCMS::ProcLinkPar parameters;
    TProcLinkPtr link = TCMS_ProcLinkNew(demo(), "scan", source, destination, parameters);
    ASSERT_TRUE(link);
    EXPECT_STREQ(TCMS_ProcLinkGetProd(link), "scan");
    EXPECT_EQ(TCMS_TagListKill(list), 0);

    EXPECT_FALSE(TCMS_TagListFromBinaryStream(demo(), "not a profile", 13));
    const std::vector<char> garbage(300, 'x');
    EXPECT_FALSE(TCMS_TagListFromBinaryStream(demo(), garbage.data(), garbage.size()));
    EXPECT_FALSE(TCMS_ProcLinkNew(demo(), "scan", destination, source, parameters));  // CMYK to RGB
    EXPECT_FALSE(TCMS_ProcLinkDBNew(demo(), "scan", "no such link", 0, 255, 0, 255));
    EXPECT_NE(TCMS_ProcLinkConvertLong(nullptr, nullptr, 1, nullptr, 1, 1), 0);
}

TEST(ProcessLinks, HandleLessStartReusesTheCurrentLibraryAndEndsOnlyItsOwn)
{
    // A library started by someone else is reused and stays.
    const TCMSLibraryPtr mine = TCMS_Init(demoRoot().string(), "", nullptr, false, false);
    ASSERT_TRUE(mine);
    ASSERT_EQ(TCMS_Init(), 0);
    EXPECT_EQ(TCMS_GetLib(), mine);
    EXPECT_EQ(TCMS_End(), 0);
    EXPECT_EQ(TCMS_GetLib(), mine);

    // No current library: one is started from the environment and ended after its last user.
    TCMSOSTRANE_Finalize();
    {
        EnvScope a("XJ_CMS", nullptr), b("XJ_DATA_CMS", nullptr), c("XJ_DATA_CMS_V010", nullptr);
        EXPECT_EQ(TCMS_Init(), -1);
    }
    EnvScope root("XJ_DATA_CMS", demoRoot().string().c_str());
    EnvScope a("XJ_CMS", nullptr), c("XJ_DATA_CMS_V010", nullptr);
    ASSERT_EQ(TCMS_Init(), 0);
    ASSERT_EQ(TCMS_Init(), 0);
    TCMSLibraryPtr started = TCMS_GetLib();
    ASSERT_TRUE(started);
    EXPECT_NE(started, mine);
    started.reset();
    EXPECT_EQ(TCMS_End(), 0);
    EXPECT_TRUE(TCMS_GetLib());
    EXPECT_EQ(TCMS_End(), 0);
    EXPECT_FALSE(TCMS_GetLib());
    EXPECT_EQ(TCMS_End(), 0);  // no user left: nothing to end
}

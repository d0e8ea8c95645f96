// The measurement listings over the demo installation: measurement files, characterisation
// data, ink and ICC grids, the B2A walk, and the listing rules (options, messages, RGB).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <lcms2.h>

#include <Ostrivo/MeasurementListing.h>

#include <TestSupport/Files.h>

#include "ListingFixture.h"

using namespace OstrivoTest;

namespace {

TMeasurementListingOptions everything()
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.deviceCoordinates = o.rgb = o.lab = o.clear = true;
    return o;
}

class OstrivoListing : public ::testing::Test {
protected:
    DemoInstallation demo;
};

TEST_F(OstrivoListing, EmptyOptionsAreAllOff)
{
    const TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    EXPECT_FALSE(o.positions || o.deviceCoordinates || o.rgb || o.lab || o.clear);
    EXPECT_EQ(o.reserved, 0);
    EXPECT_TRUE(o.monitorProfile.empty() && o.referenceProcess.empty());
}

TEST_F(OstrivoListing, UnknownNamesGiveNoProfile)
{
    TMeasurementDataSet data;
    EXPECT_EQ(TCMS_ProfileMeasurementList("no such profile", everything(), &data), -1);
    EXPECT_EQ(data.errorText, "Error loading profile.");
    TMeasurementDataSet b2a;
    EXPECT_EQ(TCMS_B2AMeasurementList("CMYK process inks", everything(), &b2a), -1); // not ICC
    EXPECT_EQ(b2a.errorText, "Error loading profile.");
    TMeasurementDataSet layout;
    EXPECT_EQ(TCMS_LayoutSampleList("no such layout", everything(), &layout), -1);
    EXPECT_EQ(layout.errorText, "Error loading layout.");
}

TEST_F(OstrivoListing, OneInkMeasurementFileListsExtraRows)
{
    demo.writeCmn("one.meas", MeasFile().text());
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("one", everything(), &data), 0) << data.errorText;
    // 3 grid samples, then 2^1 on/off patches and one row of 21 steps.
    ASSERT_EQ(data.nrSamples, 3 + 2 + 21);
    EXPECT_EQ(data.nrColumns, 3);
    EXPECT_EQ(data.nrRows, 1 + 1 + 1);
    ASSERT_EQ(data.positions.size(), 26u);
    const std::pair<int, int> expected[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {20, 2}};
    const int index[] = {0, 1, 2, 3, 4, 5, 6, 25};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(data.positions[index[k]], expected[k]) << "sample " << index[k];
    EXPECT_DOUBLE_EQ(data.deviceCoordinates[1][0], 50.0);
    EXPECT_DOUBLE_EQ(data.deviceCoordinates[4][0], 100.0); // on/off patch, channel on
    EXPECT_DOUBLE_EQ(data.deviceCoordinates[6][0], 5.0);   // second ramp step
    EXPECT_EQ(data.lab.size(), 26u);
    EXPECT_EQ(data.rgb.size(), 26u);
    EXPECT_TRUE(data.sampleIndexList.empty());
}

TEST_F(OstrivoListing, DeviceRangeRescalesGridSamplesOnly)
{
    struct Case {
        double at100, at0;
        double gridMiddle, gridLast;
    } cases[] = {
        {100, 0, 50, 100}, // the percent range as is
        {50, 0, 50, 100},  // device 25 and 50 stand for 50 % and 100 %
        {0, 100, 50, 0},   // reversed percent: the file's values unchanged
    };
    for (const Case& c : cases) {
        MeasFile file;
        file.at100 = c.at100;
        file.at0 = c.at0;
        demo.writeCmn("range.meas", file.text());
        TMeasurementListingOptions o = TCMS_EmptyListingOptions();
        o.deviceCoordinates = o.clear = true;
        TMeasurementDataSet data;
        ASSERT_EQ(TCMS_ProfileMeasurementList("range", o, &data), 0) << c.at100 << data.errorText;
        EXPECT_NEAR(data.deviceCoordinates[1][0], c.gridMiddle, 1e-9) << c.at100;
        EXPECT_NEAR(data.deviceCoordinates[2][0], c.gridLast, 1e-9) << c.at100;
        EXPECT_NEAR(data.deviceCoordinates[6][0], 5.0, 1e-9) << c.at100; // extra: never rescaled
    }
}

TEST_F(OstrivoListing, UnusableMeasurementFilesDoNotOpen)
{
    MeasFile equalEnds;
    equalEnds.at100 = equalEnds.at0 = 50;
    demo.writeCmn("equal.meas", equalEnds.text());
    demo.writeCmn("broken.meas", "CGATS.17\nBEGIN_DATA\n");
    for (const char* name : {"equal", "broken"}) {
        TMeasurementDataSet data;
        EXPECT_EQ(TCMS_ProfileMeasurementList(name, everything(), &data), -1) << name;
        EXPECT_EQ(data.errorText, "Error loading profile.") << name;
    }
}

TEST_F(OstrivoListing, ListsOnlyWhatIsMissing)
{
    demo.writeCmn("one.meas", MeasFile().text());
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("one", o, &data), 0);
    EXPECT_EQ(data.nrSamples, 26);
    EXPECT_TRUE(data.positions.empty() && data.lab.empty() && data.rgb.empty() && data.deviceCoordinates.empty());
    o.lab = true;
    ASSERT_EQ(TCMS_ProfileMeasurementList("one", o, &data), 0);
    ASSERT_EQ(data.lab.size(), 26u);
    const auto first = data.lab[0];
    o.rgb = true;
    ASSERT_EQ(TCMS_ProfileMeasurementList("one", o, &data), 0);
    EXPECT_EQ(data.lab.size(), 26u); // not listed again
    EXPECT_EQ(data.lab[0], first);
    EXPECT_EQ(data.rgb.size(), 26u);
}

TEST_F(OstrivoListing, MonitorProfile)
{
    demo.writeCmn("one.meas", MeasFile().text());
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.rgb = o.lab = true;
    o.monitorProfile = "no such monitor";
    TMeasurementDataSet data;
    data.sampleIndexList = {7};
    EXPECT_EQ(TCMS_ProfileMeasurementList("one", o, &data), -1);
    EXPECT_EQ(data.errorText, "Error loading monitor profile.");
    EXPECT_TRUE(data.rgb.empty() && data.lab.empty());
    EXPECT_EQ(data.sampleIndexList, std::vector<int>{7});
    // An earlier message makes the result -1 until the data set is cleared.
    o.monitorProfile.clear();
    EXPECT_EQ(TCMS_ProfileMeasurementList("one", o, &data), -1);
    o.clear = true;
    EXPECT_EQ(TCMS_ProfileMeasurementList("one", o, &data), 0) << data.errorText;
    // The white of the file (20, 30, 40) is bluish on the "calibrator" (sRGB) monitor.
    EXPECT_GT(data.rgb[0][2], data.rgb[0][0]);
}

TEST_F(OstrivoListing, RgbValuesAreClampedAndRounded)
{
    // Through the Lab process as the monitor: R = L/100, G = (a + 128)/255, B = (b + 128)/255.
    // XYZ (0, 100, 0) has L 100 (1.0 gives 255), a far below -128 (negative gives 0) and b far
    // above 127 (above 1.0 gives 255).
    MeasFile file;
    file.firstXyz = "0 100 0";
    demo.writeCmn("clamp.meas", file.text());
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.rgb = o.clear = true;
    o.monitorProfile = "Lab";
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("clamp", o, &data), 0) << data.errorText;
    const std::array<std::uint8_t, 3> expected{255, 0, 255};
    EXPECT_EQ(data.rgb[0], expected);
}

TEST_F(OstrivoListing, CharacterisationDataWhiteAtTheEnd)
{
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("FOGRA39L coated", everything(), &data), 0) << data.errorText;
    // One series of four inks, resolutions 4, 4, 4: 3 blocks of 4^3 patches, 4 rows and 16
    // columns each, and the white.
    EXPECT_EQ(data.nrSamples, 3 * 64 + 1);
    EXPECT_EQ(data.nrColumns, 17);
    EXPECT_EQ(data.nrRows, 12);
    ASSERT_EQ(data.positions.size(), 193u);
    EXPECT_EQ(data.positions[0], std::make_pair(16, 11));
    EXPECT_EQ(data.deviceCoordinates[0], std::vector<double>(4, 0.0));
    EXPECT_EQ(data.positions[1], std::make_pair(0, 0));
    EXPECT_EQ(data.positions[2], std::make_pair(1, 0));
    EXPECT_EQ(data.positions[5], std::make_pair(0, 1));
    EXPECT_EQ(data.positions[17], std::make_pair(4, 0));
    EXPECT_EQ(data.positions[65], std::make_pair(0, 4));
    EXPECT_NEAR(data.deviceCoordinates[2][0], 40.0, 1e-9);
    EXPECT_NEAR(data.lab[0][0], 95.0, 1.5); // the paper of FOGRA39L
}

TEST_F(OstrivoListing, ExtendedSeriesOnlyWhenConfigured)
{
    const std::string proc =
        "CGATS.17\nKEYWORD \"INK_SET\"\nINK_SET \"0\"\nKEYWORD \"PROC_WHITE_XYZ\"\nPROC_WHITE_XYZ \"90 92 80\"\n"
        "KEYWORD \"PROC_SERIES\"\nPROC_SERIES \"2\"\n"
        "KEYWORD \"PROC_SERIES_1_INKS\"\nPROC_SERIES_1_INKS \"2\"\n"
        "KEYWORD \"PROC_SERIES_1_RESOLUTIONS\"\nPROC_SERIES_1_RESOLUTIONS \"2\"\n"
        "KEYWORD \"PROC_SERIES_1_EXTENDED\"\nPROC_SERIES_1_EXTENDED \"0\"\n"
        "KEYWORD \"PROC_SERIES_2_INKS\"\nPROC_SERIES_2_INKS \"2\"\n"
        "KEYWORD \"PROC_SERIES_2_RESOLUTIONS\"\nPROC_SERIES_2_RESOLUTIONS \"2\"\n"
        "KEYWORD \"PROC_SERIES_2_EXTENDED\"\nPROC_SERIES_2_EXTENDED \"1\"\n"
        "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z\n"
        "END_DATA_FORMAT\nNUMBER_OF_SETS 4\nBEGIN_DATA\n1 0 0 0 0 80 82 70\n2 100 0 0 0 20 30 50\n"
        "3 0 0 100 0 70 80 10\n4 0 0 0 100 5 5 5\nEND_DATA\n";
    demo.writeCmn("ext.proc", proc);
    struct Case {
        const char* config;
        int samples;
    } cases[] = {{"", 3}, {"[measurementsview]\nshowextendedseries = 1\n", 5}};
    for (const Case& c : cases) {
        demo.writeConfig(c.config);
        TMeasurementDataSet data;
        ASSERT_EQ(TCMS_ProfileMeasurementList("ext", everything(), &data), 0) << data.errorText;
        EXPECT_EQ(data.nrSamples, c.samples) << c.config;
        EXPECT_EQ(data.positions.size(), static_cast<std::size_t>(c.samples)) << c.config;
    }
}

TEST_F(OstrivoListing, InkProcessGrid)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.deviceCoordinates = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("CMYK process inks", o, &data), 0) << data.errorText;
    EXPECT_EQ(data.nrSamples, 10000);
    EXPECT_EQ(data.nrColumns, 100);
    EXPECT_EQ(data.nrRows, 100);
    // Counter 0 fastest; inks 0 and 2 across, 1 and 3 down.
    EXPECT_EQ(data.positions[1], std::make_pair(1, 0));
    EXPECT_EQ(data.positions[10], std::make_pair(0, 1));
    EXPECT_EQ(data.positions[100], std::make_pair(10, 0));
    EXPECT_EQ(data.positions[1000], std::make_pair(0, 10));
    EXPECT_EQ(data.positions[9999], std::make_pair(99, 99));
    EXPECT_NEAR(data.deviceCoordinates[1][0], 100.0 / 9, 1e-9);
}

TEST_F(OstrivoListing, InkProcessGridSizes)
{
    std::filesystem::create_directories(demo.writable() / "processes");
    const char* const inks = "inks = process/cyan; process/magenta; process/yellow; process/black; "
                             "ClassicColors/Orange; ClassicColors/Green";
    TestSupport::writeFile(demo.writable() / "processes" / "five.res",
                           std::string("[Process]\nname = five\nkind = inks\nclass = print\nsubtype = inkproc\n") +
                               std::string(inks).substr(0, std::string(inks).rfind(';')) + "\ninkset = 3\nblack = 3\n");
    TestSupport::writeFile(demo.writable() / "processes" / "six.res",
                           std::string("[Process]\nname = six\nkind = inks\nclass = print\nsubtype = inkproc\n") +
                               inks + "\ninkset = 10\nblack = 3\n");
    TestSupport::writeFile(demo.writable() / "processes" / "notink.res",
                           std::string("[Process]\nname = notink\nkind = inks\nclass = print\nsubtype = print\n") +
                               inks + "\ninkset = 10\nblack = 3\n");
    demo.synchronize();
    struct Case {
        const char* name;
        int samples, columns, rows;
    } cases[] = {{"CMYK process inks", 10000, 100, 100}, {"five", 32768, 512, 64}, {"six", 15625, 125, 125}};
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.clear = true;
    for (const Case& c : cases) {
        TMeasurementDataSet data;
        ASSERT_EQ(TCMS_ProfileMeasurementList(c.name, o, &data), 0) << c.name << data.errorText;
        EXPECT_EQ(data.nrSamples, c.samples) << c.name;
        EXPECT_EQ(data.nrColumns, c.columns) << c.name;
        EXPECT_EQ(data.nrRows, c.rows) << c.name;
        EXPECT_EQ(data.positions.back(), std::make_pair(c.columns - 1, c.rows - 1)) << c.name;
    }
    // Of another sub-type and no ICC profile: no profile at all.
    TMeasurementDataSet data;
    EXPECT_EQ(TCMS_ProfileMeasurementList("notink", o, &data), -1);
}

TEST_F(OstrivoListing, B2AGridOrder)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.deviceCoordinates = o.lab = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_B2AMeasurementList("FOGRA39L coated", o, &data), 0) << data.errorText;
    const int n = static_cast<int>(std::lround(std::cbrt(data.nrSamples)));
    ASSERT_EQ(n * n * n, data.nrSamples);
    ASSERT_EQ(data.lab.size(), data.labB2A.size());
    EXPECT_TRUE(data.rgb.empty() && data.rgbB2A.empty());
    // a fastest from -128, then b downwards from 127.996, L slowest.
    EXPECT_EQ(data.positions[1], std::make_pair(1, 0));
    EXPECT_EQ(data.positions[n], std::make_pair(0, 1));
    EXPECT_EQ(data.positions[n * n], std::make_pair(n, 0));
    EXPECT_EQ(data.nrColumns, n * n);
    EXPECT_EQ(data.nrRows, n);
    EXPECT_EQ(data.deviceCoordinates[0].size(), 4u);
}

} // namespace

// ---- Against LittleCMS --------------------------------------------------------------------

namespace {

class OstrivoListingLcms : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(demo.writable() / "profiles");
        std::filesystem::copy_file(TestSupport::dataDir() / "cms" / "profiles" / "FOGRA39L.icc",
                                   demo.writable() / "profiles" / "gridcopy.icc");
        demo.synchronize();
        icc = cmsOpenProfileFromFile((TestSupport::dataDir() / "cms" / "profiles" / "FOGRA39L.icc").string().c_str(), "r");
        ASSERT_NE(icc, nullptr);
    }
    void TearDown() override
    {
        if (icc)
            cmsCloseProfile(icc);
    }
    DemoInstallation demo;
    cmsHPROFILE icc = nullptr;
};

TEST_F(OstrivoListingLcms, IccGridLab)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.deviceCoordinates = o.lab = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_ProfileMeasurementList("gridcopy", o, &data), 0) << data.errorText;
    ASSERT_GT(data.nrSamples, 16);
    // The listing's Lab is relative to CIE daylight of 5000 K (CIE 15 daylight locus).
    const double T = 5000.0;
    const double x = -4.6070e9 / (T * T * T) + 2.9678e6 / (T * T) + 0.09911e3 / T + 0.244063;
    const double y = -3.0 * x * x + 2.87 * x - 0.275;
    const cmsCIEXYZ white{x / y, 1.0, (1.0 - x - y) / y};
    cmsHPROFILE lab = cmsCreateXYZProfile();
    cmsHTRANSFORM t = cmsCreateTransform(icc, TYPE_CMYK_DBL, lab, TYPE_XYZ_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                         cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    ASSERT_NE(t, nullptr);
    double worst = 0.0;
    for (int i = 0; i < data.nrSamples; i += 7) {
        cmsCIEXYZ xyz;
        cmsDoTransform(t, data.deviceCoordinates[i].data(), &xyz, 1);
        cmsCIELab expected;
        cmsXYZ2Lab(&white, &expected, &xyz);
        const double dE = std::hypot(std::hypot(data.lab[i][0] - expected.L, data.lab[i][1] - expected.a),
                                     data.lab[i][2] - expected.b);
        worst = std::max(worst, dE);
    }
    EXPECT_LT(worst, 0.01);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
}

TEST_F(OstrivoListingLcms, B2ADeviceValues)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.deviceCoordinates = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_B2AMeasurementList("FOGRA39L coated", o, &data), 0) << data.errorText;
    const int n = static_cast<int>(std::lround(std::cbrt(data.nrSamples)));
    cmsHPROFILE lab = cmsCreateLab2Profile(cmsD50_xyY());
    cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, icc, TYPE_CMYK_DBL, INTENT_PERCEPTUAL,
                                         cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    ASSERT_NE(t, nullptr);
    double worst = 0.0;
    for (int i = 0; i < data.nrSamples; i += 5) {
        const double span = n - 1;
        cmsCIELab point{(i / (n * n)) / span * 100.390625, (i % n) / span * 255.996 - 128.0,
                        127.996 - ((i / n) % n) / span * 255.996};
        double expected[4];
        cmsDoTransform(t, &point, expected, 1);
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::fabs(data.deviceCoordinates[i][c] - expected[c]));
    }
    EXPECT_LT(worst, 0.001);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
}

} // namespace

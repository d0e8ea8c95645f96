// Real CGATS files written by others (Debian's icc-profiles-free and argyll-ref) read the same
// through our reader as through LittleCMS's IT8 reader.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>

#include <NumberText/NumberText.h>

#include <TestSupport/LcmsIt8.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ReferenceFile {
    const char* path;
    int samples;       // expected sample count, -1: as LittleCMS reads it
    int processColors; // expected device channels
    bool spectral;
};

const ReferenceFile kFiles[] = {
    {"/usr/share/color/icc/FOGRA39L.ti3", 1617, 4, false},
    {"/usr/share/color/icc/TR002.ti3", 928, 4, false},
    {"/usr/share/color/icc/TR003.ti3", -1, 4, false},
    {"/usr/share/color/icc/TR005.ti3", 1617, 4, false},
    {"/usr/share/color/icc/TR006.ti3", 1617, 4, false},
    {"/usr/share/color/argyll/ref/FograStrip2.ti1", 46, 4, false},
    {"/usr/share/color/argyll/ref/FograStrip3.ti1", -1, 4, false},
    {"/usr/share/color/argyll/ref/ccxx.ti1", -1, 3, false},
    {"/usr/share/color/argyll/ref/ColorCheckerDC.ti2", 240, 3, false},
    {"/usr/share/color/argyll/ref/ECI2002.ti2", -1, 4, false},
    {"/usr/share/color/argyll/ref/ECI2002R.ti2", -1, 4, false},
    {"/usr/share/color/argyll/ref/ColorChecker.ti2", -1, 3, false},
    {"/usr/share/color/argyll/ref/ColorCheckerSG.ti2", -1, 3, false},
    {"/usr/share/color/argyll/ref/CMP_Digital_Target-4.ti2", -1, 3, false},
    {"/usr/share/color/argyll/ref/FograStrip2_2.ti2", -1, 4, false},
    {"/usr/share/color/argyll/ref/FograStrip3_3.ti2", -1, 4, false},
    {"/usr/share/color/argyll/ref/i1_RGB_Scan_1.4.ti2", -1, 3, false},
    {"/usr/share/color/argyll/ref/ColorChecker.cie", 24, 0, false},
    {"/usr/share/color/argyll/ref/ColorCheckerPassport.cie", -1, 0, false},
    {"/usr/share/color/argyll/ref/CMP_Digital_Target-4.cie", 570, 3, false},
    {"/usr/share/color/argyll/ref/QPcard_201.cie", -1, 0, false},
    {"/usr/share/color/argyll/ref/QPcard_202.cie", -1, 0, false},
    {"/usr/share/color/argyll/ref/SpyderChecker.cie", -1, 0, false},
    {"/usr/share/color/argyll/ref/SpyderChecker24.cie", -1, 0, false},
    {"/usr/share/color/argyll/ref/example.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/example121.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/D50_0.0.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/CIE_C.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/F1.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/SOtele.sp", 1, 0, true},
    {"/usr/share/color/argyll/ref/GTIPlus.sp", 1, 0, true},
};

class NucleorinReferenceFileTest : public ::testing::TestWithParam<ReferenceFile> {};

TEST_P(NucleorinReferenceFileTest, ReadsLikeLittleCms)
{
    const ReferenceFile& f = GetParam();
    if (!std::filesystem::exists(f.path))
        GTEST_SKIP() << f.path << " is not installed";
    const TCgats chart(f.path);
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    const TestSupport::LcmsIt8 it8(std::string(f.path));
    if (!it8) {
        // LittleCMS refuses files whose NUMBER_OF_FIELDS counts more fields than they list;
        // we read them by their listed fields.
        EXPECT_GT(chart.GetNrSamples(0), 0);
        if (f.samples >= 0) {
            EXPECT_EQ(chart.GetNrSamples(0), f.samples);
        }
        EXPECT_EQ(chart.GetNrProcessColors(0), f.processColors);
        return;
    }

    const int samples = static_cast<int>(it8.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_EQ(chart.GetNrSets(), static_cast<int>(it8.tableCount()));
    EXPECT_EQ(chart.GetNrSamples(0), samples);
    if (f.samples >= 0) {
        EXPECT_EQ(chart.GetNrSamples(0), f.samples);
    }
    EXPECT_EQ(chart.GetNrProcessColors(0), f.processColors);
    // Which colour data the file holds, as LittleCMS sees it.
    const bool hasLab = it8.findDataFormat("LAB_L") >= 0;
    const bool hasXyz = it8.findDataFormat("XYZ_X") >= 0;
    EXPECT_EQ(chart.ContainsLab(0), hasLab);
    EXPECT_EQ(chart.ContainsXyz(0), hasXyz);
    EXPECT_EQ(chart.ContainsWaveLengths(0), f.spectral);

    char** names = nullptr;
    const int fields = it8.enumDataFormat(&names);
    ASSERT_EQ(chart.GetNrFields(0), fields);
    for (int i = 0; i < fields; ++i)
        EXPECT_STREQ(chart.GetFieldName(0, i), names[i]);

    // Every field text and every number, sample by sample.
    std::vector<double> device(static_cast<std::size_t>(std::max(1, chart.GetNrProcessColors(0))));
    std::vector<double> spectrum(static_cast<std::size_t>(std::max(1, chart.GetNrWaveLengths(0))));
    const std::vector<double> waveLengths = chart.GetWaveLengths(0);
    const char* norm = it8.property("SPECTRAL_NORM");
    const double scale = norm ? NumberText::atof(norm) : 1.0;
    for (int s = 0; s < samples; ++s) {
        for (int i = 0; i < fields; ++i) {
            std::string text;
            ASSERT_EQ(chart.GetField(0, s, i, text), 0);
            const char* reference = it8.dataRowCol(s, i);
            ASSERT_NE(reference, nullptr);
            // LittleCMS keeps numbers in its own text form ("95" for "95.00"): compare them as numbers.
            double ours, theirs;
            if (NumberText::parseDouble(text, ours) && NumberText::parseDouble(reference, theirs)) {
                ASSERT_EQ(ours, theirs) << f.path << " sample " << s << " field " << names[i];
            } else {
                ASSERT_EQ(text, reference) << f.path << " sample " << s << " field " << names[i];
            }
        }
        if (f.processColors) {
            ASSERT_EQ(chart.GetCoordinates(0, s, device.data()), 0);
            static const char* const cmyk[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
            static const char* const rgb[] = {"RGB_R", "RGB_G", "RGB_B"};
            for (int c = 0; c < f.processColors; ++c)
                EXPECT_DOUBLE_EQ(device[c], it8.value(s, f.processColors == 4 ? cmyk[c] : rgb[c]));
        }
        if (hasLab) {
            double lab[3];
            ASSERT_EQ(chart.GetLab(0, s, lab), 0);
            EXPECT_DOUBLE_EQ(lab[0], it8.value(s, "LAB_L"));
            EXPECT_DOUBLE_EQ(lab[1], it8.value(s, "LAB_A"));
            EXPECT_DOUBLE_EQ(lab[2], it8.value(s, "LAB_B"));
        }
        if (hasXyz) {
            double xyz[3];
            ASSERT_EQ(chart.GetXyz(0, s, xyz), 0);
            EXPECT_DOUBLE_EQ(xyz[0], it8.value(s, "XYZ_X"));
            EXPECT_DOUBLE_EQ(xyz[1], it8.value(s, "XYZ_Y"));
            EXPECT_DOUBLE_EQ(xyz[2], it8.value(s, "XYZ_Z"));
        }
        if (f.spectral) {
            ASSERT_EQ(chart.GetSpectrum(0, s, spectrum.data()), 0);
            for (std::size_t b = 0; b < waveLengths.size(); ++b) {
                const std::string field = "SPEC_" + std::to_string(static_cast<int>(waveLengths[b]));
                EXPECT_NEAR(spectrum[b], it8.value(s, field.c_str()) / scale, 1e-12) << field;
            }
        }
    }
    // Header keywords that LittleCMS lists are ours too, with the same value.
    char** props = nullptr;
    const int count = static_cast<int>(it8.enumProperties(&props));
    for (int i = 0; i < count; ++i) {
        const std::string name = props[i];
        if (name == "NUMBER_OF_FIELDS" || name == "NUMBER_OF_SETS")
            continue;
        const char* ours = chart.GetKeyword(name.c_str());
        ASSERT_NE(ours, nullptr) << name;
        EXPECT_STREQ(ours, it8.property(name.c_str())) << name;
    }
}

// Loaded and written by us, a file reads in LittleCMS to the same cells as the original: texts
// stay texts ("2E1" is no 20) and numbers keep their value.
TEST_P(NucleorinReferenceFileTest, WrittenFileReadsInLittleCmsLikeTheOriginal)
{
    const ReferenceFile& f = GetParam();
    if (!std::filesystem::exists(f.path))
        GTEST_SKIP() << f.path << " is not installed";
    const TestSupport::LcmsIt8 original{std::string(f.path)};
    if (!original)
        GTEST_SKIP() << "LittleCMS does not read " << f.path;
    const TCgats chart(f.path);
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    const std::string written = chart.WriteToBuffer();
    const TestSupport::LcmsIt8 again(written.data(), written.size());
    ASSERT_TRUE(again) << written.substr(0, 2000);
    char** names = nullptr;
    const int fields = original.enumDataFormat(&names);
    char** writtenNames = nullptr;
    ASSERT_EQ(again.enumDataFormat(&writtenNames), fields);
    const int samples = static_cast<int>(original.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_EQ(static_cast<int>(again.propertyDbl("NUMBER_OF_SETS")), samples);
    for (int s = 0; s < samples; ++s) {
        for (int i = 0; i < fields; ++i) {
            const char* theirs = original.dataRowCol(s, i);
            const char* ours = again.dataRowCol(s, i);
            ASSERT_NE(ours, nullptr) << "sample " << s << " field " << names[i];
            ASSERT_NE(theirs, nullptr) << "sample " << s << " field " << names[i];
            // LittleCMS prints the numbers it reads in a form of its own: equal texts are equal
            // numbers, and a quoted text is kept as written.
            ASSERT_STREQ(ours, theirs) << "sample " << s << " field " << names[i];
        }
    }
}

// Texts that look like numbers are written quoted as they were read: LittleCMS reads them back
// as those texts, not as the numbers 7 and 1000.
TEST(NucleorinCgatsQuotedTexts, NumberLikeTextsStayTexts)
{
    const std::string text =
        "CGATS.17\n\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L\n"
        "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n\"007\" \"007\" 50\n"
        "2 \"1E3\" 12.5\nEND_DATA\n";
    const TCgats chart(text.data(), text.size());
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    const std::string written = chart.WriteToBuffer();
    EXPECT_NE(written.find("\"007\" \"007\" 50\n"), std::string::npos) << written;
    EXPECT_NE(written.find("2 \"1E3\" 12.5\n"), std::string::npos) << written;
    const TestSupport::LcmsIt8 it8(written.data(), written.size());
    ASSERT_TRUE(it8) << written;
    EXPECT_STREQ(it8.dataRowCol(0, 0), "007");
    EXPECT_STREQ(it8.dataRowCol(0, 1), "007");
    EXPECT_STREQ(it8.dataRowCol(1, 1), "1E3");
    EXPECT_EQ(it8.dataRowColDbl(1, 2), 12.5);
}

std::string fileLabel(const ::testing::TestParamInfo<ReferenceFile>& info)
{
    std::string name = std::filesystem::path(info.param.path).filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Debian, NucleorinReferenceFileTest, ::testing::ValuesIn(kFiles), fileLabel);

} // namespace

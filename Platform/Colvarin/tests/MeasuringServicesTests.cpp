// The calls the measuring libraries make: cache files, the monitor process "calibrator", the
// Lab process on a white, paper-relative colours, unique names and the ICC tables. Checked
// against LittleCMS's transicc, ArgyllCMS's iccdump and the CIE formulas computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include <Nucleorin/TCgats.h>
#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;

namespace {

bool have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command over input lines; the numbers of every output line that holds `width` numbers.
std::vector<std::vector<double>> run(const std::string& command, const std::string& input, std::size_t width)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "in.txt", input);
    const std::string full = "( " + command + " ) < '" + (dir / "in.txt").string() + "' > '" +
                             (dir / "out.txt").string() + "' 2>/dev/null";
    std::vector<std::vector<double>> rows;
    if (std::system(full.c_str()) != 0)
        return rows;
    std::istringstream lines(TestSupport::readFile(dir / "out.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<double> v;
        std::istringstream words(line);
        for (std::string w; words >> w;)
            v.push_back(NumberText::atof(w.c_str()));
        if (v.size() == width)
            rows.push_back(v);
    }
    return rows;
}

TEST(ColvarinMeasuringServices, CacheFileTopicsInFileOrder)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "spectros.res", "[X-Rite eXact]\nA = 1\n\n[Gretag EyeOne]\n[Barbieri Swing]\nB = 2\n");
    TCacheFile* file = TCMS_CacheFileNew((dir / "spectros.res").string().c_str(), 0);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> topics;
    while (const char* t = TCMS_CacheFileTopicScan(file))
        topics.push_back(t);
    EXPECT_EQ(topics, (std::vector<std::string>{"X-Rite eXact", "Gretag EyeOne", "Barbieri Swing"}));
    EXPECT_EQ(TCMS_CacheFileTopicScan(file), nullptr);
    EXPECT_STREQ(TCMS_CacheFileTopicScan(file, 1), "X-Rite eXact");
    TCMS_CacheFileKill(file);
    TCMS_CacheFileKill(nullptr);
    EXPECT_EQ(TCMS_CacheFileNew((dir / "none.res").string().c_str(), 0), nullptr);
    EXPECT_NE(TCMS_GetLastErrorCode(), 0);
    EXPECT_EQ(TCMS_CacheFileNew(nullptr, 0), nullptr);
    EXPECT_EQ(TCMS_CacheFileTopicScan(nullptr), nullptr);
}

TEST(ColvarinMeasuringServices, CalibratorAgreesWithTransicc)
{
    if (!have("transicc"))
        GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    TProcPtr monitor = TCMS_ProcDBNew(demo(), "calibrator");
    ASSERT_TRUE(monitor) << TCMS_GetLastError();
    EXPECT_TRUE(TCMS_ProcDBNew(demo(), "CALIBRATOR"));
    const double xyz[][3] = {{20, 20, 20}, {41.24, 21.26, 1.93}, {35, 40, 10},
                             {15, 10, 40},  {80, 85, 70},       {5, 6, 4}};
    const int n = static_cast<int>(sizeof xyz / sizeof xyz[0]);
    std::string input;
    for (const auto& c : xyz)
        input += NumberText::format("%.4f %.4f %.4f\n", c[0], c[1], c[2]);
    const auto expected = run("transicc -t1 -n -i '*XYZ' -o '*sRGB'", input, 3);
    ASSERT_EQ(static_cast<int>(expected.size()), n);
    for (int i = 0; i < n; ++i) {
        double rgb[3], reached[3];
        ASSERT_EQ(TCMS_ProcFromXYZ(monitor, xyz[i], rgb, nullptr, reached, 0, 1, nullptr), 0);
        for (int c = 0; c < 3; ++c) {
            const double e = expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] / 255.0;
            if (e > 0.001 && e < 0.999) { // clipped channels may land anywhere outside
                EXPECT_NEAR(rgb[c], e, 0.002) << "colour " << i << " channel " << c;
            }
        }
    }
}

// CIE L*a*b* of XYZ relative to a white, written out from the CIE definition.
void cieLab(const double* xyz, const double* white, double* lab)
{
    auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    lab[0] = 116 * fy - 16;
    lab[1] = 500 * (fx - fy);
    lab[2] = 200 * (fy - fz);
}

TEST(ColvarinMeasuringServices, LabProcessOnAWhiteGivesCieLab)
{
    TProcPtr lab = TCMS_ProcLabNew(demo(), 5000.0);
    ASSERT_TRUE(lab);
    EXPECT_EQ(TCMS_ProcIsLabProc(lab), 1);
    double white[3];
    ASSERT_EQ(TCMS_ProcGetWhitePoint(lab, white), 0);
    // CIE daylight at 5000 K: x 0.3457, y 0.3587.
    const double sum = white[0] + white[1] + white[2];
    EXPECT_NEAR(white[0] / sum, 0.3457, 0.0002);
    EXPECT_NEAR(white[1] / sum, 0.3587, 0.0002);
    EXPECT_DOUBLE_EQ(white[1], 100.0);

    const TCgats chart("/usr/share/color/icc/FOGRA39L.ti3");
    if (chart.GetErrorCode() != 0)
        GTEST_SKIP() << "FOGRA39L.ti3 (icc-profiles-free) is not installed";
    double worstFile = 0;
    for (int i = 0; i < chart.GetNrSamples(0); ++i) {
        double xyz[3], fileLab[3], got[3], expected[3];
        ASSERT_EQ(chart.GetXyz(0, i, xyz), 0);
        ASSERT_EQ(chart.GetLab(0, i, fileLab), 0);
        ASSERT_EQ(TCMS_ProcFromXYZ(lab, xyz, got, nullptr, nullptr, 0, 1, nullptr), 0) << i;
        cieLab(xyz, white, expected);
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(got[c], expected[c], 0.01) << "sample " << i << " channel " << c;
            worstFile = std::max(worstFile, std::fabs(got[c] - fileLab[c]));
        }
    }
    EXPECT_LT(worstFile, 0.3); // the file's Lab is rounded and relative to D50
    EXPECT_FALSE(TCMS_ProcLabNew(demo(), 1000.0));
    EXPECT_FALSE(TCMS_ProcLabNew(demo(), std::nan("")));
}

TEST(ColvarinMeasuringServices, PaperRelativeColours)
{
    TProcPtr print = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(print);
    const double device[] = {1, 1, 1, 1, /* a tint */ 0.5, 0.8, 0.9, 1.0};
    double plain[6], asPrinted[6], relative[6];
    ASSERT_EQ(TCMS_ProcToLAB(print, device, plain, nullptr, 2), 0);
    ASSERT_EQ(TCMS_ProcToLAB(print, false, device, asPrinted, nullptr, 2), 0);
    ASSERT_EQ(TCMS_ProcToLAB(print, true, device, relative, nullptr, 2), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(plain[i], asPrinted[i]);
    EXPECT_NEAR(relative[0], 100.0, 1e-6);
    EXPECT_NEAR(relative[1], 0.0, 1e-6);
    EXPECT_NEAR(relative[2], 0.0, 1e-6);
    EXPECT_GT(relative[3], plain[3]);
    // The paper's XYZ maps to the D50 white: every colour's XYZ is scaled by the same factors.
    const double d50[3] = {96.422, 100.0, 82.521};
    double paperXyz[3], tintXyz[3];
    ASSERT_EQ(TCMS_ProcToXYZ(print, device, paperXyz, nullptr, 1), 0);
    ASSERT_EQ(TCMS_ProcToXYZ(print, device + 4, tintXyz, nullptr, 1), 0);
    double scaled[3], expected[3];
    for (int c = 0; c < 3; ++c)
        scaled[c] = tintXyz[c] * d50[c] / paperXyz[c];
    cieLab(scaled, d50, expected);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(relative[3 + c], expected[c], 0.01);
}

TEST(ColvarinMeasuringServices, UniqueNames)
{
    EXPECT_EQ(TCMS_ProcGetUniqueName(demo(), "tempLayoutProfile"), "tempLayoutProfile");
    EXPECT_EQ(TCMS_ProcGetUniqueName(demo(), "Lab"), "Lab_1");
    EXPECT_EQ(TCMS_ProcGetUniqueName(demo(), "fogra39l coated"), "fogra39l coated_1");
    EXPECT_EQ(TCMS_ProcGetUniqueName(TCMSLibraryPtr(), "Lab"), "");
}

int clutResolution(const std::string& profile, const char* tag)
{
    const auto rows = run(std::string("iccdump -v3 -t ") + tag + " '" + profile + "' | grep 'CLUT resolution' | "
                                                                       "sed 's/.*= *//'",
                          "", 1);
    return rows.size() == 1 ? static_cast<int>(rows[0][0]) : -1;
}

TEST(ColvarinMeasuringServices, IccGridPointsAgreeWithIccdump)
{
    if (!have("iccdump"))
        GTEST_SKIP() << "iccdump (argyll) is not installed";
    const std::string profile = (demoRoot() / "profiles" / "FOGRA39L.icc").string();
    TProcPtr print = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(print);
    const int a2b = clutResolution(profile, "A2B0");
    const int b2a = clutResolution(profile, "B2A0");
    ASSERT_GT(a2b, 1);
    ASSERT_GT(b2a, 1);
    EXPECT_EQ(TCMS_ProcICCGetNrOfGridPointsA2B(print), a2b);
    EXPECT_EQ(TCMS_ProcICCGetNrOfGridPointsB2A(print), b2a);
    EXPECT_EQ(TCMS_ProcICCGetNrOfGridPointsA2B(TCMS_ProcLabNew(demo())), TCMS::kErrArgument);
    EXPECT_EQ(TCMS_ProcICCSetForceB2A(TCMS_ProcLabNew(demo()), true), TCMS::kErrArgument);
    // The built-in sRGB monitor profile is a matrix-shaper: no tables.
    EXPECT_EQ(TCMS_ProcICCGetNrOfGridPointsB2A(TCMS_ProcDBNew(demo(), "calibrator")), 0);
}

TEST(ColvarinMeasuringServices, ForcedB2AEqualsTransicc)
{
    if (!have("transicc"))
        GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    const std::string profile = (demoRoot() / "profiles" / "FOGRA39L.icc").string();
    const double lab[][3] = {{95, 0, -2}, {50, 10, -20}, {30, 60, 40}, {70, -40, 60}, {20, 0, 0},
                             {60, 90, -90}, {85, -10, 90}, {10, 5, 5}};
    const int n = static_cast<int>(sizeof lab / sizeof lab[0]);
    std::string input;
    for (const auto& c : lab)
        input += NumberText::format("%.4f %.4f %.4f\n", c[0], c[1], c[2]);
    const auto expected = run("transicc -t3 -n -i '*Lab' -o '" + profile + "'", input, 4);
    ASSERT_EQ(static_cast<int>(expected.size()), n);

    TProcPtr print = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(print);
    ASSERT_EQ(TCMS_ProcICCSetForceB2A(print, true), 0);
    for (int i = 0; i < n; ++i) {
        double device[4];
        ASSERT_EQ(TCMS_ProcFromLAB(print, false, lab[i], device, nullptr, nullptr, 0, {}, 1), 0) << i;
        double xyz[3], viaXyz[4];
        const double d50[3] = {96.422, 100.0, 82.521};
        // XYZ of the Lab colour (D50), for the XYZ form of the same conversion.
        auto finv = [](double t) {
            const double d = 6.0 / 29.0;
            return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
        };
        const double fy = (lab[i][0] + 16) / 116;
        xyz[0] = d50[0] * finv(fy + lab[i][1] / 500);
        xyz[1] = d50[1] * finv(fy);
        xyz[2] = d50[2] * finv(fy - lab[i][2] / 200);
        ASSERT_EQ(TCMS_ProcFromXYZ(print, xyz, viaXyz, nullptr, nullptr, 0, 1, nullptr), 0);
        for (int c = 0; c < 4; ++c) {
            const double e = 1.0 - expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] / 100.0;
            EXPECT_NEAR(device[c], e, 0.001) << "colour " << i << " channel " << c;
            EXPECT_NEAR(viaXyz[c], e, 0.001) << "colour " << i << " channel " << c;
        }
    }
    ASSERT_EQ(TCMS_ProcICCSetForceB2A(print, false), 0);
}

} // namespace

// Observer and illuminant tables (sums and white points), spectrum to XYZ, and agreement with
// ArgyllCMS's spec2cie on the argyll-ref spectra.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct WhiteCase {
    int illuminant, observer;
    double x, z; // Y = 100
    double tolerance;
};

// CIE 15 white points; the 10 nm grid from 380 nm to 730 nm reproduces them to a few hundredths.
const WhiteCase kWhites[] = {
    {kIlluminantD50, kObserver2Degree, 96.42, 82.51, 0.05},
    {kIlluminantD65, kObserver2Degree, 95.04, 108.88, 0.05},
    {kIlluminantA, kObserver2Degree, 109.85, 35.58, 0.05},
    {kIlluminantC, kObserver2Degree, 98.07, 118.22, 0.05},
    {kIlluminantD55, kObserver2Degree, 95.68, 92.14, 0.05},
    {kIlluminantD75, kObserver2Degree, 94.97, 122.61, 0.05},
    {kIlluminantD50, kObserver10Degree, 96.72, 81.43, 0.05},
    {kIlluminantD65, kObserver10Degree, 94.81, 107.32, 0.05},
    {kIlluminantF2, kObserver2Degree, 99.19, 67.39, 0.3},
    {kIlluminantF7, kObserver2Degree, 95.04, 108.75, 0.3},
    {kIlluminantF11, kObserver2Degree, 100.96, 64.35, 0.3},
    {kIlluminantE, kObserver2Degree, 100.0, 100.0, 0.05},
};

class NucleorinWhitePointTest : public ::testing::TestWithParam<WhiteCase> {};

TEST_P(NucleorinWhitePointTest, MatchesCie)
{
    const WhiteCase& c = GetParam();
    const TIlluminant il(c.illuminant);
    const TObserver ob(c.observer);
    const TIlluminantAndObserver pair(&il, &ob, 36);
    double w[3];
    ASSERT_EQ(pair.GetXYZWhite(w), 0);
    EXPECT_NEAR(w[1], 100.0, 1e-9);
    EXPECT_NEAR(w[0], c.x, c.tolerance) << il.GetName();
    EXPECT_NEAR(w[2], c.z, c.tolerance) << il.GetName();
}

INSTANTIATE_TEST_SUITE_P(Cie, NucleorinWhitePointTest, ::testing::ValuesIn(kWhites));

TEST(NucleorinObservers, TableSumsAndPeaks)
{
    // Equal-energy sums of the 10 nm tables (CIE 15 at 10 nm: 21.37, 21.37, 21.37 for 2 degree).
    for (int code : {kObserver2Degree, kObserver10Degree}) {
        const TObserver ob(code);
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < 36; ++i)
            sx += ob.X(i), sy += ob.Y(i), sz += ob.Z(i);
        EXPECT_NEAR(sx, sy, 0.05 * sy) << ob.GetName();
        EXPECT_NEAR(sz, sy, 0.05 * sy) << ob.GetName();
    }
    EXPECT_DOUBLE_EQ(TObserver(kObserver2Degree).Y(18), 0.995); // 560 nm
    EXPECT_FALSE(TObserver(7).IsValid());
    EXPECT_TRUE(TIlluminant("d65").IsValid());
    EXPECT_FALSE(TIlluminant("D93").IsValid());
    // D65 as computed from the daylight components agrees with its table.
    EXPECT_NEAR(TIlluminant(kIlluminantD65).Power(18), 100.0, 1e-9);
}

TEST(NucleorinSpectra, PerfectWhiteAndResampling)
{
    const std::vector<double> wl = {400, 500, 600, 700};
    const TSpectrum flat(wl, {1, 1, 1, 1});
    const TReflectionSpectrum m(flat, nullptr);
    double xyz[3], lab[3];
    ASSERT_EQ(m.GetXYZ(nullptr, nullptr, xyz), 0);
    EXPECT_NEAR(xyz[1], 100.0, 1e-9);
    ASSERT_EQ(m.GetLAB(nullptr, nullptr, nullptr, lab), 0);
    EXPECT_NEAR(lab[0], 100.0, 1e-9);
    EXPECT_NEAR(lab[1], 0.0, 1e-9);
    double start, step;
    int count;
    const std::vector<double> u =
        TSpectrum(wl, {0.1, 0.2, 0.3, 0.4}).GetUniformSpectrum(&start, &step, &count);
    ASSERT_EQ(count, 36);
    EXPECT_EQ(start, 380.0);
    EXPECT_EQ(step, 10.0);
    EXPECT_DOUBLE_EQ(u[0], 0.1);  // held below the first band
    EXPECT_DOUBLE_EQ(u[7], 0.15); // 450 nm, half way from 400 to 500
    EXPECT_DOUBLE_EQ(u[35], 0.4); // held above the last band
    EXPECT_FALSE(TSpectrum(wl, {1, 2}).IsValid());
    const std::vector<double> down = {500, 400};
    EXPECT_FALSE(TSpectrum(down, {1, 2}).IsValid());
}

TEST(NucleorinSpectra, MatchingSpectrumReproducesColour)
{
    const TIlluminantAndObserver pair(nullptr, nullptr, 36);
    const TLabSpace space;
    const double colours[][3] = {{50, 20, -30}, {80, -10, 60}, {30, 0, 0}};
    for (const double* lab : colours) {
        double xyz[3], back[3];
        space.LabToXYZ(lab, xyz);
        std::vector<double> s;
        ASSERT_EQ(pair.CalculateMatchingSpectrum(xyz, nullptr, nullptr, 0, s), 0);
        pair.GridToXYZ(s.data(), back);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(back[c], xyz[c], 1e-3);
        for (double v : s) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    }
}

// Reflectance-like spectra made from the argyll-ref light sources (scaled to a peak of 0.9) are
// converted by spec2cie and by us; the Lab values agree within 0.01 DeltaE.
TEST(NucleorinSpectra, AgreesWithArgyllSpec2cie)
{
    const char* spec2cie = "/usr/bin/spec2cie";
    const std::filesystem::path ref = "/usr/share/color/argyll/ref";
    if (!std::filesystem::exists(spec2cie) || !std::filesystem::exists(ref))
        GTEST_SKIP() << "ArgyllCMS spec2cie or argyll-ref is not installed";
    std::vector<std::vector<double>> spectra;
    for (const auto& entry : std::filesystem::directory_iterator(ref)) {
        if (entry.path().extension() != ".sp")
            continue;
        const TCgats sp(entry.path().c_str());
        if (sp.GetErrorCode() != 0 || !sp.ContainsWaveLengths(0))
            continue;
        std::vector<double> v(sp.GetNrWaveLengths(0));
        ASSERT_EQ(sp.GetSpectrum(0, 0, v.data()), 0);
        const TSpectrum s(sp.GetWaveLengths(0), v);
        std::vector<double> grid = s.GetUniformSpectrum();
        const double peak = *std::max_element(grid.begin(), grid.end());
        for (double& g : grid)
            g = 0.9 * g / peak;
        spectra.push_back(grid);
    }
    ASSERT_GE(spectra.size(), 10u);
    TestSupport::TempDir dir;
    std::string text =
        "CTI3\n\nKEYWORD \"SPECTRAL_BANDS\"\nSPECTRAL_BANDS \"36\"\nKEYWORD \"SPECTRAL_START_NM\"\n"
        "SPECTRAL_START_NM \"380\"\nKEYWORD \"SPECTRAL_END_NM\"\nSPECTRAL_END_NM \"730\"\n"
        "KEYWORD \"SPECTRAL_NORM\"\nSPECTRAL_NORM \"100\"\nKEYWORD \"DEVICE_CLASS\"\n"
        "DEVICE_CLASS \"OUTPUT\"\nKEYWORD \"COLOR_REP\"\nCOLOR_REP \"CMYK_XYZ\"\n";
    text += "NUMBER_OF_FIELDS 44\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z";
    for (int i = 0; i < 36; ++i)
        text += " SPEC_" + std::to_string(380 + 10 * i);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(spectra.size()) + "\nBEGIN_DATA\n";
    for (std::size_t s = 0; s < spectra.size(); ++s) {
        text += std::to_string(s + 1) + " 0 0 0 0 0 0 0";
        for (double v : spectra[s])
            text += " " + NumberText::format("%.8f", 100.0 * v);
        text += "\n";
    }
    text += "END_DATA\n";
    const std::string in = (dir / "in.ti3").string(), out = (dir / "out.ti3").string();
    TestSupport::writeFile(in, text);
    const std::string command =
        std::string(spec2cie) + " -i D50 -o 1931_2 '" + in + "' '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const TCgats argyll(out.c_str());
    ASSERT_EQ(argyll.GetErrorCode(), 0) << argyll.GetErrorMsg();
    ASSERT_TRUE(argyll.ContainsXyz(0));
    std::vector<double> wl;
    for (int i = 0; i < 36; ++i)
        wl.push_back(380 + 10 * i);
    double worst = 0.0;
    for (std::size_t s = 0; s < spectra.size(); ++s) {
        const TReflectionSpectrum m(TSpectrum(wl, spectra[s]), nullptr);
        double lab[3], xyz[3], reference[3], refLab[3];
        ASSERT_EQ(m.GetLAB(nullptr, nullptr, nullptr, lab), 0);
        ASSERT_EQ(m.GetXYZ(nullptr, nullptr, xyz), 0);
        ASSERT_EQ(argyll.GetXyz(0, static_cast<int>(s), reference), 0);
        double white[3];
        TIlluminantAndObserver(nullptr, nullptr, 36).GetXYZWhite(white);
        TLabSpace(white).XYZToLab(reference, refLab);
        worst = std::max(worst, TLabSpace::CalcDeltaE(lab, refLab, kDeltaE76));
    }
    EXPECT_LT(worst, 0.01) << "largest DeltaE to spec2cie";
}

} // namespace

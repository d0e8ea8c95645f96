// The matching spectrum on real characterisation data: every colour of two reference charts
// (icc-profiles-free) is reproduced by a spectrum within 0 to 1, and ArgyllCMS's spec2cie
// computes the same colours from those spectra (the simulated instrument measures real charts
// through these spectra).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace {

// The spectra as a CTI3 file that spec2cie reads (percent, 380 to 730 nm).
std::string spectralFile(const std::vector<std::vector<double>>& spectra)
{
    std::string text =
        "CTI3\n\nKEYWORD \"SPECTRAL_BANDS\"\nSPECTRAL_BANDS \"36\"\nKEYWORD \"SPECTRAL_START_NM\"\n"
        "SPECTRAL_START_NM \"380\"\nKEYWORD \"SPECTRAL_END_NM\"\nSPECTRAL_END_NM \"730\"\n"
        "KEYWORD \"SPECTRAL_NORM\"\nSPECTRAL_NORM \"100\"\nKEYWORD \"DEVICE_CLASS\"\n"
        "DEVICE_CLASS \"OUTPUT\"\nKEYWORD \"COLOR_REP\"\nCOLOR_REP \"CMYK_XYZ\"\n"
        "NUMBER_OF_FIELDS 44\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z";
    for (int i = 0; i < 36; ++i)
        text += " SPEC_" + std::to_string(380 + 10 * i);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(spectra.size()) + "\nBEGIN_DATA\n";
    for (std::size_t s = 0; s < spectra.size(); ++s) {
        text += std::to_string(s + 1) + " 0 0 0 0 0 0 0";
        for (double v : spectra[s])
            text += " " + NumberText::format("%.8f", 100.0 * v);
        text += "\n";
    }
    return text + "END_DATA\n";
}

TEST(NucleorinMatchingSpectrum, ReproducesReferenceCharts)
{
    const std::filesystem::path icc = "/usr/share/color/icc";
    const char* spec2cie = "/usr/bin/spec2cie";
    const bool haveArgyll = std::filesystem::exists(spec2cie);
    const TIlluminantAndObserver pair(nullptr, nullptr, 36);
    double white[3];
    ASSERT_EQ(pair.GetXYZWhite(white), 0);
    const TLabSpace space(white);
    int charts = 0;
    for (const char* name : {"FOGRA39L.ti3", "TR003.ti3"}) {
        const TCgats chart((icc / name).c_str());
        if (chart.GetErrorCode() != 0)
            continue;
        ++charts;
        ASSERT_TRUE(chart.ContainsXyz(0)) << name;
        std::vector<std::vector<double>> spectra;
        std::vector<std::vector<double>> targets;
        double worst = 0.0;
        for (int i = 0; i < chart.GetNrSamples(0); ++i) {
            double xyz[3], back[3], lab[3], labBack[3];
            ASSERT_EQ(chart.GetXyz(0, i, xyz), 0);
            std::vector<double> s;
            ASSERT_EQ(pair.CalculateMatchingSpectrum(xyz, nullptr, nullptr, 0, s), 0) << name << " " << i;
            ASSERT_EQ(s.size(), 36u);
            for (double v : s) {
                ASSERT_GE(v, 0.0) << name << " " << i;
                ASSERT_LE(v, 1.0) << name << " " << i;
            }
            pair.GridToXYZ(s.data(), back);
            space.XYZToLab(xyz, lab);
            space.XYZToLab(back, labBack);
            worst = std::max(worst, TLabSpace::CalcDeltaE(lab, labBack, kDeltaE76));
            spectra.push_back(s);
            targets.emplace_back(lab, lab + 3);
        }
        EXPECT_LT(worst, 0.01) << name;
        if (!haveArgyll)
            continue;
        TestSupport::TempDir dir;
        const std::string in = (dir / "in.ti3").string(), out = (dir / "out.ti3").string();
        TestSupport::writeFile(in, spectralFile(spectra));
        const std::string command = std::string(spec2cie) + " -i D50 -o 1931_2 '" + in + "' '" + out + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const TCgats argyll(out.c_str());
        ASSERT_EQ(argyll.GetErrorCode(), 0) << argyll.GetErrorMsg();
        double worstArgyll = 0.0;
        for (std::size_t s = 0; s < spectra.size(); ++s) {
            double reference[3], refLab[3];
            ASSERT_EQ(argyll.GetXyz(0, static_cast<int>(s), reference), 0);
            space.XYZToLab(reference, refLab);
            worstArgyll = std::max(worstArgyll, TLabSpace::CalcDeltaE(targets[s].data(), refLab, kDeltaE76));
        }
        EXPECT_LT(worstArgyll, 0.05) << name << ": largest DeltaE of spec2cie to the chart's colours";
    }
    if (charts == 0)
        GTEST_SKIP() << "the reference charts of icc-profiles-free are not installed";
}

} // namespace

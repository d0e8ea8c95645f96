// The tristimulus rule's tint values of the test helper against hand-worked numbers.
#include <TestSupport/TintValues.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::LabColour;

TEST(TestSupportTintValues, EndsOfTheScaleAndAHandWorkedGrey)
{
    const LabColour paper{95.0, 0.0, -2.0}, cyan{55.0, -37.0, -50.0}, black{16.0, 0.0, 0.0};
    for (bool isCyan : {true, false}) {
        const LabColour& solid = isCyan ? cyan : black;
        const TestSupport::TintValues atSolid =
            TestSupport::tristimulusTintValues(paper, solid, solid, isCyan);
        EXPECT_NEAR(atSolid.dotArea, 100.0, 1e-9);
        EXPECT_NEAR(atSolid.deltaEPS, 100.0, 1e-9);
        EXPECT_NEAR(atSolid.sctv, 100.0, 1e-9);
        const TestSupport::TintValues atPaper =
            TestSupport::tristimulusTintValues(paper, solid, paper, isCyan);
        EXPECT_NEAR(atPaper.dotArea, 0.0, 1e-9);
        EXPECT_NEAR(atPaper.deltaEPS, 0.0, 1e-9);
        EXPECT_NEAR(atPaper.density, 0.0, 1e-12);
    }
    // L* 50 of a neutral grey is Y = ((50 + 16) / 116)^3 = 0.184187 of the white, density
    // 0.734740, read through Y (all three densities alike); against paper L* 100 (density 0).
    const TestSupport::TintValues grey =
        TestSupport::tristimulusTintValues({100.0, 0.0, 0.0}, {16.0, 0.0, 0.0}, {50.0, 0.0, 0.0}, false);
    EXPECT_EQ(grey.filter, 'Y');
    EXPECT_NEAR(grey.density, 0.734740, 1e-5);
    // Murray-Davies: (1 - 10^-0.734740) / (1 - 10^-D(16)), D(16) = -log10(((16 + 16) / 116)^3).
    const double solidDensity = -3.0 * std::log10(32.0 / 116.0);
    EXPECT_NEAR(grey.dotArea, 100.0 * (1.0 - 0.184187) / (1.0 - std::pow(10.0, -solidDensity)), 1e-3);
    // The CIE 1976 difference of greys is their L* difference; ISO 20654's V of a grey is L*.
    EXPECT_NEAR(grey.deltaEPS, 100.0 * 50.0 / 84.0, 1e-9);
    EXPECT_NEAR(grey.sctv, 100.0 * 50.0 / 84.0, 1e-9);
}

TEST(TestSupportTintValues, ShownTextsWithinTheirLastDigit)
{
    const TestSupport::TintValues values{0.1234, 'X', 50.04, 47.96, 52.0};
    EXPECT_EQ(TestSupport::tintValuesDiffer(values, {"0.123 (X)", "    50.0%", "    48.0%", "    52.0%"}),
              "");
    EXPECT_NE(TestSupport::tintValuesDiffer(values, {"0.123 (Y)", "    50.0%", "    48.0%", "    52.0%"}),
              "");
    EXPECT_NE(TestSupport::tintValuesDiffer(values, {"0.123 (X)", "    50.3%", "    48.0%", "    52.0%"}),
              "");
    EXPECT_NE(TestSupport::tintValuesDiffer(values, {"0.123 (X)", "--", "    48.0%", "    52.0%"}), "");
    EXPECT_NE(TestSupport::tintValuesDiffer(values, {"", "    50.0%", "    48.0%", "    52.0%"}), "");
}

} // namespace

// The gray target: the G7 aim of GRACoL, the linear aim, user gray patches, the gray
// composition between keys, desired samples with and without measured paper and solid, the
// outside profile, ink solids, the Lab matrices and the texts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <PressCurves/Matrix.h>

#include "CVCALC_CGrayTarget_i.h"

using namespace CorvaneCalculator;
using CorvaneLib_Calibration::Matrix;

namespace {

const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};

CVCALC_CColorSample labSample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab lab(L, a, b);
    s.setSampleWithNoPaperInfo(lab, lab.toXYZ(), 3, nullptr, false, 1);
    return s;
}

void expectLab(const CVCALC_CColorSample& s, double L, double a, double b, double tolerance)
{
    EXPECT_NEAR(s.getLab().L, L, tolerance);
    EXPECT_NEAR(s.getLab().a, a, tolerance);
    EXPECT_NEAR(s.getLab().b, b, tolerance);
}

class BrimtalGrayTarget : public ::testing::Test {
protected:
    CErrorHandler handler;
    CVCALC_CGrayTarget_i target{&handler};
};

TEST_F(BrimtalGrayTarget, GracolG7Aim)
{
    ASSERT_EQ(target.SetGrayProfileToGRACOLSpec(kCMY), 0) << handler.GetEventString();
    EXPECT_EQ(target.GetGrayTargetType(), 2);
    // 26 patches handed over: 21 tones, paper, three solids and the gray solid. The profile
    // keeps one patch per composition, and paper and gray solid are the compositions of tones 0
    // and 1: 24 remain, the first of each pair kept.
    EXPECT_EQ(target.GetCMYProfile().mProfilePatches.size(), 24u);
    EXPECT_EQ(target.GetGrayCompositions().size(), 21u);

    struct Case {
        double tone, L, b;
    };
    const Case cases[] = {{0.0, 95.0, -2.0},     {0.05, 90.942, -1.887}, {0.25, 75.516, -1.459},
                          {0.5, 57.390, -0.955}, {0.75, 39.401, -0.456}, {1.0, 23.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone);
        CVCALC_CGray_element element;
        CVCALC_CColorSample sample;
        ASSERT_EQ(target.GetGrayDesiredValue(1.0, c.tone, nullptr, nullptr, element, sample), 0);
        expectLab(sample, c.L, 0.0, c.b, 0.0006);
        EXPECT_DOUBLE_EQ(element.getGrayTint(), c.tone);
        EXPECT_DOUBLE_EQ(element.getGrayComposition()[0], c.tone);
    }

    std::vector<CVCALC_CInk> inks;
    int kind = -1;
    std::string source, condition, standard, paper;
    target.GetGrayTargetInfo(inks, kind, source, condition, standard, paper);
    EXPECT_EQ(inks, kCMY);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(source, "");
    EXPECT_EQ(condition, "CIE 1976 (L*,a*,b*) color space (CIELAB)");
    EXPECT_EQ(standard, "GRACol G7");
    EXPECT_EQ(paper, "ISO 12647-2 PT1&2");

    std::vector<CVCALC_CColorSample> solids;
    ASSERT_EQ(target.GetSolidsGreyInks(kCMY, solids), 0);
    ASSERT_EQ(solids.size(), 3u);
    expectLab(solids[0], 55.0, -37.0, -50.0, 1e-9);
    expectLab(solids[1], 48.0, 74.0, -3.0, 1e-9);
    expectLab(solids[2], 89.0, -5.0, 93.0, 1e-9);
    EXPECT_EQ(target.GetSolidsGreyInks({CVCALC_CInk::BlackInk()}, solids), -1);
    EXPECT_STREQ(handler.GetEventString(), "Ink black (process) not in profile\n");
}

TEST_F(BrimtalGrayTarget, GracolNeedsThreeInks)
{
    EXPECT_EQ(target.SetGrayProfileToGRACOLSpec({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}), -907);
    EXPECT_EQ(target.GetGrayTargetType(), 0);
    EXPECT_TRUE(target.GetGrayCompositions().empty());
}

TEST_F(BrimtalGrayTarget, LinearAimAddsTwentyOneTones)
{
    const CVCALC_CLab paper(94.0, 1.0, -3.0);
    const CVCALC_CLab solid(25.0, 2.0, 1.0);
    std::vector<CVCALC_CColorComposition> solids;
    std::vector<CVCALC_CColorSample> samples;
    for (unsigned int i = 0; i < 3; ++i) {
        solids.emplace_back(3, i, 1.0);
        samples.push_back(labSample(50.0 + i, 10.0 * i, -10.0 * i));
    }
    ASSERT_EQ(target.SetGrayProfileToLinear(1.0, kCMY, paper, solid, solids, samples, "ignored", "my paper"), 0)
        << handler.GetEventString();
    EXPECT_EQ(target.GetCMYProfile().mProfilePatches.size(), 3u + 21u);
    EXPECT_EQ(target.GetGrayTargetType(), 1);
    std::vector<CVCALC_CInk> inks;
    int kind = -1;
    std::string source, condition, standard, paperText;
    target.GetGrayTargetInfo(inks, kind, source, condition, standard, paperText);
    EXPECT_EQ(standard, "Relative to paper");
    EXPECT_EQ(condition, "CIE 1976 (L*,a*,b*) color space (CIELAB)");
    EXPECT_EQ(paperText, "my paper");

    // Desired values follow the neutral gray between the profile's paper and solid.
    CVCALC_GrayDesiredValues values{{CVCALC_CGray_element(0.3, CVCALC_CColorComposition(3)), CVCALC_CColorSample()}};
    ASSERT_EQ(target.GetGrayPatches(1.0, CVCALC_CColorSample(), CVCALC_CColorSample(), values), 0);
    ASSERT_EQ(values.size(), 1u);
    const CVCALC_CLab expected = cvcalc_calcNeutralGrayLab(1.0, paper, solid, 0.3);
    expectLab(values.begin()->second, expected.L, expected.a, expected.b, 1e-9);
    // A measured paper and solid take their place.
    const CVCALC_CColorSample measuredPaper = labSample(92.0, 0.0, 0.0);
    const CVCALC_CColorSample measuredSolid = labSample(30.0, 0.0, 0.0);
    ASSERT_EQ(target.GetGrayPatches(1.0, measuredPaper, measuredSolid, values), 0);
    const CVCALC_CLab measured = cvcalc_calcNeutralGrayLab(1.0, measuredPaper.getLab(), measuredSolid.getLab(), 0.3);
    expectLab(values.begin()->second, measured.L, measured.a, measured.b, 1e-9);
    EXPECT_EQ(target.toString(1, nullptr), "<p>Gray balance aim linear, relative to paper</p>\n");
}

// A user-defined target over CMY with gray patches at 0.3, 0.302 and 0.6.
void userTarget(CVCALC_CGrayTarget_i& target, CErrorHandler& handler)
{
    std::vector<CVCALC_CColorComposition> solids;
    std::vector<CVCALC_CColorSample> samples;
    for (unsigned int i = 0; i < 3; ++i) {
        solids.emplace_back(3, i, 1.0);
        samples.push_back(labSample(50.0, 0.0, 0.0));
    }
    ASSERT_EQ(target.SetGrayProfileToUserDefined(kCMY, labSample(95.0, 0.0, -2.0), labSample(20.0, 0.0, 0.0), solids,
                                                 samples, "cond", "std", "paper"),
              0)
        << handler.GetEventString();
    const CVCALC_GrayDesiredValues patches{
        {CVCALC_CGray_element(0.3, CVCALC_CColorComposition(std::string("0.3 0.2 0.25"))), labSample(70, 1, 1)},
        {CVCALC_CGray_element(0.302, CVCALC_CColorComposition(std::string("0.302 0.21 0.26"))), labSample(69, 1, 1)},
        {CVCALC_CGray_element(0.6, CVCALC_CColorComposition(std::string("0.6 0.5 0.55"))), labSample(45, 2, 2)}};
    ASSERT_EQ(target.UpdateGrayTargetWithUserDefinedGrayPatches(patches, nullptr, nullptr), 0)
        << handler.GetEventString();
}

TEST_F(BrimtalGrayTarget, GrayCompositionBrackets)
{
    userTarget(target, handler);
    ASSERT_EQ(target.GetGrayCompositions().size(), 5u); // 0, 0.3, 0.302, 0.6 and 1
    struct Case {
        double tone;
        const char* expected;
    };
    const Case cases[] = {
        {1.5, "1 1 1"},               // above 1: the largest key
        {-0.2, "0 0 0"},              // below 0: the smallest
        {0.59995, "0.6 0.5 0.55"},    // within 0.0001 of a key
        {0.60005, "0.6 0.5 0.55"},
        {0.301, "0.302 0.21 0.26"},   // keys closer than 0.005: the upper one
        {0.15, "0.15 0.1 0.125"},     // halfway between 0 and 0.3
        {0.8, "0.8 0.75 0.775"},      // halfway between 0.6 and 1
    };
    for (const Case& c : cases) {
        const CVCALC_CColorComposition expected{std::string(c.expected)};
        const CVCALC_CColorComposition found = target.GetGrayComposition(c.tone);
        ASSERT_EQ(found.GetNumComponents(), 3u);
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_NEAR(found[i], expected[i], 1e-12) << c.tone << " component " << i;
    }
    // The desired sample between keys mixes the profile's Lab of both.
    CVCALC_CGray_element element;
    CVCALC_CColorSample sample;
    ASSERT_EQ(target.GetGrayDesiredValue(1.0, 0.45, nullptr, nullptr, element, sample), 0);
    const double w = (0.45 - 0.302) / (0.6 - 0.302);
    expectLab(sample, (1 - w) * 69 + w * 45, (1 - w) * 1 + w * 2, (1 - w) * 1 + w * 2, 1e-9);
    EXPECT_EQ(target.toString(1, "unused"), "<p>Target Type: GRAYTARGET_USER</p>\n");
    EXPECT_EQ(target.toString(0, "unused"), "");
}

TEST_F(BrimtalGrayTarget, EmptyMapGivesZerosPerGrayInk)
{
    const CVCALC_CColorComposition none = target.GetGrayComposition(0.5);
    EXPECT_EQ(none.GetNumComponents(), 3u);
    const std::vector<CVCALC_CInk> four{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                        CVCALC_CInk::BlackInk()};
    target.Reset(&four);
    const CVCALC_CColorComposition zeros = target.GetGrayComposition(0.5);
    ASSERT_EQ(zeros.GetNumComponents(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(zeros[i], 0.0);
    CVCALC_CGray_element element;
    CVCALC_CColorSample sample;
    EXPECT_EQ(target.GetGrayDesiredValue(1.0, 0.5, nullptr, nullptr, element, sample), 0);
    EXPECT_LE(sample.getNumMeasurements(), 0);
}

TEST_F(BrimtalGrayTarget, UserPatchesOnOtherKindsChangeNothing)
{
    ASSERT_EQ(target.SetGrayProfileToGRACOLSpec(kCMY), 0);
    const CVCALC_GrayDesiredValues patches{
        {CVCALC_CGray_element(0.4, CVCALC_CColorComposition(std::string("0.4 0.1 0.1"))), labSample(60, 9, 9)}};
    EXPECT_EQ(target.SetUserDefinedGrayPatches(patches), 0);
    EXPECT_EQ(target.UpdateGrayTargetWithUserDefinedGrayPatches(patches, nullptr, nullptr), 0);
    EXPECT_EQ(target.GetGrayCompositions().size(), 21u);
    EXPECT_EQ(target.GetCMYProfile().mProfilePatches.size(), 24u);
}

TEST_F(BrimtalGrayTarget, EmptySamplesKeepTheAim)
{
    ASSERT_EQ(target.SetGrayProfileToGRACOLSpec(kCMY), 0);
    const CVCALC_GrayDesiredValues tones{
        {CVCALC_CGray_element(0.5, CVCALC_CColorComposition(3)), CVCALC_CColorSample()}};
    // No paper, or a sample within 0.01 of Lab 0: the aim stays.
    const CVCALC_CColorSample nearZero = labSample(0.005, -0.005, 0.0);
    const CVCALC_CColorSample paper = labSample(93.0, 1.0, -4.0);
    const CVCALC_CColorSample solid = labSample(20.0, 3.0, 2.0);
    for (const CVCALC_CColorSample* s : {&nearZero}) {
        CVCALC_GrayDesiredValues values = tones;
        ASSERT_EQ(target.GetGrayPatches(1.0, paper, *s, values), 0);
        expectLab(values.begin()->second, 57.390, 0.0, -0.955, 0.0006);
        values = tones;
        ASSERT_EQ(target.GetGrayPatches(1.0, *s, solid, values), 0);
        expectLab(values.begin()->second, 57.390, 0.0, -0.955, 0.0006);
    }
    // Measured: the aim's offset from its paper-to-solid line carried to the measured line, whose
    // solid is made neutral first (same L*, a* = b* = 0).
    CVCALC_GrayDesiredValues values = tones;
    ASSERT_EQ(target.GetGrayPatches(1.0, paper, solid, values), 0);
    const double t = 0.5;
    auto carried = [t](double aim, double p0, double s0, double p, double s) {
        return aim - (p0 + (s0 - p0) * t) + (p + (s - p) * t);
    };
    expectLab(values.begin()->second, carried(57.390, 95.0, 23.0, 93.0, 20.0), carried(0.0, 0.0, 0.0, 1.0, 0.0),
              carried(-0.955, -2.0, 0.0, -4.0, 0.0), 0.0006);
}

TEST_F(BrimtalGrayTarget, OutsideProfile)
{
    ASSERT_EQ(target.SetGrayProfileFromExtProfile("FOGRA39L coated", kCMY), 0) << handler.GetEventString();
    EXPECT_EQ(target.GetGrayTargetType(), 3);
    EXPECT_EQ(target.GetSourceName(), "FOGRA39L coated");
    const auto& map = target.GetGrayCompositionMap();
    ASSERT_GE(map.size(), 3u);
    EXPECT_EQ(map.begin()->first, 0.0);
    EXPECT_EQ(map.rbegin()->first, 1.0);
    // The profile's paper and its three-colour solid (FOGRA39L: about 95, 0, -2 and 23, 0, 0).
    CVCALC_CColorSample paper, solid;
    ASSERT_TRUE(target.GetPaperSample(paper));
    ASSERT_TRUE(target.GetGraySolidSample(solid));
    expectLab(paper, 95.0, 0.0, -2.0, 0.6);
    EXPECT_NEAR(solid.getLab().L, 23.0, 1.5);
    EXPECT_EQ(target.toString(2, nullptr),
              "<p>Gray balance aim from desired printing condition FOGRA39L coated, relative to measured paper and "
              "solid.</p>\n");

    // The default desired printing condition of a new setup is the same print process.
    CVCALC_CGrayTarget_i defaultTarget(&handler);
    ASSERT_EQ(defaultTarget.SetGrayProfileFromExtProfile("crom_offs", kCMY), 0) << handler.GetEventString();
    EXPECT_EQ(defaultTarget.GetGrayCompositionMap().size(), map.size());
    EXPECT_NEAR(defaultTarget.GetGrayComposition(0.5)[1], target.GetGrayComposition(0.5)[1], 1e-12);

    handler.ClearEvent();
    handler.SetDetailLevel(1); // appended lines are kept
    EXPECT_LT(target.SetGrayProfileFromExtProfile("no such process", kCMY), 0);
    EXPECT_NE(std::string(handler.GetEventString()).find("Error in CVCALC_CProfile_i::LoadProfile()"),
              std::string::npos)
        << handler.GetEventString();
    EXPECT_EQ(target.GetGrayTargetType(), 0);
}

TEST_F(BrimtalGrayTarget, LabMatricesAndCompositionChange)
{
    ASSERT_EQ(target.SetGrayProfileToGRACOLSpec(kCMY), 0);
    const CVCALC_CLab paper(95.0, 0.0, -2.0);
    const std::vector<CVCALC_CLab> solids{{55.0, -37.0, -50.0}, {48.0, 74.0, -3.0}, {89.0, -5.0, 93.0}};
    Matrix differences(0, 0);
    ASSERT_EQ(target.GetSolidLabDifferences(paper, solids, differences), 0);
    ASSERT_EQ(differences.GetRows(), 3);
    ASSERT_EQ(differences.GetCols(), 3);
    EXPECT_EQ(differences[0][1], 48.0 - 95.0);
    EXPECT_EQ(differences[2][2], 93.0 + 2.0);
    Matrix inverse(0, 0);
    ASSERT_EQ(target.GetLabToCompositionMatrix(paper, solids, inverse), 0);
    const Matrix identity = Matrix::Multiply(inverse, differences);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(identity[r][c], r == c ? 1.0 : 0.0, 1e-12);
    // A Lab change made of 0.1 cyan and -0.2 yellow gives that composition change.
    const double delta[3] = {0.1 * differences[0][0] - 0.2 * differences[0][2],
                             0.1 * differences[1][0] - 0.2 * differences[1][2],
                             0.1 * differences[2][0] - 0.2 * differences[2][2]};
    CVCALC_CColorComposition change;
    ASSERT_EQ(target.GetCompositionChange(inverse, delta, change), 0);
    EXPECT_NEAR(change[0], 0.1, 1e-12);
    EXPECT_NEAR(change[1], 0.0, 1e-12);
    EXPECT_NEAR(change[2], -0.2, 1e-12);

    // Singular solids (two alike) and too few solids give the empty matrix: -1.
    const std::vector<std::vector<CVCALC_CLab>> bad{{solids[0], solids[0], solids[2]}, {solids[0]}};
    for (const auto& s : bad) {
        handler.ClearEvent();
        Matrix m(3, 3);
        ASSERT_EQ(target.GetLabToCompositionMatrix(paper, s, m), 0);
        EXPECT_EQ(m.GetRows(), 0);
        EXPECT_EQ(target.GetCompositionChange(m, delta, change), -1);
    }
    EXPECT_STREQ(handler.GetEventString(), "Profile with Lab values of solids components not setup correctly\n");
    handler.ClearEvent();
    EXPECT_EQ(target.GetCompositionChange(differences = Matrix(3, 2), delta, change), -2);
    EXPECT_STREQ(handler.GetEventString(), "Matrix with Delta C,M,Y to Delta Lab coefficients not setup correctly\n");
}

TEST_F(BrimtalGrayTarget, CopiesAndInkSolids)
{
    userTarget(target, handler);
    CVCALC_CGrayTarget_i copy(target);
    EXPECT_EQ(copy.GetGrayTargetType(), 0);
    EXPECT_EQ(copy.GetGrayCompositions().size(), 5u);
    EXPECT_EQ(copy.GetCMYProfile().mProfilePatches.size(), target.GetCMYProfile().mProfilePatches.size());
    CVCALC_CGrayTarget_i other(&handler);
    other = target;
    EXPECT_EQ(other.GetGrayComposition(0.45)[1], target.GetGrayComposition(0.45)[1]);

    // New ink solids change the profile's samples in place.
    ASSERT_EQ(copy.ChangeCMYInkSolids({CVCALC_CInk::MagentaInk()}, {labSample(47.0, 75.0, -2.0)}), 0);
    std::vector<CVCALC_CColorSample> solids;
    ASSERT_EQ(copy.GetSolidsGreyInks(kCMY, solids), 0);
    expectLab(solids[1], 47.0, 75.0, -2.0, 1e-9);
    expectLab(solids[0], 50.0, 0.0, 0.0, 1e-9);
    EXPECT_EQ(copy.GetGrayTargetType(), 0);
}

} // namespace

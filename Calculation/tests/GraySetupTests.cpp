// The gray balance setup: the interface's slot order, the default setup, the desired gray
// values per measurement type, setting and changing the target kind, solids, paper and solid.
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <TestSupport/Files.h>

#include "CVCALC_CGraySetup_i.h"

using namespace CorvaneCalculator;

namespace {

const std::vector<CVCALC_CInk> kGraySetupCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};

CVCALC_CColorSample graySetupSample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab lab(L, a, b);
    s.setSampleWithNoPaperInfo(lab, lab.toXYZ(), 3, nullptr, false, 1);
    return s;
}

std::vector<double> tonesOf(const CVCALC_CGraySetup_i& setup, int type)
{
    std::vector<double> tones;
    for (const auto& entry : *setup.GetDesiredValues(type))
        tones.push_back(entry.first.getGrayTint());
    return tones;
}

// The virtual-table slot of a member function (Itanium C++ ABI: offset in bytes plus one).
template <typename F> std::ptrdiff_t slotOf(F member)
{
    struct Representation {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    } r;
    static_assert(sizeof(member) == sizeof(r), "Itanium member function pointer");
    std::memcpy(&r, &member, sizeof(r));
    return (r.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(BrimtalGraySetupInterface, SlotOrder)
{
    using S = CVCALC_CGraySetup;
    const std::ptrdiff_t slots[] = {
        slotOf(&S::GetGrayTargetInfo),    slotOf(&S::GetGrayTargetType),    slotOf(&S::SetGrayTarget),
        slotOf(&S::ChangeGrayTarget),     slotOf(&S::GetGrayTargetColorSpace), slotOf(&S::GetGrayInks),
        slotOf(&S::SetSolidsGreyInks),    slotOf(&S::GetSolidsGreyInks),    slotOf(&S::GetPaperSolid),
        slotOf(&S::SetPaperSolid),        slotOf(&S::GetGrayDesiredValues), slotOf(&S::SetGrayDesiredValues),
        slotOf(&S::GetNumGrayDesiredValues), slotOf(&S::HasGrayDesiredValue), slotOf(&S::GetGrayComposition),
        slotOf(&S::GetGrayDesiredValue),  slotOf(&S::toString)};
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(sizeof(slots) / sizeof(slots[0])); ++i)
        EXPECT_EQ(slots[i], i);
}

class BrimtalGraySetup : public ::testing::Test {
protected:
    CErrorHandler handler;
    CVCALC_CGraySetup_i setup{&handler, {}};
};

TEST_F(BrimtalGraySetup, FreshSetupAndThinSlots)
{
    for (const EMeasurementType type : {eMeasurementTestChart, eMeasurementControlStrip, eMeasurementFromCGATS})
        EXPECT_EQ(setup.GetNumGrayDesiredValues(type), 0);
    EXPECT_TRUE(setup.HasGrayDesiredValue(eMeasurementFromCGATS, 0.37));
    EXPECT_FALSE(setup.HasGrayDesiredValue(eMeasurementTestChart, 0.5));
    EXPECT_DOUBLE_EQ(setup.GetSampleSpread(), 0.25);
    EXPECT_TRUE(setup.GetGrayInks().empty());
    EXPECT_EQ(setup.toString(0, "Gray"), "");

    // Assigning through the interface copies nothing.
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    CVCALC_CGraySetup_i other(&handler, {});
    CVCALC_CGraySetup& a = other;
    const CVCALC_CGraySetup& b = setup;
    a = b;
    EXPECT_EQ(other.GetNumGrayDesiredValues(eMeasurementTestChart), 0);
    EXPECT_TRUE(other.GetGrayInks().empty());
}

TEST_F(BrimtalGraySetup, DefaultSetupHasTheG7Aim)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0) << handler.GetEventString();
    EXPECT_EQ(setup.GetGrayInks(), kGraySetupCMY);
    EXPECT_EQ(setup.GetGrayTargetType(), 2);
    EXPECT_EQ(tonesOf(setup, eMeasurementTestChart), (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(tonesOf(setup, eMeasurementControlStrip), (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(setup.GetNumGrayDesiredValues(eMeasurementTestChart), 2);
    EXPECT_EQ(setup.GetNumGrayDesiredValues(eMeasurementControlStrip), 3);
    EXPECT_EQ(setup.GetNumGrayDesiredValues(eMeasurementFromCGATS), 0);
    EXPECT_TRUE(setup.HasGrayDesiredValue(eMeasurementControlStrip, 0.75));
    EXPECT_TRUE(setup.HasGrayDesiredValue(eMeasurementTestChart, 0.50005));
    EXPECT_FALSE(setup.HasGrayDesiredValue(eMeasurementTestChart, 0.75));

    const CVCALC_CColorSample& half =
        setup.GetDesiredValues(eMeasurementTestChart)->find(CVCALC_CGray_element(0.5, CVCALC_CColorComposition(3)))->second;
    EXPECT_NEAR(half.getLab().L, 57.390, 0.0006);
    EXPECT_NEAR(half.getLab().a, 0.0, 1e-9);
    EXPECT_NEAR(half.getLab().b, -0.955, 0.0006);

    CVCALC_GrayDesiredValues values;
    ASSERT_EQ(setup.GetGrayDesiredValues(1.0, eMeasurementControlStrip, values), 0);
    EXPECT_EQ(values.size(), 3u);
    CVCALC_CColorSample paper, solid;
    ASSERT_EQ(setup.GetPaperSolid(paper, solid), 0);
    EXPECT_DOUBLE_EQ(paper.getLab().L, 95.0);
    EXPECT_DOUBLE_EQ(solid.getLab().L, 23.0);
    EXPECT_EQ(setup.GetGrayInkProfileIndex(CVCALC_CInk::MagentaInk()), 1);
    EXPECT_EQ(setup.GetGrayInkProfileIndex(CVCALC_CInk::BlackInk()), -1);
    EXPECT_EQ(setup.toString(1, "Gray Balance"),
              "<u><b>Gray Balance</b></u><br/>\n<p>Target Type: GRAYTARGET_GRACOLG7</p>\n<br/>\n");

    std::string text;
    double minL, maxL, minA, maxA, minB, maxB;
    int code = 0;
    setup.GetGrayTargetColorSpace(text, minL, maxL, minA, maxA, minB, maxB, code);
    EXPECT_EQ(text, "CIE 1976 (L*,a*,b*) color space (CIELAB)");
    EXPECT_EQ(std::vector<double>({minL, maxL, minA, maxA, minB, maxB}),
              (std::vector<double>{0, 100, -100, 100, -100, 100}));
    EXPECT_EQ(code, 1);
}

TEST_F(BrimtalGraySetup, EvenlySpacedTones)
{
    const std::pair<int, std::vector<double>> cases[] = {
        {3, {0.25, 0.5, 0.75}}, {1, {0.5}}, {2, {0.25, 0.5}}, {0, {}}};
    for (const auto& c : cases) {
        ASSERT_EQ(setup.InitGraySetupToGracolDefaults(&kGraySetupCMY, c.first, c.first), 0);
        EXPECT_EQ(tonesOf(setup, eMeasurementTestChart), c.second) << c.first;
    }
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(&kGraySetupCMY, 4, 2), 0);
    EXPECT_EQ(tonesOf(setup, eMeasurementTestChart), (std::vector<double>{0.2, 0.4, 0.6, 0.8}));
    EXPECT_EQ(tonesOf(setup, eMeasurementControlStrip), (std::vector<double>{1.0 / 3.0, 2.0 / 3.0}));
}

TEST_F(BrimtalGraySetup, UserKindFindsStoredTonesOnly)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    int kind = 0;
    ASSERT_EQ(setup.ChangeGrayTarget(kGraySetupCMY, kind, "", "cond", "std", "paper"), 0) << handler.GetEventString();
    EXPECT_EQ(setup.GetGrayTargetType(), 0);
    CVCALC_CGray_element element;
    CVCALC_CColorSample sample;
    ASSERT_EQ(setup.GetGrayDesiredValue(1.0, 0.50005, element, sample), 0);
    EXPECT_DOUBLE_EQ(element.getGrayTint(), 0.5);
    EXPECT_NEAR(sample.getLab().L, 57.390, 0.0006);
    EXPECT_EQ(setup.GetGrayDesiredValue(1.0, 0.4, element, sample), -301);
    EXPECT_STREQ(handler.GetEventString(), "Gray Tint 40.0% not found/setup\n");

    // The user's values are the target's gray patches; a measured paper and solid carry them.
    const CVCALC_CColorSample paper = graySetupSample(93.0, 0.0, -1.0);
    const CVCALC_CColorSample solid = graySetupSample(25.0, 0.0, 0.0);
    handler.ClearEvent();
    ASSERT_EQ(setup.GetGrayDesiredValue(1.0, 0.75, &paper, &solid, element, sample), 0);
    // 0.75: aim 39.401 on the line 95 to 23, carried to the line 93 to 25.
    EXPECT_NEAR(sample.getLab().L, 39.401 - (95.0 - 72.0 * 0.75) + (93.0 - 68.0 * 0.75), 0.0006);
}

TEST_F(BrimtalGraySetup, SolidsPaperAndSolid)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    const std::vector<CVCALC_CColorSample> solids{graySetupSample(50, -30, -40), graySetupSample(45, 70, 0), graySetupSample(88, 0, 90)};
    EXPECT_EQ(setup.SetSolidsGreyInks(solids), -907);
    EXPECT_STREQ(handler.GetEventString(), "Cannot change ink solids for gray target type.\n");
    handler.ClearEvent();
    // Kind 2: paper and solid change nothing.
    EXPECT_EQ(setup.SetPaperSolid(1.0, graySetupSample(90, 0, 0), graySetupSample(30, 0, 0)), 0);
    CVCALC_CColorSample paper, solid;
    ASSERT_EQ(setup.GetPaperSolid(paper, solid), 0);
    EXPECT_DOUBLE_EQ(paper.getLab().L, 95.0);

    int kind = 1;
    ASSERT_EQ(setup.ChangeGrayTarget(kGraySetupCMY, kind, "", "", "", "linear paper"), 0) << handler.GetEventString();
    EXPECT_EQ(setup.GetGrayTargetType(), 1);
    EXPECT_EQ(setup.SetSolidsGreyInks({solids[0], solids[1]}), -907);
    EXPECT_STREQ(handler.GetEventString(), "Inavlid argument: Not enough solid Lab values given.\n");
    handler.ClearEvent();
    std::vector<CVCALC_CColorSample> found;
    ASSERT_EQ(setup.GetSolidsGreyInks(found), 0);
    EXPECT_DOUBLE_EQ(found[0].getLab().L, 55.0);
    ASSERT_EQ(setup.SetSolidsGreyInks(solids), 0) << handler.GetEventString();
    ASSERT_EQ(setup.GetSolidsGreyInks(found), 0);
    EXPECT_DOUBLE_EQ(found[2].getLab().b, 90.0);

    // Linear: a new paper and solid move the desired values to the neutral gray between them.
    const CVCALC_CColorSample newPaper = graySetupSample(92.0, 1.0, -3.0);
    const CVCALC_CColorSample newSolid = graySetupSample(28.0, 0.0, 0.0);
    ASSERT_EQ(setup.SetPaperSolid(1.0, newPaper, newSolid), 0) << handler.GetEventString();
    ASSERT_EQ(setup.GetPaperSolid(paper, solid), 0);
    EXPECT_DOUBLE_EQ(paper.getLab().L, 92.0);
    EXPECT_DOUBLE_EQ(solid.getLab().L, 28.0);
    const CVCALC_CLab expected = cvcalc_calcNeutralGrayLab(1.0, newPaper.getLab(), newSolid.getLab(), 0.5);
    const CVCALC_CColorSample& half =
        setup.GetDesiredValues(eMeasurementTestChart)->find(CVCALC_CGray_element(0.5, CVCALC_CColorComposition(3)))->second;
    EXPECT_NEAR(half.getLab().L, expected.L, 1e-9);
    EXPECT_NEAR(half.getLab().b, expected.b, 1e-9);
}

TEST_F(BrimtalGraySetup, DesiredValuesOfTheG7KindFollowTheTarget)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    const CVCALC_GrayDesiredValues given{
        {CVCALC_CGray_element(0.4, CVCALC_CColorComposition(std::string("0.4 0.1 0.1"))), graySetupSample(10, 20, 30)},
        {CVCALC_CGray_element(0.6, CVCALC_CColorComposition(3)), graySetupSample(10, 20, 30)}};
    ASSERT_EQ(setup.SetGrayDesiredValues(eMeasurementControlStrip, given), 0);
    EXPECT_EQ(tonesOf(setup, eMeasurementControlStrip), (std::vector<double>{0.4, 0.6}));
    for (const auto& entry : *setup.GetDesiredValues(eMeasurementControlStrip)) {
        CVCALC_CGray_element element;
        CVCALC_CColorSample aim;
        setup.mGrayTarget.GetGrayDesiredValue(1.0, entry.first.getGrayTint(), nullptr, nullptr, element, aim);
        EXPECT_NEAR(entry.second.getLab().L, aim.getLab().L, 1e-9);
        EXPECT_NEAR(entry.first.getGrayComposition()[1], element.getGrayComposition()[1], 1e-12);
    }
}

TEST_F(BrimtalGraySetup, TargetKindsAndFailures)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    const CVCALC_CColorSample none;
    int kind = 7;
    EXPECT_EQ(setup.SetGrayTarget(kGraySetupCMY, kind, "", none, none, {}, {}, "", "", ""), -111);
    EXPECT_STREQ(handler.GetEventString(), "Invalid gray targey type (7)\n");
    EXPECT_EQ(setup.GetGrayTargetType(), 0);
    EXPECT_TRUE(setup.mGrayTarget.GetGrayCompositions().empty());
    // The desired values are not touched.
    EXPECT_EQ(setup.GetNumGrayDesiredValues(eMeasurementTestChart), 2);

    handler.ClearEvent();
    handler.SetDetailLevel(1); // appended lines are kept
    kind = 4;
    EXPECT_EQ(setup.SetGrayTarget(kGraySetupCMY, kind, "", none, none, {}, {}, "", "", ""), -105);
    EXPECT_EQ(std::string(handler.GetEventString()).rfind("No GrayTarget File\n", 0), 0u);
    EXPECT_NE(std::string(handler.GetEventString()).find("Error in mGrayTarget.SetGrayProfileFromPRESET()"),
              std::string::npos);
    handler.ClearEvent();
    kind = 3;
    ASSERT_EQ(setup.SetGrayTarget(kGraySetupCMY, kind, "FOGRA39L coated", none, none, {}, {}, "", "", ""), 0)
        << handler.GetEventString();
    EXPECT_EQ(setup.GetGrayTargetType(), 3);
    kind = -1;
    EXPECT_EQ(setup.ChangeGrayTarget(kGraySetupCMY, kind, "", "", "", ""), -111);
    EXPECT_EQ(setup.GetGrayTargetType(), 0);
}

TEST_F(BrimtalGraySetup, ChangeToPresetKeepsTestChartTones)
{
    CVCALC_CFileSpecs::GetInstance()->SetGrayTarget_Path((TestSupport::dataDir() / "mondavel").string() + "/");
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
    int kind = 4;
    ASSERT_EQ(setup.ChangeGrayTarget(kGraySetupCMY, kind, "FOGRA39L_gray", "", "", ""), 0) << handler.GetEventString();
    EXPECT_EQ(setup.GetGrayTargetType(), 4);
    EXPECT_EQ(tonesOf(setup, eMeasurementTestChart), (std::vector<double>{0.25, 0.5}));
    const std::vector<double> inner{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    const std::vector<double> strip = tonesOf(setup, eMeasurementControlStrip);
    ASSERT_EQ(strip.size(), inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i)
        EXPECT_NEAR(strip[i], inner[i], 1e-12);
    EXPECT_EQ(setup.GetNumGrayDesiredValues(eMeasurementFromCGATS), 9);
    // The preset's own gray at 0.5 (LittleCMS through FOGRA39L.icc) is the desired value.
    const CVCALC_CColorSample& half =
        setup.GetDesiredValues(eMeasurementTestChart)->find(CVCALC_CGray_element(0.5, CVCALC_CColorComposition(3)))->second;
    EXPECT_NEAR(half.getLab().L, 58.04, 1e-9);
    EXPECT_EQ(setup.toString(1, "G"), "<u><b>G</b></u><br/>\n<p>Gray balance aim from profile: FOGRA39L_gray</p>\n<br/>\n");
}

TEST_F(BrimtalGraySetup, CopyKeepsEverything)
{
    ASSERT_EQ(setup.InitGraySetupToGracolDefaults(nullptr, 3, 1), 0);
    CVCALC_CGraySetup_i copy(setup);
    EXPECT_EQ(copy.GetGrayInks(), kGraySetupCMY);
    EXPECT_EQ(tonesOf(copy, eMeasurementTestChart), (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(copy.GetGrayTargetType(), 2);
    CVCALC_CGraySetup_i assigned(&handler, {});
    assigned = setup;
    EXPECT_EQ(assigned.GetNumGrayDesiredValues(eMeasurementControlStrip), 1);
    EXPECT_EQ(assigned.mGrayTarget.GetCMYProfile().mProfilePatches.size(), 24u);
}

} // namespace

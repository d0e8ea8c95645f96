// The curve set's setup report and its one-call workflows: the report's two forms, a setup
// version for a modified curve, a measurement for a modified target with the bending of its
// highlights, and the report document.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>
#include <NumberText/NumberText.h>
#include <TestSupport/TempDir.h>

#include "CurveSetXmlSupport.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A curve root that serves as template and curve-set folder while the test runs.
class CurveSetWorkflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->GetCVCurveSet_Spec(oldCurveSets, extension);
        specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
        folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->SetCVCurveSet_Path(oldCurveSets);
        specs->SetCVCurveSetTemplate_Path(oldTemplates);
    }
    // A curve set of logic "CMYK" on the print profile, every channel with paper 0 and solid.
    void createCmyk(double solid = 1.0)
    {
        ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->SetTargetProfileName("FOGRA39L coated"), 0) << handler.GetEventString();
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, solid), 0) << id;
    }

    CurveRoot root;
    std::string folder;
    std::string oldCurveSets, oldTemplates, extension;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
};

// ---- The setup report ----------------------------------------------------------------------------

TEST_F(CurveSetWorkflow, SetupInfoWithoutSetupShowsTheDescription)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    curveSet.GetCurveSetInfo().mAnnotation = "press 4\nwhite film";
    EXPECT_EQ(curveSet.GetSetupInfo("Setup of press 4"),
              "<p>Setup of press 4</p><p><table cellspacing=\"10\"><tr><td>Description:</td>"
              "<td>press 4<br/>white film</td></tr></table></p>");
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(CurveSetWorkflow, SetupInfoOfTheActiveSetupWithEachUnit)
{
    createCmyk(1.2);
    curveSet.GetCurveSetInfo().mAnnotation = "press 4";
    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    const struct {
        const CVCALC_CInk& ink;
        EMetric metric;
        const char* unit; // null: the density standard
    } channels[] = {
        {CVCALC_CInk::CyanInk(), eMetricDensity, nullptr},
        {CVCALC_CInk::MagentaInk(), eMetricDeltaE, "(&#916;E_P)"},
        {CVCALC_CInk::YellowInk(), eMetricRelativeSCTV, "(SCTV)"},
        {CVCALC_CInk::BlackInk(), eMetricDotArea, nullptr},
    };
    for (const auto& c : channels)
        ASSERT_EQ(setup->GetToneSetupChannel(c.ink.GetID())->SetMetric(c.metric), 0);
    // ISO 12647-2 curve A: a tone value increase of 13 % at 50 %.
    CVCALC_CToneSetupChannel* cyan = setup->GetToneSetupChannel(CVCALC_CInk::CyanInk().GetID());
    ASSERT_EQ(cyan->SetTargetCurve(3, "ISO12647-2_A.dgc", setup), 0) << handler.GetEventString();
    int type = 0;
    std::string cyanCurve;
    CVCALC_TargetCurveSettings settings;
    cyan->GetTargetCurve(type, cyanCurve, settings);
    ASSERT_FALSE(cyanCurve.empty());

    const int standardBefore = CVCALC_CCVCurveSet::getDensityFilterStandard();
    int count = 0;
    const char* const* names = CMSWrapper::GetDensityList(count);
    ASSERT_NE(names, nullptr);
    ASSERT_GE(count, 2);
    for (int standard = 0; standard < 2; ++standard) {
        SCOPED_TRACE(names[standard]);
        CVCALC_CCVCurveSet::setDensityFilterStandard(standard);
        const std::string density = std::string("(Density ") + names[standard] + ")";
        std::string expected = "<p><b>Setup of press 4</b></p><hr><p><table cellspacing = \"10\">"
                               "<tr><td>Description:</td><td  colspan=\"4\">press 4</td></tr>"
                               "<tr><td>Print&nbsp;Profile:</td><td  colspan=\"3\">FOGRA39L coated</td></tr>"
                               "<tr><td colspan=\"4\">Desired Tone Curves:</td></tr>";
        const char* inkNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
        for (int i = 0; i < 4; ++i) {
            const std::string curve = i == 0 ? cyanCurve : "Linear";
            const std::string value = i == 0 ? "TV50 = 63%" : "TV50 = 50%";
            expected += std::string("<tr><td>&nbsp;&nbsp;&nbsp;") + inkNames[i] + "</td><td>" + curve + "</td><td>" +
                        value + "</td><td>" + (channels[i].unit ? channels[i].unit : density) + "</td></tr>";
        }
        expected += "<tr><td>&nbsp;&nbsp;&nbsp;Other Inks</td><td>Linear</td><td>TV50 = 50%</td><td>" + density +
                    "</td></tr></table></p>";
        EXPECT_EQ(curveSet.GetSetupInfo("Setup of press 4"), expected);
    }
    CVCALC_CCVCurveSet::setDensityFilterStandard(standardBefore);
    EXPECT_FALSE(handler.hasEvent()) << handler.GetEventString();
}

} // namespace

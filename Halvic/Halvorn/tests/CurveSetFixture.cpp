// A curve root with the demo curve-set template for the program's curve-set tests.
#include "CurveSetFixture.h"

#include <Brimtal/Brimtal.h>

#include <TestSupport/ChildProcess.h>

#include <filesystem>

namespace HalvornTest {

using namespace CorvaneCalculator;

const char* const kTemplateName = "FOGRA39L_CMYK";

void writeCurveSetTemplate(const std::string& folder, const std::string& name)
{
    CErrorHandler h(1);
    CVCALC_CCVCurveSet curveSet(h);
    const std::vector<CVCALC_CInk> inks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                           CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, inks, {}), 0) << h.GetEventString();
    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    ASSERT_NE(setup, nullptr);
    setup->SetUserInfo("Halvorn", "Process inks on the target profile FOGRA39L coated");
    ASSERT_GE(setup->SetTargetProfileName("FOGRA39L coated"), 0) << h.GetEventString();
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
        ASSERT_NE(channel, nullptr);
        if (channel->IsTargetCurveTypeAvailable(2, nullptr, setup)) {
            ASSERT_GE(channel->SetTargetCurve(2, "FOGRA39L coated", setup), 0) << h.GetEventString();
        }
        double paper = 0.0;
        double solid = 0.0;
        ASSERT_GE(channel->SetPaperAndSolidValues(-1.0, -1.0), 0);
        ASSERT_GE(channel->GetPaperAndSolidValues(paper, solid), 0);
        ASSERT_GE(channel->SetPaperAndSolidValues(0.0, solid), 0);
    }
    ASSERT_GE(curveSet.CloseSetup(true), 0) << h.GetEventString();
    ASSERT_GE(curveSet.SaveCurveSet(name, false, false, folder.c_str()), 0) << h.GetEventString();
}

bool xmllintValid(const std::string& path, std::string& output)
{
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({"xmllint", "--valid", "--noout", "--nonet", path}, &output);
    return exit.exited && exit.code == 0;
}

void CurveRootTest::SetUp()
{
    std::filesystem::create_directories(m_root.path() / "refdgc");
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string extension;
    specs->GetCVCurveSet_Spec(m_oldCurveSets, extension);
    specs->GetCVCurveSetTemplate_Spec(m_oldTemplates, extension);
    specs->SetCVCurveSet_Path(folder());
    specs->SetCVCurveSetTemplate_Path(folder());
    writeCurveSetTemplate(folder(), kTemplateName);
}

void CurveRootTest::TearDown()
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    specs->SetCVCurveSet_Path(m_oldCurveSets);
    specs->SetCVCurveSetTemplate_Path(m_oldTemplates);
}

std::unique_ptr<Halvic::HVN_CurveSet> CurveRootTest::createFromTemplate(const std::string& name)
{
    return std::unique_ptr<Halvic::HVN_CurveSet>(Halvic::HVN_CurveSet::create(name, kTemplateName, &handler));
}

}  // namespace HalvornTest

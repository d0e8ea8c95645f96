// A curve root holding the demo curve-set template for the program's curve-set tests.
#include "CurveSetFixture.h"

#include <Brimtal/Brimtal.h>

#include <TestSupport/ChildProcess.h>

#include <filesystem>

namespace HalvornTest {

using namespace CorvaneCalculator;

const char* const kTemplateName = "FOGRA39L_CMYK";

bool xmllintValid(const std::string& path, std::string& output)
{
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({"xmllint", "--valid", "--noout", "--nonet", path}, &output);
    return exit.exited && exit.code == 0;
}

void CurveRootTest::SetUp()
{
    // As at the program's start: the colour-management library through the wrapper.
    ASSERT_TRUE(CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    std::filesystem::create_directories(m_root.path() / "refdgc");
    m_savedFolders.emplace();
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    specs->SetCVCurveSet_Path(folder());
    specs->SetCVCurveSetTemplate_Path(folder());
    // The demo template of the curve product's data.
    std::filesystem::copy_file(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/mondavel" /
                                   (std::string(kTemplateName) + ".corvx"),
                               m_root.path() / (std::string(kTemplateName) + ".corvx"));
}

void CurveRootTest::TearDown() { m_savedFolders.reset(); }

std::unique_ptr<Halvic::HVN_CurveSet> CurveRootTest::createFromTemplate(const std::string& name)
{
    return std::unique_ptr<Halvic::HVN_CurveSet>(Halvic::HVN_CurveSet::create(name, kTemplateName, &handler));
}

}  // namespace HalvornTest

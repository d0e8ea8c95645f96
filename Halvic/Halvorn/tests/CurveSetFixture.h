// A curve root for the program's curve-set tests: the template and curve-set folder of the
// calculation library while a test runs, holding the demo template "FOGRA39L_CMYK".
#pragma once

#include <HalvornCore/HVN_CurveSet.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace HalvornTest {

extern const char* const kTemplateName;  // "FOGRA39L_CMYK"

// Writes the template the demo data hold: logic CMYK over the process inks, target profile
// "FOGRA39L coated", every channel with its paper and solid; saved as folder/name.corvx.
void writeCurveSetTemplate(const std::string& folder, const std::string& name);

// Runs xmllint --valid --noout on the file; true when it passes (its messages in output).
bool xmllintValid(const std::string& path, std::string& output);

class CurveRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder() const { return m_root.str(); }
    std::string file(const std::string& name) const { return folder() + name + ".corvx"; }
    // A new curve set made from the template with the test's handler.
    std::unique_ptr<Halvic::HVN_CurveSet> createFromTemplate(const std::string& name);

    TestSupport::TempDir m_root;
    std::string m_oldCurveSets;
    std::string m_oldTemplates;
    CorvaneCalculator::CErrorHandler handler{0};
};

}  // namespace HalvornTest

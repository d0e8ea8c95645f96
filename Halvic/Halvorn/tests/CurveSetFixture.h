// A curve root for the program's curve-set tests: the template and curve-set folder of the
// calculation library while a test runs, holding a copy of the demo template "FOGRA39L_CMYK"
// of data/mondavel.
#pragma once

#include <HalvornCore/HVN_CurveSet.h>

#include <TestSupport/TempDir.h>

#include "support/CurveSetFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace HalvornTest {

extern const char* const kTemplateName;  // "FOGRA39L_CMYK"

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
    std::optional<BrimtalTest::CurveSetFolders> m_savedFolders;
    CorvaneCalculator::CErrorHandler handler{0};
};

}  // namespace HalvornTest

// libKastrel.so from outside: the 45 functions and 11 constants are all it exports of its own,
// and a program built against the exported header alone works in both storage forms.
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

TEST(KastrelLibrary, ExportsExactlyTheTdmFunctionsAndConstants)
{
    std::string output;
    const auto end = TestSupport::runProgram({"nm", "-D", "--defined-only", "-C", KASTREL_LIBRARY}, &output);
    ASSERT_TRUE(end.exited && end.code == 0) << output;
    std::set<std::string> functions, constants;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // "address type name"
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type;
        std::getline(fields >> std::ws, name);
        if (name.rfind("TDM_", 0) == 0) {
            (name.find('(') == std::string::npos ? constants : functions).insert(name.substr(0, name.find('(')));
            continue;
        }
        // Vague-linkage instantiations of the standard library may be exported; nothing of ours.
        EXPECT_EQ(name.find("Kastrel"), std::string::npos) << line;
        EXPECT_NE(type, "T") << line;
    }
    EXPECT_EQ(functions.size(), 45u);
    EXPECT_EQ(constants.size(), 11u);
    EXPECT_TRUE(functions.count("TDM_Init") && functions.count("TDM_RefineThresholdsCompare"));
    EXPECT_TRUE(constants.count("TDM_REFINEACTION_CREATE") && constants.count("TDM_REFINEACTION_RESETRECALIBRATION"));
}

TEST(KastrelLibrary, AProgramKnowingOnlyTheHeaderAddsSavesAndReloads)
{
    TestSupport::TempDir writable;
    std::string output;
    const auto end = TestSupport::runProgram(
        {KASTREL_CONSUMER, (TestSupport::dataDir() / "cms").string(), writable.path().string()}, &output);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0) << output;
    EXPECT_EQ(output, "ok\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(writable / "devicemanager.000/000.device"));
    EXPECT_TRUE(std::filesystem::is_regular_file(writable / "devicemanagerxml.000/000.xml"));
}

} // namespace

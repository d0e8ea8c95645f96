// libQuentaro.so from outside: the 50 QNB_* functions are all it exports of its own, and two
// programs built against the exported headers alone share a press database and its devices.
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace {

TEST(QuentaroLibrary, ExportsExactlyTheQnbFunctions)
{
    std::string output;
    const auto end = TestSupport::runProgram({"nm", "-D", "--defined-only", "-C", QUENTARO_LIBRARY}, &output);
    ASSERT_TRUE(end.exited && end.code == 0) << output;
    std::set<std::string> functions;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type;
        std::getline(fields >> std::ws, name);
        if (name.rfind("QNB_", 0) == 0) {
            EXPECT_EQ(type, "T") << line;
            functions.insert(name.substr(0, name.find('(')));
            continue;
        }
        // Vague-linkage instantiations of the standard library may be exported; nothing of ours.
        EXPECT_EQ(name.find("Quentic"), std::string::npos) << line;
        EXPECT_EQ(name.find("QNB"), std::string::npos) << line;
        EXPECT_NE(type, "T") << line;
    }
    EXPECT_EQ(functions.size(), 50u);
    for (const char* name : {"QNB_Init", "QNB_End", "QNB_WriteXML", "QNB_ParseDFEReply", "QNB_SimulateSPM",
                             "QNB_InkSetToInkSetNumber", "QNB_GetJobIdFromXML"})
        EXPECT_TRUE(functions.count(name)) << name;
}

TEST(QuentaroLibrary, TwoProgramsShareThePressDatabaseAndItsDevices)
{
    namespace fs = std::filesystem;
    TestSupport::TempDir root, writable;
    const fs::path data = TestSupport::dataDir() / "cms" / "inkdb";
    fs::create_directories(root.path() / "inkdb");
    fs::create_directories(root.path() / "w");
    for (const char* file : {"process.res", "ClassicColors.res", "inksets.res"})
        fs::copy_file(data / file, root.path() / "inkdb" / file);
    const std::string rootText = root.path().string(), writableText = writable.path().string();
    std::string written, read;
    const auto first = TestSupport::runProgram({QUENTARO_CONSUMER, "write", rootText, writableText}, &written);
    ASSERT_TRUE(first.exited);
    ASSERT_EQ(first.code, 0) << written;
    const auto second = TestSupport::runProgram({QUENTARO_CONSUMER, "read", rootText, writableText}, &read);
    ASSERT_TRUE(second.exited);
    EXPECT_EQ(second.code, 0) << read;
    EXPECT_EQ(read, written);
    EXPECT_EQ(written.rfind("ok ", 0), 0u);

    // An instance left open at exit: the library's clean-up at unload logs it and closes its
    // session; the press it changed without saving is not written.
    std::string left;
    const auto third = TestSupport::runProgram({QUENTARO_CONSUMER, "leave", rootText, writableText}, &left);
    EXPECT_TRUE(third.exited);
    EXPECT_EQ(third.code, 0) << left;
    const std::string log = TestSupport::readFile(root.path() / "w" / "dfe" / "pressinfo.log");
    const std::size_t cleanup = log.rfind("ERROR - API - Emergency cleanup\n");
    ASSERT_NE(cleanup, std::string::npos) << log;
    EXPECT_NE(log.find("Closed session.", cleanup), std::string::npos);
    EXPECT_EQ(TestSupport::readFile(root.path() / "w" / "dfe" / "pressinfo.dat").find("p2"), std::string::npos);
}

} // namespace

#include "SessionLog/SessionLog.h"

#include "TestSupport/Files.h"
#include "TestSupport/NamedPipe.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace {

std::string g_switchValue;
std::string ReadTestSwitch(const char*) { return g_switchValue; }

SessionLog::TSessionLogConfig DeviceManagerConfig() {
    SessionLog::TSessionLogConfig config;
    config.debugSwitch = "DEVICEMANAGER_DEBUG";
    config.consolePrefix = "Kastric";
    config.readSwitch = &ReadTestSwitch;
    return config;
}

SessionLog::TSessionLogConfig FrontEndConfig() {
    SessionLog::TSessionLogConfig config;
    config.debugSwitch = "QNB_DEBUG";
    config.consolePrefix = "QNB";
    config.errorsAlwaysEchoed = true;
    config.readSwitch = &ReadTestSwitch;
    return config;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFrontEndLog(SessionLog::TSessionLog& log, int key, int level, const char* category,
                      const char* format, ...) {
    va_list args;
    va_start(args, format);
    log.LogLineV(key, level, category, format, args);
    va_end(args);
}

void WriteFrontEndError(SessionLog::TSessionLog& log, int key, const char* category,
                        const char* format, ...) {
    va_list args;
    va_start(args, format);
    log.ErrorLineV(key, category, format, args);
    va_end(args);
}

const std::regex kOpened(R"(\d\d:\d\d:\d\d on \d\d-\d\d-\d{4}: Opened session\.)");
const std::regex kClosed(R"(\d\d:\d\d:\d\d on \d\d-\d\d-\d{4}: Closed session\.)");

}  // namespace

TEST(SessionLogTest, TimeStampForms) {
    EXPECT_TRUE(std::regex_match(SessionLog::TimeStamp(false), std::regex(R"(\d\d:\d\d:\d\d)")));
    EXPECT_TRUE(std::regex_match(SessionLog::TimeStamp(true),
                                 std::regex(R"(\d\d:\d\d:\d\d on \d\d-\d\d-\d{4})")));
}

TEST(SessionLogTest, SessionLinesAndKeys) {
    g_switchValue.clear();
    TestSupport::TempDir dir;
    SessionLog::TSessionLog log(DeviceManagerConfig());
    const auto path = dir / "devicemanager.log";
    int first = log.OpenSession(path.string());
    int second = log.OpenSession(path.string());
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, 0);
    log.LogLine(first, "Device %03d saved.", 7);
    log.ErrorLine(second, "Failure %d%%", 50);
    log.LogLine(-1, "nowhere");
    log.LogLine(first, "%s", "");  // an empty message is still a line
    WriteFrontEndLog(log, first, 0, nullptr, "");  // an empty format writes nothing
    log.CloseSession(second);
    log.LogLine(second, "after close");
    log.CloseSession(second);  // unknown key: nothing
    log.CloseSession(first);
    EXPECT_EQ(log.OpenCount(), 0u);

    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(std::regex_match(lines[0], kOpened));
    EXPECT_TRUE(std::regex_match(lines[1], kOpened));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d\d:\d\d:\d\d:  LOG  - Device 007 saved\.)")));
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\d\d:\d\d:\d\d: ERROR - Failure 50%)")));
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(\d\d:\d\d:\d\d:  LOG  - )")));
    EXPECT_TRUE(std::regex_match(lines[5], kClosed));
    EXPECT_TRUE(std::regex_match(lines[6], kClosed));

    // A closed key 0 is given again to the next session.
    EXPECT_EQ(log.OpenSession(path.string()), 0);
}

TEST(SessionLogTest, UnopenableFileGivesMinusOne) {
    TestSupport::TempDir dir;
    SessionLog::TSessionLog log(DeviceManagerConfig());
    EXPECT_EQ(log.OpenSession((dir / "missing" / "x.log").string()), -1);
    EXPECT_EQ(log.OpenCount(), 0u);
}

// A session log lies beside shared files: what is no regular file of its folder at its name is
// refused at once (-1) without being opened, and nothing is written through a link out of the
// folder.
TEST(SessionLogTest, WhatIsNoRegularFileOfTheFolderIsRefused) {
    TestSupport::TempDir dir;
    const std::filesystem::path folder = dir / "shared";
    std::filesystem::create_directory(folder);
    SessionLog::TSessionLog log(DeviceManagerConfig());
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c)) continue;
        const std::filesystem::path path = folder / (std::string(c.name) + ".log");
        ASSERT_TRUE(c.make(path));
        const TestSupport::OpenWatch watch(path);
        EXPECT_LE(TestSupport::timedCall(
                      path, [&] { EXPECT_EQ(log.OpenSession(path.string()), -1) << c.name; }),
                  TestSupport::kPromptAnswer)
            << c.name;
        EXPECT_FALSE(watch.opened()) << c.name << ": the session log opened what it refuses";
        const std::filesystem::path outside = TestSupport::outsideFileOf(path);
        if (std::string(c.name) == "outside")
            EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        else
            EXPECT_FALSE(std::filesystem::exists(outside)) << c.name;
    }
    EXPECT_EQ(log.OpenCount(), 0u);
}

TEST(SessionLogTest, LongMessagesAreWhole) {
    g_switchValue = "1";
    TestSupport::TempDir dir;
    SessionLog::TSessionLog log(DeviceManagerConfig());
    int key = log.OpenSession((dir / "l.log").string());
    std::string message(10240, 'x');
    message += "%end";
    testing::internal::CaptureStdout();
    log.LogLine(key, "%s", message.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    log.CloseSession(key);
    EXPECT_EQ(out, "Kastric - LOG - " + message + "\n");
    auto lines = ReadLines(dir / "l.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(8), ":  LOG  - " + message);
}

struct EchoCase {
    const char* switchValue;
    bool frontEnd;
    const char* expected;
};

class SessionLogEchoTest : public testing::TestWithParam<EchoCase> {};

TEST_P(SessionLogEchoTest, ConsoleEcho) {
    const EchoCase& c = GetParam();
    g_switchValue = c.switchValue;
    SessionLog::TSessionLog log(c.frontEnd ? FrontEndConfig() : DeviceManagerConfig());
    testing::internal::CaptureStdout();
    if (c.frontEnd) {
        WriteFrontEndLog(log, -1, 0, "PressIO", "a %s", "100% done");
        WriteFrontEndLog(log, -1, 1, "API", "trace");
        WriteFrontEndError(log, -1, "Press", "bad %d", 3);
    } else {
        log.LogLine(-1, "a %s", "100% done");
        log.ErrorLine(-1, "bad %d", 3);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SessionLogEchoTest,
    testing::Values(EchoCase{"", false, ""}, EchoCase{"0", false, ""}, EchoCase{"-3", false, ""},
                    EchoCase{"1", false, "Kastric - LOG - a 100% done\nKastric - ERROR - bad 3\n"},
                    EchoCase{"", true, "QNB - ERROR - bad 3\n"},
                    EchoCase{"1", true, "QNB - LOG - a 100% done\nQNB - LOG - trace\nQNB - ERROR - bad 3\n"}));

TEST(SessionLogTest, FrontEndCategoryAndLevels) {
    g_switchValue.clear();
    TestSupport::TempDir dir;
    SessionLog::TSessionLog log(FrontEndConfig());
    int key = log.OpenSession((dir / "pressinfo.log").string());
    testing::internal::CaptureStdout();
    WriteFrontEndLog(log, key, 0, "PressIO", "saved %s", "press");
    WriteFrontEndLog(log, key, 1, "API", "QNB_Save called");  // level 1 needs QNB_DEBUG >= 1
    WriteFrontEndError(log, key, "PressFactory", "no lock");
    WriteFrontEndLog(log, key, 0, "", "plain");
    testing::internal::GetCapturedStdout();
    log.CloseSession(key);
    auto lines = ReadLines(dir / "pressinfo.log");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d:\d\d:\d\d:  LOG  - PressIO - saved press)")));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d\d:\d\d:\d\d: ERROR - PressFactory - no lock)")));
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\d\d:\d\d:\d\d:  LOG  - plain)")));
}

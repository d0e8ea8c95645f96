// The error handler's log file: name with the local time stamp, blank line before each event.
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <Brimtal/CErrorHandler.h>

using CorvaneCalculator::CErrorHandler;

namespace {

std::filesystem::path onlyFile(const std::filesystem::path& dir)
{
    std::filesystem::path found;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        found = entry.path();
        ++count;
    }
    EXPECT_EQ(count, 1);
    return found;
}

TEST(BrimtalErrorHandlerLog, FileNameCarriesLocalTimeStamp)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    handler.SetLogFile(dir.path().string().c_str(), "calc");
    EXPECT_TRUE(handler.IsLoggingOn());
    const std::filesystem::path logFile = handler.GetLogFile();
    EXPECT_EQ(logFile.parent_path(), dir.path());
    EXPECT_TRUE(std::regex_match(logFile.filename().string(), std::regex(R"(\d{8}-\d{6}-calc\.log)")))
        << logFile;
    // The switch is noted in the log it opens, and in the one it closes.
    const std::string opened = "\nLogging to file " + dir.path().string() + "/calc\n";
    EXPECT_EQ(TestSupport::readFile(logFile), opened);
    handler.SetLogFile(nullptr, nullptr);
    EXPECT_EQ(TestSupport::readFile(logFile), opened + "\nLogging switched off \n");
}

TEST(BrimtalErrorHandlerLog, EventsAreSeparatedByBlankLines)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    handler.SetLogFile(dir.path().string().c_str(), "calc");
    const std::string opened = "\nLogging to file " + dir.path().string() + "/calc\n";
    handler.SetEvent("F", -1, CErrorHandler::eError, "first\n\n");
    handler.ClearEvent();
    handler.SetEvent("F", -2, CErrorHandler::eError, "second");
    handler.AppendEvent("G", 0, CErrorHandler::eInfo, true, "appended");
    // A second event while the first is pending continues it.
    handler.SetEvent("H", -3, CErrorHandler::eError, "continued");
    // Unflagged lines at detail 0 are not recorded, so not logged either.
    handler.AppendEvent("G", 0, CErrorHandler::eInfo, false, "dropped");
    EXPECT_EQ(TestSupport::readFile(onlyFile(dir.path())),
              opened + "\nfirst\n\nsecond\nappended\ncontinued\n");
}

TEST(BrimtalErrorHandlerLog, LoggingOffAndUnopenableFile)
{
    CErrorHandler handler;
    EXPECT_EQ(handler.AppendToLogfile("x", true), 1);
    handler.SetLogFile("/nonexistent-folder-of-brimtal-tests", "calc");
    EXPECT_EQ(handler.AppendToLogfile("x", true), 2);
    // The event is recorded although the log write fails.
    EXPECT_EQ(handler.SetEvent("F", -4, CErrorHandler::eError, "kept"), -4);
    EXPECT_STREQ(handler.GetEventString(), "kept\n");

    handler.SetLogFile(nullptr, nullptr);
    EXPECT_FALSE(handler.IsLoggingOn());
    EXPECT_TRUE(handler.GetLogFile().empty());
    EXPECT_EQ(handler.AppendToLogfile("x", true), 1);
}

TEST(BrimtalErrorHandlerLog, SetLoggingKeepsTheFile)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    handler.SetLogFile(dir.path().string().c_str(), "calc");
    const std::string opened = "\nLogging to file " + dir.path().string() + "/calc\n";
    handler.SetLogging(false);
    handler.SetEvent("F", -1, CErrorHandler::eError, "unlogged");
    handler.ClearEvent();
    handler.SetLogging(true);
    handler.SetEvent("F", -1, CErrorHandler::eError, "logged");
    EXPECT_EQ(TestSupport::readFile(onlyFile(dir.path())), opened + "\nlogged\n");
    EXPECT_EQ(handler.AppendToLogfile("direct\n", false), 0);
    EXPECT_EQ(TestSupport::readFile(onlyFile(dir.path())), opened + "\nlogged\ndirect\n");
}

} // namespace

// The error reporter: line format, handler, last error of the thread.
#include <Rebbelon/Rebbelon.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Report {
    std::string file;
    int line = 0;
    std::string message;
};

void collect(const char* file, int line, const char* message, void* context)
{
    static_cast<std::vector<Report>*>(context)->push_back({file, line, message});
}

class RebbelonErrorReport : public ::testing::Test {
protected:
    void SetUp() override { error_set(0, nullptr); }
    void TearDown() override
    {
        error_set_handler(nullptr, nullptr);
        dbg_set_sink(nullptr, nullptr);
    }
};

TEST_F(RebbelonErrorReport, HandlerGetsFileLineAndMessage)
{
    std::vector<Report> reports;
    error_set_handler(&collect, &reports);
    error_mess_fl("Ostrivo/Private/Source/tspectrophotometer", 1128, "Spectrophotometer Error Number %d: %s",
                  7, "not connected");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "Ostrivo/Private/Source/tspectrophotometer");
    EXPECT_EQ(reports[0].line, 1128);
    EXPECT_EQ(reports[0].message, "Spectrophotometer Error Number 7: not connected");
    EXPECT_STREQ(
        error_get_text(),
        "Ostrivo/Private/Source/tspectrophotometer(1128): Spectrophotometer Error Number 7: not connected");
}

TEST_F(RebbelonErrorReport, MacroPassesThisFileAndLine)
{
    std::vector<Report> reports;
    error_set_handler(&collect, &reports);
    const int line = __LINE__ + 1;
    error_mess("main: Unable to open meas file.");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, __FILE__);
    EXPECT_EQ(reports[0].line, line);
}

void collectDebugLine(const char* text, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}

TEST_F(RebbelonErrorReport, DefaultHandlerWritesOneLineToDebugOutput)
{
    std::vector<std::string> lines;
    dbg_set_sink(&collectDebugLine, &lines);
    error_mess_fl("profile", 42, "text with its own line end\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "profile(42): text with its own line end");
}

TEST_F(RebbelonErrorReport, SetHandlerReturnsPreviousAndNullRestoresDefault)
{
    std::vector<Report> reports;
    EXPECT_EQ(error_set_handler(&collect, &reports), nullptr);
    EXPECT_EQ(error_set_handler(nullptr, nullptr), &collect);

    std::vector<std::string> lines;
    dbg_set_sink(&collectDebugLine, &lines);
    error_mess_fl("f", 1, "m");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RebbelonErrorReport, NumbersInLocaleIndependentForm)
{
    std::vector<Report> reports;
    error_set_handler(&collect, &reports);
    error_mess_fl("f", 3, "ruling %.2f", 133.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "ruling 133.50");
}

TEST_F(RebbelonErrorReport, CodeAndTextAreKeptPerThread)
{
    error_set(-110, "Could not find preset");
    EXPECT_EQ(error_get_code(), -110);
    EXPECT_STREQ(error_get_text(), "Could not find preset");

    int otherCode = 1;
    std::string otherText = "x";
    std::thread([&] {
        otherCode = error_get_code();
        otherText = error_get_text();
    }).join();
    EXPECT_EQ(otherCode, 0);
    EXPECT_EQ(otherText, "");

    error_set(0, "ignored when clearing");
    EXPECT_EQ(error_get_code(), 0);
    EXPECT_STREQ(error_get_text(), "");
    error_set(5, nullptr);
    EXPECT_STREQ(error_get_text(), "");
}

TEST_F(RebbelonErrorReport, NullArgumentsAreSafe)
{
    std::vector<Report> reports;
    error_set_handler(&collect, &reports);
    error_mess_fl(nullptr, 0, nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "");
    EXPECT_EQ(reports[0].message, "");
}

} // namespace

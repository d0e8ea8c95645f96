// The child-process helper: exit codes, signals, reports, deadlines and programs that do not start.
#include <gtest/gtest.h>

#include <TestSupport/ChildProcess.h>

#include <csignal>
#include <stdexcept>

namespace {

using TestSupport::ChildProcess;

TEST(TestSupportChildProcess, ForkedBodiesReportAndExit)
{
    ChildProcess child = ChildProcess::fork([](int fd) {
        ChildProcess::report(fd, "one");
        ChildProcess::report(fd, "two");
        return 7;
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(child.readLine(line)) << "the pipe closed";
    const auto result = child.wait();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 7);
    EXPECT_FALSE(result.timedOut);

    ChildProcess throwing = ChildProcess::fork([](int) -> int { throw std::runtime_error("x"); });
    EXPECT_EQ(throwing.wait().code, 125);
}

TEST(TestSupportChildProcess, ProgramsOutputAndFailures)
{
    std::string output;
    const auto echo = TestSupport::runProgram({"echo", "hello"}, &output);
    EXPECT_TRUE(echo.exited);
    EXPECT_EQ(echo.code, 0);
    EXPECT_EQ(output, "hello\n");
    EXPECT_EQ(TestSupport::runProgram({"/nonexistent/program"}).code, 127);
    EXPECT_THROW(ChildProcess::exec({}), std::invalid_argument);
}

TEST(TestSupportChildProcess, DeadlinesAndKills)
{
    ChildProcess sleeper = ChildProcess::exec({"sleep", "60"});
    const auto late = sleeper.wait(std::chrono::milliseconds(50));
    EXPECT_TRUE(late.timedOut);
    EXPECT_EQ(late.signal, SIGKILL);
    EXPECT_FALSE(late.exited);

    ChildProcess killed = ChildProcess::exec({"sleep", "60"});
    killed.kill(SIGTERM);
    EXPECT_EQ(killed.wait().signal, SIGTERM);
    // A child still running when its object goes is killed and reaped.
    { ChildProcess left = ChildProcess::exec({"sleep", "60"}); }
}

} // namespace

TEST(TestSupportChildProcess, WaitingChildRunsUntilReleased)
{
    TestSupport::WaitingChild child;
    const pid_t pid = child.pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0); // it runs
    EXPECT_TRUE(child.release());
    EXPECT_NE(::kill(pid, 0), 0); // reaped: gone
    EXPECT_TRUE(child.release()); // a second release changes nothing
}

// Several processes on one press database: no lost updates, and holders killed at any point
// leave a readable file and a free lock.
#include "PressFixture.h"
#include "PressIO.h"

#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using namespace Quentic;
using QuentaroTest::ManualTiming;
using QuentaroTest::PressRoot;

// The lock is retried at once instead of after 200 ms, so that the test runs fast.
PressIOTiming Yielding()
{
    PressIOTiming timing;
    timing.wait = [](std::chrono::milliseconds) { sched_yield(); };
    return timing;
}

int Counter(PressIO& io, const std::string& name)
{
    return io.ReadItem(io.FindItem(name, io.Root())).intValue;
}

// Increments the counter name cycles times, each under the lock with a save.
int CountUp(const std::string& work, const std::string& name, int cycles)
{
    PressIO io(work, -1, Yielding());
    if (io.Status() != 0 || io.Read() != 0)
        return 2;
    for (int done = 0; done < cycles;) {
        if (io.LockForWriting() < 0)
            continue;
        if (io.SetInteger(name, Counter(io, name) + 1, io.Root()) != 0 || io.Save() != 0)
            return 3;
        ++done;
    }
    return 0;
}

TEST(QuentaroPressIOProcesses, TwoProcessesLoseNoUpdate)
{
    PressRoot press("/dev/shm");
    std::vector<TestSupport::ChildProcess> children;
    for (const char* name : {"a", "b"})
        children.push_back(TestSupport::ChildProcess::fork(
            [&, name](int) { return CountUp(press.work, name, 200); }));
    for (auto& child : children) {
        const TestSupport::ChildExit exit = child.wait(std::chrono::seconds(60));
        EXPECT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);
    }
    PressIO io(press.work, press.log);
    ASSERT_EQ(io.Read(), 0);
    EXPECT_EQ(Counter(io, "a"), 200);
    EXPECT_EQ(Counter(io, "b"), 200);
}

TEST(QuentaroPressIOProcesses, KilledHoldersLeaveTheFileReadableAndTheLockFree)
{
    PressRoot press;
    {
        PressIO io(press.work, press.log);
        ASSERT_EQ(io.Read(), 0);
        ASSERT_EQ(io.SetInteger("n", 0, io.Root()), 0);
        ASSERT_EQ(io.Save(), 0);
    }
    // One child holds the lock with a change it never saves; another saves without pause.
    auto holder = TestSupport::ChildProcess::fork([&](int report) {
        PressIO io(press.work, -1);
        if (io.Read() != 0 || io.SetInteger("n", -1, io.Root()) != 0)
            return 2;
        TestSupport::ChildProcess::report(report, "locked");
        for (;;)
            pause();
    });
    std::string line;
    ASSERT_TRUE(holder.readLine(line));
    ASSERT_EQ(line, "locked");
    holder.kill(SIGKILL);
    holder.wait();

    auto saver = TestSupport::ChildProcess::fork([&](int report) {
        PressIO io(press.work, -1, Yielding());
        if (io.Read() != 0)
            return 2;
        for (int n = 1;; ++n) {
            // Large documents, so that the kill is likely to hit a save under way.
            for (int i = 0; i < 200; ++i)
                io.SetString("filler" + std::to_string(i), std::string(200, 'a' + n % 26), io.Root(), false);
            if (io.SetInteger("n", n, io.Root()) != 0 || io.Save() != 0)
                return 3;
            if (n == 1)
                TestSupport::ChildProcess::report(report, "saving");
        }
    });
    ASSERT_TRUE(saver.readLine(line));
    ASSERT_EQ(line, "saving");
    saver.kill(SIGKILL);
    saver.wait();

    ManualTiming timing;
    PressIO io(press.work, press.log, timing.Timing());
    ASSERT_EQ(io.Read(), 0) << "the file is the old or the new one, never a part";
    EXPECT_GE(Counter(io, "n"), 1);
    EXPECT_EQ(io.LockForWriting(), 0);
    EXPECT_EQ(timing.waits, 0) << "the lock is free at the first attempt";
}

} // namespace

// The press database lock and the check for a file changed on disk, with the clock and the
// waits driven by the test.
#include "PressFixture.h"
#include "PressIO.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Quentic;
using namespace std::chrono_literals;
using QuentaroTest::Count;
using QuentaroTest::ManualTiming;
using QuentaroTest::PressRoot;

struct LockTest : ::testing::Test {
    void SetUp() override
    {
        io = std::make_unique<PressIO>(press.work, press.log, timing.Timing());
        other = std::make_unique<PressIO>(press.work, press.log);
        ASSERT_EQ(io->Status(), 0);
        ASSERT_EQ(io->Read(), 0);
        ASSERT_EQ(other->Read(), 0);
    }
    int Value(PressIO& of, const char* name) { return of.ReadItem(of.FindItem(name, of.Root())).intValue; }

    PressRoot press;
    ManualTiming timing;
    std::unique_ptr<PressIO> io;
    std::unique_ptr<PressIO> other; // another holder of the same database
};

TEST_F(LockTest, HeldLockReturnsAtOnceWithoutLooking)
{
    ASSERT_EQ(io->LockForWriting(), 0);
    EXPECT_TRUE(io->IsLocked());
    EXPECT_FALSE(io->IsLockedByOther());
    EXPECT_TRUE(other->IsLockedByOther());
    // A file written behind its back is not looked at while the lock is held.
    TestSupport::writeFile(press.Database(), "<Quentic-Archive><x type=\"int\" value=\"1\"/></Quentic-Archive>");
    const int calls = timing.nowCalls;
    EXPECT_EQ(io->LockForWriting(), 0);
    EXPECT_FALSE(io->NeedsSync());
    EXPECT_EQ(timing.nowCalls, calls);
    EXPECT_EQ(timing.waits, 0);
}

TEST_F(LockTest, AnotherSaveIsReadUnderTheLock)
{
    ASSERT_EQ(other->SetInteger("theirs", 7, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    EXPECT_EQ(io->LockForWriting(), 1);
    EXPECT_EQ(Value(*io, "theirs"), 7);
    ASSERT_EQ(io->SetInteger("mine", 1, io->Root()), 0);
    ASSERT_EQ(io->Save(), 0);
    ASSERT_EQ(other->Read(), 0);
    EXPECT_EQ(Value(*other, "theirs"), 7);
    EXPECT_EQ(Value(*other, "mine"), 1);
}

TEST_F(LockTest, ItemsOfAReplacedDocumentAreRefused)
{
    PressIO::Item root = io->Root();
    ASSERT_EQ(other->SetInteger("theirs", 7, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    // The write takes the lock, which re-reads the file: the root the caller holds is gone.
    EXPECT_EQ(io->SetInteger("mine", 1, root), -1);
    EXPECT_NE(press.Log().find("SetInteger() failed - file " + press.Database() + " was re-read"),
              std::string::npos);
    EXPECT_EQ(io->SetInteger("mine", 1, io->Root()), 0);
    EXPECT_EQ(Value(*io, "theirs"), 7);
}

TEST_F(LockTest, SameSecondSaveIsSeen)
{
    ASSERT_EQ(other->SetInteger("n", 1, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    ASSERT_EQ(io->Read(), 0);
    // The same size, written at once after: only the nanoseconds and the inode tell.
    ASSERT_EQ(other->SetInteger("n", 2, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    EXPECT_TRUE(io->NeedsSync(true));
    EXPECT_EQ(io->LockForWriting(), 1);
    EXPECT_EQ(Value(*io, "n"), 2);
}

TEST_F(LockTest, UnforcedChecksLookAtMostEveryFiveSeconds)
{
    ASSERT_EQ(other->SetInteger("n", 1, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    // A read or a save counts as the last check.
    timing.now += 3s;
    EXPECT_FALSE(io->NeedsSync());
    timing.now += 1999ms;
    EXPECT_FALSE(io->NeedsSync());
    timing.now += 1ms;
    EXPECT_TRUE(io->NeedsSync());
    // That check looked: the next within five seconds does not, even with another save.
    ASSERT_EQ(other->SetInteger("n", 2, other->Root()), 0);
    ASSERT_EQ(other->Save(), 0);
    timing.now += 3s;
    EXPECT_FALSE(io->NeedsSync());
    EXPECT_TRUE(io->NeedsSync(true));
    ASSERT_EQ(io->Read(), 0);
    timing.now += 10s;
    EXPECT_FALSE(io->NeedsSync());
}

TEST_F(LockTest, MissingAndAppearingFiles)
{
    EXPECT_FALSE(io->NeedsSync(true));
    TestSupport::writeFile(press.Database(), "<Quentic-Archive/>");
    EXPECT_TRUE(io->NeedsSync(true)) << "a file appeared while none had been read";
}

TEST_F(LockTest, LockFreedDuringTheWaits)
{
    const flock_handle held = flock_get(io->LockFile().c_str());
    ASSERT_NE(held, 0);
    EXPECT_TRUE(io->IsLockedByOther());
    timing.onWait = [&](int wait) {
        if (wait == 2)
            flock_free(held);
    };
    EXPECT_EQ(io->LockForWriting(), 0);
    EXPECT_EQ(timing.waits, 2);
    EXPECT_NE(press.Log().find("LockForWriting() required 3 attempts to lock the database"), std::string::npos);
}

TEST_F(LockTest, AnotherSaveDuringTheWaitsIsReadNotOverwritten)
{
    ASSERT_EQ(other->LockForWriting(), 0);
    timing.onWait = [&](int wait) {
        if (wait == 1) {
            ASSERT_EQ(other->SetInteger("theirs", 5, other->Root()), 0);
            ASSERT_EQ(other->Save(), 0); // releases its lock
        }
    };
    EXPECT_EQ(io->LockForWriting(), 1);
    EXPECT_EQ(Value(*io, "theirs"), 5);
    ASSERT_EQ(io->SetInteger("mine", 6, io->Root()), 0);
    ASSERT_EQ(io->Save(), 0);
    PressIO check(press.work, press.log);
    ASSERT_EQ(check.Read(), 0);
    EXPECT_EQ(Value(check, "theirs"), 5);
    EXPECT_EQ(Value(check, "mine"), 6);
}

TEST_F(LockTest, LockHeldByAnotherProgramFailsAfterTenAttempts)
{
    TestSupport::ChildProcess holder =
        TestSupport::ChildProcess::exec({"sh", "-c", "exec 9>\"$0\"; flock -x 9; echo held; exec sleep 60",
                                         io->LockFile()});
    std::string line;
    ASSERT_TRUE(holder.readLine(line));
    ASSERT_EQ(line, "held");
    EXPECT_TRUE(io->IsLockedByOther());
    EXPECT_EQ(io->LockForWriting(), -1);
    EXPECT_EQ(timing.waits, 10);
    EXPECT_FALSE(io->IsLocked());
    EXPECT_NE(press.Log().find("LockForWriting() failed - lock already present on file " + press.Database()),
              std::string::npos);
    EXPECT_EQ(io->SetInteger("a", 1, io->Root()), -1);
    EXPECT_NE(press.Log().find("SetInteger() failed - couldn't lock file " + press.Database()), std::string::npos);
    EXPECT_EQ(io->Save(), -1);
    EXPECT_NE(press.Log().find("Couldn't lock database file for writing"), std::string::npos);
    holder.kill(SIGKILL);
    holder.wait();
    EXPECT_EQ(io->LockForWriting(), 0);
}

// Whether a line of the log ends with text.
bool LoggedLine(const std::string& log, const std::string& text)
{
    for (const std::string& line : QuentaroTest::LogLines(log))
        if (QuentaroTest::EndsWith(line, text))
            return true;
    return false;
}

// A refused lock file (whatever stands at its name in place of a regular file of the work folder)
// has no holder that could give it up: the first attempt fails, with no wait, naming the lock
// file and the cause, never as a lock already present; the lock file is never opened.
TEST(PressIORefusedLock, FailsAtTheFirstAttemptWithItsCause)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        PressRoot press;
        ManualTiming timing;
        PressIO io(press.work, press.log, timing.Timing());
        ASSERT_EQ(io.Read(), 0);
        ASSERT_TRUE(c.make(io.LockFile()));
        const TestSupport::OpenWatch watch(io.LockFile());
        int result = 0;
        EXPECT_LE(TestSupport::timedCall(io.LockFile(), [&] { result = io.LockForWriting(); }),
                  TestSupport::kPromptAnswer);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(timing.waits, 0);
        EXPECT_FALSE(io.IsLocked());
        EXPECT_TRUE(LoggedLine(press.Log(), " - LockForWriting() failed - lock file refused: " + io.LockFile() + c.kind))
            << press.Log();
        EXPECT_EQ(press.Log().find("lock already present"), std::string::npos) << press.Log();
        EXPECT_FALSE(watch.opened()) << "the lock opened what stands at " << io.LockFile();
    }
}

TEST_F(LockTest, EmergencyCleanupReleasesWithoutSaving)
{
    io->EmergencyCleanup();
    EXPECT_EQ(Count(press.Log(), "Emergency cleanup on file " + press.Database()), 1u);
    ASSERT_EQ(io->SetInteger("a", 1, io->Root()), 0);
    EXPECT_TRUE(io->IsChanged());
    io->EmergencyCleanup();
    EXPECT_FALSE(io->IsLocked());
    EXPECT_FALSE(io->IsChanged());
    EXPECT_FALSE(other->IsLockedByOther());
    EXPECT_FALSE(std::filesystem::exists(press.Database()));
}

} // namespace

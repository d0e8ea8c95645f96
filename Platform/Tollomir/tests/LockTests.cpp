// File locks: one holder at a time in the same thread, across threads and across processes;
// a lock is free at once after its release or after its holder was killed.
#include <gtest/gtest.h>

#include <Tollomir/Tollomir.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using TestSupport::ChildProcess;

// Whether util-linux's flock(1), an independent user of the same locks, can take the lock of path without waiting.
bool flockToolTakes(const std::string& path)
{
    const auto result = TestSupport::runProgram({"flock", "-n", path, "true"});
    return result.exited && result.code == 0;
}

TEST(TollomirLock, OneHolderInTheSameProcess)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "device.lock").string();
    const flock_handle held = flock_get(path.c_str());
    ASSERT_NE(held, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(flock_get(path.c_str()), 0) << "a second handle of the same process";

    flock_handle fromThread = -1;
    std::thread([&] { fromThread = flock_get(path.c_str()); }).join();
    EXPECT_EQ(fromThread, 0) << "another thread";

    // Another path is another lock.
    const flock_handle other = flock_get((dir / "other.lock").string().c_str());
    EXPECT_NE(other, 0);
    EXPECT_NE(other, held);
    flock_free(other);

    flock_free(held);
    const flock_handle again = flock_get(path.c_str());
    EXPECT_NE(again, 0);
    EXPECT_NE(again, held) << "handles are not reused";
    // Freeing a stale handle, 0 or an unknown one leaves the live lock alone.
    flock_free(held);
    flock_free(0);
    flock_free(987654);
    EXPECT_EQ(flock_get(path.c_str()), 0);
    flock_free(again);
}

TEST(TollomirLock, RefusedPathsGiveNoHandle)
{
    TestSupport::TempDir dir;
    EXPECT_EQ(flock_get(nullptr), 0);
    EXPECT_EQ(flock_get(""), 0);
    EXPECT_EQ(flock_get((dir / "missing" / "x.lock").string().c_str()), 0);
    EXPECT_EQ(flock_get(dir.path().string().c_str()), 0) << "a folder";
}

TEST(TollomirLock, HeldLockExcludesOtherProcesses)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pressinfo.lock").string();
    const flock_handle held = flock_get(path.c_str());
    ASSERT_NE(held, 0);

    ChildProcess child = ChildProcess::fork([&](int) { return flock_get(path.c_str()) == 0 ? 0 : 1; });
    const auto result = child.wait();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0) << "the child got a lock that this process holds";

    EXPECT_FALSE(flockToolTakes(path)) << "flock -n took a held lock";

    flock_free(held);
    EXPECT_TRUE(flockToolTakes(path));
    ChildProcess after = ChildProcess::fork([&](int) { return flock_get(path.c_str()) != 0 ? 0 : 1; });
    const auto afterResult = after.wait();
    ASSERT_TRUE(afterResult.exited);
    EXPECT_EQ(afterResult.code, 0);
}

TEST(TollomirLock, LockDiesWithItsHolder)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "device.lock").string();
    // The child takes the lock, says so and waits until it is killed.
    ChildProcess holder = ChildProcess::fork([&](int reportFd) {
        if (flock_get(path.c_str()) == 0)
            return 1;
        ChildProcess::report(reportFd, "held");
        for (;;)
            ::pause();
    });
    std::string line;
    ASSERT_TRUE(holder.readLine(line));
    ASSERT_EQ(line, "held");
    EXPECT_EQ(flock_get(path.c_str()), 0);
    EXPECT_FALSE(flockToolTakes(path));

    holder.kill(SIGKILL);
    const auto result = holder.wait();
    EXPECT_EQ(result.signal, SIGKILL);
    const flock_handle taken = flock_get(path.c_str());
    EXPECT_NE(taken, 0) << "the lock of a killed holder must be free at once";
    flock_free(taken);
}

TEST(TollomirLock, LockIsNotHandedToExecutedPrograms)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "device.lock").string();
    const flock_handle held = flock_get(path.c_str());
    ASSERT_NE(held, 0);
    // A program started while the lock is held runs on; once this process releases its lock
    // the program's inherited descriptors must not keep it.
    ChildProcess sleeper = ChildProcess::exec({"sleep", "60"});
    flock_free(held);
    const flock_handle again = flock_get(path.c_str());
    EXPECT_NE(again, 0);
    flock_free(again);
    sleeper.kill(SIGKILL);
    sleeper.wait();
}

} // namespace

// flock_wait takes a free lock at once, and a held one once its holder has gone: a child process
// holds the lock until the test lets it end, so the wait returns only after the child released it.
TEST(TollomirWait, TakesTheLockOnceItsHolderHasGone)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "w.lock").string();
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    TestSupport::ChildProcess holder = TestSupport::ChildProcess::fork([&](int report) {
        ::close(gate[1]);
        const flock_handle held = flock_get(path.c_str());
        TestSupport::ChildProcess::report(report, held != 0 ? "held" : "not held");
        char c;
        while (::read(gate[0], &c, 1) > 0) {
        }
        return 0;
    });
    ::close(gate[0]);
    std::string line;
    ASSERT_TRUE(holder.readLine(line));
    ASSERT_EQ(line, "held");
    EXPECT_EQ(flock_get(path.c_str()), 0); // held elsewhere: the attempt that never waits fails
    ::close(gate[1]);                      // the holder ends, and with it its lock
    const flock_handle mine = flock_wait(path.c_str());
    ASSERT_NE(mine, 0);
    EXPECT_TRUE(holder.wait().exited);
    EXPECT_EQ(flock_get(path.c_str()), 0); // now this test holds it
    flock_free(mine);
    const flock_handle again = flock_wait(path.c_str()); // free: at once
    EXPECT_NE(again, 0);
    flock_free(again);
    errno = 0;
    EXPECT_EQ(flock_wait(""), 0);
    EXPECT_EQ(errno, EINVAL);
}

namespace {

// Lock files lie in shared folders: what is not a regular file there, and a link that leads out
// of the folder, is refused at once, no file is made through a dangling link, and the file a
// link points to outside is never locked. A link that stays inside locks its file.
TEST(TollomirLock, LockFilesStayInTheirFolder)
{
    TestSupport::TempDir dir;
    const std::filesystem::path shared = dir / "shared";
    std::filesystem::create_directory(shared);
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        const std::string path = (shared / (std::string(c.name) + ".lock")).string();
        ASSERT_TRUE(c.make(path));
        EXPECT_TRUE(TestSupport::returnsWithin(path,
                                               [&] {
                                                   EXPECT_EQ(flock_get(path.c_str()), 0) << c.name;
                                                   EXPECT_EQ(flock_wait(path.c_str()), 0) << c.name;
                                               }))
            << "a lock waits on " << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(shared / "dangling.lock.gone"));
    std::filesystem::create_symlink(dir / "made-outside.lock", shared / "away.lock");
    TestSupport::writeFile(dir / "outside.lock", "");
    std::filesystem::create_symlink(dir / "outside.lock", shared / "out.lock");
    std::filesystem::create_symlink("../outside.lock", shared / "up.lock");
    for (const char* name : {"away.lock", "out.lock", "up.lock"}) {
        const std::string path = (shared / name).string();
        errno = 0;
        const flock_handle refused = flock_get(path.c_str());
        EXPECT_EQ(refused, 0) << name;
        EXPECT_NE(errno, 0) << name;
        flock_free(refused);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "made-outside.lock"));
    EXPECT_TRUE(flockToolTakes((dir / "outside.lock").string()));

    TestSupport::writeFile(shared / "real.lock", "");
    std::filesystem::create_symlink("real.lock", shared / "alias.lock");
    const flock_handle held = flock_get((shared / "alias.lock").c_str());
    EXPECT_NE(held, 0);
    EXPECT_FALSE(flockToolTakes((shared / "real.lock").string()));
    flock_free(held);
}

// A lock file that is refused is told from a lock that another holder has. Whatever stands at the
// lock file's name in place of a regular file of its folder gives 0 at once, from flock_get and
// flock_wait alike, with flock_refusal naming the path and the cause; what stands there is looked
// at, never opened (a device's open alone may act on it). A held lock, a lock that this process
// holds and a lock another process holds, gives 0 with no refusal; a lock taken clears the last
// refusal.
TEST(TollomirLock, RefusedLockFilesAreToldFromHeldLocks)
{
    TestSupport::TempDir dir;
    const std::filesystem::path shared = dir / "shared";
    std::filesystem::create_directory(shared);
    using Take = flock_handle (*)(const char*);
    const auto attempt = [](Take take, const std::string& path, std::string& refusal) {
        flock_handle got = -1;
        const auto took = TestSupport::timedCall(path, [&] {
            got = take(path.c_str());
            const char* why = flock_refusal();
            refusal = why ? why : "(held)";
            flock_free(got);
        });
        EXPECT_LE(took, TestSupport::kPromptAnswer) << path;
        return got;
    };
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        const std::string path = (shared / (std::string(c.name) + ".lock")).string();
        ASSERT_TRUE(c.make(path));
        const TestSupport::OpenWatch watch(path);
        for (const Take take : {Take(flock_get), Take(flock_wait)}) {
            std::string refusal;
            EXPECT_EQ(attempt(take, path, refusal), 0);
            EXPECT_EQ(refusal, path + c.kind);
        }
        EXPECT_FALSE(watch.opened()) << "a lock opened what stands at " << path;
    }
    const std::string missing = (dir / "missing" / "x.lock").string();
    std::string refusal;
    EXPECT_EQ(attempt(flock_get, missing, refusal), 0);
    EXPECT_EQ(refusal, missing + " does not exist");
    EXPECT_EQ(attempt(flock_wait, "", refusal), 0);
    EXPECT_EQ(refusal, "no lock file named");

    const std::string path = (shared / "held.lock").string();
    const flock_handle held = flock_get(path.c_str());
    ASSERT_NE(held, 0);
    EXPECT_EQ(flock_refusal(), nullptr);
    EXPECT_EQ(attempt(flock_get, path, refusal), 0);
    EXPECT_EQ(refusal, "(held)");
    ChildProcess child = ChildProcess::fork([&](int) {
        return flock_get(path.c_str()) == 0 && flock_refusal() == nullptr ? 0 : 1;
    });
    const auto result = child.wait();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0) << "another process saw the held lock as refused, or took it";
    flock_free(held);
    EXPECT_EQ(flock_get(missing.c_str()), 0);
    ASSERT_NE(flock_refusal(), nullptr);
    const flock_handle taken = flock_get(path.c_str());
    EXPECT_NE(taken, 0);
    EXPECT_EQ(flock_refusal(), nullptr) << "a lock taken still shows the refusal before it";
    flock_free(taken);
}

} // namespace

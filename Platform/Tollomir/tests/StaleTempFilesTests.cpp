// Clean-up of abandoned temporary files: only the pattern's files, only stale ones, never a
// file of a writer that is still at work or a user's file.
#include <gtest/gtest.h>

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::ChildProcess;

std::string hostName()
{
    const std::string name = Tollomir::TemporaryFileName("x");
    return name.substr(name.find('@') + 1);
}

// The id of a process that has ended and been reaped.
long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void touch(const fs::path& path, bool old)
{
    std::ofstream(path) << "x";
    if (old) {
        const time_t twoHoursAgo = ::time(nullptr) - 7200;
        const utimbuf times{twoHoursAgo, twoHoursAgo};
        ::utime(path.c_str(), &times);
    }
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(TollomirStaleTempFiles, NamesCarryWriterAndHost)
{
    Tollomir::TemporaryFileOrigin origin;
    const std::string name = Tollomir::TemporaryFileName("/some/folder/stations.dat");
    ASSERT_EQ(name.rfind("/some/folder/stations.dat.tmp", 0), 0u) << name;
    ASSERT_TRUE(Tollomir::ParseTemporaryFileName(fs::path(name).filename().string(), origin)) << name;
    EXPECT_EQ(origin.targetName, "stations.dat");
    EXPECT_EQ(origin.pid, static_cast<long>(getpid()));
    EXPECT_FALSE(origin.host.empty());
    EXPECT_NE(Tollomir::TemporaryFileName("a"), Tollomir::TemporaryFileName("a"));

    ASSERT_TRUE(Tollomir::ParseTemporaryFileName("my.tmp.dat.tmp12-3-4", origin));
    EXPECT_EQ(origin.targetName, "my.tmp.dat");
    EXPECT_EQ(origin.pid, 12);
    EXPECT_EQ(origin.host, "");

    for (const char* notOurs : {"stations.dat.tmp", "x.tmp12", "x.tmp1-2", "x.tmp1-2-", "x.tmp1-2-3@", "x.tmpa-2-3",
                                "x.tmp1-2-3.bak", ".tmp1-2-3", "x.tmp0-2-3", "report.tmp.txt", "x.TMP1-2-3"})
        EXPECT_FALSE(Tollomir::ParseTemporaryFileName(notOurs, origin)) << notOurs;
}

TEST(TollomirStaleTempFiles, RemovesOnlyStaleFilesOfThePattern)
{
    TestSupport::TempDir dir;
    const std::string here = hostName();
    const std::string dead = std::to_string(deadPid());
    const std::string alive = std::to_string(getpid());
    struct Case {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {"stations.dat.tmp" + dead + "-0-1@" + here, false, true},    // its writer died on this host
        {"stations.dat.tmp" + alive + "-0-2@" + here, false, false},  // a writer still at work
        {"stations.dat.tmp" + alive + "-0-3@" + here, true, true},    // abandoned long ago
        {"stations.dat.tmp" + dead + "-0-4@other-host", false, false}, // the pid means nothing here
        {"stations.dat.tmp" + dead + "-0-5@other-host", true, true},
        {"stations.dat.tmp" + dead + "-0-6", false, false},            // origin unknown: only age counts
        {"stations.dat.tmp" + dead + "-0-7", true, true},
        {"stations.dat", true, false},                                 // users' files, however old
        {"stations.dat.tmp", true, false},
        {"holiday.tmp1-2-3.jpg", true, false},
        {"notes.txt", true, false},
    };
    for (const Case& c : cases)
        touch(dir / c.name, c.old);
    // Not regular files: a folder and a link bearing the pattern stay.
    fs::create_directory(dir / ("box.tmp" + dead + "-1-1@" + here));
    fs::create_symlink(dir / "notes.txt", dir / ("link.tmp" + dead + "-1-2@" + here));

    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles(dir.path().string()), 4);
    const std::set<std::string> left = namesIn(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name) == 0, c.removed) << c.name;
    EXPECT_EQ(left.size(), 9u);
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

TEST(TollomirStaleTempFiles, OneTargetLeavesTheOthers)
{
    TestSupport::TempDir dir;
    const std::string dead = std::to_string(deadPid());
    touch(dir / ("a.dat.tmp" + dead + "-0-1"), true);
    touch(dir / ("b.dat.tmp" + dead + "-0-1"), true);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf((dir / "a.dat").string()), 1);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"b.dat.tmp" + dead + "-0-1"});
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles((dir / "missing").string()), 0);
}

TEST(TollomirStaleTempFiles, ConcurrentWriterKeepsItsFiles)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "stations.dat").string();
    // Another process saves the target over and over; every save must succeed although the
    // clean-up runs beside it all the while.
    ChildProcess writer = ChildProcess::fork([&](int reportFd) {
        ChildProcess::report(reportFd, "started");
        int failures = 0;
        for (int i = 0; i < 300; ++i) {
            const std::string text = "save " + std::to_string(i);
            failures += write_file_atomic_utf8(target.c_str(), text.data(), text.size()) != 0;
        }
        ChildProcess::report(reportFd, std::to_string(failures));
        return 0;
    });
    std::string line;
    ASSERT_TRUE(writer.readLine(line));
    int removed = 0;
    bool done = false;
    // Rounds until the writer reports its end (the bound only guards against a writer that died).
    for (int round = 0; round < 60000 && !done; ++round) {
        removed += Tollomir::RemoveStaleTemporaryFilesOf(target);
        removed += Tollomir::RemoveStaleTemporaryFiles(dir.path().string());
        done = writer.readLine(line, std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(line, "0") << "saves that failed";
    EXPECT_EQ(removed, 0);
    writer.wait();
}

TEST(TollomirStaleTempFiles, InterruptedWriteIsClearedByTheNextWriter)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "stations.dat").string();
    // A writer that dies after making its temporary file.
    ChildProcess dying = ChildProcess::fork([&](int) {
        std::ofstream(Tollomir::TemporaryFileName(target)) << "half";
        _exit(9);
        return 0;
    });
    dying.wait();
    ASSERT_EQ(namesIn(dir.path()).size(), 1u);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf(target), 1);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

} // namespace

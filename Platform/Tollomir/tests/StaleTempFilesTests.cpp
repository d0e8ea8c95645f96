// Temporary names of writers sharing a folder and the clean-up of the entries killed writers
// left: only the pattern's files and folders, only stale ones (a dead process of this host, or
// older than the age), never an entry of a writer that is still at work or a user's file.
#include <gtest/gtest.h>

#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include "HeldSave.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/PidNamespace.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/TemporaryNames.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <functional>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ChildProcess;

// Dates of entries: now, two days ago (beyond the stated age), a week back and a week ahead (a
// clock set wrong, a restored backup).
constexpr int kNow = 0, kOld = 48, kWeekBack = 7 * 24, kWeekAhead = -7 * 24;

// A file, or a folder holding one, last changed hoursAgo hours ago.
void make(const fs::path& path, int hoursAgo, bool folder = false)
{
    if (folder) {
        fs::create_directory(path);
        TestSupport::writeFile(path / "tile.csb", "x");
    } else {
        TestSupport::writeFile(path, "x");
    }
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

// The name of a fresh temporary file for target, removed again.
std::string freshName(const std::string& target)
{
    const Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
    return entry.Path();
}

TEST(TollomirStaleTempFiles, NamesCarryWriterAndHost)
{
    TestSupport::TempDir dir;
    Tollomir::TemporaryFileOrigin origin;
    const std::string name = freshName((dir / "stations.dat").string());
    ASSERT_EQ(name.rfind((dir / "stations.dat").string() + ".tmp" + std::to_string(getpid()) + "-", 0), 0u) << name;
    ASSERT_TRUE(Tollomir::ParseTemporaryFileName(fs::path(name).filename().string(), origin)) << name;
    EXPECT_EQ(origin.targetName, "stations.dat");
    EXPECT_EQ(origin.pid, static_cast<long>(getpid()));
    EXPECT_EQ(origin.host, TestSupport::HostInTemporaryNames());
    EXPECT_EQ(std::to_string(origin.started), TestSupport::StartInTemporaryNames(getpid()));
    EXPECT_NE(freshName((dir / "a").string()), freshName((dir / "a").string()));
    // A child made by fork names itself, not its parent.
    ChildProcess child = ChildProcess::fork([&](int reportFd) {
        ChildProcess::report(reportFd, fs::path(freshName((dir / "a").string())).filename().string());
        return 0;
    });
    std::string childName;
    ASSERT_TRUE(child.readLine(childName));
    ASSERT_TRUE(Tollomir::ParseTemporaryFileName(childName, origin)) << childName;
    EXPECT_EQ(origin.pid, static_cast<long>(child.pid()));
    EXPECT_EQ(std::to_string(origin.started), TestSupport::StartInTemporaryNames(child.pid()));
    child.wait();

    // A staging folder's name: the target is a name of its own.
    const std::string staging = [&] {
        const Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFolder((dir / ".kovaterm-staging-ABC").string());
        return entry.Path();
    }();
    ASSERT_TRUE(Tollomir::ParseTemporaryFileName(fs::path(staging).filename().string(), origin)) << staging;
    EXPECT_EQ(origin.targetName, ".kovaterm-staging-ABC");

    ASSERT_TRUE(Tollomir::ParseTemporaryFileName("my.tmp.dat.tmp12-3-4", origin));
    EXPECT_EQ(origin.targetName, "my.tmp.dat");
    EXPECT_EQ(origin.pid, 12);
    EXPECT_EQ(origin.host, "");

    for (const char* notOurs :
         {"stations.dat.tmp", "x.tmp12", "x.tmp1-2", "x.tmp1-2-", "x.tmp1-2-3@", "x.tmpa-2-3",
          "x.tmp1-2-3.bak", ".tmp1-2-3", "x.tmp0-2-3", "report.tmp.txt", "x.TMP1-2-3", "x.tmp12x-2-3@h",
          "x/y.tmp1-2-3@h", "x.tmp1-2-3-", "x.tmp1-2-3-0@h", "x.tmp1-2-3-4-5@h"})
        EXPECT_FALSE(Tollomir::ParseTemporaryFileName(notOurs, origin)) << notOurs;
}

TEST(TollomirStaleTempFiles, RemovesOnlyStaleEntriesOfThePattern)
{
    TestSupport::TempDir dir;
    const std::string here = TestSupport::HostInTemporaryNames();
    const std::string dead = std::to_string(TestSupport::EndedProcessId());
    // A writer that runs until the test lets it end.
    TestSupport::WaitingChild live;
    const std::string alive = std::to_string(live.pid());
    // Its start time, as its own temporary names carry it, and one that another process with
    // that pid would have had.
    const std::string started = TestSupport::StartInTemporaryNames(live.pid());
    ASSERT_FALSE(started.empty());
    const std::string otherStart = std::to_string(std::stoll(started) + 1);
    const std::string writer = alive + "-0-3-" + started;
    struct Case {
        std::string name;
        int hoursAgo;
        bool folder;
        bool removed;        // at the first clean-up
        bool removedOnceEnded; // at a clean-up after the living writer has ended
    } cases[] = {
        {"stations.dat.tmp" + dead + "-0-1@" + here, kNow, false, true, true}, // its writer died on this host
        {"stations.dat.tmp" + alive + "-0-2@" + here, kNow, false, false, true}, // a writer still at work
        // A writer still at work keeps its entry, whatever date a wrong clock gave it. (Before
        // names carried the writer's start time, an old entry went even when its pid lived.)
        {"stations.dat.tmp" + writer + "@" + here, kOld, false, false, true},
        {"stations.dat.tmp" + writer + "1@" + here, kWeekBack, false, true,
         true}, // another start: not the writer
        {"stations.dat.tmp" + alive + "-0-4-" + started + "@" + here, kWeekAhead, false, false, true},
        {"stations.dat.tmp" + alive + "-0-5-" + otherStart + "@" + here, kNow, false, true,
         true}, // its pid is another's now
        {"stations.dat.tmp" + alive + "-0-6@" + here, kOld, false, true,
         true}, // no start time: its pid may be another's
        {"stations.dat.tmp" + dead + "-0-4@other-host", kNow, false, false,
         false}, // the pid means nothing here
        {"stations.dat.tmp" + dead + "-0-5@other-host", kOld, false, true, true},
        {"stations.dat.tmp" + alive + "-0-7-" + started + "@other-host", kOld, false, true, true},
        {"stations.dat.tmp" + dead + "-0-6", kNow, false, false, false}, // origin unknown: only age counts
        {"stations.dat.tmp" + dead + "-0-7", kOld, false, true, true},
        // Staging folders go with their contents, by the same rule.
        {".kovaterm-staging-ABC.tmp" + dead + "-1-1@" + here, kNow, true, true, true},
        {".kovaterm-staging-ABC.tmp" + alive + "-1-2@" + here, kNow, true, false, true},
        {".kovaterm-staging-ABC.tmp" + alive + "-1-5-" + started + "@" + here, kWeekBack, true, false, true},
        {".kovaterm-staging-ABC.tmp" + dead + "-1-3@elsewhere", kNow, true, false, false},
        {".kovaterm-staging-ABC.tmp" + dead + "-1-4@elsewhere", kOld, true, true, true},
        // Users' files and folders, however old.
        {"stations.dat", kOld, false, false, false},
        {"stations.dat.tmp", kOld, false, false, false},
        {"holiday.tmp1-2-3.jpg", kOld, false, false, false},
        {"notes.txt", kOld, false, false, false},
        {".kovaterm-staging-ABC", kOld, true, false, false},
        {".kovaterm-staging-ABC.tmp1-2-3.x", kOld, true, false, false},
        {"x.tmp1-2-3-0@" + here, kOld, false, false, false},
        {"scr2540ABC.re2", kOld, false, false, false},
    };
    for (const Case& c : cases)
        make(dir / c.name, c.hoursAgo, c.folder);
    // A link bearing the pattern stays, and so does what it points at.
    fs::create_directory(dir / "linked");
    TestSupport::writeFile(dir / "linked" / "keep.txt", "x");
    fs::create_directory_symlink(dir / "linked", dir / ("link.tmp" + dead + "-1-2@" + here));

    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles(dir.str()), 9);
    std::set<std::string> left = TestSupport::namesIn(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name) == 0, c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir / (".kovaterm-staging-ABC.tmp" + alive + "-1-2@" + here) / "tile.csb"));
    EXPECT_TRUE(fs::is_symlink(dir / ("link.tmp" + dead + "-1-2@" + here)));
    EXPECT_TRUE(fs::exists(dir / "linked" / "keep.txt"));

    // Once the writer has ended, its entries go at the next clean-up.
    ASSERT_TRUE(live.release());
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles(dir.str()), 5);
    left = TestSupport::namesIn(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name) == 0, c.removedOnceEnded) << c.name;
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles(dir.str()), 0);
}

// A save held inside its write while another process saves in the same folder and clears it: the
// held save's temporary file stays, dated a week back or a week ahead as a wrong clock leaves it,
// and the held save then completes with its whole file. The writers meet only through pipes.
TEST(TollomirStaleTempFiles, HeldSaveKeepsItsTemporaryWhateverItsDate)
{
    for (const int hoursAgo : {kWeekBack, kWeekAhead}) {
        SCOPED_TRACE(hoursAgo);
        TestSupport::TempDir dir;
        const std::string target = (dir / "Held.it8").string();
        const std::string head(5000, 'h'), tail(3000, 't');
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        ChildProcess held = ChildProcess::fork(TollomirTest::heldStreamSave(target, head, tail, gate));
        ::close(gate[0]);
        std::string line;
        ASSERT_TRUE(held.readLine(line));
        ASSERT_EQ(line, "held");
        const std::set<std::string> during = TestSupport::namesIn(dir.path());
        ASSERT_EQ(during.size(), 1u);
        fs::last_write_time(dir / *during.begin(),
                            fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));

        ChildProcess other = ChildProcess::fork([&](int reportFd) {
            const int removed = Tollomir::RemoveStaleTemporaryFiles(dir.str());
            const std::string path = (dir / "Other.it8").string();
            const int saved = write_file_atomic_utf8(path.c_str(), "other", 5);
            ChildProcess::report(reportFd, std::to_string(removed) + " " + std::to_string(saved));
            return 0;
        });
        ASSERT_TRUE(other.readLine(line));
        EXPECT_EQ(line, "0 0") << "entries removed, and the other save's result";
        EXPECT_TRUE(other.wait().exited);

        ASSERT_EQ(::write(gate[1], "go", 1), 1);
        ::close(gate[1]);
        EXPECT_EQ(held.wait().code, 0);
        EXPECT_EQ(TestSupport::readFile(target), head + tail);
        EXPECT_EQ(TestSupport::namesIn(dir.path()), (std::set<std::string>{"Held.it8", "Other.it8"}));
    }
}

// The held save of HeldSaveKeepsItsTemporaryWhateverItsDate with the held writer, or the other
// save that clears the folder, in a pid namespace of its own: the lock held on the temporary,
// which every process of the kernel sees, keeps it, where the pid in its name means another
// process (pid 1 of the host) or none.
TEST(TollomirStaleTempFiles, HeldSaveKeepsItsTemporaryAcrossPidNamespaces)
{
    for (const bool writerInNamespace : {true, false}) {
        for (const int hoursAgo : {kWeekBack, kWeekAhead}) {
            SCOPED_TRACE(std::string(writerInNamespace ? "writer" : "cleaner") + " in a pid namespace, " +
                         std::to_string(hoursAgo));
            TestSupport::TempDir dir;
            const std::string target = (dir / "Held.it8").string();
            const std::string head(5000, 'h'), tail(3000, 't');
            int gate[2];
            ASSERT_EQ(::pipe(gate), 0);
            std::string skip;
            ChildProcess held = TollomirTest::childIn(
                writerInNamespace, TollomirTest::heldStreamSave(target, head, tail, gate), skip);
            ::close(gate[0]);
            if (!skip.empty()) {
                ::close(gate[1]);
                GTEST_SKIP() << skip;
            }
            std::string line;
            ASSERT_TRUE(held.readLine(line));
            ASSERT_EQ(line, "held");
            const std::set<std::string> during = TestSupport::namesIn(dir.path());
            ASSERT_EQ(during.size(), 1u);
            fs::last_write_time(dir / *during.begin(), fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));

            ChildProcess other = TollomirTest::childIn(
                !writerInNamespace,
                [&](int reportFd) {
                    const int removed = Tollomir::RemoveStaleTemporaryFiles(dir.str()) +
                                        Tollomir::RemoveStaleTemporaryFilesOf(target);
                    const std::string path = (dir / "Other.it8").string();
                    const int saved = write_file_atomic_utf8(path.c_str(), "other", 5);
                    ChildProcess::report(reportFd, std::to_string(removed) + " " + std::to_string(saved));
                    return 0;
                },
                skip);
            if (!skip.empty()) {
                ::close(gate[1]);
                GTEST_SKIP() << skip;
            }
            ASSERT_TRUE(other.readLine(line));
            EXPECT_EQ(line, "0 0") << "entries removed, and the other save's result";
            EXPECT_EQ(other.wait().code, 0);

            ASSERT_EQ(::write(gate[1], "go", 1), 1);
            ::close(gate[1]);
            EXPECT_EQ(held.wait().code, 0);
            EXPECT_EQ(TestSupport::readFile(target), head + tail);
            EXPECT_EQ(TestSupport::namesIn(dir.path()), (std::set<std::string>{"Held.it8", "Other.it8"}));
        }
    }
}

// A writer killed after making its temporary, in a pid namespace of its own or beside a cleaner
// in one: its lock died with it, and the clean-up on the other side still clears the file as
// its process is gone (or the pid is another's), however young it is.
TEST(TollomirStaleTempFiles, KilledWritersLeftoversAreClearedAcrossPidNamespaces)
{
    for (const bool writerInNamespace : {true, false}) {
        SCOPED_TRACE(writerInNamespace ? "writer in a pid namespace" : "cleaner in a pid namespace");
        TestSupport::TempDir dir;
        const std::string target = (dir / "stations.dat").string();
        std::string skip;
        ChildProcess killed = TollomirTest::childIn(
            writerInNamespace,
            [&](int) {
                // The writer is a process of its own: the first of a pid namespace ignores a kill
                // from inside it.
                const pid_t writer = ::fork();
                if (writer == 0) {
                    Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
                    if (entry && ::write(entry.Descriptor(), "half", 4) == 4)
                        ::raise(SIGKILL);
                    _exit(1);
                }
                int status = 0;
                return writer > 0 && ::waitpid(writer, &status, 0) == writer && WIFSIGNALED(status) &&
                               WTERMSIG(status) == SIGKILL
                           ? 9
                           : 1;
            },
            skip);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        EXPECT_EQ(killed.wait().code, 9) << "the writer was not killed after making its temporary";
        ASSERT_EQ(TestSupport::namesIn(dir.path()).size(), 1u);

        ChildProcess cleaner = TollomirTest::childIn(
            !writerInNamespace,
            [&](int reportFd) {
                ChildProcess::report(reportFd, std::to_string(Tollomir::RemoveStaleTemporaryFilesOf(target)));
                return 0;
            },
            skip);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        std::string line;
        ASSERT_TRUE(cleaner.readLine(line));
        EXPECT_EQ(line, "1") << "entries removed";
        cleaner.wait();
        EXPECT_TRUE(TestSupport::namesIn(dir.path()).empty());
    }
}

// The creator makes every temporary exclusively: links and dangling links planted at every name
// it takes next, pointing out of the folder, are passed over, and what they point at stays.
TEST(TollomirStaleTempFiles, CreatorPassesOverPlantedNames)
{
    TestSupport::TempDir dir;
    fs::create_directory(dir / "shared");
    const fs::path file = dir / "shared" / "stations.dat";
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  file,
                  [&] {
                      Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(file.string());
                      return entry && ::write(entry.Descriptor(), "saved", 5) == 5 && entry.MoveTo(file.string()) == 0;
                  },
                  [](const std::string& bytes) { return bytes == "saved"; }),
              "");
    // A staging folder, its file moved out and the folder removed.
    const fs::path staging = dir / "shared" / ".kovaterm-staging-ABC";
    const fs::path tile = dir / "shared" / "tile.csb";
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  tile,
                  [&] {
                      Tollomir::TemporaryEntry folder = Tollomir::CreateTemporaryFolder(staging.string());
                      if (!folder)
                          return false;
                      TestSupport::writeFile(fs::path(folder.Path()) / "tile.csb", "tile");
                      return std::rename((folder.Path() + "/tile.csb").c_str(), tile.c_str()) == 0;
                  },
                  [](const std::string& bytes) { return bytes == "tile"; }, staging),
              "");
}

// Names a store keeps are never taken for temporaries, however they read: every store's name
// ends in its extension, which no temporary ends in. For each folder that a clean-up clears
// (layouts, curve sets, curves, hot folders, the catalogue's, staging folders' and tiles'),
// stored names that read like temporaries of this host and of others, dated two days back,
// stay; the leftovers of a killed writer of this build and those of older builds (three numbers,
// with or without start time and host) past the age go.
TEST(TollomirStaleTempFiles, StoredNamesThatReadLikeTemporariesAreKept)
{
    const std::string here = TestSupport::HostInTemporaryNames();
    const std::string dead = std::to_string(TestSupport::EndedProcessId());
    const struct {
        const char* folder;
        const char* target;      // the target the leftovers were made for
        const char* extension;   // the store's extension
        bool wholeFolder;        // the clean-up clears the folder, else the target's entries
        bool staging;            // the leftovers are folders
    } cases[] = {
        {"layouts", "Plate.it8", ".it8", true, false},
        {"curve sets", "Press.corvx", ".corvx", true, false},
        {"curves", "A.dgc", ".dgc", true, false},
        {"hot folders", "job.xml", ".xml", true, false},
        {"catalogue", "SCR_GENDB.dat", ".dat", false, false},
        {"tiles", "scr2540ABC.csb", ".csb", true, false},
        {"staging", ".kovaterm-staging-ABC", ".csb", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TestSupport::TempDir dir;
        const std::string ext = c.extension;
        const std::string target = c.target;
        std::string upper = ext;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::vector<std::string> stored = {
            "Plate.tmp12-1-7@HQ" + ext,
            "Plate.tmp1-0-5-99@vm" + ext,
            "Plate.tmp" + dead + "-0-5-99@" + here + ext,
            "Plate.tmp" + dead + "-0-5@" + here + upper,
            target + ".tmp" + dead + "-0-5-99@" + here + ext,
            target + ".tmp" + dead + "-0-5" + ext,
        };
        for (const std::string& name : stored)
            make(dir / name, kOld);
        // This build's leftover: a writer killed after making its temporary.
        ChildProcess killed = ChildProcess::fork([&](int) {
            Tollomir::TemporaryEntry entry = c.staging ? Tollomir::CreateTemporaryFolder((dir / target).string())
                                                       : Tollomir::CreateTemporaryFile((dir / target).string());
            if (!entry)
                return 1;
            ::raise(SIGKILL);
            return 2;
        });
        EXPECT_EQ(killed.wait().signal, SIGKILL);
        std::vector<std::string> leftovers;
        for (const std::string& name : TestSupport::namesIn(dir.path()))
            if (std::find(stored.begin(), stored.end(), name) == stored.end())
                leftovers.push_back(name);
        ASSERT_EQ(leftovers.size(), 1u);
        // Older builds' leftovers: the three numbers, with and without start time and host.
        for (const std::string& name : {target + ".tmp" + dead + "-3-12345@" + here,
                                        target + ".tmp" + dead + "-4-54321-77@" + here,
                                        target + ".tmp" + dead + "-5-99"}) {
            make(dir / name, kOld, c.staging);
            leftovers.push_back(name);
        }
        const int removed = c.wholeFolder ? Tollomir::RemoveStaleTemporaryFiles(dir.str())
                                          : Tollomir::RemoveStaleTemporaryFilesOf((dir / target).string());
        EXPECT_EQ(removed, static_cast<int>(leftovers.size()));
        const std::set<std::string> left = TestSupport::namesIn(dir.path());
        for (const std::string& name : stored)
            EXPECT_EQ(left.count(name), 1u) << name << " was taken for a temporary";
        for (const std::string& name : leftovers)
            EXPECT_EQ(left.count(name), 0u) << name << " was kept";
    }
}

TEST(TollomirStaleTempFiles, OneTargetLeavesTheOthers)
{
    TestSupport::TempDir dir;
    const std::string dead = std::to_string(TestSupport::EndedProcessId());
    make(dir / ("a.dat.tmp" + dead + "-0-1"), kOld);
    make(dir / ("b.dat.tmp" + dead + "-0-1"), kOld);
    make(dir / (".kovaterm-staging-ABC.tmp" + dead + "-0-1"), kOld, true);
    make(dir / (".kovaterm-staging-ABCD.tmp" + dead + "-0-1"), kOld, true);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf((dir / "a.dat").string()), 1);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf(dir.str() + ".kovaterm-staging-ABC"), 1);
    EXPECT_EQ(TestSupport::namesIn(dir.path()), (std::set<std::string>{"b.dat.tmp" + dead + "-0-1",
                                                           ".kovaterm-staging-ABCD.tmp" + dead + "-0-1"}));
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFiles((dir / "missing").string()), 0);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf((dir / "missing" / "a.dat").string()), 0);
}

TEST(TollomirStaleTempFiles, ConcurrentWriterKeepsItsFiles)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "stations.dat").string();
    // Another process clears the folder over and over until this one has made all its saves:
    // every save must succeed and the clean-up must remove nothing. The clean-up ends when the
    // gate closes, so the test does not depend on how fast either side runs.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    ChildProcess cleaner = ChildProcess::fork([&](int reportFd) {
        ::close(gate[1]);
        ::fcntl(gate[0], F_SETFL, O_NONBLOCK);
        int removed = 0;
        for (bool first = true;; first = false) {
            removed += Tollomir::RemoveStaleTemporaryFilesOf(target);
            removed += Tollomir::RemoveStaleTemporaryFiles(dir.str());
            if (first)
                ChildProcess::report(reportFd, "started");
            char c;
            const ssize_t r = ::read(gate[0], &c, 1);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR))
                break;
        }
        ChildProcess::report(reportFd, std::to_string(removed));
        return 0;
    });
    ::close(gate[0]);
    std::string line;
    ASSERT_TRUE(cleaner.readLine(line, std::chrono::minutes(2)));
    ASSERT_EQ(line, "started");
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string text = "save " + std::to_string(i);
        failures += write_file_atomic_utf8(target.c_str(), text.data(), text.size()) != 0;
    }
    ::close(gate[1]);
    EXPECT_EQ(failures, 0) << "saves that failed";
    ASSERT_TRUE(cleaner.readLine(line, std::chrono::minutes(2)));
    EXPECT_EQ(line, "0") << "entries the clean-up removed";
    EXPECT_TRUE(cleaner.wait(std::chrono::minutes(2)).exited);
    EXPECT_EQ(TestSupport::namesIn(dir.path()), std::set<std::string>{"stations.dat"});
}

// Targets with names up to the folder's limit, some of two-byte characters cut at either byte:
// a dead writer's temporary file fits the folder, tells its writer and host, and goes with the
// clean-up of its target; a living writer's stays.
TEST(TollomirStaleTempFiles, NamesUpToTheFolderLimitKeepTheirWriter)
{
    TestSupport::TempDir dir;
    const long reported = ::pathconf(dir.str().c_str(), _PC_NAME_MAX);
    const size_t limit = reported > 0 ? static_cast<size_t>(reported) : 255;
    ASSERT_GE(limit, 64u);
    std::string umlauts;
    while (umlauts.size() + 2 <= limit)
        umlauts += "\xc3\x84"; // U+00C4
    // Names in a legacy 8-bit encoding: bytes that are no UTF-8 are cut at a byte.
    const std::string legacy = "." + std::string(limit - 1, '\x83');
    const std::string strayLeads = std::string(limit / 2, '\xc3') + std::string(limit - limit / 2, 'a');
    const struct {
        std::string name;
        bool utf8;
    } cases[] = {
        {"stations.dat", true},
        {std::string(200, 'a') + ".it8", true},
        {std::string(limit - 15, 'b') + ".it8", true},
        {std::string(limit - 4, 'c') + ".it8", true},
        {umlauts, true},
        {"x" + umlauts.substr(0, limit - 1 - (limit - 1) % 2), true},
        {legacy, false},
        {strayLeads, false},
        {std::string(limit - 2, '\xbf') + "\xc3\x84", false},
    };
    for (const auto& [name, utf8] : cases) {
        SCOPED_TRACE(name.size());
        const std::string target = (dir / name).string();
        ChildProcess dying = ChildProcess::fork([&](int) {
            Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
            _exit(entry && ::write(entry.Descriptor(), "half", 4) == 4 ? 9 : 1);
            return 1;
        });
        const pid_t writer = dying.pid();
        ASSERT_EQ(dying.wait(std::chrono::minutes(2)).code, 9);
        const std::set<std::string> left = TestSupport::namesIn(dir.path());
        ASSERT_EQ(left.size(), 1u);
        const std::string file = *left.begin();
        EXPECT_LE(file.size(), limit);
        Tollomir::TemporaryFileOrigin origin;
        ASSERT_TRUE(Tollomir::ParseTemporaryFileName(file, origin)) << file;
        EXPECT_EQ(origin.pid, static_cast<long>(writer));
        EXPECT_EQ(origin.host, TestSupport::HostInTemporaryNames());
        const size_t suffix = file.size() - origin.targetName.size();
        if (name.size() + suffix <= limit) {
            EXPECT_EQ(origin.targetName, name);
        } else {
            // The longest head that fits, ending before a character.
            EXPECT_EQ(name.compare(0, origin.targetName.size(), origin.targetName), 0);
            if (utf8) {
                EXPECT_GT(origin.targetName.size() + suffix, limit - 2);
                EXPECT_NE(static_cast<unsigned char>(name[origin.targetName.size()]) & 0xC0, 0x80);
            } else {
                EXPECT_EQ(origin.targetName.size() + suffix, limit);
            }
        }

        Tollomir::TemporaryEntry mine = Tollomir::CreateTemporaryFile(target);
        ASSERT_TRUE(mine) << std::strerror(errno);
        EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf((dir / "other.dat").string()), 0);
        EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf(target), 1);
        EXPECT_EQ(TestSupport::namesIn(dir.path()), std::set<std::string>{fs::path(mine.Path()).filename().string()});
        mine.Remove();
    }
}

TEST(TollomirStaleTempFiles, InterruptedWriteIsClearedByTheNextWriter)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "stations.dat").string();
    // A writer that dies after making its temporary file.
    ChildProcess dying = ChildProcess::fork([&](int) {
        Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
        (void)!::write(entry.Descriptor(), "half", 4);
        _exit(9);
        return 0;
    });
    EXPECT_EQ(dying.wait(std::chrono::minutes(2)).code, 9);
    ASSERT_EQ(TestSupport::namesIn(dir.path()).size(), 1u);
    EXPECT_EQ(Tollomir::RemoveStaleTemporaryFilesOf(target), 1);
    EXPECT_TRUE(TestSupport::namesIn(dir.path()).empty());
}

} // namespace

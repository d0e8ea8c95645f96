// The temporary creator against the other processes and accounts of a shared folder: names no one
// can know ahead, entries that are their owner's alone until they are moved, a creator that never
// waits for a lock another took, and the checks that what it hands out and moves is what it made.
#include "HeldSave.h"

#include <gtest/gtest.h>

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/SharedFolders.h>
#include <Tollomir/StaleTempFiles.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/CreatorSeams.h>
#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/OtherAccount.h>
#include <TestSupport/PidNamespace.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TempDir.h>

#include <climits>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using TestSupport::ChildProcess;

// How long one save may take here, whatever another process does in the folder: a save writes a
// few bytes and syncs them, which takes milliseconds even on a loaded machine.
constexpr std::chrono::seconds kSaveBound{5};

std::string nameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The path of the file open as fd.
std::string openedPath(int fd)
{
    char buffer[PATH_MAX] = {};
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// The names of the entries that appear in a watched folder, read from its inotify descriptor until
// stop becomes readable: calls seen for each. False when poll fails.
template <typename Seen> bool watchNewEntries(int watch, int stop, Seen seen)
{
    alignas(inotify_event) char events[8192];
    for (;;) {
        pollfd wait[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(wait, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (wait[1].revents != 0)
            return true;
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0)
                seen(std::string(event->name));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST(TollomirTemporaryCreator, EachNameTakesAFreshRandomNumber)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "stations.dat").string();
    constexpr int kNames = 1000;
    std::set<std::string> randoms;
    int beyond32Bits = 0;
    for (int i = 0; i < kNames; ++i) {
        const Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
        ASSERT_TRUE(entry) << std::strerror(errno);
        const std::string name = nameOf(entry.Path());
        Tollomir::TemporaryFileOrigin origin;
        ASSERT_TRUE(Tollomir::ParseTemporaryFileName(name, origin)) << name;
        const std::string random = TestSupport::RandomPartOf(name);
        ASSERT_FALSE(random.empty()) << name;
        EXPECT_LE(random.size(), 20u) << name;
        randoms.insert(random);
        beyond32Bits += std::stoull(random) > 0xFFFFFFFFULL ? 1 : 0;
    }
    EXPECT_EQ(randoms.size(), static_cast<size_t>(kNames)) << "numbers that came twice";
    // Of numbers drawn evenly from 64 bits, all but one in four billion need more than 32.
    EXPECT_GT(beyond32Bits, kNames * 9 / 10);
    // The number is the system's random source's: where that gives one value, each name has it.
    ChildProcess child = ChildProcess::fork([&](int reportFd) {
        TestSupport::FixRandomSource(12345678901234567890ULL);
        for (int i = 0; i < 3; ++i) {
            const Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target);
            ChildProcess::report(reportFd, TestSupport::RandomPartOf(nameOf(entry.Path())));
        }
        return 0;
    });
    for (int i = 0; i < 3; ++i) {
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        EXPECT_EQ(line, "12345678901234567890");
    }
    EXPECT_TRUE(child.wait().exited);
}

TEST(TollomirTemporaryCreator, RandomNumbersOf64BitsParse)
{
    Tollomir::TemporaryFileOrigin origin;
    for (const char* ours : {"x.tmp1-2-18446744073709551615@h", "x.tmp1-2-00000000000000000001-77@h",
                             "x.tmp1-2-0@h", "x.tmp12-3-4"})
        EXPECT_TRUE(Tollomir::ParseTemporaryFileName(ours, origin)) << ours;
    for (const char* notOurs : {"x.tmp1-2-18446744073709551616@h", "x.tmp1-2-99999999999999999999@h",
                                "x.tmp1-2-000000000000000000001@h"})
        EXPECT_FALSE(Tollomir::ParseTemporaryFileName(notOurs, origin)) << notOurs;
}

// Another process that saw one temporary of a running writer plants the names a writer that drew
// one number per process would take next (the same pid, number, start and host, the next 4,200
// serials: more than a creation tries): the writer's next save takes a name of its own and
// succeeds, and the planted files stay as they are.
TEST(TollomirTemporaryCreator, NamesPlantedAheadOfAWriterMissItsNextSave)
{
    constexpr int kPlanted = 4200;
    static_assert(kPlanted > Tollomir::kNameAttempts, "plant more names than a creation tries");
    TestSupport::TempDir dir;
    const std::string target = (dir / "Plate.it8").string();
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    ChildProcess writer = ChildProcess::fork([&](int reportFd) {
        ::close(gate[1]);
        {
            const Tollomir::TemporaryEntry seen = Tollomir::CreateTemporaryFile(target);
            ChildProcess::report(reportFd, seen.Path());
        }
        char c;
        if (::read(gate[0], &c, 1) != 1)
            return 2;
        const int saved = write_file_atomic_utf8(target.c_str(), "saved", 5);
        ChildProcess::report(reportFd, saved == 0 ? std::string("saved")
                                                  : std::string("failed: ") + std::strerror(errno));
        return 0;
    });
    ::close(gate[0]);
    std::string seen;
    ASSERT_TRUE(writer.readLine(seen));
    const std::string name = nameOf(seen);
    std::set<std::string> planted;
    for (int step = 1; step <= kPlanted; ++step) {
        const std::string next = TestSupport::TemporaryNameAfter(name, step);
        ASSERT_FALSE(next.empty()) << name;
        TestSupport::writeFile(dir / next, "planted");
        planted.insert(next);
    }
    ASSERT_EQ(::write(gate[1], "g", 1), 1);
    ::close(gate[1]);
    std::string result;
    ASSERT_TRUE(writer.readLine(result));
    EXPECT_EQ(result, "saved");
    EXPECT_TRUE(writer.wait().exited);
    EXPECT_EQ(TestSupport::readFile(target), "saved");
    std::set<std::string> expected = planted;
    expected.insert("Plate.it8");
    EXPECT_EQ(TestSupport::namesIn(dir.path()), expected);
}

// Another process watches the folder and, as each new entry appears, opens it and takes a shared
// lock on it without waiting, holding every lock it took (as anyone who may read the folder can),
// while a writer saves over and over in a process of its own: every save ends within kSaveBound,
// whole, and leaves no entry behind. Run by a process of the writer's account, which may open
// the temporaries and win the race for their lock, and, where the machine has one, of another
// account, which cannot open them while they are owner-only: it may open one only in the moment
// between the final mode going on and the move, when it is whole and has that mode (the target's
// 0604 here, which no temporary is made with).
TEST(TollomirTemporaryCreator, ALockerOfEveryNewEntryNeverStallsASave)
{
    for (const bool otherAccount : {false, true}) {
        SCOPED_TRACE(otherAccount ? "a locker of another account" : "a locker of the writer's account");
        if (otherAccount && !TestSupport::OtherAccountUnavailable().empty())
            GTEST_SKIP() << TestSupport::OtherAccountUnavailable();
        TestSupport::TempDir dir;
        std::unique_ptr<TestSupport::FolderOfTwoAccounts> twoAccounts;
        fs::path folder = dir / "shared";
        if (otherAccount) {
            twoAccounts = std::make_unique<TestSupport::FolderOfTwoAccounts>(dir.path());
            ASSERT_FALSE(twoAccounts->path().empty()) << "no folder both accounts may use";
            folder = twoAccounts->path();
        } else {
            fs::create_directory(folder);
        }
        const std::string target = (folder / "stations.dat").string();
        constexpr mode_t kTargetMode = 0604;
        ASSERT_EQ(write_file_atomic_utf8(target.c_str(), "", 0), 0);
        ASSERT_EQ(::chmod(target.c_str(), kTargetMode), 0);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        ChildProcess locker = ChildProcess::fork([&](int reportFd) {
            ::close(gate[1]);
            if (otherAccount && !TestSupport::BecomeOtherAccount())
                return 3;
            const int watch = ::inotify_init1(IN_CLOEXEC);
            if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
                return 1;
            ChildProcess::report(reportFd, "watching");
            std::deque<int> held;
            int opened = 0, locked = 0, beforeTheFinalMode = 0;
            const bool watched = watchNewEntries(watch, gate[0], [&](const std::string& name) {
                const int fd =
                    ::open((folder / name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0)
                    return;
                ++opened;
                struct stat seen;
                if (::fstat(fd, &seen) != 0 || seen.st_size == 0 || (seen.st_mode & 07777) != kTargetMode)
                    ++beforeTheFinalMode;
                if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
                    ::close(fd);
                    return;
                }
                ++locked;
                held.push_back(fd);
                if (held.size() > 512) {
                    ::close(held.front());
                    held.pop_front();
                }
            });
            ChildProcess::report(reportFd, std::to_string(opened) + " " + std::to_string(locked) + " " +
                                               std::to_string(beforeTheFinalMode));
            return watched ? 0 : 2;
        });
        ::close(gate[0]);
        std::string line;
        ASSERT_TRUE(locker.readLine(line));
        ASSERT_EQ(line, "watching");

        constexpr int kSaves = 300;
        ChildProcess writer = ChildProcess::fork([&](int reportFd) {
            for (int i = 0; i < kSaves; ++i) {
                const std::string text = "save " + std::to_string(i);
                const int saved = write_file_atomic_utf8(target.c_str(), text.data(), text.size());
                ChildProcess::report(reportFd, saved == 0 ? std::string("saved") : std::strerror(errno));
            }
            return 0;
        });
        int failed = 0, ended = 0;
        for (; ended < kSaves; ++ended) {
            if (!writer.readLine(line, kSaveBound)) {
                ADD_FAILURE() << "save " << ended << " did not end within " << kSaveBound.count() << " s";
                break;
            }
            failed += line == "saved" ? 0 : 1;
        }
        writer.kill(SIGKILL);
        writer.wait();
        ::close(gate[1]);
        ASSERT_TRUE(locker.readLine(line));
        EXPECT_EQ(locker.wait().code, 0);
        std::cout << "the locker opened, locked and opened before their final mode of the new entries: " << line
                  << "\n";
        EXPECT_EQ(failed, 0) << "saves that failed";
        if (ended == kSaves) {
            EXPECT_EQ(TestSupport::readFile(target), "save " + std::to_string(kSaves - 1));
        }
        EXPECT_EQ(TestSupport::namesIn(folder), std::set<std::string>{"stations.dat"});
        if (otherAccount) {
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), "0")
                << "the other account opened temporaries before they took their final mode";
        }
    }
}

// A temporary is its owner's alone until it is moved: made owner-only whatever mode it is to
// have, it takes that mode (asked for under the umask, or set by the writer) as it is moved.
TEST(TollomirTemporaryCreator, EntriesAreOwnerOnlyUntilTheyAreMoved)
{
    TestSupport::TempDir dir;
    const mode_t previous = ::umask(027);
    const struct {
        bool folder;
        unsigned mode;
        int finalMode; // set by the writer, -1 for none
        unsigned moved;
    } cases[] = {
        {false, 0666, -1, 0640},   {false, 0644, -1, 0640}, {false, 0666, 0604, 0604},
        {false, 0600, 0644, 0644}, {true, 0777, -1, 0750},  {true, 0755, 0711, 0711},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder ? "folder " : "file ") + std::to_string(c.mode) + " " +
                     std::to_string(c.finalMode));
        const fs::path target = dir / "target";
        Tollomir::TemporaryEntry entry = c.folder ? Tollomir::CreateTemporaryFolder(target.string(), c.mode)
                                                  : Tollomir::CreateTemporaryFile(target.string(), c.mode);
        ASSERT_TRUE(entry);
        EXPECT_EQ(modeOf(entry.Path()), c.folder ? 0700u : 0600u);
        if (c.finalMode >= 0)
            entry.SetFinalMode(static_cast<unsigned>(c.finalMode));
        EXPECT_EQ(modeOf(entry.Path()), c.folder ? 0700u : 0600u);
        ASSERT_EQ(entry.MoveTo(target.string()), 0) << std::strerror(errno);
        EXPECT_EQ(modeOf(target), c.moved);
        fs::remove_all(target);
    }
    ::umask(previous);
}

// The temporaries of saves held inside their write, looked at from outside: owner-only. A stream
// save held at a gate (its temporary read while it waits) and a whole-file save stopped by its
// file size limit (read as the stopped writer left it); the saved file then has the mode of the
// file it replaced, or the usual mode for a new one.
TEST(TollomirTemporaryCreator, HeldSavesTemporaryIsOwnerOnly)
{
    const mode_t umask = ::umask(022);
    ::umask(umask);
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file of mode 0604" : "a new file");
        TestSupport::TempDir dir;
        const fs::path target = dir / "Held.it8";
        if (replacing) {
            TestSupport::writeFile(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
        }
        const std::string head(5000, 'h'), tail(3000, 't');
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        ChildProcess held =
            ChildProcess::fork(TollomirTest::heldStreamSave(target.string(), head, tail, gate));
        ::close(gate[0]);
        std::string line;
        ASSERT_TRUE(held.readLine(line));
        ASSERT_EQ(line, "held");
        for (const std::string& name : TestSupport::namesIn(dir.path())) {
            if (name != "Held.it8") {
                EXPECT_EQ(modeOf(dir / name), 0600u) << name;
            }
        }
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        ::close(gate[1]);
        EXPECT_EQ(held.wait().code, 0);
        EXPECT_EQ(TestSupport::readFile(target), head + tail);
        EXPECT_EQ(modeOf(target), replacing ? 0604u : 0666u & ~umask);

        const std::string whole(20000, 'w');
        ASSERT_GT(TestSupport::KillWriterMidWrite(
                      [&] { write_file_atomic_utf8(target.c_str(), whole.data(), whole.size()); }),
                  0);
        std::set<std::string> left = TestSupport::namesIn(dir.path());
        left.erase("Held.it8");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(modeOf(dir / *left.begin()), 0600u);
        fs::remove(dir / *left.begin());
    }
}

// A held save of one account and a cleaner of another account, run as the first process of a pid
// namespace of its own, in a folder both may clear: the young temporary stays, whether the
// cleaner may open it to try its lock (root) or not (the owner-only temporary of another account,
// whose pid in the cleaner's namespace means another process or none), and the save completes.
TEST(TollomirTemporaryCreator, HeldSaveSurvivesACleanerOfAnotherAccountInItsOwnPidNamespace)
{
    if (const std::string why = TestSupport::OtherAccountUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    for (const bool writerIsOther : {false, true}) {
        SCOPED_TRACE(writerIsOther ? "the writer of the other account" : "the cleaner of the other account");
        TestSupport::TempDir dir;
        const TestSupport::FolderOfTwoAccounts folder(dir.path());
        ASSERT_FALSE(folder.path().empty()) << "no folder both accounts may use";
        const std::string target = (folder.path() / "Held.it8").string();
        const std::string head(5000, 'h'), tail(3000, 't');
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        const auto save = TollomirTest::heldStreamSave(target, head, tail, gate);
        ChildProcess held = ChildProcess::fork([&](int reportFd) {
            if (writerIsOther && !TestSupport::BecomeOtherAccount())
                return 4;
            return save(reportFd);
        });
        ::close(gate[0]);
        std::string line;
        ASSERT_TRUE(held.readLine(line));
        ASSERT_EQ(line, "held");
        ChildProcess cleaner = TestSupport::childInOwnPidNamespace([&](int reportFd) {
            if (!writerIsOther && !TestSupport::BecomeOtherAccount())
                return 4;
            const int removed = Tollomir::RemoveStaleTemporaryFiles(folder.path().string()) +
                                Tollomir::RemoveStaleTemporaryFilesOf(target);
            ChildProcess::report(reportFd, std::to_string(removed));
            return 0;
        });
        ASSERT_TRUE(cleaner.readLine(line));
        if (line != "namespace") {
            ::close(gate[1]);
            GTEST_SKIP() << line;
        }
        ASSERT_TRUE(cleaner.readLine(line));
        EXPECT_EQ(line, "0") << "entries removed";
        EXPECT_EQ(cleaner.wait().code, 0);
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        ::close(gate[1]);
        EXPECT_EQ(held.wait().code, 0);
        EXPECT_EQ(TestSupport::readFile(target), head + tail);
        EXPECT_EQ(TestSupport::namesIn(folder.path()), std::set<std::string>{"Held.it8"});
    }
}

// Something swapped in at a held entry's name (another process watching the folder sees the
// entry appear and, once it is handed out, moves it away and puts a file, or a link out of the
// folder, in its place) is never moved over the target: the move fails with ESTALE, and the
// target and what was swapped in stay.
TEST(TollomirTemporaryCreator, MoveRefusesANameThatNoLongerHoldsTheEntry)
{
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link swapped in" : "a file swapped in");
        TestSupport::TempDir dir;
        const fs::path folder = dir / "shared";
        fs::create_directory(folder);
        const fs::path target = folder / "stations.dat";
        const fs::path outside = dir / "outside.txt";
        TestSupport::writeFile(target, "old");
        TestSupport::writeFile(outside, "outside\n");
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        ChildProcess swapper = ChildProcess::fork([&](int reportFd) {
            ::close(gate[1]);
            const int watch = ::inotify_init1(IN_CLOEXEC);
            if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
                return 1;
            ChildProcess::report(reportFd, "watching");
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(watch, events, sizeof events);
            const auto* event = reinterpret_cast<const inotify_event*>(events);
            if (got <= 0 || event->len == 0)
                return 2;
            ChildProcess::report(reportFd, event->name);
            char c;
            if (::read(gate[0], &c, 1) != 1)
                return 3;
            const fs::path entry = folder / event->name;
            if (::rename(entry.c_str(), (dir / "moved-away").c_str()) != 0)
                return 4;
            if (link && ::symlink(outside.c_str(), entry.c_str()) != 0)
                return 5;
            if (!link)
                TestSupport::writeFile(entry, "swapped");
            ChildProcess::report(reportFd, "swapped");
            return 0;
        });
        ::close(gate[0]);
        std::string line;
        ASSERT_TRUE(swapper.readLine(line));
        ASSERT_EQ(line, "watching");
        Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target.string());
        ASSERT_TRUE(entry);
        ASSERT_EQ(::write(entry.Descriptor(), "new", 3), 3);
        std::string seen;
        ASSERT_TRUE(swapper.readLine(seen));
        EXPECT_EQ(seen, nameOf(entry.Path()));
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        ::close(gate[1]);
        ASSERT_TRUE(swapper.readLine(line));
        ASSERT_EQ(line, "swapped");
        EXPECT_EQ(swapper.wait().code, 0);
        errno = 0;
        EXPECT_EQ(entry.MoveTo(target.string()), -1);
        EXPECT_EQ(errno, ESTALE);
        EXPECT_EQ(TestSupport::readFile(target), "old");
        EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        entry.Remove();
        const fs::path swapped = folder / seen;
        if (link) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(swapped)));
        } else {
            EXPECT_EQ(TestSupport::readFile(swapped), "swapped");
        }
        EXPECT_EQ(TestSupport::readFile(dir / "moved-away"), "new");
    }
}

// Something swapped in at a fresh entry's name before the creator takes its lock (a step run just
// before that lock) is not handed out: the creator checks the name once it holds its lock and
// takes another name; what was swapped in stays.
TEST(TollomirTemporaryCreator, NameIsCheckedAgainAfterTheLock)
{
    TestSupport::TempDir dir;
    const fs::path target = dir / "stations.dat";
    std::string swapped;
    TestSupport::BeforeNextLock([&](int fd) {
        swapped = openedPath(fd);
        if (::rename(swapped.c_str(), (dir / "moved-away").c_str()) == 0)
            TestSupport::writeFile(swapped, "swapped");
    });
    Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target.string());
    ASSERT_FALSE(swapped.empty()) << "the step did not run";
    ASSERT_TRUE(entry) << std::strerror(errno);
    EXPECT_NE(entry.Path(), swapped);
    EXPECT_EQ(TestSupport::readFile(swapped), "swapped");
    ASSERT_EQ(::write(entry.Descriptor(), "saved", 5), 5);
    ASSERT_EQ(entry.MoveTo(target.string()), 0) << std::strerror(errno);
    EXPECT_EQ(TestSupport::readFile(target), "saved");
    EXPECT_EQ(TestSupport::readFile(swapped), "swapped");
}

// A fresh entry whose lock another holder took first (a step run just before the creator's lock
// opens the entry and locks it there, as a watcher of the folder could) is given up and removed,
// and the creator takes another name at once instead of waiting for that lock. In a child, so
// that a creator that waited is ended at the deadline.
TEST(TollomirTemporaryCreator, EntryWhoseLockAnotherTookFirstIsGivenUp)
{
    TestSupport::TempDir dir;
    const fs::path target = dir / "stations.dat";
    ChildProcess creator = ChildProcess::fork([&](int reportFd) {
        std::string given;
        TestSupport::BeforeNextLock([&](int fd) {
            given = openedPath(fd);
            const int other = ::open(given.c_str(), O_RDONLY | O_CLOEXEC);
            if (other < 0 || ::flock(other, LOCK_SH) != 0)
                given.clear();
        });
        Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile(target.string());
        ChildProcess::report(reportFd, given);
        ChildProcess::report(reportFd, entry ? entry.Path() : std::string("none: ") + std::strerror(errno));
        ChildProcess::report(reportFd, fs::exists(fs::symlink_status(given)) ? "left" : "removed");
        return 0;
    });
    std::string given, handed, left;
    ASSERT_TRUE(creator.readLine(given, kSaveBound)) << "the creator waited for the other lock";
    ASSERT_FALSE(given.empty()) << "the step did not lock the entry";
    ASSERT_TRUE(creator.readLine(handed, kSaveBound));
    ASSERT_TRUE(creator.readLine(left, kSaveBound));
    EXPECT_NE(handed, given);
    EXPECT_EQ(handed.rfind(target.string() + ".tmp", 0), 0u) << handed;
    EXPECT_EQ(left, "removed");
    EXPECT_TRUE(creator.wait().exited);
}

// The file of a format that fixes its name is made at that name: what stands there goes, never
// followed (a file, a link out of the folder, a dangling link, a pipe), and the file is made
// there exclusively, owner-only until it is moved; a folder stays and is refused, as is a name in
// a missing folder, each naming the path and the cause.
TEST(TollomirTemporaryCreator, FileOfAFixedNameIsMadeAtItsName)
{
    TestSupport::TempDir dir;
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    const fs::path outside = dir / "outside.txt";
    TestSupport::writeFile(outside, "outside\n");
    const fs::path fixed = folder / "sheet.tmp";
    const fs::path target = folder / "sheet.tsd";
    const struct {
        const char* name;
        bool (*make)(const fs::path& at, const fs::path& outside);
    } standing[] = {
        {"nothing", [](const fs::path&, const fs::path&) { return true; }},
        {"a file",
         [](const fs::path& at, const fs::path&) {
             TestSupport::writeFile(at, "left");
             return true;
         }},
        {"a link out of the folder",
         [](const fs::path& at, const fs::path& to) { return ::symlink(to.c_str(), at.c_str()) == 0; }},
        {"a dangling link",
         [](const fs::path& at, const fs::path& to) {
             return ::symlink((to.string() + ".gone").c_str(), at.c_str()) == 0;
         }},
        {"a named pipe", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; }},
    };
    for (const auto& c : standing) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(fixed, outside));
        Tollomir::OpenRefusal refusal;
        Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFileNamed(fixed.string(), 0644, &refusal);
        ASSERT_TRUE(entry) << refusal.text;
        EXPECT_EQ(entry.Path(), fixed.string());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fixed)));
        EXPECT_EQ(modeOf(fixed), 0600u);
        ASSERT_EQ(::write(entry.Descriptor(), "sheet", 5), 5);
        ASSERT_EQ(entry.MoveTo(target.string()), 0) << std::strerror(errno);
        EXPECT_EQ(TestSupport::readFile(target), "sheet");
        EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside.string() + ".gone")));
        EXPECT_EQ(TestSupport::namesIn(folder), std::set<std::string>{"sheet.tsd"});
    }
    fs::create_directory(fixed);
    Tollomir::OpenRefusal refusal;
    errno = 0;
    EXPECT_FALSE(Tollomir::CreateTemporaryFileNamed(fixed.string(), 0644, &refusal));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(refusal.text, fixed.string() + " is a folder");
    EXPECT_TRUE(fs::is_directory(fixed));
    const fs::path missing = dir / "missing" / "sheet.tmp";
    EXPECT_FALSE(Tollomir::CreateTemporaryFileNamed(missing.string(), 0644, &refusal));
    EXPECT_EQ(refusal.text, "cannot create " + missing.string() + ": " + std::strerror(ENOENT));
}

} // namespace

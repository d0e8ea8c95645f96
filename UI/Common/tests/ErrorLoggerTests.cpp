// The process logger: exact line bytes with a fixed clock, forks, missing folders, appending and
// whole lines from several threads.
#include <Jubrell/ErrorLogger.h>

#include <Pendra/ISO8601Support.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

struct RecordingFork : Ambrelo::ErrorLoggerFork {
    void infoPrint(const std::string& line) override { text += "I:" + line; }
    void errorPrint(const std::string& line) override { text += "E:" + line; }
    std::string text;
};

constexpr std::time_t kFixedMoment = 1765704030;  // 2025-12-14T09:20:30Z

class AmbreloLogger : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ"))
            previousZone = zone, hadZone = true;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        Pendra::ISO8601Support::SetClock([] { return kFixedMoment; });
    }
    void TearDown() override
    {
        Pendra::ISO8601Support::SetClock({});
        hadZone ? setenv("TZ", previousZone.c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    std::string logText() const { return TestSupport::readFile(dir / "Vasterlin_14-12-2025.log"); }

    TestSupport::TempDir dir;
    std::string previousZone;
    bool hadZone = false;
};

const char* const kStamp = "2025-12-14T10:20:30+01:00 : ";

}  // namespace

TEST_F(AmbreloLogger, LineBytesAndForks)
{
    auto fork = std::make_shared<RecordingFork>();
    auto other = std::make_shared<RecordingFork>();
    {
        Ambrelo::ErrorLogger logger(dir.str(), "Vasterlin_14-12-2025.log");
        EXPECT_TRUE(logger.hasFile());
        logger.addFork(fork);
        logger.addFork(other);
        logger.addFork(fork);  // twice: hears twice
        logger.addFork(nullptr);
        logger.infoPrint(std::string("abc"));
        logger.errorPrint(std::string("abc"));
        logger.infoPrint(std::string("ends\n"));
        logger.infoPrint(std::string(""));
        logger.infoPrint(std::string("two\nlines"));

        EXPECT_TRUE(logger.removeFork(fork));
        EXPECT_FALSE(logger.removeFork(std::make_shared<RecordingFork>()));
        logger.errorPrint(std::string("x"));
        EXPECT_TRUE(logger.removeFork(fork));
        EXPECT_FALSE(logger.removeFork(fork));
    }
    const std::string s = kStamp;
    EXPECT_EQ(logText(), s + "abc\n" + s + "abc\n" + s + "ends\n" + s + "\n" + s + "two\nlines\n" + s + "x\n");

    const std::string a = s + "abc\n";
    EXPECT_EQ(fork->text, "I:" + a + "I:" + a + "E:" + a + "E:" + a + "I:" + s + "ends\nI:" + s + "ends\n" + "I:" + s +
                              "\nI:" + s + "\nI:" + s + "two\nlines\nI:" + s + "two\nlines\nE:" + s + "x\n");
    EXPECT_EQ(other->text, "I:" + a + "E:" + a + "I:" + s + "ends\nI:" + s + "\nI:" + s + "two\nlines\nE:" + s + "x\n");
}

TEST_F(AmbreloLogger, AThrowingForkLosesItsLineOnly)
{
    struct ThrowingFork : Ambrelo::ErrorLoggerFork {
        void infoPrint(const std::string&) override { throw std::runtime_error("info fork broken"); }
        void errorPrint(const std::string&) override { throw 7; }
    };
    auto after = std::make_shared<RecordingFork>();
    {
        Ambrelo::ErrorLogger logger(dir.str(), "Vasterlin_14-12-2025.log");
        logger.addFork(std::make_shared<ThrowingFork>());
        logger.addFork(after);
        EXPECT_NO_THROW(logger.infoPrint(std::string("abc")));
        EXPECT_NO_THROW(logger.errorPrint(std::string("def")));
    }
    const std::string s = kStamp;
    EXPECT_EQ(logText(), s + "abc\n" + s + "def\n");
    EXPECT_EQ(after->text, "I:" + s + "abc\nE:" + s + "def\n");
}

TEST_F(AmbreloLogger, NoFolderNoFileForksStillFed)
{
    for (const std::string& folder : {std::string(), (dir / "missing").string(), std::string("\xff\xfe")}) {
        auto fork = std::make_shared<RecordingFork>();
        Ambrelo::ErrorLogger logger(folder, "x.log");
        EXPECT_FALSE(logger.hasFile()) << folder;
        logger.addFork(fork);
        logger.errorPrint(std::string("abc"));
        EXPECT_EQ(fork->text, std::string("E:") + kStamp + "abc\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(AmbreloLogger, SecondLoggerAppendsAndPermissionsFollowTheUmask)
{
    const mode_t previous = ::umask(022);
    {
        Ambrelo::ErrorLogger first(dir.str(), "Vasterlin_14-12-2025.log");
        first.infoPrint(std::string("first"));
    }
    ::chmod((dir / "Vasterlin_14-12-2025.log").c_str(), 0600);
    {
        Ambrelo::ErrorLogger second(dir.str(), "Vasterlin_14-12-2025.log");
        second.infoPrint(std::string("second"));
    }
    ::umask(previous);
    EXPECT_EQ(logText(), std::string(kStamp) + "first\n" + kStamp + "second\n");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "Vasterlin_14-12-2025.log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(AmbreloLoggerLocale, TwoThreadsGiveWholeLinesPythonReads)
{
    // The real clock here: python3 checks that every stamp is an ISO 8601 time.
    TestSupport::TempDir dir;
    {
        Ambrelo::ErrorLogger logger(dir.str(), "threads.log");
        auto work = [&logger](char tag) {
            for (int i = 0; i < 10000; ++i) {
                const std::string message = std::string(1, tag) + " line " + std::to_string(i);
                i % 2 ? logger.errorPrint(message) : logger.infoPrint(message);
            }
        };
        std::thread a(work, 'a'), b(work, 'b');
        a.join();
        b.join();
    }
    const std::string script =
        "import sys, datetime, re\n"
        "lines = open(sys.argv[1], encoding='ascii').read().split('\\n')\n"
        "assert lines[-1] == '', 'no final newline'\n"
        "lines = lines[:-1]\n"
        "seen = {'a': set(), 'b': set()}\n"
        "for line in lines:\n"
        "    stamp, sep, message = line.partition(' : ')\n"
        "    assert sep, line\n"
        "    t = datetime.datetime.fromisoformat(stamp)\n"
        "    assert t.tzinfo is not None and len(stamp) == 25, stamp\n"
        "    m = re.fullmatch(r'([ab]) line (\\d+)', message)\n"
        "    assert m, message\n"
        "    seen[m.group(1)].add(int(m.group(2)))\n"
        "assert len(lines) == 20000, len(lines)\n"
        "assert all(len(s) == 10000 for s in seen.values())\n"
        "print('ok')\n";
    TestSupport::writeFile(dir / "check.py", script);
    std::string output;
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({"/usr/bin/python3", (dir / "check.py").string(), (dir / "threads.log").string()}, &output);
    EXPECT_TRUE(exit.exited && exit.code == 0) << output;
    EXPECT_EQ(output, "ok\n");
}

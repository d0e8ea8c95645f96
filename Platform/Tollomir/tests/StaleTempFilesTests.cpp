// Temporary names of writers sharing a folder and the clean-up of the entries killed writers
// left: only the own name pattern, only a dead process of this host or an entry of another host
// older than the stated age; a running writer keeps its entries.
#include <Tollomir/StaleTempFiles.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string host()
{
    char name[256] = {0};
    ::gethostname(name, sizeof name - 1);
    std::string out;
    for (const char* c = name; *c != '\0'; ++c)
        out += *c == '.' ? '-' : *c;
    return out;
}

void age(const fs::path& path, std::chrono::hours hours)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - hours);
}

} // namespace

TEST(TollomirStaleTempFiles, OwnNamesCarryHostPidAndCount)
{
    const std::string a = Tollomir::OwnTempName(".w-");
    const std::string b = Tollomir::OwnTempName(".w-");
    EXPECT_NE(a, b);
    const std::string mine = ".w-" + host() + "." + std::to_string(::getpid()) + ".";
    EXPECT_EQ(a.rfind(mine, 0), 0u) << a;
    EXPECT_EQ(b.rfind(mine, 0), 0u) << b;
}

TEST(TollomirStaleTempFiles, OnlyEntriesOfGoneWritersAreRemoved)
{
    TestSupport::TempDir dir;
    // A writer that runs until the test lets it end, and one that has ended.
    TestSupport::WaitingChild live;
    TestSupport::ChildProcess ended = TestSupport::ChildProcess::fork([](int) { return 0; });
    const pid_t gone = ended.pid();
    ASSERT_TRUE(ended.wait().exited);

    const std::string prefix = ".kovaterm-staging-ABC.";
    const std::string here = host();
    const std::string liveName = prefix + here + "." + std::to_string(live.pid()) + ".0";
    const std::string goneName = prefix + here + "." + std::to_string(gone) + ".3";
    const std::string otherHostNew = prefix + "elsewhere." + std::to_string(gone) + ".1";
    const std::string otherHostOld = prefix + "elsewhere." + std::to_string(gone) + ".2";
    const std::string liveOld = prefix + here + "." + std::to_string(live.pid()) + ".9";
    fs::create_directory(dir / liveName);
    TestSupport::writeFile(dir / liveName / "tile.csb", "x");
    fs::create_directory(dir / goneName);
    TestSupport::writeFile(dir / goneName / "tile.csb", "x");
    TestSupport::writeFile(dir / otherHostNew, "x");
    TestSupport::writeFile(dir / otherHostOld, "x");
    age(dir / otherHostOld, std::chrono::hours(25));
    TestSupport::writeFile(dir / liveOld, "x");
    age(dir / liveOld, std::chrono::hours(25));
    // Names that are not the pattern stay, however old.
    const char* others[] = {".kovaterm-staging-ABC", ".kovaterm-staging-ABCD.x.1.2", "scr2540ABC.re2",
                            ".kovaterm-staging-ABC.host.12x.1", ".kovaterm-staging-ABC.a.b.1.2"};
    for (const char* name : others) {
        TestSupport::writeFile(dir / name, "x");
        age(dir / name, std::chrono::hours(1000));
    }

    EXPECT_EQ(Tollomir::RemoveStaleTempFiles(dir.str(), prefix), 2);
    EXPECT_TRUE(fs::exists(dir / liveName / "tile.csb"));
    EXPECT_FALSE(fs::exists(dir / goneName));
    EXPECT_TRUE(fs::exists(dir / otherHostNew));
    EXPECT_FALSE(fs::exists(dir / otherHostOld));
    EXPECT_TRUE(fs::exists(dir / liveOld)); // its writer still runs on this host, however old
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(dir / name)) << name;

    // Once the writer has ended, its entries go at the next clean-up.
    ASSERT_TRUE(live.release());
    EXPECT_EQ(Tollomir::RemoveStaleTempFiles(dir.str(), prefix), 2);
    EXPECT_FALSE(fs::exists(dir / liveName));
    EXPECT_FALSE(fs::exists(dir / liveOld));
    EXPECT_EQ(Tollomir::RemoveStaleTempFiles((dir / "missing").string(), prefix), 0);
}

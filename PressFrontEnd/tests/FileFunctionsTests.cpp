// Work folder, folders, free file names and moves.
#include "FileFunctions.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Quentic;

TEST(QuentaroFileFunctions, WorkFolderTable)
{
    const struct {
        const char* root;
        const char* work;
    } cases[] = {
        {"/r/", "/r/w/dfe"},   {"/r", "/r/w/dfe"}, {"/r//", "/r/w/dfe"}, {"/r///", "/r//w/dfe"},
        {"/r\\", "/r/w/dfe"},  {"r", "r/w/dfe"},   {"/", "/w/dfe"},      {"", ""},
        {"/Gr\xC3\xBCn", "/Gr\xC3\xBCn/w/dfe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkFolder(c.root), c.work) << c.root;
    EXPECT_EQ(DatabaseFileName(), "pressinfo.dat");
    EXPECT_EQ(DatabaseFilePath("/r/w/dfe"), "/r/w/dfe/pressinfo.dat");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
}

TEST(QuentaroFileFunctions, EnsureFolder)
{
    TestSupport::TempDir dir;
    const std::string folder = (dir / "made").string();
    EXPECT_EQ(EnsureFolder(folder), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    TestSupport::writeFile(dir / "made" / "keep", "x");
    EXPECT_EQ(EnsureFolder(folder), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "made" / "keep"), "x");
    TestSupport::writeFile(dir / "plain", "x");
    EXPECT_EQ(EnsureFolder((dir / "plain").string()), -1);
    EXPECT_EQ(EnsureFolder(""), -1);
    EXPECT_EQ(EnsureFolder(WorkFolder("")), -1);
}

TEST(QuentaroFileFunctions, TwoProcessesMakingOneFolderBothSucceed)
{
    // Two writers delivering into one hot folder make its "cold" folder at the same moment:
    // the one whose mkdir finds the other's folder has it too.
    TestSupport::TempDir dir;
    for (int round = 0; round < 60; ++round) {
        const std::string folder = (dir.path() / ("round-" + std::to_string(round))).string();
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        const auto make = [&](int) {
            close(start[1]);
            char go = 0;
            if (read(start[0], &go, 1) != 1)
                return 2;
            return EnsureFolder(folder) == 0 ? 0 : 1;
        };
        auto first = TestSupport::ChildProcess::fork(make);
        auto second = TestSupport::ChildProcess::fork(make);
        close(start[0]);
        ASSERT_EQ(write(start[1], "go", 2), 2);
        close(start[1]);
        const auto firstEnd = first.wait(std::chrono::seconds(30));
        const auto secondEnd = second.wait(std::chrono::seconds(30));
        ASSERT_TRUE(firstEnd.exited && secondEnd.exited) << round;
        ASSERT_EQ(firstEnd.code, 0) << round;
        ASSERT_EQ(secondEnd.code, 0) << round;
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST(QuentaroFileFunctions, UniqueFileNameSkipsTakenFiles)
{
    TestSupport::TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(UniqueFileName(folder, "a", "xml"), folder + "/a.xml");
    TestSupport::writeFile(dir / "a.xml", "1");
    TestSupport::writeFile(dir / "a (2).xml", "2");
    EXPECT_EQ(UniqueFileName(folder, "a", "xml"), folder + "/a (3).xml");
    // A folder of the name counts as free; nothing is created.
    std::filesystem::create_directory(dir / "b.xml");
    EXPECT_EQ(UniqueFileName(folder, "b", "xml"), folder + "/b.xml");
    EXPECT_FALSE(std::filesystem::exists(dir / "a (3).xml"));
}

TEST(QuentaroFileFunctions, RelocateFileMovesWithoutCopies)
{
    TestSupport::TempDir dir;
    const auto source = dir / "ticket.xml";
    const auto destination = dir / "hot.xml";
    TestSupport::writeFile(source, "new");
    TestSupport::writeFile(destination, "old");
    EXPECT_EQ(RelocateFile(source.string(), destination.string(), false), -1);
    EXPECT_EQ(TestSupport::readFile(source), "new");
    EXPECT_EQ(TestSupport::readFile(destination), "old");

    // The very file moves: the destination is the source's inode, never a copy.
    struct stat before {}, after {};
    ASSERT_EQ(stat(source.c_str(), &before), 0);
    EXPECT_EQ(RelocateFile(source.string(), destination.string(), true), 0);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(TestSupport::readFile(destination), "new");
    ASSERT_EQ(stat(destination.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    EXPECT_EQ(RelocateFile(destination.string(), (dir / "free.xml").string(), false), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "free.xml"), "new");
    EXPECT_EQ(RelocateFile((dir / "missing").string(), (dir / "x").string(), true), -1);
    EXPECT_EQ(RelocateFile(dir.path().string(), (dir / "y").string(), true), -1);
}

} // namespace

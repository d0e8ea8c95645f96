// Layout files the store writes into the shared writable folder: names as long as the folder
// takes are saved, renamed and copied, and what a killed save left there goes with the next save
// of any layout or the next start of a store.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include <Nucleorin/TCgats.h>
#include <Ostrivo/TLayoutStore.h>
#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TemporaryNames.h>

#include "StoreFixture.h"

using namespace OstrivoTest;
using Ostrivo::TLayoutStore;
namespace fs = std::filesystem;

namespace {

// The one entry of after that before did not hold ("" when there is not exactly one).
std::string newEntry(const std::set<std::string>& before, const std::set<std::string>& after)
{
    std::string found;
    int count = 0;
    for (const std::string& name : after)
        if (before.count(name) == 0) {
            found = name;
            ++count;
        }
    return count == 1 ? found : std::string();
}

// Names of 240 to 251 bytes make files of 244 to 255 bytes, as long as the folder takes: each
// is saved, renamed and copied, and a new store finds them. One byte more cannot be saved, and
// that save leaves nothing behind.
TEST(OstrivoLayoutFileSaves, NamesUpToTheFolderLimitAreSavedRenamedAndCopied)
{
    StoreRoot root;
    const std::string folder = root.writableLayoutFolder() + "/";
    std::set<std::string> files;
    {
        TLayoutStore store(root.library());
        for (size_t length = 240; length <= 251; ++length) {
            SCOPED_TRACE(length);
            const std::string added(length, 'a'), renamed(length, 'r'), copied(length, 'c');
            ASSERT_EQ(store.AddFromCgats(added.c_str(), ChartText().chart(), "Gretag EyeOne", {}, true), 0);
            EXPECT_TRUE(fs::exists(folder + added + ".it8"));
            EXPECT_EQ(store.Rename(added.c_str(), renamed.c_str()), 0);
            EXPECT_EQ(store.Copy(renamed.c_str(), copied.c_str()), 0);
            files.insert({renamed + ".it8", copied + ".it8"});
        }
        EXPECT_EQ(TestSupport::namesIn(folder), files);
        EXPECT_EQ(store.AddFromCgats(std::string(252, 't').c_str(), ChartText().chart(), "Gretag EyeOne", {}, true),
                  -1);
        EXPECT_EQ(TestSupport::namesIn(folder), files);
    }
    TLayoutStore again(root.library());
    for (size_t length = 240; length <= 251; ++length)
        for (char c : {'r', 'c'}) {
            const std::string name(length, c);
            ASSERT_TRUE(again.Find(name.c_str())) << length << c;
            EXPECT_EQ(again.Find(name.c_str())->GetName(), name);
        }
}

// A layout's name is the user's: one that reads like a temporary of this host or another
// ("Plate.tmp12-1-7@HQ") is stored with the store's extension and stays, two days old, when the
// next store starts and clears the folder; an older build's leftover past the age goes.
TEST(OstrivoLayoutFileSaves, LayoutsNamedLikeTemporariesAreKept)
{
    StoreRoot root;
    const fs::path folder = root.writableLayoutFolder();
    const std::string dead = std::to_string(TestSupport::EndedProcessId());
    const std::string names[] = {"Plate.tmp12-1-7@HQ", "Plate.tmp1-0-5-99@vm",
                                 "Plate.tmp" + dead + "-0-5-99@" + TestSupport::HostInTemporaryNames()};
    {
        TLayoutStore store(root.library());
        for (const std::string& name : names)
            ASSERT_EQ(store.AddFromCgats(name.c_str(), ChartText().chart(), "Gretag EyeOne", {}, true), 0) << name;
    }
    const std::string leftover = "Old.it8.tmp" + dead + "-3-12345";
    TestSupport::writeFile(folder / leftover, "partial");
    const auto twoDaysBack = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const std::string& name : names)
        fs::last_write_time(folder / (name + ".it8"), twoDaysBack);
    fs::last_write_time(folder / leftover, twoDaysBack);
    TLayoutStore next(root.library());
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::exists(folder / (name + ".it8"))) << name;
        EXPECT_TRUE(next.Find(name.c_str())) << name;
    }
    EXPECT_FALSE(fs::exists(folder / leftover));
}

// Links planted at the names the temporary creator takes next for a layout's file are passed
// over by its save: the layout is stored whole under its own name, nothing outside changes.
TEST(OstrivoLayoutFileSaves, PlantedTemporaryNamesAreNotFollowed)
{
    StoreRoot root;
    const fs::path folder = root.writableLayoutFolder();
    fs::create_directories(folder);
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  folder / "Planted.it8",
                  [&] {
                      TLayoutStore store(root.library());
                      return store.AddFromCgats("Planted", ChartText().chart(), "Gretag EyeOne", {}, true) == 0;
                  },
                  [&](const std::string& bytes) {
                      TLayoutStore store(root.library());
                      return !bytes.empty() && store.Find("Planted") != nullptr;
                  }),
              "");
}

// A rename and a copy killed while they write their new file: the rename's leftover goes with
// the save of another layout, the copy's with the next start of a store, together with another
// machine's that is older than a day. A living writer's and another machine's recent ones stay,
// and the layouts the killed writers worked on are as they were.
TEST(OstrivoLayoutFileSaves, KilledRenameAndCopyLeaveNothingForTheNextSaveOrStart)
{
    StoreRoot root;
    const fs::path folder = root.writableLayoutFolder();
    ChartText big;
    big.samples = 600; // a file well past the killed writer's size limit
    TLayoutStore store(root.library());
    ASSERT_EQ(store.AddFromCgats("Big", big.chart(), "Gretag EyeOne", {}, true), 0);
    const std::string bigFile = TestSupport::readFile(folder / "Big.it8");
    ASSERT_GT(bigFile.size(), 8192u);

    const std::set<std::string> before = TestSupport::namesIn(folder);
    const pid_t renamer = TestSupport::KillWriterMidWrite([&] { store.Rename("Big", "Renamed"); });
    ASSERT_GT(renamer, 0);
    const std::string left = newEntry(before, TestSupport::namesIn(folder));
    ASSERT_EQ(left.rfind("Renamed.it8.tmp" + std::to_string(renamer) + "-", 0), 0u) << left;

    const std::string host = TestSupport::HostInTemporaryNames();
    const std::string ended = std::to_string(renamer);
    const std::string living = "Mine.it8.tmp" + std::to_string(::getpid()) + "-900-1@" + host;
    const std::string recent = "Far.it8.tmp" + ended + "-901-1@another-machine";
    const std::string aged = "Far.it8.tmp" + ended + "-902-1@another-machine";
    for (const std::string& name : {living, recent, aged})
        TestSupport::writeFile(folder / name, "partial");
    struct timeval times[2] = {};
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 25 * 3600;
    ASSERT_EQ(::utimes((folder / aged).c_str(), times), 0);

    ASSERT_EQ(store.AddFromCgats("Other", ChartText().chart(), "Gretag EyeOne", {}, true), 0);
    EXPECT_EQ(TestSupport::namesIn(folder), (std::set<std::string>{"Big.it8", "Other.it8", living, recent}));
    EXPECT_EQ(TestSupport::readFile(folder / "Big.it8"), bigFile);

    const std::set<std::string> beforeCopy = TestSupport::namesIn(folder);
    const pid_t copier = TestSupport::KillWriterMidWrite([&] { store.Copy("Big", "Copied"); });
    ASSERT_GT(copier, 0);
    const std::string copyLeft = newEntry(beforeCopy, TestSupport::namesIn(folder));
    ASSERT_EQ(copyLeft.rfind("Copied.it8.tmp" + std::to_string(copier) + "-", 0), 0u) << copyLeft;
    TLayoutStore again(root.library());
    EXPECT_EQ(TestSupport::namesIn(folder), (std::set<std::string>{"Big.it8", "Other.it8", living, recent}));
    EXPECT_TRUE(again.Find("Big") && again.Find("Other"));
    EXPECT_FALSE(again.Find("Renamed") || again.Find("Copied"));
}

} // namespace

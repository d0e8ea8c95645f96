// Curve-set files in a shared curve folder: names as long as the folder takes are saved and
// load again, and what a killed save left there goes with the next save of any curve set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include <Brimtal/Brimtal.h>
#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TemporaryNames.h>

#include "CurveSetXmlSupport.h"
#include "support/CurveSetFolders.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

namespace fs = std::filesystem;

const std::string kExtension = ".corvx";

// The path that events quote between opening and closing, and what follows the closing up to
// the end of its line; false when either is missing.
bool quotedPathAndRest(const std::string& events, const std::string& opening, const std::string& closing,
                       std::string& shown, std::string& rest)
{
    const size_t at = events.find(opening);
    const size_t end = at == std::string::npos ? at : events.find(closing, at + opening.size());
    if (end == std::string::npos)
        return false;
    shown = events.substr(at + opening.size(), end - at - opening.size());
    const size_t next = end + closing.size();
    rest = events.substr(next, events.find('\n', next) - next);
    return true;
}

// A curve root that is the curve-set folder, and a curve set of logic "CMYK" with its first
// setup open, paper and solid set.
class CurveSetFileSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
        ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.0), 0) << id;
    }
    int save(const std::string& name) { return curveSet.SaveCurveSet(name, false, true, nullptr); }

    CurveRoot root;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    CurveSetFolders savedFolders;
};

// Files of 244 to 255 bytes, as long as the folder takes: each is saved and loads again. One
// byte more cannot be saved, and that save leaves nothing behind.
TEST_F(CurveSetFileSaves, NamesUpToTheFolderLimitAreSaved)
{
    std::set<std::string> files = TestSupport::namesIn(root.root());
    for (size_t length = 244; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string name(length - kExtension.size(), 'n');
        ASSERT_GE(save(name), 0) << handler.GetEventString();
        files.insert(name + kExtension);
        EXPECT_EQ(TestSupport::namesIn(root.root()), files);
        CErrorHandler h(1);
        CVCALC_CCVCurveSet loaded(h);
        ASSERT_EQ(loaded.LoadCurveSet(name), 0) << h.GetEventString();
        EXPECT_EQ(loaded.toString(1, "t", nullptr), curveSet.toString(1, "t", nullptr));
    }
    handler.ClearEvent();
    EXPECT_LT(save(std::string(256 - kExtension.size(), 'n')), 0);
    EXPECT_EQ(TestSupport::namesIn(root.root()), files);
}

// A save killed while it writes leaves its temporary file; the next save of another curve set
// in the folder clears it, as its writer is gone from this host, while a living writer's stays.
TEST_F(CurveSetFileSaves, KilledSaveIsClearedByTheNextSaveOfAnyCurveSet)
{
    ASSERT_GE(save("first"), 0) << handler.GetEventString();
    ASSERT_GT(fs::file_size(root.file("first" + kExtension)), 8192u);
    const std::set<std::string> before = TestSupport::namesIn(root.root());
    const pid_t killed = TestSupport::KillWriterMidWrite([&] { save("killed"); });
    ASSERT_GT(killed, 0);
    std::set<std::string> left = TestSupport::namesIn(root.root());
    for (const std::string& name : before)
        left.erase(name);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->rfind("killed" + kExtension + ".tmp" + std::to_string(killed) + "-", 0), 0u)
        << *left.begin();

    const std::string living =
        "mine" + kExtension + ".tmp" + std::to_string(::getpid()) + "-900-1@" + TestSupport::HostInTemporaryNames();
    TestSupport::writeFile(root.file(living), "partial");
    ASSERT_GE(save("next"), 0) << handler.GetEventString();
    std::set<std::string> expected = before;
    expected.insert({"next" + kExtension, living});
    EXPECT_EQ(TestSupport::namesIn(root.root()), expected);
}

// A curve set's name is the user's: one that reads like a temporary is stored with the curve
// sets' extension in place of its own ("Plate.tmp12-1-7@HQ.a" as "Plate.tmp12-1-7@HQ.corvx") and
// stays, two days old, at the next save, which clears the folder.
TEST_F(CurveSetFileSaves, CurveSetsNamedLikeTemporariesAreKept)
{
    const std::string names[] = {"Plate.tmp12-1-7@HQ", "Plate.tmp1-0-5-99@vm"};
    for (const std::string& name : names)
        ASSERT_GE(save(name + ".a"), 0) << handler.GetEventString();
    for (const std::string& name : names) {
        ASSERT_TRUE(fs::exists(root.file(name + kExtension))) << ::testing::PrintToString(TestSupport::namesIn(root.root()));
        fs::last_write_time(root.file(name + kExtension), fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    ASSERT_GE(save("next"), 0) << handler.GetEventString();
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(root.file(name + kExtension))) << name;
}

// Links planted at the names the temporary creator takes next for a curve set's file are passed
// over by its save: the curve set is stored whole under its own name, nothing outside changes.
TEST_F(CurveSetFileSaves, PlantedTemporaryNamesAreNotFollowed)
{
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  root.file("planted" + kExtension), [&] { return save("planted") >= 0; },
                  [&](const std::string& bytes) {
                      CErrorHandler h(1);
                      CVCALC_CCVCurveSet loaded(h);
                      return !bytes.empty() && loaded.LoadCurveSet("planted") == 0;
                  }),
              "");
}

} // namespace

// Whatever stands at a curve set's name in place of a file (a folder named x.corvx, a pipe, a
// link that leads nowhere...), the load refuses it with the file's path and, on the next line,
// what it is.
TEST_F(CurveSetFileSaves, RefusalsNameTheFileAndWhatItIs)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const fs::path file = fs::path(root.root()) / (std::string(c.name) + kExtension);
        ASSERT_TRUE(c.make(file));
        CErrorHandler h(1);
        CVCALC_CCVCurveSet loaded(h);
        EXPECT_TRUE(TestSupport::returnsWithin(file, [&] { EXPECT_LT(loaded.LoadCurveSet(c.name), 0); }));
        const std::string events = h.GetEventString();
        std::string shown, rest;
        ASSERT_TRUE(quotedPathAndRest(events, "Could not open \"", "\" for reading\n", shown, rest)) << events;
        EXPECT_EQ(fs::path(shown).lexically_normal(), file.lexically_normal()) << events;
        EXPECT_EQ(rest, shown + c.kind) << events;
    }
}

// A curve set saved through a link to a device is refused, and the failure says that what stands
// at the file's name is a device; the device is neither replaced nor opened.
TEST_F(CurveSetFileSaves, SaveThroughALinkToADeviceSaysSo)
{
    const TestSupport::NotARegularFile& device = TestSupport::sharedFolderHazard("device");
    if (TestSupport::skippedHere(device))
        GTEST_SKIP() << "no device nodes here";
    const fs::path file = root.file("device" + kExtension);
    ASSERT_TRUE(device.make(file));
    const fs::path node = TestSupport::deviceNodeOf(file);
    struct NodeRemover {
        fs::path node;
        ~NodeRemover() { fs::remove(node); }
    } remover{node};
    const TestSupport::OpenWatch watch(file);
    EXPECT_LT(save("device"), 0);
    const std::string events = handler.GetEventString();
    std::string shown, rest;
    ASSERT_TRUE(quotedPathAndRest(events, "Could not write \"", "\": ", shown, rest)) << events;
    EXPECT_EQ(fs::path(shown).lexically_normal(), file.lexically_normal()) << events;
    EXPECT_EQ(rest, shown + " is a device, not a regular file") << events;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_character_file(node));
    EXPECT_FALSE(watch.opened()) << "the save opened the device";
}

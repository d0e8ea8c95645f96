// The library handle's C exports: roots, reference folder, last error, lists, XML start and end.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "LogCapture.h"

using Sarnith::Sarnith_TResourceMgr;
using SarnithTest::LogCapture;
using TestSupport::TempDir;

namespace {

std::filesystem::path MakeRoot(const TempDir& dir, bool withRef)
{
    if (withRef)
        std::filesystem::create_directories(dir.path() / "refdgc");
    return dir.path();
}

std::vector<std::string> TakeList(char** list)
{
    std::vector<std::string> names;
    for (char** p = list; p && *p; ++p) {
        names.emplace_back(*p);
        std::free(*p);
    }
    std::free(list);
    return names;
}

std::string RootDirOf(Sarnith_TResourceMgr* lib)
{
    unsigned int needed = SarnithGetRootDir(lib, nullptr, 0);
    std::string text(needed, '\0');
    EXPECT_EQ(0u, SarnithGetRootDir(lib, text.data(), needed));
    text.resize(needed - 1);
    return text;
}

} // namespace

TEST(SarnithLibraryHandle, RootWithRefDirGivesCleanHandle)
{
    LogCapture log;
    TempDir dir;
    Sarnith_TResourceMgr* lib = SarnithInitByRootDir(MakeRoot(dir, true).c_str(), 0);
    ASSERT_NE(nullptr, lib);
    EXPECT_EQ(0, SarnithGetLastError(lib));
    EXPECT_EQ(dir.str(), RootDirOf(lib));
    EXPECT_EQ(dir.str() + "refdgc/", lib->RefDir());
    SarnithExit(lib);
}

TEST(SarnithLibraryHandle, MissingRefDirWarnsAndStaysUsable)
{
    LogCapture log;
    TempDir dir;
    Sarnith_TResourceMgr* lib = SarnithInitByRootDir(MakeRoot(dir, false).c_str(), 0);
    ASSERT_NE(nullptr, lib);
    EXPECT_EQ(-12, SarnithGetLastError(lib));
    EXPECT_EQ(-12, SarnithGetLastError(lib)) << "reading the last error does not clear it";
    ASSERT_EQ(1, log.count("is not a valid Reference DGC directory"));
    EXPECT_EQ(SARNITH_SEVERITY_WARNING, log.lines().back().severity);
    EXPECT_EQ(dir.str(), RootDirOf(lib));
    EXPECT_EQ(0, SarnithGetLastError(lib)) << "the next call clears it";
    SarnithExit(lib);
}

TEST(SarnithLibraryHandle, QuotedRootIsStoredBareWithSeparator)
{
    LogCapture log;
    TempDir dir;
    MakeRoot(dir, true);
    std::string quoted = "\"" + dir.path().string() + "\"";
    Sarnith_TResourceMgr* lib = SarnithInitByRootDir(quoted.c_str(), 0);
    ASSERT_NE(nullptr, lib);
    EXPECT_EQ(dir.str(), RootDirOf(lib));
    SarnithExit(lib);
}

TEST(SarnithLibraryHandle, GetRootDirHonoursTheBufferSize)
{
    LogCapture log;
    TempDir dir;
    Sarnith_TResourceMgr* lib = SarnithInitByRootDir(MakeRoot(dir, true).c_str(), 0);
    ASSERT_NE(nullptr, lib);
    const std::string root = dir.str();
    const unsigned int exact = static_cast<unsigned int>(root.size() + 1);
    struct Case {
        unsigned int size;
        unsigned int result;
        bool copied;
    } cases[] = {{exact + 10, 0, true},
                 {exact, 0, true},
                 {exact - 1, exact, false},
                 {1, exact, false},
                 {0, exact, false}};
    for (const Case& c : cases) {
        std::vector<char> buffer(exact + 16, '#');
        EXPECT_EQ(c.result, SarnithGetRootDir(lib, buffer.data(), c.size)) << c.size;
        if (c.copied)
            EXPECT_EQ(root, std::string(buffer.data())) << c.size;
        else
            EXPECT_EQ('#', buffer[0]) << "untouched for size " << c.size;
        EXPECT_EQ('#', buffer[exact]) << "nothing written past the text";
    }
    SarnithExit(lib);
}

TEST(SarnithLibraryHandle, NullHandleCallsLogAndFail)
{
    LogCapture log;
    char buffer[8] = "keep";
    EXPECT_EQ(0u, SarnithGetRootDir(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ("keep", buffer);
    EXPECT_TRUE(log.contains("Could not retrieve the dgc root dir"));
    EXPECT_EQ(-1, SarnithGetLastError(nullptr));
    EXPECT_TRUE(log.contains("Could not get last error"));
    EXPECT_EQ(nullptr, SarnithListResources(nullptr, 3));
    EXPECT_TRUE(log.contains("Could not retrieve list of sarnith resources"));
    EXPECT_EQ(3, log.count("Curve library was not properly initialized"));
    for (const auto& line : log.lines())
        EXPECT_EQ(SARNITH_SEVERITY_ERROR, line.severity);
}

TEST(SarnithLibraryHandle, NonexistentRootGivesNull)
{
    LogCapture log;
    TempDir dir;
    std::string missing = (dir.path() / "nowhere").string();
    EXPECT_EQ(nullptr, SarnithInitByRootDir(missing.c_str(), 0));
    EXPECT_TRUE(log.contains("The directory \"" + missing + "\" is not a valid DGC directory"));
    EXPECT_TRUE(log.contains("Error while initializing sarnith library"));
    EXPECT_EQ(nullptr, SarnithInitByRootDir(nullptr, 0));
}

TEST(SarnithLibraryHandle, InitReadsTheEnvironmentAndGetTmpTheRememberedRoot)
{
    LogCapture log;
    TempDir dir;
    MakeRoot(dir, true);
    unsetenv("XJ_DATA_DGC");
    unsetenv("xj_data_dgc");
    // Nothing remembered yet: GetTmp is Init, which fails without XJ_DATA_DGC.
    EXPECT_EQ(nullptr, SarnithGetTmp());
    EXPECT_EQ(nullptr, SarnithInit());
    EXPECT_TRUE(log.contains("Could not initialize DGC directory, no XJ_DATA_DGC env var found"));
    EXPECT_TRUE(log.contains("Error while initializing sarnith library"));

    setenv("XJ_DATA_DGC", dir.path().c_str(), 1);
    Sarnith_TResourceMgr* fromEnvironment = SarnithInit();
    ASSERT_NE(nullptr, fromEnvironment);
    EXPECT_EQ(dir.str(), RootDirOf(fromEnvironment));
    SarnithExit(fromEnvironment);
    unsetenv("XJ_DATA_DGC");

    Sarnith_TResourceMgr* remembering = SarnithInitByRootDir(dir.path().c_str(), 1);
    ASSERT_NE(nullptr, remembering);
    Sarnith_TResourceMgr* temporary = SarnithGetTmp();
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(dir.str(), RootDirOf(temporary));
    SarnithExit(temporary);
    SarnithExit(remembering);
}

// The XML library is the process's, started once: ending a handle, or every handle, leaves it
// started, so that a strategy document another handle made stays usable and a parse on another
// thread is never pulled from under it.
TEST(SarnithLibraryHandle, ExitLeavesTheXMLLibraryStarted)
{
    LogCapture log;
    TempDir dir;
    Sarnith_TResourceMgr* first = SarnithInitByRootDir(MakeRoot(dir, true).c_str(), 0);
    ASSERT_NE(nullptr, first);
    EXPECT_NE(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager);
    Sarnith_TResourceMgr* second = SarnithInitByRootDir(dir.path().c_str(), 0);
    ASSERT_NE(nullptr, second);
    SarnithRes* strategy = SarnithCorvaneStratNew(second, "kept");
    ASSERT_NE(nullptr, strategy);
    SarnithExit(first);
    SarnithExit(nullptr);
    EXPECT_EQ(0, SarnithCorvaneStratDefineInkNode(strategy, "process", "Cyan", "Cyan", 'D', 50, 0.0, 1.0));
    EXPECT_EQ(0, SarnithCorvaneStratSaveAs(second, strategy, "kept"));
    EXPECT_NE(std::string::npos, TestSupport::readFile(dir.path() / "kept.corvx").find("inkName=\"Cyan\""));
    EXPECT_EQ(0, SarnithResourceClose(second, strategy));
    SarnithExit(second);
    EXPECT_NE(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager) << "the last handle ended the XML library";
    // A failed initialisation leaves it as well.
    EXPECT_EQ(nullptr, SarnithInitByRootDir((dir.path() / "nowhere").c_str(), 0));
    EXPECT_NE(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager);
}

TEST(SarnithLibraryHandle, SetLogLevelReturnsThePreviousLevel)
{
    LogCapture log(0);
    EXPECT_EQ(0, SarnithSetLogLevel(nullptr, 3));
    EXPECT_EQ(3, SarnithSetLogLevel(nullptr, -5));
    EXPECT_EQ(-5, SarnithSetLogLevel(nullptr, 0));
}

// Run by CTest with SARNITH_DEBUG set at load and the level it must give.
TEST(SarnithLoadLevel, ComesFromTheEnvironment)
{
    const char* expected = std::getenv("SARNITH_EXPECTED_LOAD_LEVEL");
    if (!expected)
        GTEST_SKIP() << "run with SARNITH_DEBUG and SARNITH_EXPECTED_LOAD_LEVEL";
    EXPECT_EQ(std::atoi(expected), SarnithSetLogLevel(nullptr, 4));
    SarnithSetLogLevel(nullptr, 0);
}

struct ListCase {
    int type;
    std::vector<std::string> rootFiles;
    std::vector<std::string> refFiles;
    std::vector<std::string> expected;
};

TEST(SarnithLibraryHandle, ListResourcesInNaturalOrder)
{
    const ListCase cases[] = {
        {3, {"f10.dgc", "f9.dgc", "F09.dgc", "f1.dgc"}, {}, {"f1.dgc", "F09.dgc", "f9.dgc", "f10.dgc"}},
        {3, {"a.dgcx", "b.velmora", "c.dgc"}, {"r.dgc"}, {"c.dgc"}},
        {16, {"root.dgc"}, {"r2.dgc", "r10.dgc", "r1.dgc"}, {"r1.dgc", "r2.dgc", "r10.dgc"}},
        {4, {"s.scrdgc", "t.dgc"}, {}, {"s.scrdgc"}},
        {8, {"v2.velmora", "v1.velmora"}, {}, {"v1.velmora", "v2.velmora"}},
        {64, {"set.corvx", "other.dgc"}, {}, {"set.corvx"}},
        {3, {}, {}, {}},
        {239, {"a.dgc"}, {}, {}},
    };
    LogCapture log;
    for (const ListCase& c : cases) {
        TempDir dir;
        MakeRoot(dir, true);
        for (const auto& name : c.rootFiles)
            TestSupport::writeFile(dir / name, "x");
        for (const auto& name : c.refFiles)
            TestSupport::writeFile(dir.path() / "refdgc" / name, "x");
        Sarnith_TResourceMgr* lib = SarnithInitByRootDir(dir.path().c_str(), 0);
        ASSERT_NE(nullptr, lib);
        char** list = SarnithListResources(lib, c.type);
        EXPECT_EQ(c.expected.empty(), list == nullptr) << "type " << c.type;
        EXPECT_EQ(c.expected, TakeList(list)) << "type " << c.type;
        EXPECT_EQ(0, SarnithGetLastError(lib));
        SarnithExit(lib);
    }
}

TEST(SarnithLibraryHandle, ListsThe408PressCurveNames)
{
    LogCapture log;
    TempDir dir;
    Sarnith_TResourceMgr* lib = SarnithInitByRootDir(MakeRoot(dir, true).c_str(), 0);
    ASSERT_NE(nullptr, lib);
    std::vector<std::string> names = TakeList(SarnithListResources(lib, 32));
    ASSERT_EQ(408u, names.size());
    EXPECT_EQ("<A20>", names.front());
    EXPECT_EQ("<A70>", names[50]);
    EXPECT_EQ("<B20>", names[51]);
    EXPECT_EQ("<H70>", names.back());
    SarnithExit(lib);
}

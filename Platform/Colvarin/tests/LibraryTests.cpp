// Starting a library: the root from the environment, defined failures, configuration items.
#include <gtest/gtest.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;
namespace fs = std::filesystem;

namespace {

struct RootCase {
    const char* name;
    const char* xjCms; // null: unset
    const char* xjDataCms;
    const char* xjDataCmsV010;
    const char* expected; // "a", "b", "c" for the three folders; null: no root found
};

class ColvarinRootFromEnvironment : public ::testing::TestWithParam<RootCase> {};

TEST_P(ColvarinRootFromEnvironment, FollowsTheDocumentedOrder)
{
    const RootCase& c = GetParam();
    TestSupport::TempDir dir;
    for (const char* sub : {"a", "b", "c"})
        fs::create_directory(dir / sub);
    auto folder = [&](const char* v) -> std::string {
        if (!v)
            return {};
        return std::string(v).empty() ? std::string() : (dir / v).string();
    };
    const std::string a = folder(c.xjCms), b = folder(c.xjDataCms), v = folder(c.xjDataCmsV010);
    EnvScope e1("XJ_CMS", c.xjCms ? a.c_str() : nullptr);
    EnvScope e2("XJ_DATA_CMS", c.xjDataCms ? b.c_str() : nullptr);
    EnvScope e3("XJ_DATA_CMS_V010", c.xjDataCmsV010 ? v.c_str() : nullptr);

    TCMS::ErrorRecord error;
    TCMSLibraryPtr library = TCMS_Init("", "", &error, true, true);
    if (!c.expected) {
        EXPECT_FALSE(library);
        EXPECT_EQ(error.code, TCMS::kErrNoRoot);
        EXPECT_FALSE(error.text.empty());
        EXPECT_EQ(TCMS_FindRootInEnvironment(), "");
        return;
    }
    ASSERT_TRUE(library) << error.text;
    EXPECT_EQ(std::string(TCMS_GetRoot(library)),
              fs::weakly_canonical(dir / c.expected).generic_string() + "/");
    EXPECT_EQ(error.code, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColvarinRootFromEnvironment,
                         ::testing::Values(RootCase{"AllSet", "a", "b", "c", "a"},
                                           RootCase{"CmsEmpty", "", "b", "c", "b"},
                                           RootCase{"CmsUnset", nullptr, "b", "c", "b"},
                                           RootCase{"OnlyV010", nullptr, "", "c", "c"},
                                           RootCase{"CmsAndV010", "a", nullptr, "c", "a"},
                                           RootCase{"NoneSet", nullptr, nullptr, nullptr, nullptr},
                                           RootCase{"AllEmpty", "", "", "", nullptr}),
                         [](const ::testing::TestParamInfo<RootCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ColvarinLibrary, DefinedFailures)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "file.txt", "x");
    fs::create_directories(dir / "bad" / "inkdb");
    TestSupport::writeFile(dir / "bad" / "inkdb" / "book.res", "[ink]\nlab = 50, abc, 3\n");
    struct Case {
        std::string root;
        bool fromEnvironment;
        int expected;
    } cases[] = {
        {"", false, TCMS::kErrNoRoot},
        {(dir / "missing").string(), false, TCMS::kErrBadRoot},
        {(dir / "file.txt").string(), true, TCMS::kErrBadRoot},
        {(dir / "bad").string(), false, TCMS::kErrData},
    };
    EnvScope e1("XJ_CMS", nullptr), e2("XJ_DATA_CMS", nullptr), e3("XJ_DATA_CMS_V010", nullptr);
    for (const auto& c : cases) {
        TCMS::ErrorRecord error;
        EXPECT_FALSE(TCMS_Init(c.root, "", &error, true, c.fromEnvironment)) << c.root;
        EXPECT_EQ(error.code, c.expected) << c.root;
        EXPECT_EQ(TCMS_GetLastErrorCode(), c.expected) << c.root;
    }
    // Started without reading, the malformed book shows on first use.
    TCMSLibraryPtr lazy = TCMS_Init((dir / "bad").string(), "", nullptr, false, false);
    ASSERT_TRUE(lazy);
    EXPECT_FALSE(TIDB_GetInk(lazy, "book", "ink"));
    EXPECT_EQ(TCMS_GetLastErrorCode(), TCMS::kErrData);
    // An empty handle is refused, never dereferenced.
    EXPECT_STREQ(TCMS_GetRoot(nullptr), "");
    EXPECT_EQ(TCMS_End(nullptr), TCMS::kErrArgument);
    EXPECT_FALSE(TIDB_GetInk(nullptr, "process", "cyan"));
}

TEST(ColvarinLibrary, EqualRootsGiveEqualTexts)
{
    const std::string root = demoRoot().string();
    TCMSLibraryPtr a = TCMS_Init(root, "", nullptr, false, false);
    TCMSLibraryPtr b = TCMS_Init(root + "/./", "", nullptr, false, false);
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(TCMS_GetRoot(a), TCMS_GetRoot(b));
    EXPECT_EQ(std::string(TCMS_GetRoot(a)).back(), '/');
    EXPECT_STREQ(TCMS_GetWritableRoot(a), TCMS_GetRoot(a));
    EXPECT_EQ(TCMS_GetLib(), b); // the most recently started
    TCMSOSTRANE_Finalize();
    TCMSOSTRANE_Finalize();
    EXPECT_FALSE(TCMS_GetLib());
}

TEST(ColvarinLibrary, ConfigurationItems)
{
    TestSupport::TempDir writable;
    TestSupport::writeFile(writable / "config.res", "[measuring]\nexactscanmode = 0\n[extra]\nword = text\n");
    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
    ASSERT_TRUE(library) << TCMS_GetLastError();
    struct Case {
        const char* section;
        const char* item;
        int fallback;
        int expected;
    } cases[] = {
        {"inkdatabase", "colormatchlimit", 0, 20}, // from the root
        {"MEASURING", "ExactScanMode", 1, 0},      // the writable area wins; names ignore case
        {"measurementsview", "missing", 7, 7},     // absent: the default
        {"extra", "word", -3, -3},                 // not a number: the default
        {nullptr, "word", 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCMS_GetConfigItem(library, c.section, c.item, c.fallback), c.expected) << c.item;
    EXPECT_STREQ(TCMS_GetConfigText(library, "extra", "word", nullptr), "text");
    EXPECT_EQ(TCMS_GetConfigItem(nullptr, "measuring", "exactscanmode", 9), 9);
}

// A section that occurs twice continues the first one and look-ups find an item's first value;
// saving an unrelated setting must keep answering the same.
TEST(ColvarinLibrary, SavingASettingKeepsTheOthersWhenNamesRepeat)
{
    TestSupport::TempDir writable;
    TestSupport::writeFile(writable / "config.res",
                           "[defaults]\nilluminant = D50\n[monitor]\nprofile = x\n"
                           "[defaults]\nilluminant = D65\nobserver = 2\n");
    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
    ASSERT_TRUE(library) << TCMS_GetLastError();
    ASSERT_STREQ(TCMS_GetConfigText(library, "defaults", "illuminant", nullptr), "D50");
    ASSERT_EQ(TCMS_SetConfigText(library, "monitor", "profile", "y"), 0) << TCMS_GetLastError();
    EXPECT_STREQ(TCMS_GetConfigText(library, "defaults", "illuminant", nullptr), "D50");
    EXPECT_STREQ(TCMS_GetConfigText(library, "defaults", "observer", nullptr), "2");
    EXPECT_STREQ(TCMS_GetConfigText(library, "monitor", "profile", nullptr), "y");
}

TEST(ColvarinLibrary, FunctionLists)
{
    int count = 0;
    const char* const* density = TCMS_GetDensityFunctionList(&count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(density[count], nullptr);
    EXPECT_EQ(TCMS_GetDifferenceFunctionListSize(0), 5);
    EXPECT_STREQ(TCMS_GetDifferenceFunctionList(0)[0], "CIE 1976");
    EXPECT_STREQ(TCMS_GetDifferenceFunctionList(0)[4], "CMC(2:1)");
    EXPECT_EQ(TCMS_GetDifferenceFunctionListSize(1), 0);
    EXPECT_EQ(TCMS_GetDifferenceFunctionList(1)[0], nullptr);
}

TEST(ColvarinLibrary, SynchronizeReadsChangedFilesAndKeepsOldInks)
{
    TestSupport::TempDir root;
    fs::create_directories(root / "inkdb");
    TestSupport::writeFile(root / "inkdb" / "spot.res", "[one]\nlab = 50, 10, 10\n");
    TCMSLibraryPtr library = TCMS_Init(root.str(), "", nullptr, true, false);
    ASSERT_TRUE(library);
    TInkPtr one = TIDB_GetInk(library, "spot", "one");
    ASSERT_TRUE(one);
    TestSupport::writeFile(root / "inkdb" / "spot.res", "[two]\nlab = 60, 0, 0\n");
    EXPECT_EQ(TCMS_Synchronize(library), 0);
    EXPECT_FALSE(TIDB_GetInk(library, "spot", "one"));
    EXPECT_TRUE(TIDB_GetInk(library, "spot", "two"));
    std::string book, name;
    EXPECT_EQ(TInk_GetName(one, book, name), 0); // still valid after the reload
    EXPECT_EQ(name, "one");
    // A malformed change keeps the data in use.
    TestSupport::writeFile(root / "inkdb" / "spot.res", "[three]\nlab = x\n");
    EXPECT_EQ(TCMS_Synchronize(library), TCMS::kErrData);
    EXPECT_TRUE(TIDB_GetInk(library, "spot", "two"));
}

} // namespace

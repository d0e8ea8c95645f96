// Opening handles on folder texts, the expansion of %NAME%, listing the dot files.
#include "ScreenFolder.h"

#include <TestSupport/NamedPipe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) { ::setenv(name, value, 1); }
    ~ScopedVariable() { ::unsetenv(m_name.c_str()); }

private:
    std::string m_name;
};

std::string expand(const std::string& text, int size = 4096)
{
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 'x');
    const int length = scrinfo_expandenvironmentstrings(text.c_str(), buffer.data(), size);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer.data()).size()));
    return buffer.data();
}

} // namespace

TEST(NestovarFolder, ExpansionReplacesTheWholeTextByTheFirstVariable)
{
    ScopedVariable set("NESTOVAR_TEST_DIR", "/data/screens");
    ScopedVariable other("NESTOVAR_TEST_OTHER", "other");
    ::unsetenv("NESTOVAR_TEST_UNSET");
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"%NESTOVAR_TEST_DIR%", "/data/screens"},
        {"before/%NESTOVAR_TEST_DIR%/after", "/data/screens"},
        {"%nestovar_test_dir%", "/data/screens"}, // names are looked up in upper case as well
        {"%NESTOVAR_TEST_DIR%%NESTOVAR_TEST_OTHER%", "/data/screens"},
        {"%NESTOVAR_TEST_UNSET%", "%NESTOVAR_TEST_UNSET%"},
        {"a%NESTOVAR_TEST_UNSET%%NESTOVAR_TEST_DIR%b", "a%NESTOVAR_TEST_UNSET%%NESTOVAR_TEST_DIR%b"},
        {"%NESTOVAR_TEST_DIR", "%NESTOVAR_TEST_DIR"},
        {"100%% sure", "100%% sure"},
        {"plain/folder", "plain/folder"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expand(c.text), c.expected);
    }
    // The text is cut to the buffer before it is expanded, the value after.
    EXPECT_EQ(expand("%NESTOVAR_TEST_DIR%", 6), "%NEST");
    ScopedVariable longer("NESTOVAR_TEST_LONG", "/a/rather/long/folder/of/screens");
    EXPECT_EQ(expand("%NESTOVAR_TEST_LONG%", 21), "/a/rather/long/folde");
    EXPECT_EQ(expand("abcdef", 4), "abc");
    char one[1] = {'x'};
    EXPECT_EQ(scrinfo_expandenvironmentstrings("abc", one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(scrinfo_expandenvironmentstrings("abc", one, 0), 0);
}

TEST(NestovarFolder, OpenGivesAHandleOrTheLastOpenError)
{
    ScreenFolder folder;
    writeRoundDot(folder);
    ScopedVariable set("NESTOVAR_TEST_DIR", folder.path().c_str());
    ::unsetenv("NESTOVAR_UNSET_LOGICAL");
    {
        Handle handle(scrinfo_open("%NESTOVAR_TEST_DIR%"));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(scrinfo_get_error(nullptr), 0);
        char name[200];
        EXPECT_EQ(scrinfo_dotname(handle.get(), "C", name, sizeof name), 1);
        EXPECT_STREQ(name, "Circular");
    }
    {
        Handle handle(scrinfo_open("NESTOVAR_TEST_DIR:")); // a logical name of the file access
        ASSERT_NE(handle, nullptr);
        char name[200];
        EXPECT_EQ(scrinfo_dotname(handle.get(), "C", name, sizeof name), 1);
    }
    for (const char* bad : {"", "NESTOVAR_UNSET_LOGICAL:", "NESTOVAR_UNSET_LOGICAL:sub/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(scrinfo_open(bad), nullptr);
        EXPECT_EQ(scrinfo_get_error(nullptr), 2);
    }
    EXPECT_EQ(scrinfo_open(nullptr), nullptr);
    EXPECT_EQ(scrinfo_get_error(nullptr), 2);
    Handle again = folder.open();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(scrinfo_get_error(nullptr), 0);
    EXPECT_EQ(scrinfo_close(nullptr), 0);
}

TEST(NestovarFolder, ListingNamesTheDotFilesOnly)
{
    ScreenFolder folder;
    folder.write("scrinfo_abc.dat", "[dotname]\nname = Alpha\n");
    folder.write("scrinfo_.dat", "[dotname]\nname = Empty code\n");
    folder.write("scrinfo_nameless.dat", "[other]\nx = 1\n");
    folder.write("SCRINFO_upper.dat", "[dotname]\nname = no\n");
    folder.write("scrinfo_upper.DAT", "[dotname]\nname = no\n");
    folder.write("scrinfo_abc.re2", "[dotname]\nname = no\n");
    folder.write("scrinfo_abc.dat.bak", "[dotname]\nname = no\n");
    folder.write("scrinfo.dat", "[dotname]\nname = no\n");
    std::filesystem::create_directory(std::filesystem::path(folder.path()) / "scrinfo_dir.dat");
    // What cannot be opened as a file is no dot file: a named pipe (which would stop the
    // listing for good), a dangling link.
    const std::filesystem::path pipe = std::filesystem::path(folder.path()) / "scrinfo_pipe.dat";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    std::filesystem::create_symlink(std::filesystem::path(folder.path()) / "gone",
                                    std::filesystem::path(folder.path()) / "scrinfo_gone.dat");
    Handle handle = folder.open();
    ASSERT_NE(handle, nullptr);
    _scrinfo_list entries[10];
    int count = -1;
    int listedAll = 0, named = 1;
    char name[64] = "";
    EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
        listedAll = scrinfo_list_dots(handle.get(), entries, 10, &count);
        named = scrinfo_dotname(handle.get(), "pipe", name, sizeof name);
    })) << "the screen information reader waits";
    EXPECT_EQ(named, 0);
    ASSERT_EQ(listedAll, 1);
    ASSERT_EQ(count, 3);
    std::set<std::pair<std::string, std::string>> listed;
    for (int i = 0; i < count; ++i)
        listed.insert({entries[i].name, entries[i].display_name});
    EXPECT_EQ(listed, (std::set<std::pair<std::string, std::string>>{
                          {"abc", "Alpha"}, {"", "Empty code"}, {"nameless", ""}}));
}

TEST(NestovarFolder, ListingCapacity)
{
    ScreenFolder folder;
    for (const char* dot : {"one", "two", "three"})
        folder.write(std::string("scrinfo_") + dot + ".dat", std::string("[dotname]\nname = ") + dot + "\n");
    Handle handle = folder.open();
    const struct {
        int capacity;
        bool withEntries;
        int result;
        int count;
    } cases[] = {{2, true, 0, 2}, {3, true, 1, 3}, {10, true, 1, 3}, {0, false, 1, 3}, {0, true, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        _scrinfo_list entries[10];
        for (auto& e : entries)
            e.name[0] = '#', e.name[1] = '\0';
        int count = -1;
        EXPECT_EQ(scrinfo_list_dots(handle.get(), c.withEntries ? entries : nullptr, c.capacity, &count), c.result);
        EXPECT_EQ(count, c.count);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(std::string(entries[i].name) == "#", !c.withEntries || i >= std::min(c.capacity, c.count)) << i;
    }
}

TEST(NestovarFolder, AFolderThatIsGoneListsNothing)
{
    ScreenFolder folder;
    const std::filesystem::path sub = std::filesystem::path(folder.path()) / "later";
    std::filesystem::create_directory(sub);
    folder.write("later/scrinfo_a.dat", "[dotname]\nname = A\n");
    Handle handle(scrinfo_open(sub.string().c_str()));
    ASSERT_NE(handle, nullptr);
    std::filesystem::remove_all(sub);
    int count = -1;
    EXPECT_EQ(scrinfo_list_dots(handle.get(), nullptr, 0, &count), 1);
    EXPECT_EQ(count, 0);
    // A folder that does not exist yet is still a valid file specification.
    Handle missing(scrinfo_open((sub / "deeper").string().c_str()));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(scrinfo_list_dots(missing.get(), nullptr, 0, &count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(scrinfo_list_dots(nullptr, nullptr, 0, &count), 0);
}

TEST(NestovarFolder, EachThreadSeesItsOwnLastOpenError)
{
    ScreenFolder folder;
    writeRoundDot(folder);
    std::atomic<int> failures{0};
    auto opening = [&](bool good) {
        for (int i = 0; i < 200; ++i) {
            scrinfo_handle* handle = scrinfo_open(good ? folder.path().c_str() : "");
            if ((handle != nullptr) != good || scrinfo_get_error(nullptr) != (good ? 0 : 2))
                ++failures;
            if (handle != nullptr) {
                const char* name = scrinfo_get_resfilename(handle, "C", "Standard", 2540 + (i % 2) * 1460);
                if (name == nullptr || std::string(name) != (i % 2 ? "C_4000.re2" : "C_2540.re2"))
                    ++failures;
            }
            scrinfo_close(handle);
        }
    };
    std::thread good([&] { opening(true); });
    std::thread bad([&] { opening(false); });
    std::thread other([&] { opening(true); });
    good.join();
    bad.join();
    other.join();
    EXPECT_EQ(failures.load(), 0);
}

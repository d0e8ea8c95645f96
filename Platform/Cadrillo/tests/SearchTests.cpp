// Wildcard search: case-blind masks, files only, hits in byte order with the folder as given.
#include <Cadrillo/Cadrillo.h>

#include "ScopedEnvironment.h"

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> allHits(const char* mask, const char* folder)
{
    std::vector<std::string> hits;
    cdl_search* search = fsinit(0, mask, folder);
    EXPECT_NE(search, nullptr) << mask;
    if (search == nullptr)
        return hits;
    char buffer[CDL_PATH_MAX];
    int result;
    while ((result = fsearch(search, buffer)) > 0)
        hits.push_back(buffer);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(buffer, "");
    fsfree(search);
    return hits;
}

class CadrilloSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "Curves" / "refdgc");
        std::filesystem::create_directories(dir / "Curves" / "folder.dgc"); // a folder is never a hit
        for (const char* name : {"b.dgc", "A.DGC", "c.Dgc", "a.dgc", "note.txt", "PlateCell01.csb",
                                 "platecell02.CSB", "Other.csb", "noext"})
            TestSupport::writeFile(dir / "Curves" / name, "x");
        env.set("CDLT_DATA_DGC", (dir / "Curves").string());
    }

    TestSupport::TempDir dir;
    ScopedEnvironment env;
};

TEST_F(CadrilloSearch, MasksMatchIgnoringCaseInByteOrder)
{
    const std::string curves = dir.str() + "Curves/";
    struct Case {
        std::string mask;
        std::string folder;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {curves + "*.dgc", "", {"A.DGC", "a.dgc", "b.dgc", "c.Dgc"}},
        {curves + "*.DGC", "", {"A.DGC", "a.dgc", "b.dgc", "c.Dgc"}},
        {"PlateCell*.csb", curves, {"PlateCell01.csb", "platecell02.CSB"}},
        {"platecell0?.csb", dir.str() + "Curves", {"PlateCell01.csb", "platecell02.CSB"}},
        {"CDLT_DATA_DGC:*.csb", "", {"Other.csb", "PlateCell01.csb", "platecell02.CSB"}},
        {"*.csb", "CDLT_DATA_DGC:", {"Other.csb", "PlateCell01.csb", "platecell02.CSB"}},
        {curves + "*.*",
         "",
         {"A.DGC", "PlateCell01.csb", "Other.csb", "a.dgc", "b.dgc", "c.Dgc", "noext", "note.txt",
          "platecell02.CSB"}},
        {curves + "note.txt", "", {"note.txt"}},
        {curves + "NOTE.TXT", "", {"note.txt"}},
        {curves + "*.tif", "", {}},
        {curves + "refdgc/*.dgc", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " in " + c.folder);
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        for (std::string& name : expected)
            name = curves + name;
        EXPECT_EQ(allHits(c.mask.c_str(), c.folder.c_str()), expected);
    }
}

TEST_F(CadrilloSearch, FolderOfTheMaskIsFoundCaseBlind)
{
    const std::string mask = dir.str() + "CURVES/*.txt";
    EXPECT_EQ(allHits(mask.c_str(), nullptr), std::vector<std::string>{dir.str() + "Curves/note.txt"});
}

TEST_F(CadrilloSearch, RelativeFolderGivesRelativeHits)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::vector<std::string> hits = allHits("Curves/*.txt", "");
    const std::vector<std::string> bare = allHits("*.TXT", "Curves");
    std::filesystem::current_path(previous);
    EXPECT_EQ(hits, std::vector<std::string>{"Curves/note.txt"});
    EXPECT_EQ(bare, std::vector<std::string>{"Curves/note.txt"});
}

TEST_F(CadrilloSearch, EndOfSearchStaysAtTheEnd)
{
    const std::string mask = dir.str() + "Curves/Other.csb";
    cdl_search* search = fsinit(0, mask.c_str(), "");
    ASSERT_NE(search, nullptr);
    char buffer[CDL_PATH_MAX];
    EXPECT_GT(fsearch(search, buffer), 0);
    EXPECT_EQ(fsearch(search, buffer), 0);
    EXPECT_EQ(fsearch(search, buffer), 0);
    EXPECT_STREQ(buffer, "");
    fsfree(search);
}

// A search offers only what a reader can open: a link to a file is a hit; a named pipe, a
// device, a dangling link and a loop of links are not.
TEST_F(CadrilloSearch, OnlyOpenableFilesAreHits)
{
    const std::filesystem::path curves = dir / "Curves";
    ASSERT_TRUE(TestSupport::makeNamedPipe(curves / "pipe.dgc"));
    std::filesystem::create_symlink("/dev/zero", curves / "zero.dgc");
    std::filesystem::create_symlink(curves / "gone", curves / "dangling.dgc");
    std::filesystem::create_symlink(curves / "loop2.dgc", curves / "loop1.dgc");
    std::filesystem::create_symlink(curves / "loop1.dgc", curves / "loop2.dgc");
    std::filesystem::create_symlink(curves / "b.dgc", curves / "link.dgc");
    const std::string mask = dir.str() + "Curves/*.dgc";
    const std::string c = dir.str() + "Curves/";
    EXPECT_EQ(allHits(mask.c_str(), ""),
              (std::vector<std::string>{c + "A.DGC", c + "a.dgc", c + "b.dgc", c + "c.Dgc", c + "link.dgc"}));
}

} // namespace

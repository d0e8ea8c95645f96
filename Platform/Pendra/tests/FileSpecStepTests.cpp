// Steps of a file specification to its parent and into a child folder.
#include <Pendra/FileSpec.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(PendraFileSpecSteps, ChildIsFoundExactlyThenIgnoringCase)
{
    TestSupport::TempDir dir;
    fs::create_directories(dir / "Localized" / "Contents");
    fs::create_directories(dir / "resources");
    fs::create_directories(dir / "Resources");

    Pendra::FileSpec folder(dir.path());
    EXPECT_TRUE(folder.HasChild("Localized"));
    EXPECT_TRUE(folder.HasChild("LOCALIZED"));
    EXPECT_FALSE(folder.HasChild("Missing"));
    folder.ToChild("localized", true);
    folder.ToChild("contents", true);
    EXPECT_TRUE(folder.IsValid());
    EXPECT_EQ(folder.GetPath(), dir / "Localized" / "Contents");

    Pendra::FileSpec both(dir.path());
    both.ToChild("Resources", true);
    EXPECT_EQ(both.GetPath(), dir / "Resources");
}

TEST(PendraFileSpecSteps, MustExistAndBadNames)
{
    TestSupport::TempDir dir;
    std::ofstream(dir / "file").put('x');
    struct Case {
        const char* name;
        bool mustExist;
        bool valid;
    };
    const Case cases[] = {
        {"absent", false, true}, {"absent", true, false}, {"file", true, false}, {"file", false, true},
        {"", false, false},      {".", false, false},     {"..", false, false},  {"a/b", false, false},
    };
    for (const Case& c : cases) {
        Pendra::FileSpec folder(dir.path());
        folder.ToChild(c.name, c.mustExist);
        EXPECT_EQ(folder.IsValid(), c.valid) << c.name << " " << c.mustExist;
    }
    EXPECT_FALSE(Pendra::FileSpec().HasChild("x"));
}

TEST(PendraFileSpecSteps, Parent)
{
    TestSupport::TempDir dir;
    fs::create_directories(dir / "a" / "b");
    Pendra::FileSpec folder(dir / "a" / "b");
    folder.ToParent(true);
    EXPECT_EQ(folder.GetPath(), dir / "a");
    // A folder written with a closing separator steps to the same parent.
    Pendra::FileSpec slash(u"" + (dir / "a" / "b").u16string() + u"/");
    slash.ToParent(false);
    EXPECT_EQ(slash.GetPath(), dir / "a");

    Pendra::FileSpec missing(dir / "gone" / "child");
    missing.ToParent(false);
    EXPECT_TRUE(missing.IsValid());
    Pendra::FileSpec mustExist(dir / "gone" / "child");
    mustExist.ToParent(true);
    EXPECT_FALSE(mustExist.IsValid());

    Pendra::FileSpec root(fs::path("/"));
    root.ToParent(false);
    EXPECT_FALSE(root.IsValid());
    EXPECT_TRUE(Pendra::FileSpecFunctions().IsFolder(Pendra::FileSpec(dir.path())));
    EXPECT_FALSE(Pendra::FileSpecFunctions().IsFolder(Pendra::FileSpec(dir / "a" / "nothing")));
}

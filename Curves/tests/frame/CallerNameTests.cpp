// File names given by callers: used as the file-spec completion makes them, whatever the depth
// or form of the curve root; names read from files stay inside the root.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "LogCapture.h"

using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;
namespace fs = std::filesystem;

namespace {

// A root five folders below the temporary folder, deeper than any name given to it.
class SarnithCallerNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() / "a" / "b" / "c" / "d" / "root";
        fs::create_directories(root / "refdgc");
        fs::create_directories(root / "sub");
        lib = SarnithInitByRootDir(root.c_str(), 0);
        ASSERT_NE(nullptr, lib);
    }
    void TearDown() override { SarnithExit(lib); }

    // A saved DGC curve under the given name (type 239 of the root).
    void SaveCurve(const std::string& name)
    {
        Sarnith_TResource* res = SarnithDGCNew(lib, "made");
        ASSERT_NE(nullptr, res);
        EXPECT_EQ(0, SarnithDGCSaveAs(lib, res, name.c_str())) << name;
        SarnithResourceClose(lib, res);
    }

    SarnithTest::LogCapture log;
    TestSupport::TempDir dir;
    fs::path root;
    Sarnith_TResourceMgr* lib = nullptr;
};

} // namespace

TEST_F(SarnithCallerNames, ShortAndFolderNamesUnderADeepRootDoNotCrash)
{
    // Each name has fewer components than the root; none of them exists.
    for (const char* name : {"/no-such-curve.dgc", "sub/x.dgc", "refdgc\\x.dgc", "x.dgc"}) {
        Sarnith_TResource* res = SarnithResourceOpen(lib, name, 0);
        EXPECT_EQ(nullptr, res) << name;
        SarnithResourceClose(lib, res);
    }
    // An absolute name two folders deep, saved and read back.
    const std::string shallow = (dir.path() / "x.dgc").string();
    SaveCurve(shallow);
    Sarnith_TResource* res = SarnithResourceOpen(lib, shallow.c_str(), 0);
    EXPECT_NE(nullptr, res);
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithCallerNames, AnAbsoluteNameIsUsedAsItStands)
{
    const fs::path outside = dir.path() / "elsewhere.dgc";
    SaveCurve(outside.string());
    ASSERT_TRUE(fs::exists(outside));
    Sarnith_TResource* res = SarnithResourceOpen(lib, outside.c_str(), 0);
    ASSERT_NE(nullptr, res);
    EXPECT_EQ(SARNITH_TYPE_DGC, SarnithResourceGetType(lib, res));
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithCallerNames, AFolderNameIsCompletedAsTheFileSpecSays)
{
    // A name with a folder keeps it: the root is not put in front.
    EXPECT_EQ("sub/x.dgc", lib->GetFilePath("sub/x.dgc", 239));
    EXPECT_EQ("refdgc/x.dgc", lib->GetFilePath("refdgc\\x.dgc", 239));
    EXPECT_EQ(root.string() + "/x.dgc", lib->GetFilePath("x.dgc", 239));
}

TEST_F(SarnithCallerNames, RelativeRootsWork)
{
    const fs::path previous = fs::current_path();
    fs::current_path(root / "sub");
    for (const char* relative : {".", "../sub", "./"}) {
        Sarnith_TResourceMgr* handle = SarnithInitByRootDir(relative, 0);
        ASSERT_NE(nullptr, handle) << relative;
        Sarnith_TResource* res = SarnithDGCNew(handle, "made");
        ASSERT_NE(nullptr, res);
        EXPECT_EQ(0, SarnithDGCSaveAs(handle, res, "rel.dgc")) << relative;
        SarnithResourceClose(handle, res);
        res = SarnithResourceOpen(handle, "rel.dgc", 0);
        EXPECT_NE(nullptr, res) << relative;
        SarnithResourceClose(handle, res);
        SarnithExit(handle);
        EXPECT_TRUE(fs::exists(root / "sub" / "rel.dgc")) << relative;
        fs::remove(root / "sub" / "rel.dgc");
    }
    fs::current_path(previous);
}

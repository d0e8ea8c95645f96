// The curve archive packer: packing with reference curves, unpacking in both overwrite modes,
// refused archives and members, and listings by outside tools.
#include "FilesTestSupport.h"

#include "files/Packer.h"

#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>
#include <Sarnith/SarnithFilePacker.h>

#include <Rebbelon/FilePacker.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using Names = std::vector<std::string>;

Names Take(char** list)
{
    Names names;
    for (char** p = list; p && *p; ++p) {
        names.push_back(*p);
        std::free(*p);
    }
    std::free(list);
    return names;
}

// A curve root with "gray" in refdgc/ and "cyan.dgc" using it, and "plain.dgc" without one.
struct PackFixture {
    FilesTest::CurveRoot root;
    PackFixture()
    {
        Sarnith::Sarnith_TResourceMgr* lib = root.lib();
        Sarnith::Sarnith_TResource* gray = SarnithDGCNew(lib, "gray.dgc");
        EXPECT_EQ(SarnithDGCSaveAsRef(lib, gray, "gray.dgc"), 0);
        SarnithResourceClose(lib, gray);
        Sarnith::Sarnith_TResource* cyan = SarnithDGCNew(lib, "cyan.dgc");
        EXPECT_EQ(SarnithDGCSetReference(lib, cyan, "gray"), 0);
        EXPECT_EQ(SarnithDGCSaveAs(lib, cyan, "cyan.dgc"), 0);
        SarnithResourceClose(lib, cyan);
        Sarnith::Sarnith_TResource* plain = SarnithDGCNew(lib, "plain.dgc");
        EXPECT_EQ(SarnithDGCSaveAs(lib, plain, "plain.dgc"), 0);
        SarnithResourceClose(lib, plain);
    }
};

TEST(SarnithFilesPacker, PackWithReferenceAndUnpackTable)
{
    PackFixture fixture;
    Sarnith::Sarnith_TResourceMgr* lib = fixture.root.lib();
    TestSupport::TempDir out;
    const std::string archive = (out / "curves.zip").string();
    const char* names[] = {"plain.dgc", "cyan.dgc", "absent.dgc", nullptr};
    FilesTest::LogLines log;
    Sarnith::Sarnith_TPacker* packer = SarnithFilePackerNew(lib, names, archive.c_str());
    ASSERT_NE(packer, nullptr);
    EXPECT_TRUE(log.contains("File \"absent.dgc\" could not be openend and will not be addded to archive"));
    const Names all = Take(SarnithFilePackerListAllResourcesInPack(lib, packer));
    EXPECT_EQ(all, (Names{"cyan.dgc", "plain.dgc", "refdgc/gray.dgc"}));
    EXPECT_EQ(SarnithFilePackerListMissingResources(lib, packer), nullptr);
    EXPECT_EQ(SarnithFilePackerListExistingResources(lib, packer), nullptr);
    EXPECT_EQ(SarnithFilePackerPack(lib, packer), 0);
    EXPECT_EQ(SarnithFilePackerClose(lib, packer), 0);
    EXPECT_EQ(TestSupport::commandOutput("bsdtar -tf '" + archive + "'"), "cyan.dgc\nplain.dgc\nrefdgc/gray.dgc\n");
    EXPECT_NE(TestSupport::commandOutput("unzip -l '" + archive + "'").find("3 files"), std::string::npos);

    struct UnpackCase {
        int overwrite;
        bool written; // whether the prepared plain.dgc is replaced
    } cases[] = {{0, false}, {1, true}};
    for (const UnpackCase& c : cases) {
        TestSupport::TempDir target;
        std::filesystem::create_directory(target / "refdgc");
        TestSupport::writeFile(target / "plain.dgc", "kept");
        Sarnith::Sarnith_TPacker* opened = SarnithFilePackerOpen(lib, archive.c_str(), target.str().c_str());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(SarnithGetLastError(lib), 0);
        EXPECT_EQ(Take(SarnithFilePackerListAllResourcesInPack(lib, opened)), all);
        EXPECT_EQ(Take(SarnithFilePackerListExistingResources(lib, opened)), Names{"plain.dgc"});
        EXPECT_EQ(SarnithFilePackerUnpack(lib, opened, c.overwrite), 0);
        EXPECT_EQ(TestSupport::readFile(target / "plain.dgc") == "kept", !c.written) << c.overwrite;
        EXPECT_EQ(TestSupport::readFile(target / "refdgc/gray.dgc"),
                  TestSupport::readFile(fixture.root.path("refdgc/gray.dgc")));
        EXPECT_EQ(TestSupport::readFile(target / "cyan.dgc"),
                  TestSupport::readFile(fixture.root.path("cyan.dgc")));
        SarnithFilePackerClose(lib, opened);
    }

    // Without refdgc/ the unpack stops at the first file that lives there.
    TestSupport::TempDir flat;
    Sarnith::Sarnith_TPacker* opened = SarnithFilePackerOpen(lib, archive.c_str(), flat.str().c_str());
    EXPECT_EQ(SarnithFilePackerUnpack(lib, opened, 1), -1);
    EXPECT_EQ(SarnithGetLastError(lib), -1);
    EXPECT_TRUE(std::filesystem::exists(flat / "cyan.dgc"));
    EXPECT_TRUE(std::filesystem::exists(flat / "plain.dgc"));
    SarnithFilePackerClose(lib, opened);
}

TEST(SarnithFilesPacker, EmptyNameListPacksAnEmptyArchive)
{
    PackFixture fixture;
    TestSupport::TempDir out;
    const std::string archive = (out / "empty.zip").string();
    const char* names[] = {nullptr};
    Sarnith::Sarnith_TPacker* packer = SarnithFilePackerNew(fixture.root.lib(), names, archive.c_str());
    EXPECT_EQ(SarnithFilePackerListAllResourcesInPack(fixture.root.lib(), packer), nullptr);
    EXPECT_EQ(SarnithFilePackerPack(fixture.root.lib(), packer), 0);
    SarnithFilePackerClose(fixture.root.lib(), packer);
    Sarnith::Sarnith_TPacker* opened = SarnithFilePackerOpen(fixture.root.lib(), archive.c_str(), nullptr);
    EXPECT_EQ(SarnithGetLastError(fixture.root.lib()), 0);
    EXPECT_EQ(SarnithFilePackerListAllResourcesInPack(fixture.root.lib(), opened), nullptr);
    SarnithFilePackerClose(fixture.root.lib(), opened);
}

TEST(SarnithFilesPacker, RefusedArchivesTable)
{
    PackFixture fixture;
    Sarnith::Sarnith_TResourceMgr* lib = fixture.root.lib();
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "text.zip", "not an archive at all");
    struct Case {
        std::string path;
        int error;
    } cases[] = {{(dir / "text.zip").string(), -252}, {(dir / "missing.zip").string(), -251}};
    for (const Case& c : cases) {
        FilesTest::LogLines log;
        Sarnith::Sarnith_TPacker* packer = SarnithFilePackerOpen(lib, c.path.c_str(), nullptr);
        ASSERT_NE(packer, nullptr);
        EXPECT_EQ(SarnithGetLastError(lib), c.error) << c.path;
        EXPECT_TRUE(log.contains("Failed to open archive, reason: ")) << c.path;
        EXPECT_EQ(SarnithFilePackerListAllResourcesInPack(lib, packer), nullptr);
        EXPECT_EQ(SarnithFilePackerUnpack(lib, packer, 1), 0);
        EXPECT_EQ(SarnithFilePackerClose(lib, packer), 0);
    }
    // A pack into a folder that does not exist fails and leaves nothing.
    const char* names[] = {"plain.dgc", nullptr};
    Sarnith::Sarnith_TPacker* packer =
        SarnithFilePackerNew(lib, names, (dir / "no-such-folder/x.zip").string().c_str());
    EXPECT_EQ(SarnithFilePackerPack(lib, packer), -250);
    EXPECT_EQ(SarnithGetLastError(lib), -250);
    SarnithFilePackerClose(lib, packer);
    EXPECT_EQ(SarnithFilePackerClose(lib, nullptr), 0);
}

TEST(SarnithFilesPacker, MembersOutsideTheCurveFolderAreRefused)
{
    PackFixture fixture;
    TestSupport::TempDir dir;
    const std::string archive = (dir / "evil.zip").string();
    {
        FilePacker writer(archive.c_str(), FilePacker::ModeCreate, "");
        for (const char* name : {"../escape.dgc", "/abs.dgc", "refdgc/../x.dgc", "sub/dir.dgc",
                                 "refdgc\\ok.dgc", "fine.dgc", "refdgc/..", ".."})
            ASSERT_EQ(writer.AddFileAsBuffer("x", 1, name), 0) << name;
        ASSERT_EQ(writer.Close(), 0);
    }
    TestSupport::TempDir target;
    std::filesystem::create_directory(target / "refdgc");
    FilesTest::LogLines log;
    Sarnith::Sarnith_TPacker* packer =
        SarnithFilePackerOpen(fixture.root.lib(), archive.c_str(), target.str().c_str());
    EXPECT_EQ(Take(SarnithFilePackerListAllResourcesInPack(fixture.root.lib(), packer)),
              (Names{"fine.dgc", "refdgc/ok.dgc"}));
    EXPECT_TRUE(log.contains("lies outside the curve folder and will not be unpacked"));
    EXPECT_EQ(SarnithFilePackerUnpack(fixture.root.lib(), packer, 1), 0);
    SarnithFilePackerClose(fixture.root.lib(), packer);
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.dgc"));
    for (const char* name : {"x.dgc", "dir.dgc"})
        EXPECT_FALSE(std::filesystem::exists(target / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(target / "refdgc/ok.dgc"));
}

} // namespace

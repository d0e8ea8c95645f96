// Press archives: export into a temporary database and an archive, import back, refused archives.
#include "PressFixture.h"
#include "PressIO.h"

#include <Rebbelon/FilePacker.h>
#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Quentic;
using QuentaroTest::PressRoot;

std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

int Export(const PressRoot& press, const std::string& archive, const std::string& pressName)
{
    std::shared_ptr<PressIO> io = PressIO::CreateForExport(press.root, press.log);
    if (!io)
        return -2;
    PressIO::Item group = io->AddContainer("press", io->Root());
    if (!group || io->SetString("PressName", pressName, group, true) != 0)
        return -3;
    return io->SaveToArchive(archive);
}

std::string ImportedName(const PressRoot& press, const std::string& archive)
{
    std::shared_ptr<PressIO> io = PressIO::CreateForImport(archive, press.root, press.log);
    if (!io)
        return "<none>";
    return io->ReadItem(io->FindItem("PressName", io->FindItem("press", io->Root()))).DecodedValue();
}

std::string Python(const PressRoot& press, const std::string& script, const std::string& archive)
{
    TestSupport::writeFile(press.dir / "make.py", script);
    std::string output;
    TestSupport::runProgram({"/usr/bin/python3", (press.dir / "make.py").string(), archive}, &output);
    return output;
}

TEST(QuentaroPressArchive, ExportAndImportRoundTrip)
{
    PressRoot press;
    const std::string archive = (press.dir / "press.zip").string();
    ASSERT_EQ(Export(press, archive, "Press 1 / \xC3\xA4"), 0);
    // One member under the identification, as an outside tool reads the archive.
    EXPECT_EQ(Python(press,
                     "import sys, zipfile\n"
                     "z = zipfile.ZipFile(sys.argv[1])\n"
                     "print(z.comment.decode(), z.namelist(), z.testzip())\n"
                     "print(z.read('pressinfo.dat').decode().splitlines()[0])\n",
                     archive),
              "Digital Press Configuration v1.0 ['pressinfo.dat'] None\n<Quentic-Archive>\n");
    EXPECT_EQ(ImportedName(press, archive), "Press 1 / \xC3\xA4");
    // Nothing of either road stays in the work folder but the session log.
    EXPECT_EQ(Entries(press.work), (std::set<std::string>{"pressinfo.log"}));
}

TEST(QuentaroPressArchive, TemporaryFolderGoesWithTheLastPointer)
{
    PressRoot press;
    std::shared_ptr<PressIO> io = PressIO::CreateForExport(press.root, press.log);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->FirstItem(), nullptr);
    const std::filesystem::path folder = std::filesystem::path(io->DatabaseFile()).parent_path();
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(press.work));
    ASSERT_EQ(io->SetInteger("a", 1, io->Root()), 0);
    ASSERT_EQ(io->Save(), 0);
    std::shared_ptr<PressIO> copy = io;
    io.reset();
    EXPECT_TRUE(std::filesystem::exists(folder));
    copy.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(QuentaroPressArchive, ExportFailuresWriteNoArchive)
{
    PressRoot press;
    const std::string archive = (press.dir / "press.zip").string();
    {
        // The temporary database locked by another holder: the save fails first.
        std::shared_ptr<PressIO> io = PressIO::CreateForExport(press.root, press.log);
        ASSERT_NE(io, nullptr);
        PressIOTiming quick;
        quick.wait = [](std::chrono::milliseconds) {};
        io->SetTiming(quick);
        const flock_handle held = flock_get(io->LockFile().c_str());
        ASSERT_NE(held, 0);
        EXPECT_EQ(io->SaveToArchive(archive), -1);
        EXPECT_NE(press.Log().find("Couldn't lock database file for writing"), std::string::npos);
        flock_free(held);
        // An archive that cannot be created.
        const std::string nowhere = (press.dir / "missing" / "press.zip").string();
        EXPECT_EQ(io->SaveToArchive(nowhere), -1);
        EXPECT_NE(press.Log().find("Error opening file " + nowhere + " for export: "), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(archive));
    // No work folder: no temporary database.
    EXPECT_EQ(PressIO::CreateForExport((press.dir / "no-root").string(), press.log), nullptr);
    EXPECT_EQ(PressIO::CreateForExport("", press.log), nullptr);
    EXPECT_NE(press.Log().find("Error creating IO object for export in folder "), std::string::npos);
    EXPECT_EQ(Entries(press.work), (std::set<std::string>{"pressinfo.log"}));
}

TEST(QuentaroPressArchive, RefusedArchivesTable)
{
    const std::string database = "<Quentic-Archive><press type=\"group\"><PressName type=\"string\" "
                                 "value=\"Evil\"/></press></Quentic-Archive>";
    const struct {
        const char* what;
        std::string script; // writes the archive a; D is the database text, I the identification
    } cases[] = {
        {"another identification", "z = zipfile.ZipFile(a, 'w'); z.comment = b'Digital Press Configuration v2.0'\n"
                                   "z.writestr('pressinfo.dat', D); z.close()\n"},
        {"no identification", "z = zipfile.ZipFile(a, 'w'); z.writestr('pressinfo.dat', D); z.close()\n"},
        {"leaving name", "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('../pressinfo.dat', D); z.close()\n"},
        {"folder part", "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('sub/pressinfo.dat', D); z.close()\n"},
        {"two members", "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('pressinfo.dat', D)\n"
                        "z.writestr('other.dat', D); z.close()\n"},
        {"twice the member", "import warnings; warnings.simplefilter('ignore')\n"
                             "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('pressinfo.dat', D)\n"
                             "z.writestr('pressinfo.dat', D); z.close()\n"},
        {"another member", "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('press.dat', D); z.close()\n"},
        {"damaged member", "z = zipfile.ZipFile(a, 'w', zipfile.ZIP_DEFLATED); z.comment = I\n"
                           "z.writestr('pressinfo.dat', D * 50); z.close()\n"
                           "b = bytearray(open(a, 'rb').read()); b[60] ^= 0xff; b[70] ^= 0xff\n"
                           "open(a, 'wb').write(b)\n"},
        {"not a zip", "open(a, 'wb').write(b'Digital Press Configuration v1.0')\n"},
        {"empty member", "z = zipfile.ZipFile(a, 'w'); z.comment = I\nz.writestr('pressinfo.dat', ''); z.close()\n"},
    };
    // One run of python3 writes every archive: in/<n>.zip.
    PressRoot press;
    std::filesystem::create_directories(press.dir / "in");
    std::string script = "import sys, os, zipfile\nI = b'Digital Press Configuration v1.0'\nD = '" + database + "'\n";
    std::set<std::string> expected{"cms", "cms/w", "cms/w/dfe", "cms/w/dfe/pressinfo.log", "in", "make.py"};
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "in/" + std::to_string(n++) + ".zip";
        expected.insert(name);
        script += "a = os.path.join(sys.argv[1], '" + name + "')\n" + c.script;
    }
    ASSERT_EQ(Python(press, script, press.dir.path().string()), "");
    n = 0;
    for (const auto& c : cases) {
        const std::string archive = (press.dir / ("in/" + std::to_string(n++) + ".zip")).string();
        ASSERT_TRUE(std::filesystem::exists(archive)) << c.what;
        EXPECT_EQ(ImportedName(press, archive), "<none>") << c.what;
        // Nothing was written anywhere: not beside the archive, not in or above the work folder.
        EXPECT_EQ(Entries(press.dir.path()), expected) << c.what;
    }
}

TEST(QuentaroPressArchive, TwoProcessesExportAtOnce)
{
    PressRoot press("/dev/shm");
    std::vector<TestSupport::ChildProcess> children;
    for (int i = 0; i < 2; ++i)
        children.push_back(TestSupport::ChildProcess::fork([&, i](int) {
            for (int round = 0; round < 10; ++round)
                if (Export(press, (press.dir / ("press" + std::to_string(i) + ".zip")).string(),
                           "Press " + std::to_string(i)) != 0)
                    return 1;
            return 0;
        }));
    for (auto& child : children) {
        const TestSupport::ChildExit exit = child.wait(std::chrono::seconds(60));
        EXPECT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(ImportedName(press, (press.dir / "press0.zip").string()), "Press 0");
    EXPECT_EQ(ImportedName(press, (press.dir / "press1.zip").string()), "Press 1");
    EXPECT_EQ(Entries(press.work), (std::set<std::string>{"pressinfo.log"}));
}

} // namespace

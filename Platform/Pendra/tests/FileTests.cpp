// File specifications, file creation and permissions, and the access modes of file output.
#include <Pendra/FileIO.h>
#include <Pendra/FileSpec.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t permissionsOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

// Sets the umask for one test.
class Umask {
public:
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }

private:
    mode_t previous;
};

}  // namespace

TEST(PendraFileSpec, FolderTextAndFileName)
{
    TestSupport::TempDir dir;
    const std::u16string folder = u"" + std::u16string(dir.path().u16string()) + u"/Gr\u00fcn\\logging";
    Pendra::FileSpec fileSpec(folder);
    fileSpec.ToFile("Vasterlin_14-12-2025.log");
    EXPECT_TRUE(fileSpec.IsValid());
    EXPECT_EQ(fileSpec.GetPath(), dir.path() / "Gr\u00fcn" / "logging" / "Vasterlin_14-12-2025.log");

    Pendra::FileSpec unpaired(std::u16string(u"/tmp/") + char16_t(0xD800));
    EXPECT_FALSE(unpaired.IsValid());
    Pendra::FileSpec empty(std::u16string{});
    empty.ToFile("x.log");  // never a name in the working folder
    EXPECT_FALSE(empty.IsValid());
    Pendra::FileSpec noName(dir.path());
    noName.ToFile("");
    EXPECT_FALSE(noName.IsValid());
}

TEST(PendraFileSpec, CreateExistAndPermissions)
{
    TestSupport::TempDir dir;
    Umask mask(027);
    Pendra::FileSpec fileSpec(dir.path() / "a.log");
    Pendra::FileSpecFunctions functions;
    EXPECT_FALSE(functions.DoesExist(fileSpec));
    EXPECT_EQ(functions.CreateFile(fileSpec, 0x54455854), 0);
    EXPECT_TRUE(functions.DoesExist(fileSpec));
    EXPECT_EQ(permissionsOf(fileSpec.GetPath()), 0640u);
    EXPECT_EQ(functions.CreateFile(fileSpec, 0x54455854), -2);  // exists already

    ::chmod(fileSpec.GetPath().c_str(), 0600);
    EXPECT_EQ(functions.SetFilePermissions(fileSpec, 0666), 0);
    EXPECT_EQ(permissionsOf(fileSpec.GetPath()), 0640u);

    Pendra::FileSpec missingFolder(dir.path() / "none" / "a.log");
    EXPECT_EQ(functions.CreateFile(missingFolder, 0), -2);
    EXPECT_EQ(functions.SetFilePermissions(missingFolder, 0666), -2);
    EXPECT_EQ(functions.CreateFile(Pendra::FileSpec(), 0), -1);
    EXPECT_FALSE(functions.DoesExist(Pendra::FileSpec()));
}

TEST(PendraFileIO, AccessModes)
{
    TestSupport::TempDir dir;
    const std::filesystem::path path = dir / "lines.txt";
    TestSupport::writeFile(path, "earlier\n");
    {
        Pendra::FileIO append(Pendra::FileSpec{path});
        EXPECT_FALSE(append.IsOpened());
        EXPECT_FALSE(append.Write("x", 1));
        ASSERT_EQ(append.Open(Pendra::FileIOBase::kAppendAccess, 17, 0, Pendra::FileIOBase::kDefaultThreadMode), 0);
        EXPECT_EQ(append.Open(Pendra::FileIOBase::kAppendAccess), -1);  // already open
        EXPECT_TRUE(append.IsOpened());
        EXPECT_TRUE(append.Write("later\n", 6));
    }
    EXPECT_EQ(TestSupport::readFile(path), "earlier\nlater\n");

    Pendra::FileIO reader(Pendra::FileSpec{path});
    ASSERT_EQ(reader.Open(Pendra::FileIOBase::kReadAccess), 0);
    char bytes[64];
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 14);
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 0);
    EXPECT_FALSE(reader.Write("x", 1));
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.Close());

    {
        Pendra::FileIO writer(Pendra::FileSpec{path});
        ASSERT_EQ(writer.Open(Pendra::FileIOBase::kWriteAccess), 0);
        EXPECT_TRUE(writer.Write("new", 3));
    }
    EXPECT_EQ(TestSupport::readFile(path), "new");

    Pendra::FileIO bad(Pendra::FileSpec{path});
    EXPECT_EQ(bad.Open(7), -1);
    Pendra::FileIO missing(Pendra::FileSpec{dir / "none" / "x"});
    EXPECT_EQ(missing.Open(Pendra::FileIOBase::kAppendAccess), -2);
    EXPECT_FALSE(missing.IsOpened());
    Pendra::FileIO invalid(Pendra::FileSpec{});
    EXPECT_EQ(invalid.Open(Pendra::FileIOBase::kAppendAccess), -1);

    // Reading takes only a regular file and never waits: a named pipe fails at once.
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe"));
    int opened = 0;
    EXPECT_TRUE(TestSupport::returnsWithin(dir / "pipe", [&] {
        Pendra::FileIO piped(Pendra::FileSpec{dir / "pipe"});
        opened = piped.Open(Pendra::FileIOBase::kReadAccess);
    })) << "the read open waits";
    EXPECT_EQ(opened, -2);
}

// Zip archives of the file packer: round trips, refused inputs, atomic completion, outside listings.
#include <Rebbelon/FilePacker.h>

#include <TestSupport/CLocale.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Members = std::map<std::string, std::string>;

int Pack(const std::string& path, const Members& members)
{
    FilePacker packer(path.c_str(), FilePacker::ModeCreate, "");
    if (packer.GetError(nullptr) != 0)
        return packer.GetError(nullptr);
    for (const auto& [name, bytes] : members) {
        const int added = packer.AddFileAsBuffer(bytes.data(), bytes.size(), name.c_str());
        if (added != 0)
            return added;
    }
    return packer.Close();
}

// The members as read back, or the error code in "<error>".
Members Unpack(const std::string& path)
{
    FilePacker packer(path.c_str(), FilePacker::ModeRead, nullptr);
    Members members;
    char reason[256];
    if (const int error = packer.GetError(reason)) {
        members["<error>"] = std::to_string(error);
        return members;
    }
    const char* bytes = nullptr;
    std::size_t count = 0;
    char name[256];
    while (packer.UnpackFileAsBuffer(&bytes, &count, name) == 0)
        members[name] = std::string(bytes, count);
    return members;
}

TEST(RebbelonFilePacker, RoundTripTable)
{
    const std::string binary("\0\x01\xff\xcc\xcf\xcb\xc0 bytes\n\r\0", 16);
    const Members cases[] = {
        {},
        {{"a.dgc", "curve"}},
        {{"a.dgc", binary}, {"refdgc/ref.dgc", std::string(70000, 'r')}, {"empty.dgcx", ""}},
        {{"Gr\xc3\xbcn.dgc", "utf-8 name"}},
    };
    TestSupport::TempDir dir;
    int index = 0;
    for (const Members& members : cases) {
        const std::string path = (dir / ("case" + std::to_string(index++) + ".zip")).string();
        ASSERT_EQ(Pack(path, members), 0) << path;
        EXPECT_EQ(Unpack(path), members) << path;
    }
    // Nothing but the archives is left in the folder (no temporary files).
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, index);
}

// Member names beyond ASCII are UTF-8 in the archive and come back as written, whatever the
// locale of the writing and of the reading process: the C locale of a service or of a tool
// that never calls setlocale, German UTF-8, German Latin-1.
TEST(RebbelonFilePacker, NamesBeyondAsciiInEveryLocale)
{
    const char* const locales[] = {"C", "de_DE.UTF-8", "de_DE.ISO-8859-1"};
    const Members members = {{"Gr\xc3\xbcne10", "green"}, {"a\xe2\x80\x93" "b10", "dash"}};
    TestSupport::TempDir dir;
    for (const char* writing : locales) {
        const std::string path = (dir / (std::string(writing) + ".zip")).string();
        {
            const TestSupport::ProcessLocaleScope scope(writing);
            if (!scope.available())
                continue;
            ASSERT_EQ(Pack(path, members), 0) << writing;
        }
        const std::string bytes = TestSupport::readFile(path);
        for (const auto& member : members)
            EXPECT_NE(bytes.find(member.first), std::string::npos) << writing << " " << member.first;
        for (const char* reading : locales) {
            const TestSupport::ProcessLocaleScope scope(reading);
            if (scope.available()) {
                EXPECT_EQ(Unpack(path), members) << "written in " << writing << ", read in " << reading;
            }
        }
    }
}

TEST(RebbelonFilePacker, OutsideToolsListTheMembers)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    ASSERT_EQ(Pack(path, {{"one.dgc", "1"}, {"refdgc/two.dgc", "22"}}), 0);
    const std::string bsdtar = TestSupport::commandOutput("bsdtar -tf '" + path + "' 2>&1");
    EXPECT_EQ(bsdtar, "one.dgc\nrefdgc/two.dgc\n");
    const std::string unzip = TestSupport::commandOutput("unzip -l '" + path + "' 2>&1");
    EXPECT_NE(unzip.find("one.dgc"), std::string::npos) << unzip;
    EXPECT_NE(unzip.find("refdgc/two.dgc"), std::string::npos) << unzip;
    EXPECT_NE(unzip.find("2 files"), std::string::npos) << unzip;
    EXPECT_EQ(TestSupport::commandOutput("unzip -p '" + path + "' refdgc/two.dgc"), "22");
}

TEST(RebbelonFilePacker, BackslashNamesAreDeliveredWithSlashes)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    ASSERT_EQ(Pack(path, {{"refdgc\\ref.dgc", "r"}}), 0);
    EXPECT_EQ(Unpack(path), (Members{{"refdgc/ref.dgc", "r"}}));
}

struct RefusedFile {
    const char* what;
    std::string bytes; // written as the file; "<missing>" writes nothing
    int error;
};

TEST(RebbelonFilePacker, RefusedFilesTable)
{
    TestSupport::TempDir dir;
    const std::string good = (dir / "good.zip").string();
    ASSERT_EQ(Pack(good, {{"a.dgc", std::string(5000, 'a')}, {"b.dgc", "b"}}), 0);
    const std::string zip = TestSupport::readFile(good);
    const RefusedFile cases[] = {
        {"missing", "<missing>", FilePacker::ErrorOpen},
        {"text", "this is not an archive\n", FilePacker::ErrorNotArchive},
        {"dgc signature", std::string("\xcc\xcf\xcb\xc0", 4) + std::string(700, '\0'),
         FilePacker::ErrorNotArchive},
        {"empty", "", FilePacker::ErrorNotArchive},
        {"cut", zip.substr(0, zip.size() / 2), -1},
    };
    for (const RefusedFile& c : cases) {
        const std::string path = (dir / (std::string(c.what) + ".bin")).string();
        if (c.bytes != "<missing>")
            TestSupport::writeFile(path, c.bytes);
        FilePacker packer(path.c_str(), FilePacker::ModeRead, nullptr);
        char reason[256] = "unchanged";
        const int error = packer.GetError(reason);
        if (c.error < 0) {
            EXPECT_NE(error, 0) << c.what;
        } else {
            EXPECT_EQ(error, c.error) << c.what;
        }
        EXPECT_STRNE(reason, "") << c.what;
        const char* bytes = nullptr;
        std::size_t count = 0;
        char name[256];
        EXPECT_NE(packer.UnpackFileAsBuffer(&bytes, &count, name), 0) << c.what;
    }
}

// A named pipe, a device or a folder in place of an archive, or given as a file to add, is
// refused at once with a reason naming it; nothing waits for a writer.
TEST(RebbelonFilePacker, WhatIsNotARegularFileIsRefusedAtOnce)
{
    TestSupport::TempDir dir;
    const std::filesystem::path pipe = dir / "pipe.zip";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    std::filesystem::create_directory(dir / "folder.zip");
    const std::string d = dir.str();
    const std::pair<std::string, std::string> cases[] = {
        {d + "pipe.zip", d + "pipe.zip is a named pipe, not a regular file"},
        {d + "folder.zip", d + "folder.zip is a folder, not a regular file"},
        {"/dev/zero", "/dev/zero is a device, not a regular file"},
    };
    for (const auto& [path, text] : cases) {
        int readError = 0, addError = 0;
        char reason[512] = "", addReason[512] = "";
        EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
            FilePacker reader(path.c_str(), FilePacker::ModeRead, nullptr);
            readError = reader.GetError(reason);
            FilePacker writer((d + "out.zip").c_str(), FilePacker::ModeCreate, "");
            addError = writer.AddFile(path.c_str(), "member.dgc");
            writer.GetError(addReason);
        })) << path << ": the packer waits";
        EXPECT_EQ(readError, FilePacker::ErrorOpen) << path;
        EXPECT_EQ(std::string(reason), text);
        EXPECT_EQ(addError, FilePacker::ErrorOpen) << path;
        EXPECT_EQ(std::string(addReason), text);
    }
}

TEST(RebbelonFilePacker, FailedAddLeavesTheTargetUntouched)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    TestSupport::writeFile(path, "old content");
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, "");
        ASSERT_EQ(packer.GetError(nullptr), 0);
        EXPECT_EQ(packer.AddFileAsBuffer("x", 1, "ok.dgc"), 0);
        const std::string tooLong(300, 'n');
        EXPECT_NE(packer.AddFileAsBuffer("x", 1, tooLong.c_str()), 0);
        EXPECT_NE(packer.AddFileAsBuffer("x", 1, "after.dgc"), 0);
        EXPECT_NE(packer.Close(), 0);
    }
    EXPECT_EQ(TestSupport::readFile(path), "old content");
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, "");
        EXPECT_EQ(packer.AddFileAsBuffer("x", 1, "ok.dgc"), 0);
        packer.Abandon();
    }
    EXPECT_EQ(TestSupport::readFile(path), "old content");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(RebbelonFilePacker, DestructorCompletesTheArchive)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, "");
        ASSERT_EQ(packer.AddFileAsBuffer("abc", 3, "a.dgc"), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(Unpack(path), (Members{{"a.dgc", "abc"}}));
}

TEST(RebbelonFilePacker, RefusedArgumentsTable)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    struct Case {
        const char* path;
        int mode;
        const char* text;
    } cases[] = {
        {nullptr, 0, ""},
        {"", 1, nullptr},
        {path.c_str(), 2, nullptr},
        {(dir / "missing-folder/pack.zip").string().c_str(), 0, ""},
        {path.c_str(), 0, nullptr},
    };
    // The paths must outlive the loop.
    const std::string missing = (dir / "missing-folder/pack.zip").string();
    cases[3].path = missing.c_str();
    const std::string tooLong(FilePacker::kMaxIdentification + 1, 'i');
    cases[4].text = tooLong.c_str();
    for (const Case& c : cases) {
        FilePacker packer(c.path, c.mode, c.text);
        EXPECT_NE(packer.GetError(nullptr), 0) << (c.path ? c.path : "(null)") << " " << c.mode;
        EXPECT_NE(packer.AddFileAsBuffer("x", 1, "a.dgc"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RebbelonFilePacker, DescriptionRoundTrip)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "described.zip").string();
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, "Layout v1.0: a/b");
        ASSERT_EQ(packer.AddFileAsBuffer("text", 4, "a%2Fb"), 0);
        ASSERT_EQ(packer.Close(), 0);
    }
    FilePacker reader(path.c_str(), FilePacker::ModeRead, nullptr);
    ASSERT_EQ(reader.GetError(nullptr), 0);
    EXPECT_EQ(reader.GetDescription(), "Layout v1.0: a/b");
    // The description is the archive comment, no member of its own.
    EXPECT_EQ(Unpack(path), (Members{{"a%2Fb", "text"}}));
    EXPECT_EQ(TestSupport::commandOutput("unzip -Z1 '" + path + "'"), "a%2Fb\n");

    // An archive made without a description has none.
    ASSERT_EQ(Pack(path, {{"a.dgc", "x"}, {"b.dgc", "y"}}), 0);
    EXPECT_EQ(FilePacker(path.c_str(), FilePacker::ModeRead, nullptr).GetDescription(), "");
}

TEST(RebbelonFilePacker, ReadLimitTable)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    ASSERT_EQ(Pack(path, {{"a.dgc", std::string(1000, 'a')}}), 0);
    for (const auto& [limit, error] : {std::pair<std::size_t, int>{999, FilePacker::ErrorTooLarge}, {1000, 0}}) {
        FilePacker packer(path.c_str(), FilePacker::ModeRead, nullptr, limit);
        EXPECT_EQ(packer.GetError(nullptr), error) << limit;
    }
}

TEST(RebbelonFilePacker, IdentificationIsWrittenAndRequired)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "press.zip").string();
    const char* const id = "Digital Press Configuration v1.0";
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, id);
        ASSERT_EQ(packer.GetError(nullptr), 0);
        ASSERT_EQ(packer.AddFileAsBuffer("<a/>", 4, "pressinfo.dat"), 0);
        ASSERT_EQ(packer.Close(), 0);
    }
    // The identification is the zip comment, as outside tools read it.
    EXPECT_EQ(TestSupport::commandOutput("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                         "sys.stdout.write(z.comment.decode() + '|' + ','.join(z.namelist()))\" '" +
                         path + "'"),
              std::string(id) + "|pressinfo.dat");
    {
        FilePacker packer(path.c_str(), FilePacker::ModeRead, id);
        ASSERT_EQ(packer.GetError(nullptr), 0);
        EXPECT_EQ(packer.MemberNames(), std::vector<std::string>{"pressinfo.dat"});
    }
    // Without an identification asked for, any archive opens (curve archives).
    EXPECT_EQ(Unpack(path), (Members{{"pressinfo.dat", "<a/>"}}));
    const char* const others[] = {"Digital Press Configuration v1.1", "Digital Press Configuration v1.",
                                  "x"};
    for (const char* other : others) {
        FilePacker packer(path.c_str(), FilePacker::ModeRead, other);
        char reason[256] = {};
        EXPECT_EQ(packer.GetError(reason), FilePacker::ErrorIdentification) << other;
        EXPECT_STRNE(reason, "");
        EXPECT_TRUE(packer.MemberNames().empty());
    }
    // An archive without an identification is refused where one is asked for.
    const std::string plain = (dir / "plain.zip").string();
    ASSERT_EQ(Pack(plain, {{"pressinfo.dat", "<a/>"}}), 0);
    FilePacker packer(plain.c_str(), FilePacker::ModeRead, id);
    EXPECT_EQ(packer.GetError(nullptr), FilePacker::ErrorIdentification);
}

TEST(RebbelonFilePacker, FilesAreAddedAndUnpackedWhole)
{
    TestSupport::TempDir dir;
    const std::string source = (dir / "source.dat").string();
    const std::string content = std::string("\0\x01binary\n", 9) + std::string(100000, 'x');
    TestSupport::writeFile(source, content);
    const std::string path = (dir / "pack.zip").string();
    {
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, "id");
        ASSERT_EQ(packer.AddFile(source.c_str(), "stored.dat"), 0);
    }
    std::filesystem::create_directory(dir / "out");
    FilePacker packer(path.c_str(), FilePacker::ModeRead, "id");
    char reason[256] = "unchanged";
    ASSERT_EQ(packer.UnpackFile((dir / "out").string().c_str(), reason), 0) << reason;
    EXPECT_STREQ(reason, "");
    EXPECT_EQ(TestSupport::readFile(dir / "out" / "stored.dat"), content);
    EXPECT_EQ(packer.UnpackFile((dir / "out").string().c_str(), reason), 1);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(RebbelonFilePacker, FailedAddFileLeavesNoArchive)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    const std::string sources[] = {(dir / "missing.dat").string(), dir.path().string()};
    for (const std::string& source : sources) {
        {
            FilePacker packer(path.c_str(), FilePacker::ModeCreate, "id");
            EXPECT_NE(packer.AddFile(source.c_str(), "a.dat"), 0) << source;
            char reason[256] = {};
            EXPECT_NE(packer.GetError(reason), 0);
            EXPECT_STRNE(reason, "");
            EXPECT_NE(packer.Close(), 0);
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << source;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 0);
}

TEST(RebbelonFilePacker, UnpackingKeepsNamesInsideTheFolder)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "pack.zip").string();
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for n in ['../up.dat', 'sub/in.dat', '/abs.dat', '..', 'ok.dat']: z.writestr(n, 'x')\n"
        "z.close()\n";
    TestSupport::writeFile(dir / "make.py", script);
    ASSERT_EQ(TestSupport::commandOutput("/usr/bin/python3 '" + (dir / "make.py").string() + "' '" + path + "' 2>&1"), "");
    std::filesystem::create_directories(dir / "a" / "out");
    const std::string folder = (dir / "a" / "out").string();
    FilePacker packer(path.c_str(), FilePacker::ModeRead, nullptr);
    ASSERT_EQ(packer.GetError(nullptr), 0);
    std::vector<int> results;
    char reason[256];
    for (int i = 0; i < 5; ++i)
        results.push_back(packer.UnpackFile(folder.c_str(), reason));
    const int refused = FilePacker::ErrorArgument;
    EXPECT_EQ(results, (std::vector<int>{refused, refused, refused, refused, 0}));
    // Only the plain name was written, and only inside the folder.
    EXPECT_EQ(TestSupport::readFile(dir / "a" / "out" / "ok.dat"), "x");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "a")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2); // out/ and out/ok.dat
    EXPECT_FALSE(std::filesystem::exists(dir / "up.dat"));
}

} // namespace

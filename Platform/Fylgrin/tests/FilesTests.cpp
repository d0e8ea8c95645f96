// File calls by non-ASCII UTF-8 paths: open, stat, mkdir, rename, remove, case-blind reads.
#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kNames[] = {
    "Gr\xC3\xBC\xC3\x9F"
    "e.txt",                        // German
    "\xE6\x97\xA5\xE6\x9C\xAC.res", // Japanese
    "\xF0\x9F\x98\x80 smile.dat",   // outside the basic plane
    "caf\xC3\xA9 \xE2\x82\xAC 100", // blank, euro sign, no extension
};

TEST(FylgrinFiles, WorkWithNonAsciiPaths)
{
    TestSupport::TempDir dir;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string folder = dir.str() + "Ordner \xC3\xA4" + name + ".d";
        ASSERT_EQ(mkdir_utf8(folder.c_str()), 0);
        EXPECT_NE(mkdir_utf8(folder.c_str()), 0) << "an existing folder is not created again";

        struct stat status;
        ASSERT_EQ(stat64i32_utf8(folder.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));

        const std::string file = folder + "/" + name;
        FILE* out = fopen_utf8(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_GE(std::fputs("content", out), 0);
        ASSERT_EQ(std::fclose(out), 0);
        EXPECT_EQ(TestSupport::readFile(std::filesystem::u8path(file)), "content");

        ASSERT_EQ(stat64i32_utf8(file.c_str(), &status), 0);
        EXPECT_FALSE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_size, 7);

        const std::string renamed = folder + "/\xC3\xB8" + name;
        ASSERT_EQ(rename_utf8(file.c_str(), renamed.c_str()), 0);
        EXPECT_NE(stat64i32_utf8(file.c_str(), &status), 0);
        FILE* in = fopen_utf8(renamed.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char buffer[16] = {};
        EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 7u);
        std::fclose(in);

        EXPECT_EQ(remove_utf8(renamed.c_str()), 0);
        EXPECT_EQ(fopen_utf8(renamed.c_str(), "rb"), nullptr);
        EXPECT_EQ(remove_utf8(folder.c_str()), 0);
        EXPECT_NE(stat64i32_utf8(folder.c_str(), &status), 0);
    }
}

TEST(FylgrinFiles, BackslashesAreFolderSeparators)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    TestSupport::writeFile(dir / "sub" / "a.txt", "x");
    const std::string path = dir.str() + "sub\\a.txt";
    FILE* file = fopen_utf8(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST(FylgrinFiles, ReadingFallsBackToCaseBlindMatch)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir / "Screens");
    TestSupport::writeFile(dir / "Screens" / "SCRINFO_Round.DAT", "abc");
    const std::string other = dir.str() + "screens/scrinfo_round.dat";
    FILE* file = fopen_utf8(other.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    EXPECT_STREQ(buffer, "abc");
    std::fclose(file);

    struct stat status;
    EXPECT_EQ(stat64i32_utf8(other.c_str(), &status), 0);
    EXPECT_EQ(Fylgrin::existingPath(other), dir.str() + "Screens/SCRINFO_Round.DAT");
    EXPECT_EQ(Fylgrin::existingPath(dir.str() + "Screens\\SCRINFO_Round.DAT"),
              dir.str() + "Screens/SCRINFO_Round.DAT");
    EXPECT_EQ(Fylgrin::existingPath(dir.str() + "screens/none.dat"), "");
    // Writing takes the name as spelled.
    EXPECT_EQ(fopen_utf8((dir.str() + "screens/new.txt").c_str(), "wb"), nullptr);
    EXPECT_EQ(fopen_utf8((dir.str() + "screens/missing.dat").c_str(), "rb"), nullptr);
}

TEST(FylgrinFiles, FailuresAreReported)
{
    TestSupport::TempDir dir;
    struct stat status;
    EXPECT_EQ(fopen_utf8(nullptr, "rb"), nullptr);
    EXPECT_EQ(fopen_utf8("x", nullptr), nullptr);
    EXPECT_EQ(fopen_utf8((dir.str() + "missing").c_str(), "rb"), nullptr);
    EXPECT_NE(stat64i32_utf8((dir.str() + "missing").c_str(), &status), 0);
    EXPECT_NE(stat64i32_utf8(nullptr, &status), 0);
    EXPECT_NE(mkdir_utf8((dir.str() + "no/parent").c_str()), 0);
    EXPECT_NE(mkdir_utf8(nullptr), 0);
    EXPECT_NE(remove_utf8((dir.str() + "missing").c_str()), 0);
    EXPECT_NE(rename_utf8((dir.str() + "missing").c_str(), (dir.str() + "other").c_str()), 0);
    EXPECT_NE(rename_utf8(nullptr, "a"), 0);
}

TEST(FylgrinFiles, MoveWithoutReplacingKeepsAnExistingTarget)
{
    TestSupport::TempDir dir;
    const std::string source = dir.str() + "Quelle \xC3\xA4.xml";
    const std::string target = dir.str() + "Ziel.xml";
    TestSupport::writeFile(std::filesystem::u8path(source), "new");
    TestSupport::writeFile(std::filesystem::u8path(target), "old");
    errno = 0;
    EXPECT_NE(rename_noreplace_utf8(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(TestSupport::readFile(std::filesystem::u8path(target)), "old");
    EXPECT_EQ(TestSupport::readFile(std::filesystem::u8path(source)), "new");

    const std::string free = dir.str() + "frei.xml";
    ASSERT_EQ(rename_noreplace_utf8(source.c_str(), free.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(source)));
    EXPECT_EQ(TestSupport::readFile(std::filesystem::u8path(free)), "new");

    EXPECT_NE(rename_noreplace_utf8((dir.str() + "missing").c_str(), (dir.str() + "x").c_str()), 0);
    EXPECT_NE(rename_noreplace_utf8(nullptr, "x"), 0);
    EXPECT_NE(rename_noreplace_utf8("x", ""), 0);
}

TEST(FylgrinFiles, EnvironmentIsLookedUpAsSpelledThenInUpperCase)
{
    ::setenv("FYLGRIN_TEST_VALUE", "\xC3\xA4", 1);
    ::setenv("fylgrin_test_lower", "lower", 1);
    EXPECT_STREQ(getenv_utf8("FYLGRIN_TEST_VALUE"), "\xC3\xA4");
    EXPECT_STREQ(getenv_utf8("fylgrin_test_value"), "\xC3\xA4");
    EXPECT_STREQ(getenv_utf8("fylgrin_test_lower"), "lower");
    EXPECT_EQ(getenv_utf8("FYLGRIN_TEST_UNSET"), nullptr);
    EXPECT_EQ(getenv_utf8(nullptr), nullptr);
}

// What is not a regular file is refused at once by every form of the regular open, with a
// message naming the path and what it is; a pipe without a writer never makes a reader wait.
TEST(FylgrinFiles, RegularOpensRefuseWhatIsNotARegularFile)
{
    TestSupport::TempDir dir;
    const std::filesystem::path pipe = dir / "Pipe.cgats";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    std::filesystem::create_directory(dir / "folder.dat");
    std::filesystem::create_symlink("/dev/null", dir / "null.dat");
    std::filesystem::create_symlink(dir / "gone.dat", dir / "dangling.dat");
    std::filesystem::create_symlink(dir / "loop2.dat", dir / "loop1.dat");
    std::filesystem::create_symlink(dir / "loop1.dat", dir / "loop2.dat");
    struct Case {
        std::string path;
        std::string text;
    };
    const std::string d = dir.str();
    const Case cases[] = {
        {d + "Pipe.cgats", d + "Pipe.cgats is a named pipe, not a regular file"},
        {d + "pipe.CGATS", d + "pipe.CGATS is a named pipe, not a regular file"}, // case-blind match
        {d + "folder.dat", d + "folder.dat is a folder, not a regular file"},
        {d + "null.dat", d + "null.dat is a device, not a regular file"},
        {"/dev/zero", "/dev/zero is a device, not a regular file"},
        {d + "dangling.dat", d + "dangling.dat is a link that leads nowhere"},
        {d + "loop1.dat", d + "loop1.dat is a loop of links"},
        {d + "missing.dat", d + "missing.dat does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
            errno = 0;
            EXPECT_EQ(fopen_regular_utf8(c.path.c_str()), nullptr);
            EXPECT_NE(errno, 0);
            EXPECT_EQ(open_regular_utf8(c.path.c_str()), -1);
            std::string content = "old", error;
            EXPECT_FALSE(Fylgrin::readRegularFile(c.path, content, &error));
            EXPECT_EQ(content, "");
            EXPECT_EQ(error, c.text);
            Fylgrin::RegularFileStream in(c.path);
            EXPECT_FALSE(in.is_open());
            EXPECT_FALSE(in);
            EXPECT_EQ(in.error(), c.text);
            EXPECT_EQ(Fylgrin::openFailureText(c.path), c.text);
            EXPECT_FALSE(Fylgrin::isRegularFileEntry(c.path));
        })) << "a regular open waits";
    }
}

TEST(FylgrinFiles, RegularOpensReadRegularFilesAndLinksToThem)
{
    TestSupport::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.push_back(static_cast<char>('a' + i % 26));
    TestSupport::writeFile(dir / "Data.txt", bytes);
    std::filesystem::create_symlink(dir / "Data.txt", dir / "link.txt");
    for (const std::string& path : {dir.str() + "Data.txt", dir.str() + "data.TXT", dir.str() + "link.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Fylgrin::isRegularFileEntry(dir.str() + "link.txt"));
        std::string content, error;
        ASSERT_TRUE(Fylgrin::readRegularFile(path, content, &error)) << error;
        EXPECT_EQ(content, bytes);
        EXPECT_FALSE(Fylgrin::readRegularFile(path, content, &error, 69999));
        EXPECT_EQ(error, path + " is larger than 69999 bytes");
        EXPECT_TRUE(Fylgrin::readRegularFile(path, content, &error, 70000));

        const int fd = open_regular_utf8(path.c_str());
        ASSERT_GE(fd, 0);
        char first[3] = {};
        EXPECT_EQ(::read(fd, first, 3), 3); // blocking again: the read gives what is there
        EXPECT_EQ(std::string(first, 3), "abc");
        ::close(fd);

        // The stream reads, seeks from both ends and tells where it is, like an ifstream.
        Fylgrin::RegularFileStream in(path);
        ASSERT_TRUE(in.is_open());
        EXPECT_EQ(in.error(), "");
        in.seekg(0, std::ios::end);
        EXPECT_EQ(static_cast<long long>(in.tellg()), 70000);
        in.seekg(26 * 1000 + 2, std::ios::beg);
        EXPECT_EQ(in.get(), 'c');
        in.seekg(-1, std::ios::cur);
        EXPECT_EQ(in.get(), 'c');
        EXPECT_EQ(static_cast<long long>(in.tellg()), 26 * 1000 + 3);
        in.seekg(0);
        std::string all(bytes.size(), '\0');
        ASSERT_TRUE(in.read(all.data(), static_cast<std::streamsize>(all.size())));
        EXPECT_EQ(all, bytes);
        EXPECT_EQ(in.get(), EOF);
        EXPECT_TRUE(in.eof());
    }
}

// The writing form refuses at once what is not a regular file, in every writing mode, and leaves
// it as it was; its failure text names the path and what it is.
TEST(FylgrinFiles, RegularWritesRefuseWhatIsNotARegularFile)
{
    TestSupport::TempDir dir;
    for (const TestSupport::NotARegularFile& c : TestSupport::writersNotRegularFiles()) {
        const std::string path = dir.str() + c.name + ".log";
        ASSERT_TRUE(c.make(path));
        for (const char* mode : {"a", "ab", "a+", "w", "wb+", "r+", "r+b"}) {
            SCOPED_TRACE(path + " " + mode);
            EXPECT_TRUE(TestSupport::returnsWithin(path, [&] {
                errno = 0;
                EXPECT_EQ(fopen_regular_write_utf8(path.c_str(), mode), nullptr);
                EXPECT_NE(errno, 0);
                EXPECT_EQ(open_regular_write_utf8(path.c_str(), mode), -1);
                EXPECT_EQ(Fylgrin::openFailureText(path, true), path + c.kind);
            })) << "a regular write waits";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "dangling.log.gone")); // nothing made through the link
    // A reader on the pipe does not make it a file to write to.
    const std::string pipe = dir.str() + "pipe.log";
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(open_regular_write_utf8(pipe.c_str(), "a"), -1);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_EQ(fopen_regular_write_utf8((dir.str() + "x.log").c_str(), "r"), nullptr); // not a writing mode
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(fopen_regular_write_utf8((dir.str() + "x.log").c_str(), "ax"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.log"));
}

// Regular files and links to them are appended to, emptied or written in place as fopen does.
TEST(FylgrinFiles, RegularWritesAppendTruncateAndWriteInPlace)
{
    TestSupport::TempDir dir;
    const std::string log = dir.str() + "Gr\xC3\xBC\xC3\x9F" + "e.log";
    const auto put = [](const std::string& path, const char* mode, const char* text) {
        FILE* file = fopen_regular_write_utf8(path.c_str(), mode);
        if (!file)
            return false;
        const bool written = std::fputs(text, file) >= 0;
        return std::fclose(file) == 0 && written;
    };
    EXPECT_FALSE(put(log, "r+", "x")); // in place never creates
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(put(log, "a", "one\n"));
    ASSERT_TRUE(put(log, "ab", "two\n"));
    EXPECT_EQ(TestSupport::readFile(log), "one\ntwo\n");
    ASSERT_TRUE(put(log, "r+b", "ON"));
    EXPECT_EQ(TestSupport::readFile(log), "ONe\ntwo\n");
    std::filesystem::create_symlink(log, dir / "link.log");
    ASSERT_TRUE(put(dir.str() + "link.log", "a+", "three\n"));
    EXPECT_EQ(TestSupport::readFile(log), "ONe\ntwo\nthree\n");
    ASSERT_TRUE(put(dir.str() + "link.log", "w", "new\n"));
    EXPECT_EQ(TestSupport::readFile(log), "new\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.log"));
    // "\" is a folder separator here too.
    EXPECT_FALSE(put(dir.str() + "sub\\x.log", "a", "y")); // no folder "sub" yet
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(put(dir.str() + "sub\\x.log", "a", "y"));
    EXPECT_EQ(TestSupport::readFile(dir / "sub" / "x.log"), "y");
}

// A link inside a folder that leads out of it is told apart from one that stays inside.
TEST(FylgrinFiles, LinksOutOfAFolderAreToldApart)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir / "hot");
    std::filesystem::create_directory(dir / "hot" / "sub");
    std::filesystem::create_directory(dir / "hotter");
    TestSupport::writeFile(dir / "outside.xml", "x");
    TestSupport::writeFile(dir / "hotter" / "near.xml", "x");
    TestSupport::writeFile(dir / "hot" / "sub" / "inside.xml", "x");
    std::filesystem::create_symlink(dir / "outside.xml", dir / "hot" / "out.xml");
    std::filesystem::create_symlink("../hotter/near.xml", dir / "hot" / "near.xml");
    std::filesystem::create_symlink("sub/inside.xml", dir / "hot" / "in.xml");
    std::filesystem::create_symlink(dir / "gone.xml", dir / "hot" / "gone.xml");
    const std::string hot = dir.str() + "hot";
    EXPECT_TRUE(Fylgrin::resolvesInsideFolder(hot + "/in.xml", hot));
    EXPECT_TRUE(Fylgrin::resolvesInsideFolder(hot + "/sub/inside.xml", hot + "/"));
    EXPECT_FALSE(Fylgrin::resolvesInsideFolder(hot + "/out.xml", hot));
    EXPECT_FALSE(Fylgrin::resolvesInsideFolder(hot + "/near.xml", hot)); // a folder sharing the prefix
    EXPECT_FALSE(Fylgrin::resolvesInsideFolder(hot + "/gone.xml", hot));
    EXPECT_FALSE(Fylgrin::resolvesInsideFolder(hot, hot));
    EXPECT_FALSE(Fylgrin::resolvesInsideFolder("", hot));
}

} // namespace

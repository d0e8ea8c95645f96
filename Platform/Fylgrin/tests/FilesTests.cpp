// File calls by non-ASCII UTF-8 paths: open, stat, mkdir, rename, remove, case-blind reads.
#include <Fylgrin/Fylgrin.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace

// Stream files: little-endian values, raw bytes, positions, size, replacing on close.
#include <Cadrillo/Cadrillo.h>

#include "ScopedEnvironment.h"

#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class CadrilloStreamFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (fd != nullptr)
            fdbfree(fd);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    TestSupport::TempDir dir;
    fdbtyp* fd = nullptr;
};

TEST_F(CadrilloStreamFile, ValuesHaveExactLittleEndianBytes)
{
    fd = fdbset(0, "Stream");
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(fopenw(fd, path("values").c_str(), ".bin", 0), 0);
    EXPECT_EQ(fputb(fd, 0xAB), 0);
    EXPECT_EQ(fputw(fd, 0x1234), 0);
    EXPECT_EQ(fputw(fd, -2), 0);
    EXPECT_EQ(fputl(fd, 0x01020304), 0);
    EXPECT_EQ(fputl(fd, INT32_MIN), 0);
    ASSERT_EQ(fclosx(fd), 0);

    const std::string expected("\xAB"
                               "\x34\x12"
                               "\xFE\xFF"
                               "\x04\x03\x02\x01"
                               "\x00\x00\x00\x80",
                               13);
    EXPECT_EQ(TestSupport::readFile(dir / "values.bin"), expected);
}

TEST_F(CadrilloStreamFile, ValuesRoundTrip)
{
    const int16_t words[] = {0, 1, -1, 0x7FFF, INT16_MIN, 0x00FF, 0x0100};
    const int32_t longs[] = {0, 1, -1, INT32_MAX, INT32_MIN, 0x00FF00FF, 131056};
    fd = fdbset(0, "s");
    ASSERT_EQ(fopenw(fd, path("round.dat").c_str(), nullptr, 0), 0);
    for (int16_t w : words)
        ASSERT_EQ(fputw(fd, w), 0);
    for (int32_t l : longs)
        ASSERT_EQ(fputl(fd, l), 0);
    ASSERT_EQ(fclosx(fd), 0);

    ASSERT_EQ(fopenr(fd, path("round").c_str(), ".dat", 0), 0);
    for (int16_t w : words) {
        int16_t value = 0;
        ASSERT_EQ(fgetw(fd, &value), 0);
        EXPECT_EQ(value, w);
    }
    for (int32_t l : longs) {
        int32_t value = 0;
        ASSERT_EQ(fgetl(fd, &value), 0);
        EXPECT_EQ(value, l);
    }
    uint8_t extra;
    EXPECT_EQ(fgetb(fd, &extra), CDL_E_READ);
    EXPECT_EQ(cdl_error, CDL_E_READ);
}

TEST_F(CadrilloStreamFile, PositionsAndSize)
{
    fd = fdbset(0, "STR,SEQ");
    ASSERT_EQ(fopenw(fd, path("header.tif").c_str(), ".tif", 0), 0);
    EXPECT_EQ(fputm(fd, "\0\0\0\0payload", 11), 11);
    EXPECT_EQ(fgetp(fd), 11);
    EXPECT_EQ(fgeteof(fd), 11);
    // Going back to patch a header: fputp hands back where we were.
    EXPECT_EQ(fputp(fd, 0), 11);
    EXPECT_EQ(fputl(fd, 11), 0);
    EXPECT_EQ(fputp(fd, 11), 4);
    EXPECT_EQ(fputm(fd, "!", 1), 1);
    // A written file can be read back before it is closed.
    EXPECT_EQ(fputp(fd, 4), 12);
    char back[8] = {};
    EXPECT_EQ(fgetm(fd, back, 7), 7);
    EXPECT_STREQ(back, "payload");
    ASSERT_EQ(fclosx(fd), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "header.tif"), std::string("\x0B\0\0\0payload!", 12));

    ASSERT_EQ(fopenr(fd, path("HEADER").c_str(), ".TIF", 0), 0);
    EXPECT_EQ(fgeteof(fd), 12);
    EXPECT_EQ(fgetp(fd), 0);
    EXPECT_EQ(fputp(fd, 12), 0); // the end itself is a valid position
    char rest[4];
    EXPECT_EQ(fgetm(fd, rest, 4), 0);
    EXPECT_EQ(cdl_error, CDL_E_READ);
    EXPECT_EQ(fputp(fd, 10), 12);
    EXPECT_EQ(fgetm(fd, rest, 4), 2); // short count at the end
    EXPECT_EQ(cdl_error, CDL_E_READ);
    EXPECT_EQ(std::string(rest, 2), "d!");
}

TEST_F(CadrilloStreamFile, WrittenFileGrowsWithZerosPastItsEnd)
{
    fd = fdbset(0, "s");
    ASSERT_EQ(fopenw(fd, path("gap.bin").c_str(), "", 0), 0);
    EXPECT_EQ(fputm(fd, "a", 1), 1);
    EXPECT_EQ(fputp(fd, 4), 1);
    EXPECT_EQ(fputm(fd, "b", 1), 1);
    EXPECT_EQ(fgeteof(fd), 5);
    ASSERT_EQ(fclosx(fd), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "gap.bin"), std::string("a\0\0\0b", 5));
}

TEST_F(CadrilloStreamFile, ReplacingKeepsTheOldFileUntilClosed)
{
    TestSupport::writeFile(dir / "db.dat", "old contents");
    fd = fdbset(0, "stream");
    ASSERT_EQ(fopenw(fd, path("DB").c_str(), ".DAT", 0), 0); // replaces db.dat, not a second file
    EXPECT_EQ(std::string(fdbname(fd)), path("db.dat"));
    EXPECT_EQ(fputm(fd, "new", 3), 3);
    EXPECT_EQ(TestSupport::readFile(dir / "db.dat"), "old contents");
    ASSERT_EQ(fclosx(fd), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "db.dat"), "new");
    EXPECT_STREQ(fdbname(fd), "");

    // No temporary file is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// A writer killed inside its write leaves its temporary file under the shared name of writers
// in shared folders; the next write of the same file clears it. With CDL_WRITE_IN_PLACE the
// named file itself is written, with no temporary file of the layer's own.
TEST_F(CadrilloStreamFile, NextWriteClearsWhatAKilledWriterLeft)
{
    const std::string target = path("catalogue.dat");
    TestSupport::writeFile(target, "old contents");
    auto write = [&](const std::string& bytes, const std::string& name, int flags) {
        fdbtyp* file = fdbset(0, "stream");
        const bool ok = fopenw(file, name.c_str(), "", flags) == 0 &&
                        fputm(file, bytes.data(), static_cast<long>(bytes.size())) == static_cast<long>(bytes.size()) &&
                        fclosx(file) == 0;
        fdbfree(file);
        return ok;
    };
    const std::string big(65536, 'c');
    EXPECT_EQ(TestSupport::KilledWriterLeftoversCleared(
                  target, [&] { write(big, target, 0); }, [&] { ASSERT_TRUE(write("new", target, 0)); }),
              "");
    EXPECT_EQ(TestSupport::readFile(target), "new");

    const std::string own = path("own.tmp");
    fd = fdbset(0, "stream");
    ASSERT_EQ(fopenw(fd, own.c_str(), "", CDL_WRITE_IN_PLACE), 0);
    EXPECT_EQ(fputm(fd, "abc", 3), 3);
    EXPECT_EQ(TestSupport::readFile(own), ""); // the named file itself, still in the buffer
    ASSERT_EQ(fclosx(fd), 0);
    EXPECT_EQ(TestSupport::readFile(own), "abc");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

// Links planted at the names the temporary creator takes next are passed over by a written
// stream file: nothing outside changes.
TEST_F(CadrilloStreamFile, PlantedTemporaryNamesAreNotFollowed)
{
    std::filesystem::create_directory(dir / "shared");
    const std::filesystem::path target = dir / "shared" / "tile.csb";
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  target,
                  [&] {
                      fdbtyp* file = fdbset(0, "stream");
                      const bool ok = fopenw(file, target.c_str(), "", 0) == 0 && fputm(file, "tile", 4) == 4 &&
                                      fclosx(file) == 0;
                      fdbfree(file);
                      return ok;
                  },
                  [](const std::string& bytes) { return bytes == "tile"; }),
              "");
}

TEST_F(CadrilloStreamFile, FreeingAnOpenDescriptorClosesIt)
{
    fd = fdbset(0, "s");
    ASSERT_EQ(fopenw(fd, path("kept.bin").c_str(), "", 0), 0);
    EXPECT_EQ(fputm(fd, "abc", 3), 3);
    fdbfree(fd);
    fd = nullptr;
    EXPECT_EQ(TestSupport::readFile(dir / "kept.bin"), "abc");
}

TEST_F(CadrilloStreamFile, OpeningWithLogicalFolderDefault)
{
    ScopedEnvironment env;
    env.set("CDLT_STREAM_DIR", dir.path().string());
    fd = fdbset(0, "stream");
    ASSERT_EQ(fopenw(fd, "screens", "CDLT_STREAM_DIR:.dsf", 0), 0);
    EXPECT_EQ(cdl_error, CDL_OK);
    ASSERT_EQ(fclosx(fd), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "screens.dsf"));
    ASSERT_EQ(fopenr(fd, "SCREENS", "CDLT_STREAM_DIR:.DSF", 0), 0);
    EXPECT_EQ(std::string(fdbname(fd)), path("screens.dsf"));
}

TEST_F(CadrilloStreamFile, NameOfTheOpenFileIsItsFullPath)
{
    TestSupport::writeFile(dir / "rel.txt", "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    fd = fdbset(0, "s");
    const int opened = fopenr(fd, "REL", ".txt", 0);
    std::filesystem::current_path(previous);
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(std::string(fdbname(fd)), (std::filesystem::canonical(dir.path()) / "rel.txt").string());
}

TEST_F(CadrilloStreamFile, NewFilesGetOrdinaryPermissions)
{
    fd = fdbset(0, "s");
    ASSERT_EQ(fopenw(fd, path("perm.bin").c_str(), "", 0), 0);
    ASSERT_EQ(fclosx(fd), 0);
    const auto perms = std::filesystem::status(dir / "perm.bin").permissions();
    EXPECT_NE(perms & std::filesystem::perms::group_read, std::filesystem::perms::none);
}

TEST_F(CadrilloStreamFile, DeleteAndRename)
{
    TestSupport::writeFile(dir / "Old.txt", "x");
    EXPECT_EQ(frename(path("old.TXT").c_str(), path("new.txt").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Old.txt"));
    EXPECT_EQ(TestSupport::readFile(dir / "new.txt"), "x");
    EXPECT_EQ(fdelete(path("NEW.txt").c_str()), 0);
    EXPECT_EQ(cdl_error, CDL_OK);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.txt"));
}

// Opening for reading never waits and takes only a regular file (a link to one included): a
// named pipe, a device or a folder where a screen file is expected is refused at once.
TEST_F(CadrilloStreamFile, ReadingOpensOnlyRegularFilesAndNeverWaits)
{
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.csb"));
    std::filesystem::create_symlink("/dev/zero", dir / "zero.csb");
    std::filesystem::create_directory(dir / "folder.csb");
    TestSupport::writeFile(dir / "tile.csb", "ab");
    std::filesystem::create_symlink(dir / "tile.csb", dir / "link.csb");
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {{"pipe", CDL_E_OPEN},   {"PIPE.CSB", CDL_E_OPEN}, {"zero", CDL_E_OPEN},
                          {"folder", CDL_E_OPEN}, {"link", CDL_OK},         {"tile", CDL_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fdbtyp* reader = fdbset(0, "s");
        ASSERT_NE(reader, nullptr);
        int result = -1, error = -1;
        EXPECT_TRUE(TestSupport::returnsWithin(dir / "pipe.csb", [&] {
            result = fopenr(reader, path(c.name).c_str(), ".csb", 0);
            error = cdl_error; // per thread
        })) << "fopenr waits";
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(error, c.code);
        if (c.code == CDL_OK)
            EXPECT_EQ(fgeteof(reader), 2);
        fdbfree(reader);
    }
}

} // namespace

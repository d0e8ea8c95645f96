// The atomic whole-file writer: complete files, kept permissions and links, intact old files.
#include <Fylgrin/Fylgrin.h>

#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TempDir.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

int entriesIn(const fs::path& folder)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(FylgrinAtomicWrite, WritesNewAndReplacesOldFilesLeavingNoTemporary)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "curve.dgc").string();
    ASSERT_EQ(write_file_atomic_utf8(path.c_str(), "first", 5), 0);
    EXPECT_EQ(TestSupport::readFile(path), "first");
    ASSERT_EQ(write_file_atomic_utf8(path.c_str(), "", 0), 0);
    EXPECT_EQ(TestSupport::readFile(path), "");
    const std::string nonAscii = (dir / "Kurve \xC3\xA4.txt").string();
    ASSERT_EQ(write_file_atomic_utf8(nonAscii.c_str(), "x", 1), 0);
    EXPECT_EQ(TestSupport::readFile(nonAscii), "x");
    EXPECT_EQ(entriesIn(dir.path()), 2);
}

// A save killed inside its write leaves its temporary file; the next save of the same file
// clears it (its process is gone from this host), and leaves those of living writers, of other
// machines younger than a day and of other files.
TEST(FylgrinAtomicWrite, NextSaveClearsWhatAKilledSaveLeft)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "shared.corvx").string();
    ASSERT_EQ(write_file_atomic_utf8(path.c_str(), "old", 3), 0);
    const std::string big(65536, 'k');
    EXPECT_EQ(TestSupport::KilledWriterLeftoversCleared(
                  path, [&] { write_file_atomic_utf8(path.c_str(), big.data(), big.size()); },
                  [&] { ASSERT_EQ(write_file_atomic_utf8(path.c_str(), "new", 3), 0); }),
              "");
    EXPECT_EQ(TestSupport::readFile(path), "new");
}

// Links planted at the names the temporary creator takes next (a shared folder's other writers
// may plant them) are passed over by both forms of the save: nothing outside changes.
TEST(FylgrinAtomicWrite, PlantedTemporaryNamesAreNotFollowed)
{
    TestSupport::TempDir dir;
    fs::create_directory(dir / "shared");
    const fs::path target = dir / "shared" / "stations.dat";
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared form" : "caller's form");
        EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                      target,
                      [&] {
                          return (shared ? write_file_shared_utf8(target.c_str(), "saved", 5)
                                         : write_file_atomic_utf8(target.c_str(), "saved", 5)) == 0;
                      },
                      [](const std::string& bytes) { return bytes == "saved"; }),
                  "");
    }
}

TEST(FylgrinAtomicWrite, ReplacedFileKeepsPermissionsAndLinksStayLinks)
{
    TestSupport::TempDir dir;
    const fs::path target = dir / "target.res";
    TestSupport::writeFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const fs::path link = dir / "link.res";
    fs::create_symlink(target, link);

    ASSERT_EQ(write_file_atomic_utf8(link.c_str(), "new", 3), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TestSupport::readFile(target), "new");
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Links at the target, saved by the caller's form and by the shared folders' form: a link is
// saved through only to a regular file (a pipe or a device it points to is never replaced), and
// the shared form never leaves the folder; what a refused save met stays as it was.
TEST(FylgrinAtomicWrite, LinksAreSavedThroughOnlyToRegularFiles)
{
    TestSupport::TempDir dir;
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_TRUE(TestSupport::makeNamedPipe(shared / "pipe"));
    const struct {
        const char* name;
        fs::path pointsTo; // relative to the shared folder
        bool regular;      // a regular file is there
        int atomic, sharedForm;
    } cases[] = {
        {"inside.res", "kept.res", true, 0, 0},
        {"outside.res", "../outside.res", true, 0, -1},
        {"pipe.res", "pipe", false, -1, -1},
        {"gone-out.res", "../gone.res", false, 0, -1},
    };
    for (const auto& c : cases) {
        for (const bool sharedForm : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sharedForm ? " shared" : " atomic"));
            const fs::path link = shared / c.name;
            const fs::path pointee = shared / c.pointsTo;
            fs::remove(link);
            if (c.regular)
                TestSupport::writeFile(pointee, "old");
            fs::create_symlink(c.pointsTo, link);
            const int result = sharedForm ? write_file_shared_utf8(link.c_str(), "new", 3)
                                          : write_file_atomic_utf8(link.c_str(), "new", 3);
            EXPECT_EQ(result, sharedForm ? c.sharedForm : c.atomic);
            if (result != 0) {
                EXPECT_TRUE(fs::is_symlink(link));
                if (c.regular)
                    EXPECT_EQ(TestSupport::readFile(pointee), "old");
            } else if (c.regular) {
                EXPECT_TRUE(fs::is_symlink(link));
                EXPECT_EQ(TestSupport::readFile(pointee), "new");
            }
            EXPECT_FALSE(fs::exists(dir / "gone.res")); // nothing made where a dangling link points
            EXPECT_EQ(fs::status(shared / "pipe").type(), fs::file_type::fifo);
        }
    }
    EXPECT_EQ(entriesIn(shared), 1 + 1 + 4); // the pipe, kept.res and the links: no temporary left
}

TEST(FylgrinAtomicWrite, RefusesBadArgumentsAndMissingFolders)
{
    TestSupport::TempDir dir;
    EXPECT_EQ(write_file_atomic_utf8(nullptr, "x", 1), -1);
    EXPECT_EQ(write_file_atomic_utf8("", "x", 1), -1);
    const std::string path = (dir / "a.txt").string();
    EXPECT_EQ(write_file_atomic_utf8(path.c_str(), nullptr, 1), -1);
    const std::string missing = (dir / "no" / "such" / "a.txt").string();
    EXPECT_EQ(write_file_atomic_utf8(missing.c_str(), "x", 1), -1);
    EXPECT_EQ(entriesIn(dir.path()), 0);
}

TEST(FylgrinAtomicWrite, FailedRenameLeavesOldContentAndNoTemporary)
{
    TestSupport::TempDir dir;
    // A folder in the target's place: the temporary file is written, the rename fails.
    const fs::path target = dir / "taken";
    fs::create_directory(target);
    TestSupport::writeFile(target / "inside", "keep");
    EXPECT_EQ(write_file_atomic_utf8(target.c_str(), "data", 4), -2);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(TestSupport::readFile(target / "inside"), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

} // namespace

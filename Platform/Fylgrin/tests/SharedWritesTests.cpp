// The shared folders' writing form: no append, emptying or write in place follows a link out of
// the file's folder or makes a file through a dangling link, while the caller's form writes to a
// path as given; and the writing forms' failure texts say why a file could not be created, on a
// read-only mount too.
#include <Fylgrin/Fylgrin.h>

#include <TestSupport/Files.h>
#include <TestSupport/PrivateMount.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes text through stream; true when every call succeeded.
bool put(FILE* file, const char* text)
{
    if (!file)
        return false;
    const bool written = std::fputs(text, file) >= 0;
    return std::fclose(file) == 0 && written;
}

TEST(FylgrinSharedWrites, LinksOutOfTheFolderAreNeverWrittenThrough)
{
    TestSupport::TempDir dir;
    const fs::path shared = dir / "shared";
    fs::create_directories(shared / "sub");
    TestSupport::writeFile(dir / "outside.log", "outside\n");
    TestSupport::writeFile(dir / "sharedx.log", "neighbour\n");
    TestSupport::writeFile(shared / "sub" / "inside.log", "inside\n");
    const struct {
        const char* name;
        fs::path target; // where the link points
        bool leadsOut;
    } links[] = {
        {"absolute.log", dir / "outside.log", true},
        {"relative.log", "../outside.log", true},
        {"neighbour.log", "../sharedx.log", true}, // a folder whose name begins like this one's
        {"inside.log", "sub/inside.log", false},
    };
    for (const auto& link : links)
        fs::create_symlink(link.target, shared / link.name);
    for (const auto& link : links) {
        const std::string path = (shared / link.name).string();
        const fs::path pointee = fs::canonical(shared / link.name);
        for (const char* mode : {"a", "w", "r+"}) {
            SCOPED_TRACE(path + " " + mode);
            const std::string before = TestSupport::readFile(pointee);
            errno = 0;
            FILE* file = fopen_shared_write_utf8(path.c_str(), mode);
            if (link.leadsOut) {
                EXPECT_EQ(file, nullptr);
                EXPECT_EQ(errno, EXDEV);
                EXPECT_EQ(open_shared_write_utf8(path.c_str(), mode), -1);
                EXPECT_EQ(Fylgrin::openFailureText(path, true),
                          path + " is a link that leads out of its folder");
                EXPECT_EQ(TestSupport::readFile(pointee), before) << "written through the link";
                // A caller's path is used as given.
                EXPECT_TRUE(put(fopen_regular_write_utf8(path.c_str(), mode), "x"));
            } else {
                EXPECT_TRUE(put(file, "x"));
            }
            EXPECT_TRUE(fs::is_symlink(path));
        }
    }
    // A dangling link, inside or out, makes no file wherever it points.
    fs::create_symlink(dir / "made-outside.log", shared / "dangling.log");
    fs::create_symlink("made-inside.log", shared / "dangling-inside.log");
    for (const char* name : {"dangling.log", "dangling-inside.log"}) {
        const std::string path = (shared / name).string();
        for (const char* mode : {"a", "w"}) {
            EXPECT_EQ(fopen_shared_write_utf8(path.c_str(), mode), nullptr) << name << mode;
            EXPECT_EQ(Fylgrin::openFailureText(path, true), path + " is a link that leads nowhere");
        }
    }
    EXPECT_FALSE(fs::exists(dir / "made-outside.log"));
    EXPECT_FALSE(fs::exists(shared / "made-inside.log"));
    // A new file of the folder, and a path of no folder, are made as usual.
    EXPECT_TRUE(put(fopen_shared_write_utf8((shared / "new.log").string().c_str(), "a"), "new\n"));
    EXPECT_EQ(TestSupport::readFile(shared / "new.log"), "new\n");
}

// Why a file could not be created or opened for writing, in the system's words.
TEST(FylgrinSharedWrites, CreationFailuresSayWhy)
{
    TestSupport::TempDir dir;
    const std::string missingFolder = (dir / "no" / "such.log").string();
    EXPECT_EQ(fopen_regular_write_utf8(missingFolder.c_str(), "a"), nullptr);
    EXPECT_EQ(Fylgrin::openFailureText(missingFolder, true), missingFolder + " does not exist");
    if (::geteuid() != 0) {
        // Root creates files in any folder: the refusal of a folder without write permission
        // is seen by other users only.
        fs::create_directory(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const std::string locked = (dir / "locked" / "x.log").string();
        EXPECT_EQ(fopen_regular_write_utf8(locked.c_str(), "a"), nullptr);
        EXPECT_EQ(Fylgrin::openFailureText(locked, true),
                  "cannot create " + locked + ": " + std::strerror(EACCES));
        fs::permissions(dir / "locked", fs::perms::owner_all);
    }

    const fs::path mounted = dir / "mounted";
    fs::create_directory(mounted);
    TestSupport::PrivateMount mount;
    mount.folder = mounted;
    mount.readOnly = true;
    mount.prepare = [&] { TestSupport::writeFile(mounted / "old.log", "old\n"); };
    TestSupport::ChildProcess child = TestSupport::childWithPrivateMount(mount, [&](int reportFd) {
        const std::string fresh = (mounted / "new.log").string();
        const std::string old = (mounted / "old.log").string();
        for (const std::string& path : {fresh, old})
            for (const char* mode : {"a", "w"})
                if (fopen_shared_write_utf8(path.c_str(), mode) == nullptr)
                    TestSupport::ChildProcess::report(reportFd, Fylgrin::openFailureText(path, true));
        return 0;
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    if (line != "mounted") {
        child.wait();
        GTEST_SKIP() << "no read-only mount: " << line;
    }
    const std::string fresh = (mounted / "new.log").string(), old = (mounted / "old.log").string();
    // The system's own words for the cause, in the locale's language.
    const std::string readOnly = std::strerror(EROFS);
    for (const std::string& expected :
         {"cannot create " + fresh + ": " + readOnly, "cannot create " + fresh + ": " + readOnly,
          "cannot open " + old + ": " + readOnly, "cannot open " + old + ": " + readOnly}) {
        ASSERT_TRUE(child.readLine(line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(child.wait().code, 0);
}

} // namespace

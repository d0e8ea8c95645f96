// The LEN writer against the tests' own reader: rows as flagged, every compression, both byte
// orders, tags, the refusals and the system's cause of a refused write.
#include "LenReader.h"

#include <Wabbrel/Wabbrel.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <string>

namespace {

std::vector<std::uint32_t> RandomRow(std::mt19937& rng, int width)
{
    std::vector<std::uint32_t> row(static_cast<std::size_t>((width + 31) / 32) + 2);
    for (auto& w : row)
        w = static_cast<std::uint32_t>(rng());
    return row;
}

int Pixel(const std::vector<std::uint32_t>& row, int x)
{
    return static_cast<int>(row[static_cast<std::size_t>(x / 32)] >> (x % 32) & 1u);
}

} // namespace

TEST(WabbrelLen, RowsFlagsCompressionsByteOrders)
{
    TestSupport::TempDir dir;
    const int widths[] = {1, 7, 8, 31, 33, 64, 101};
    const int compressions[] = {LEN_COMPRESS_NONE, LEN_COMPRESS_MASK, LEN_COMPRESS_ZIP};
    const int flagSets[] = {17, 17 | LEN_FLAG_MIRROR, 17 | LEN_FLAG_REVERSE, 17 | LEN_FLAG_MIRROR | LEN_FLAG_REVERSE,
                            17 | LEN_FLAG_BIGENDIAN | LEN_FLAG_MIRROR};
    std::mt19937 rng(7);
    for (int width : widths)
        for (int compression : compressions)
            for (int flags : flagSets) {
                SCOPED_TRACE(testing::Message() << width << " " << compression << " " << flags);
                const std::string path = (dir / "t.len").string();
                const int height = 5;
                LEN_FILE* f = len_fopenw(path.c_str(), LEN_TYPE_LINEWORK, compression, flags, height, width, 1.5, 2.5);
                ASSERT_NE(f, nullptr);
                std::vector<std::vector<std::uint32_t>> rows;
                for (int r = 0; r < height; ++r) {
                    rows.push_back(r == 2 ? std::vector<std::uint32_t>(8, 0u) : RandomRow(rng, width));
                    ASSERT_EQ(len_putrow(f, r, rows.back().data()), 0);
                }
                ASSERT_EQ(len_puttag(f, "NAME", 4, "abc"), 0);
                ASSERT_EQ(len_fclose(f), 0);
                LenTest::LenImage image;
                std::string error;
                ASSERT_TRUE(LenTest::ReadLen(path, image, error)) << error;
                EXPECT_EQ(image.flags, static_cast<std::uint32_t>(flags));
                EXPECT_EQ(image.compression, static_cast<std::uint32_t>(compression));
                EXPECT_EQ(image.width, static_cast<std::uint32_t>(width));
                EXPECT_EQ(image.height, static_cast<std::uint32_t>(height));
                EXPECT_EQ(image.widthMm, 1.5);
                EXPECT_EQ(image.heightMm, 2.5);
                ASSERT_EQ(image.rows.size(), static_cast<std::size_t>(height));
                const bool mirror = (flags & LEN_FLAG_MIRROR) != 0;
                const int reverse = (flags & LEN_FLAG_REVERSE) != 0 ? 1 : 0;
                for (int r = 0; r < height; ++r)
                    for (int x = 0; x < width; ++x)
                        ASSERT_EQ(image.rows[r][x], Pixel(rows[r], mirror ? width - 1 - x : x) ^ reverse)
                            << "row " << r << " x " << x;
                if (compression == LEN_COMPRESS_MASK && !reverse) {
                    EXPECT_EQ(image.storedLengths[2], 0u);
                }
                ASSERT_EQ(image.tags.size(), 1u);
                EXPECT_EQ(image.tags[0].first, "NAME");
                EXPECT_EQ(image.tags[0].second, std::string("abc", 4));
            }
}

TEST(WabbrelLen, Refusals)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "r.len").string();
    EXPECT_EQ(len_fopenw(path.c_str(), 3, 0, 17, 2, 8, 1, 1), nullptr);  // 8 bit raster
    EXPECT_EQ(len_fopenw(path.c_str(), 2, 5, 17, 2, 8, 1, 1), nullptr);  // unknown compression
    EXPECT_EQ(len_fopenw(path.c_str(), 2, 0, 17, 0, 8, 1, 1), nullptr);  // no rows
    EXPECT_EQ(len_fopenw((dir / "no/such/x.len").string().c_str(), 2, 0, 17, 2, 8, 1, 1), nullptr);
    LEN_FILE* f = len_fopenw(path.c_str(), 2, 0, 17, 2, 8, 1, 1);
    ASSERT_NE(f, nullptr);
    const std::uint32_t row[2] = {0xFF, 0};
    EXPECT_LT(len_putrow(f, 1, row), 0); // out of order
    EXPECT_EQ(len_putrow(f, 0, row), 0);
    EXPECT_LT(len_fclose(f), 0); // a row missing
}

// A write the system stops (here a file-size limit, in a child process): the row that failed, every
// later row and the close refuse with errno at the system's cause.
TEST(WabbrelLen, RefusedWritesLeaveTheSystemsCause)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "full.len").string();
    auto child = TestSupport::ChildProcess::fork([&](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        LEN_FILE* f = len_fopenw(path.c_str(), 2, 0, 17, 1024, 1024, 1, 1);
        if (f == nullptr)
            return 3;
        std::mt19937 rng(5);
        int row = 0;
        errno = 0;
        while (row < 1024 && len_putrow(f, row, RandomRow(rng, 1024).data()) == 0)
            ++row;
        std::string causes = std::to_string(errno);
        errno = 0;
        causes += " " + std::to_string(len_putrow(f, row, RandomRow(rng, 1024).data()) < 0 ? errno : -1);
        errno = 0;
        causes += " " + std::to_string(len_fclose(f) < 0 ? errno : -1);
        TestSupport::ChildProcess::report(fd, causes);
        return 0;
    });
    const std::string efbig = std::to_string(EFBIG);
    EXPECT_EQ(child.readAll(), efbig + " " + efbig + " " + efbig + "\n");
    EXPECT_TRUE(child.wait().exited);
}

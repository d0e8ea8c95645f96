// The contone row reader: rows read and skipped, the end of the file, bad arguments.
#include <Lupatrin/Lupatrin.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

TEST(LupatrinContone, ReadSkipAndEnd)
{
    TestSupport::TempDir dir;
    const std::string path = (dir.path() / "rows.ct").string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 3 * 5 + 2; ++i)
            out.put(static_cast<char>(i));
    }
    std::unique_ptr<fdbtyp, void (*)(fdbtyp*)> fd(fdbset(0, "stream"), fdbfree);
    ASSERT_EQ(fopenr(fd.get(), path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(ct_finit(fd.get(), 0), nullptr);
    EXPECT_EQ(ct_finit(nullptr, 5), nullptr);
    ct_reader* reader = ct_finit(fd.get(), 5);
    ASSERT_NE(reader, nullptr);
    unsigned char row[5] = {};
    ASSERT_EQ(ct_fgetrow(reader, row), 0);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[4], 4);
    ASSERT_EQ(ct_fskiprow(reader), 0);
    ASSERT_EQ(ct_fgetrow(reader, row), 0);
    EXPECT_EQ(row[0], 10);
    // Two bytes remain: neither a row nor a skip fits.
    EXPECT_EQ(ct_fskiprow(reader), -1);
    EXPECT_EQ(ct_fgetrow(reader, row), -1);
    EXPECT_EQ(ct_fgetrow(nullptr, row), -1);
    ct_free(reader);
    ct_free(nullptr);
}

} // namespace

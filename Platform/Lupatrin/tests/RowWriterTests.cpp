// The row writer: exact bytes of its rows, refusals, reading rows back and the PBM export.
#include <Lupatrin/Lupatrin.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Stream {
    Stream() : fd(fdbset(0, "s")) {}
    ~Stream() { fdbfree(fd); }
    fdbtyp* fd;
};

std::string le(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF));
    return out;
}

} // namespace

TEST(LupatrinRowWriter, RowsAreCountAndTransitionsFromTheStartPosition)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "rows.lp").string();
    {
        Stream out;
        ASSERT_EQ(fopenw(out.fd, path.c_str(), nullptr, 0), 0);
        fputp(out.fd, 8);
        lp_writer* w = lp_finit(out.fd, 0, 10);
        ASSERT_NE(w, nullptr);
        const int row1[] = {2, 5};
        const int row2[] = {0, 1, 9};
        EXPECT_EQ(lp_fputrow(w, row1, 2), 12);
        EXPECT_EQ(lp_fputrow(w, nullptr, 0), 4);
        EXPECT_EQ(lp_fputrow(w, row2, 3), 16);
        int largest = 0;
        EXPECT_EQ(lp_free(w, &largest), 0);
        EXPECT_EQ(largest, 16);
        ASSERT_EQ(fclosx(out.fd), 0);
    }
    EXPECT_EQ(TestSupport::readFile(path), std::string(8, '\0') + le({2, 2, 5, 0, 3, 0, 1, 9}));

    Stream in;
    ASSERT_EQ(fopenr(in.fd, path.c_str(), nullptr, 0), 0);
    fputp(in.fd, 8);
    int t[10];
    ASSERT_EQ(lp_fgetrow(in.fd, 10, t, 10), 2);
    unsigned char bits[2];
    ASSERT_EQ(lp_transitions_to_bits(t, 2, 10, bits), 0);
    EXPECT_EQ(bits[0], 0x38); // pixels 2, 3, 4
    EXPECT_EQ(bits[1], 0x00);
    EXPECT_EQ(lp_fgetrow(in.fd, 10, t, 10), 0);
    ASSERT_EQ(lp_fgetrow(in.fd, 10, t, 10), 3);
    ASSERT_EQ(lp_transitions_to_bits(t, 3, 10, bits), 0);
    EXPECT_EQ(bits[0], 0x80); // pixel 0, then 9 to the end
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(lp_fgetrow(in.fd, 10, t, 10), -1); // the end of the file
}

TEST(LupatrinRowWriter, BadRowsAndArgumentsAreRefused)
{
    TestSupport::TempDir dir;
    Stream out;
    ASSERT_EQ(fopenw(out.fd, (dir / "bad.lp").string().c_str(), nullptr, 0), 0);
    EXPECT_EQ(lp_finit(nullptr, 0, 4), nullptr);
    EXPECT_EQ(lp_finit(out.fd, 1, 4), nullptr);
    EXPECT_EQ(lp_finit(out.fd, 0, 0), nullptr);
    lp_writer* w = lp_finit(out.fd, 0, 4);
    const int descending[] = {3, 1};
    const int outside[] = {4};
    EXPECT_LT(lp_fputrow(w, descending, 2), 0);
    EXPECT_LT(lp_fputrow(w, outside, 1), 0);
    EXPECT_LT(lp_fputrow(w, outside, -1), 0);
    EXPECT_EQ(lp_free(w, nullptr), 0); // refused rows write nothing
    EXPECT_EQ(fgetp(out.fd), 0);
    EXPECT_EQ(lp_free(nullptr, nullptr), 0);
    fclosx(out.fd);
}

TEST(LupatrinRowWriter, PbmExportReadsBackWithNetpbm)
{
    TestSupport::TempDir dir;
    const std::string lp = (dir / "r.lp").string();
    const std::string pbm = (dir / "r.pbm").string();
    {
        Stream out;
        ASSERT_EQ(fopenw(out.fd, lp.c_str(), nullptr, 0), 0);
        lp_writer* w = lp_finit(out.fd, 0, 12);
        for (int r = 0; r < 3; ++r) {
            const int row[] = {r, r + 4}; // four pixels on per row
            ASSERT_EQ(lp_fputrow(w, row, 2), 12);
        }
        lp_free(w, nullptr);
        ASSERT_EQ(fclosx(out.fd), 0);
    }
    Stream in;
    ASSERT_EQ(fopenr(in.fd, lp.c_str(), nullptr, 0), 0);
    ASSERT_EQ(lp_export_pbm(in.fd, 12, 3, pbm.c_str()), 0);
    EXPECT_NE(TestSupport::commandOutput("pamfile '" + pbm + "'").find("12 by 3"), std::string::npos);
    // 36 pixels, 12 of them on (black, grey value 0).
    EXPECT_EQ(TestSupport::commandOutput("pbmtopgm 1 1 '" + pbm + "' | pgmhist -machine"), "0 12\n1 24\n");
}

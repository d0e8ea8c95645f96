// ISB and Adobe tile files and the DSF writer's refusal: the ISB header's corrections and
// checks, the band layout, the two-square layout round trip.
#include "FormatSupport.h"

#include <Dottavel/Ssb.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

void putLe32(std::vector<unsigned char>& b, size_t offset, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        b[offset + k] = static_cast<unsigned char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
}

// An ISB file: header fields and (A + B) x B data bytes (or fewer when short is set).
std::vector<unsigned char> isb(int sum, int B, int N, int maxlevel, int64_t dataBytes)
{
    std::vector<unsigned char> b(80, 0);
    putLe32(b, 20, maxlevel);
    putLe32(b, 36, sum);
    putLe32(b, 40, B);
    putLe32(b, 44, N);
    putLe32(b, 48, static_cast<int32_t>(static_cast<uint32_t>(sum) - static_cast<uint32_t>(B)));
    for (int64_t k = 0; k < dataBytes; ++k)
        b.push_back(static_cast<unsigned char>(k % maxlevel + 1));
    return b;
}

} // namespace

TEST(DottavelBinaryFormats, IsbHeadersAndRefusals)
{
    TestSupport::TempDir dir;
    struct Case {
        const char* what;
        int sum, B, N, maxlevel;
        int64_t dataBytes;
        int rc, A, M, wantN;
    };
    const Case cases[] = {
        {"A + B 440, B 440, N 16", 440, 440, 16, 255, 0, 0, 0, 4, 15},
        {"A + B 384, B 192, N 8", 384, 192, 8, 255, 0, 0, 192, 7, 4},
        {"B 176, N 16", 176, 176, 16, 255, 0, 0, 0, 4, 15},
        {"plain tile", 7, 4, 2, 255, 0, 0, 3, 0, 2},
        {"maxlevel 0", 7, 4, 2, 0, 0, 108, 0, 0, 0},
        {"M = N = 0", 7, 4, 0, 255, 0, 108, 0, 0, 0},
        {"B 0", 7, 0, 2, 255, 0, 108, 0, 0, 0},
        {"A negative", 3, 4, 2, 255, 0, 108, 0, 0, 0},
        {"huge sizes", 2000000000, 1000000000, 2, 255, 0, 108, 0, 0, 0},
        {"data missing", 7, 4, 2, 255, -27, 108, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t bytes = c.rc == 0 || c.dataBytes < 0 ? int64_t{c.sum} * c.B + c.dataBytes : 0;
        const std::string file = (dir / "t.isb").string();
        CsbSupport::WriteBytes(file, isb(c.sum, c.B, c.N, c.maxlevel, bytes));
        Ssb tile;
        unsigned char record[80] = {0};
        EXPECT_EQ(tile.LoadIsbHeader(file.c_str(), record), c.rc) << tile.GetErrorBuffer();
        if (c.rc != 0)
            continue;
        EXPECT_EQ(tile.getA(), c.A);
        EXPECT_EQ(tile.getB(), c.B);
        EXPECT_EQ(tile.getM(), c.M);
        EXPECT_EQ(tile.getN(), c.wantN);
        EXPECT_EQ(tile.getSourceFormat(), 2);
        EXPECT_EQ(record[36], static_cast<unsigned char>(c.sum & 0xFF));
    }
    // The refusal quotes the header's fields as stored (A itself is not stored: A + B is).
    const struct {
        int sum, B;
        const char* text;
    } quoted[] = {{2147483647, -1528596317, "Inconsistant ISB file (A+B=2147483647, B=-1528596317, N=2, maxlevel 255)"},
                  {3, 4, "Inconsistant ISB file (A+B=3, B=4, N=2, maxlevel 255)"}};
    for (const auto& q : quoted) {
        const std::string file = (dir / "q.isb").string();
        CsbSupport::WriteBytes(file, isb(q.sum, q.B, 2, 255, 0));
        Ssb tile;
        EXPECT_EQ(tile.LoadIsbHeader(file.c_str(), nullptr), 108);
        EXPECT_NE(tile.GetErrorBuffer().find(q.text), std::string::npos) << tile.GetErrorBuffer();
    }
    Ssb nameless;
    EXPECT_EQ(nameless.LoadIsbHeader(nullptr), 128);
    EXPECT_NE(nameless.GetErrorBuffer().find("Cannot open nameless ISB file"), std::string::npos);
    Ssb missing;
    EXPECT_EQ(missing.LoadIsbHeader((dir / "none.isb").string().c_str()), 128);
}

// ISB data: byte x is threshold (x - 1) * target / maxlevel at band position k; dispatch by ".ISB".
TEST(DottavelBinaryFormats, IsbDataInTheBandLayout)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.ISB").string();
    CsbSupport::WriteBytes(file, isb(7, 4, 2, 100, 28));
    for (int target : {0, 200}) {
        Ssb tile;
        ASSERT_EQ(tile.LoadFile(file.c_str(), target, 1), 0) << tile.GetErrorBuffer();
        EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
        const int t = target > 0 ? target : 100;
        EXPECT_EQ(tile.getMaxlevel(), t);
        // Band positions past the 25 tile pixels fall on pixels again: the last value stays.
        Ssb geometry;
        geometry.Init(3, 4, 2, 0, 0, 1);
        std::map<std::pair<int, int>, int> want;
        for (int k = 0; k < 28; ++k) {
            int v = k / 4, h = k % 4;
            geometry.Normalise(v, h);
            want[{v, h}] = (k % 100) * t / 100;
        }
        EXPECT_EQ(want.size(), 25u);
        for (const auto& [position, threshold] : want)
            EXPECT_EQ(tile.Pixel(position.first, position.second)->thr, threshold);
    }
}

// Adobe: the two squares, inverted bytes; what the writer writes the reader reads back at 255.
TEST(DottavelBinaryFormats, AdobeRoundTripAndFailures)
{
    TestSupport::TempDir dir;
    Ssb tile;
    FormatSupport::Make(tile, 3, 4, 1, 2, 255, [](int k) { return k * 11 % 255; });
    const std::string file = (dir / "t.asb").string();
    ASSERT_EQ(tile.OutAdobe(file.c_str()), 0);
    const auto bytes = CsbSupport::ReadBytes(file);
    ASSERT_EQ(bytes.size(), 25u);
    EXPECT_EQ(bytes[0], 255 - FormatSupport::At(tile, 3, 3)); // first square (A + r, A + c)
    EXPECT_EQ(bytes[16], 255 - FormatSupport::At(tile, 3, 0)); // second square (A + r, c)
    Ssb back;
    ASSERT_EQ(back.LoadAdobe(file.c_str(), 3, 4, 1, 2), 0) << back.GetErrorBuffer();
    EXPECT_EQ(back.getMaxlevel(), 255);
    EXPECT_NE(back.getStatus(), Ssb::kStatusFilled); // the state stays as allocation left it
    EXPECT_EQ(FormatSupport::Thresholds(back), FormatSupport::Thresholds(tile));

    Ssb missing;
    EXPECT_EQ(missing.LoadAdobe((dir / "none.asb").string().c_str(), 3, 4, 1, 2), 107);
    Ssb shortFile;
    EXPECT_EQ(shortFile.LoadAdobe(file.c_str(), 4, 4, 1, 2), 108);
    EXPECT_EQ(tile.OutAdobe((dir / "no/such/folder/t.asb").string().c_str()), 102);
}

TEST(DottavelBinaryFormats, DsfRefusesRotatedTilesBeforeAnyFile)
{
    TestSupport::TempDir dir;
    Ssb tile;
    FormatSupport::Make(tile, 3, 4, 1, 2, 255, [](int k) { return k; });
    const auto file = dir / "t.dsf";
    EXPECT_EQ(tile.OutDsf(file.string().c_str()), -1);
    EXPECT_NE(tile.GetErrorBuffer().find("outdsf is not allowed when mA!=0"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

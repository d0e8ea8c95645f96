// TIL tile files: the header conversion and its checks, scrambled data, sample limits and the
// dot-centred placement. The fixtures are written here, scrambled with the library's own table.
#include "FormatSupport.h"

#include <Dottavel/Ssb.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void putBe32(std::vector<unsigned char>& b, size_t offset, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        b[offset + k] = static_cast<unsigned char>((static_cast<uint32_t>(value) >> (24 - 8 * k)) & 0xFF);
}

struct Til {
    int kind = 2;
    int maxlevel = 100;
    int K = 0, L = 0, brick = 0;
    int chain = 6, chains = 6;
    int area = 36;
    int shift = 0;
};

// A TIL file whose sample (r, c) is sample(r, c); scrambled when the chain shift is negative.
template <class F>
std::vector<unsigned char> til(const Til& t, F sample)
{
    std::vector<unsigned char> b(224, 0);
    b[28] = static_cast<unsigned char>(t.kind >> 8);
    b[29] = static_cast<unsigned char>(t.kind & 0xFF);
    putBe32(b, 36, t.maxlevel);
    putBe32(b, 168, t.K);
    putBe32(b, 172, t.L);
    putBe32(b, 176, t.brick);
    putBe32(b, 180, t.chain);
    putBe32(b, 184, t.chains);
    putBe32(b, 188, t.area);
    putBe32(b, 192, t.shift);
    std::vector<unsigned char> data(static_cast<size_t>(t.chain) * t.chains * 4);
    for (int r = 0; r < t.chains; ++r)
        for (int c = 0; c < t.chain; ++c)
            putBe32(data, (static_cast<size_t>(r) * t.chain + c) * 4, sample(r, c));
    if (t.shift < 0)
        Ssb::Decrypt(data.data(), static_cast<int>(data.size()), 0); // XOR: scrambling is descrambling
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

class Env {
public:
    Env(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~Env() { unsetenv(m_name); }

private:
    const char* m_name;
};

} // namespace

TEST(DottavelTilFormat, HeaderConversion)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.til").string();
    Til t;
    t.chain = t.chains = 64;
    t.area = 4096;
    CsbSupport::WriteBytes(file, til(t, [](int, int) { return 0; }));
    Ssb tile;
    csbheader h;
    int scrambled = 7;
    ASSERT_EQ(tile.ConvertTilHeaderToCSBHeader(file.c_str(), h, &scrambled), 0) << tile.GetErrorBuffer();
    EXPECT_EQ(scrambled, 0);
    EXPECT_EQ(tile.getA(), 0);
    EXPECT_EQ(tile.getB(), 64);
    EXPECT_EQ(tile.getM(), 0);
    EXPECT_EQ(tile.getN(), 1);
    EXPECT_EQ(tile.getMaxlevel(), 100);
    EXPECT_EQ(tile.getSourceFormat(), 4);
    EXPECT_EQ(h.tileKind, CSB_KIND_SINGLE);
    EXPECT_EQ(h.flags, 5u);
    EXPECT_EQ(h.height, 64);
    EXPECT_EQ(h.width, 64);
    EXPECT_EQ(h.dotsPerTile, 4096);
    EXPECT_EQ(h.cellFrequency, 156); // 10000 / 64 = 156.25
    EXPECT_EQ(h.writerCode, 214);
    EXPECT_EQ(h.writerValue, 1951);
    EXPECT_EQ(h.dataLength, 4 * 4096);
    EXPECT_EQ(h.dataOffset, 224);
    EXPECT_STREQ(h.tileName, "From KLD TIL");

    // A chain shift of -1: scrambled, counted as 0.
    t.shift = -1;
    CsbSupport::WriteBytes(file, til(t, [](int, int) { return 0; }));
    ASSERT_EQ(tile.ConvertTilHeaderToCSBHeader(file.c_str(), h, &scrambled), 0) << tile.GetErrorBuffer();
    EXPECT_EQ(scrambled, 1);
    EXPECT_EQ(h.bandShift, 0);
}

TEST(DottavelTilFormat, RefusedHeaders)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.til").string();
    struct Case {
        const char* what;
        Til t;
        const char* message;
    };
    Til area, level, chainMismatch, shortData, brick;
    area.area = 35;
    level.maxlevel = 0;
    chainMismatch.kind = 1;
    chainMismatch.K = 1;
    chainMismatch.L = 0;
    chainMismatch.brick = 5; // a 5-pixel tile cannot be rows of 6
    shortData.chain = shortData.chains = 600;
    shortData.area = 360000;
    brick.kind = 1;
    brick.shift = 0;
    brick.chain = 0;
    brick.area = 0;
    const Case cases[] = {
        {"area mismatch", area, "Inconsistant area parameter for"},
        {"maxlevel 0", level, "Invalid maxlevel"},
        {"chain parameters", chainMismatch, "Inconsistant chain parameters for"},
        {"data past the end", shortData, "Inconsistant data size"},
        {"no chains", brick, "Inconsistant area parameter for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A large tile's header goes in front of the 36 samples of a small one.
        std::vector<unsigned char> bytes = til(c.t.chain * c.t.chains < 400 ? c.t : Til{}, [](int, int) { return 1; });
        if (c.t.chain * c.t.chains >= 400) {
            putBe32(bytes, 180, c.t.chain);
            putBe32(bytes, 184, c.t.chains);
            putBe32(bytes, 188, c.t.area);
        }
        CsbSupport::WriteBytes(file, bytes);
        Ssb tile;
        csbheader h;
        EXPECT_EQ(tile.ConvertTilHeaderToCSBHeader(file.c_str(), h, nullptr), 1000);
        EXPECT_NE(tile.GetErrorBuffer().find(c.message), std::string::npos) << tile.GetErrorBuffer();
        EXPECT_EQ(tile.getB(), 0); // no geometry taken over
        EXPECT_EQ(tile.getSourceFormat(), 4);
        Ssb loaded;
        loaded.SetErrorMessageDetail(3);
        EXPECT_EQ(loaded.LoadTil(file.c_str(), h, 0, 1), 1000);
        EXPECT_NE(loaded.GetErrorBuffer().find("Error in ConvertTilHeaderToCSBHeader()"), std::string::npos);
    }
    Ssb tile;
    EXPECT_EQ(tile.OutTil("x.til", "d", 0), -1);
}

// Samples are limited to 0 ... maxlevel and inverted; the first-dot offset moves them unless
// KLD_TILFILES_DOTCENTERED is a nonzero integer. Scrambled data descramble with a table position
// that runs on across rows of 24 bytes.
TEST(DottavelTilFormat, SamplesPlacementAndScrambling)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.til").string();
    auto sample = [](int r, int c) { return r == 0 && c == 0 ? 150 : (r == 0 && c == 1 ? -5 : r * 6 + c); };
    struct Case {
        const char* env;
        int shift;
        int offset; // the first-dot offset of the (0, 6, 0, 1) tile: half a cell, 3 pixels
    };
    for (const Case& c : {Case{"1", 0, 0}, Case{"0", 0, 3}, Case{nullptr, 0, 3}, Case{"1", -1, 0}}) {
        SCOPED_TRACE(std::string(c.env ? c.env : "unset") + " shift " + std::to_string(c.shift));
        std::unique_ptr<Env> env(c.env ? new Env("KLD_TILFILES_DOTCENTERED", c.env) : nullptr);
        Til t;
        t.shift = c.shift;
        CsbSupport::WriteBytes(file, til(t, sample));
        for (int target : {0, 50}) {
            Ssb tile;
            csbheader h;
            ASSERT_EQ(tile.LoadTil(file.c_str(), h, target, 1), 0) << tile.GetErrorBuffer();
            EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
            const int top = target > 0 ? target : 100;
            EXPECT_EQ(tile.getMaxlevel(), top);
            for (int r = 0; r < 6; ++r)
                for (int col = 0; col < 6; ++col) {
                    int s = sample(r, col);
                    s = s < 0 ? 0 : (s > 100 ? 100 : s);
                    EXPECT_EQ(FormatSupport::At(tile, r + c.offset, col + c.offset), (100 - s) * top / 100)
                        << r << "," << col;
                }
            EXPECT_EQ(FormatSupport::At(tile, c.offset, c.offset), 0);       // above maxlevel
            EXPECT_EQ(FormatSupport::At(tile, c.offset, c.offset + 1), top); // negative: 0
        }
    }
}

TEST(DottavelTilFormat, DecryptPositions)
{
    std::vector<unsigned char> table(64, 0);
    EXPECT_EQ(Ssb::Decrypt(table.data(), 64, 0), 32);
    std::vector<unsigned char> bytes(40, 0);
    EXPECT_EQ(Ssb::Decrypt(bytes.data(), 40, 0), 24);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(bytes[k], table[k % 32]);
    std::vector<unsigned char> wrap(40, 0);
    EXPECT_EQ(Ssb::Decrypt(wrap.data(), 40, 31), 25); // one byte from 31, then 0 ... 31, 0 ... 6
    EXPECT_EQ(wrap[0], table[31]);
    EXPECT_EQ(wrap[1], table[0]);
    EXPECT_EQ(wrap[39], table[6]);
    std::vector<unsigned char> outside(2, 0);
    Ssb::Decrypt(outside.data(), 2, 32);
    EXPECT_EQ(outside[0], table[0]);
    uint32_t big = 0x11223344u;
    EXPECT_EQ(Ssb::loc_ltol(big), 0x44332211u);
    EXPECT_EQ(Ssb::loc_wtow(0x1122), 0x2211);
    EXPECT_EQ(Ssb::loc_lltoll(0x1122334455667788ull), 0x8877665544332211ull);
    unsigned char fields[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Ssb::loc_fxtox64(fields, "1412"); // one 4-byte field, one 2-byte field, the rest untouched
    const unsigned char want[8] = {4, 3, 2, 1, 6, 5, 7, 8};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(fields[k], want[k]);
}

// Tirrano PostScript threshold files: the frozen text header, the text parser's cases, the
// binary record, exact 8- and 16-bit round trips, and two-rectangle arrays.
#include "FormatSupport.h"

#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/TwoRectThresholds.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

namespace {

using FormatSupport::Text;

void pscWriteText(const std::string& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// A text header for a B = 2, A = 0 tile followed by four 16-bit samples and ">>".
std::string smallFile(const std::string& parameters)
{
    return parameters + "<<" + std::string("\x10\x20\x30\x40\x50\x60\x70\x80", 8) + ">>";
}

} // namespace

TEST(DottavelPscFormat, FrozenTextHeaderInEveryLocale)
{
    TestSupport::TempDir dir;
    for (int german = 0; german < 2; ++german) {
        std::unique_ptr<FormatSupport::GermanLocale> locale(german ? new FormatSupport::GermanLocale : nullptr);
        Ssb tile;
        FormatSupport::Make(tile, 3, 4, 1, 2, 255, [](int k) { return k * 9 % 255; });
        tile.setResolution(2400);
        const std::string file = (dir / "t.psc").string();
        ASSERT_EQ(tile.OutPSTirrano(file.c_str(), "a description", "17 December 2026, 10:00:00", "round", 0), 0);
        const auto bytes = CsbSupport::ReadBytes(file);
        EXPECT_EQ(Text(bytes), Text(FormatSupport::Golden("t3412.psc", bytes)));
        ASSERT_EQ(bytes.size(), Text(bytes).find("<<") + 2 + 25 + 2);
        // The creation date of now: English month names and a 24-hour C-locale time.
        ASSERT_EQ(tile.OutPSTirrano(file.c_str(), "round", 0), 0);
        const std::regex date("/CreationDate=\"[0-9]{2} (January|February|March|April|May|June|July|August|"
                              "September|October|November|December) [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\"\n");
        EXPECT_TRUE(std::regex_search(Text(CsbSupport::ReadBytes(file)), date));
    }
}

TEST(DottavelPscFormat, TextHeaderCases)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.psc").string();
    struct Case {
        const char* what;
        std::string parameters;
        const char* error; // null: loads
        int maxlevel, A, M, N;
    };
    const std::string size = "/Size1=\"2 2\"\n";
    const Case cases[] = {
        {"lower-case filetype", "/filetype=\"PSType10\"\n" + size + "/Is16Bit=\"false\"\n", nullptr, 255, 0, 1, 0},
        {"empty line", "/FileType=\"PSType10\"\n\n" + size, "Invalid header - eol out of sync", 0, 0, 0, 0},
        {"Is16Bit then Maxlevel", "/FileType=\"PSType10\"\n" + size + "/Is16Bit=\"true\"\n/Maxlevel=\"4095\"\n",
         nullptr, 4095, 0, 1, 0},
        {"Maxlevel then Is16Bit", "/FileType=\"PSType10\"\n" + size + "/Maxlevel=\"4095\"\n/Is16Bit=\"true\"\n",
         nullptr, 65535, 0, 1, 0},
        {"plain Maxlevel", "/FileType=\"PSType10\"\n" + size + "/Maxlevel=200\r\n", nullptr, 200, 0, 1, 0},
        {"Size2 0 0", "/FileType=\"PSType10\"\n" + size + "/Size2=\"0 0\"\n/Maxlevel=\"9\"\n", nullptr, 9, 0, 1, 0},
        {"NumCells -4 -3", "/FileType=\"PSType10\"\n" + size + "/NumCells=\"-4 -3\"\n/Maxlevel=\"9\"\n", nullptr, 9, 0,
         4, 3},
        {"NumCells 0 0", "/FileType=\"PSType10\"\n" + size + "/NumCells=\"0 0\"\n/Maxlevel=\"9\"\n", nullptr, 9, 0, 1,
         0},
        {"second =", "/FileType=\"PSType10\"=\n" + size, "Invalid header - '=' out of sync", 0, 0, 0, 0},
        {"= without name", "/FileType=\"PSType10\"\n=" + size, "Invalid header - '=' out of sync", 0, 0, 0, 0},
        {"name too long", "/FileType=\"PSType10\"\n/" + std::string(100, 'x') + "=1\n" + size,
         "Invalid header parameter", 0, 0, 0, 0},
        {"<< inside a name", "/FileType=\"PSType10\"\n" + size + "/Name", "Invalid header parameter '<<'", 0, 0, 0, 0},
        {"no maxlevel", "/FileType=\"PSType10\"\n" + size, "no maxlevel", 0, 0, 0, 0},
        {"empty size", "/FileType=\"PSType10\"\n/Maxlevel=\"9\"\n", "invalid PSC file: empty height or width", 0, 0, 0,
         0},
        {"not square", "/FileType=\"PSType10\"\n/Size1=\"2 3\"\n/Maxlevel=\"9\"\n",
         "Invalid PSC file: None square rectangles", 0, 0, 0, 0},
        {"data short", "/FileType=\"PSType10\"\n/Size1=\"4 4\"\n/Maxlevel=\"9\"\n", "data outside the file", 0, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pscWriteText(file, smallFile(c.parameters));
        Ssb tile;
        csbheader h;
        const int rc = tile.ConvertPSTirranoHeaderToCSBHeader(file.c_str(), h);
        EXPECT_EQ(tile.getSourceFormat(), 3);
        if (c.error != nullptr) {
            EXPECT_EQ(rc, 1000);
            EXPECT_NE(tile.GetErrorBuffer().find(c.error), std::string::npos) << tile.GetErrorBuffer();
            continue;
        }
        ASSERT_EQ(rc, 0) << tile.GetErrorBuffer();
        EXPECT_EQ(tile.getMaxlevel(), c.maxlevel);
        EXPECT_EQ(tile.getA(), c.A);
        EXPECT_EQ(tile.getB(), 2);
        EXPECT_EQ(tile.getM(), c.M);
        EXPECT_EQ(tile.getN(), c.N);
        EXPECT_EQ(h.writerCode, 213);
        EXPECT_EQ(h.dataOffset, static_cast<int>(c.parameters.size()) + 2);
        EXPECT_EQ(h.dataLength, 10);
    }
}

// Written files load back unchanged at equal maxlevels; 255 writes 8-bit, 256 16-bit samples.
TEST(DottavelPscFormat, ExactRoundTrips)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "t.psc").string();
    struct Case {
        int tileMaxlevel, outMaxlevel, bytesPerSample;
        int A, B, M, N;
    };
    for (const Case& c : {Case{255, 255, 1, 3, 4, 1, 2}, Case{65535, 65535, 2, 3, 4, 1, 2}, Case{255, 0, 1, 0, 6, 0, 1},
                          Case{255, 256, 2, 5, 12, 1, 1}}) {
        SCOPED_TRACE(c.outMaxlevel);
        Ssb tile;
        FormatSupport::Make(tile, c.A, c.B, c.M, c.N, c.tileMaxlevel,
                            [&](int k) { return static_cast<int>(int64_t{k} * 7919 % c.tileMaxlevel); });
        ASSERT_EQ(tile.OutPSTirrano(file.c_str(), "spot", c.outMaxlevel), 0);
        const std::string text = Text(CsbSupport::ReadBytes(file));
        const size_t data = text.find("<<") + 2;
        EXPECT_EQ(text.size(), data + c.bytesPerSample * (c.A * c.A + c.B * c.B) + 2);
        EXPECT_NE(text.find("/Description=\"PST16 generated by Tamblor\"\n"), std::string::npos);
        EXPECT_NE(text.find("/SpotFunction=\"spot\"\n"), std::string::npos);
        Ssb back;
        csbheader h;
        const int target = c.outMaxlevel == 256 ? 255 : 0;
        ASSERT_EQ(back.LoadFile(file.c_str(), target, 1), 0) << back.GetErrorBuffer();
        EXPECT_EQ(back.getStatus(), Ssb::kStatusFilled);
        EXPECT_EQ(csbheader_bytes_per_sample(&h) * 0 + (text.find("/Is16Bit=\"true\"") != std::string::npos ? 2 : 1),
                  c.bytesPerSample);
        if (c.outMaxlevel == 256)
            continue; // 255 thresholds spread over 65535 and back need not be exact
        EXPECT_EQ(FormatSupport::Thresholds(back), FormatSupport::Thresholds(tile));
    }
}

// The 176-byte binary record: the same tile as a text header gives.
TEST(DottavelPscFormat, BinaryRecord)
{
    TestSupport::TempDir dir;
    const std::string file = (dir / "b.psc").string();
    std::vector<unsigned char> b(176, 0);
    auto le = [&](size_t offset, int32_t v) {
        for (int k = 0; k < 4; ++k)
            b[offset + k] = static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    };
    b[0] = 0x50;
    b[1] = 0x32;
    b[2] = 16;
    le(4, 8);
    le(8, 4);
    le(12, 4);
    le(16, 3);
    le(20, 3);
    le(24, 1);
    le(28, 2);
    le(40, 255);
    le(44, 25);
    le(48, 176);
    std::memcpy(b.data() + 112, "binary tile", 11);
    for (int k = 0; k < 25; ++k)
        b.push_back(static_cast<unsigned char>(255 - k * 10));
    CsbSupport::WriteBytes(file, b);
    Ssb tile;
    csbheader h;
    ASSERT_EQ(tile.LoadPSTirrano(file.c_str(), h, 0, 1), 0) << tile.GetErrorBuffer();
    EXPECT_EQ(tile.getA(), 3);
    EXPECT_EQ(tile.getB(), 4);
    EXPECT_STREQ(h.tileName, "binary tile");
    EXPECT_EQ(h.flags, 1u);
    EXPECT_EQ(FormatSupport::At(tile, 3, 3), 0);     // first square starts at (A, A)
    EXPECT_EQ(FormatSupport::At(tile, 3, 0), 160);   // second square starts at (A, 0)
    le(44, 1000); // data past the end of the file
    CsbSupport::WriteBytes(file, b);
    Ssb refused;
    EXPECT_EQ(refused.LoadPSTirrano(file.c_str(), h, 0, 1), 1000);
    b[0] = 0x51;
    CsbSupport::WriteBytes(file, b);
    Ssb ident;
    EXPECT_EQ(ident.ConvertPSTirranoHeaderToCSBHeader(file.c_str(), h), 1000);
    EXPECT_NE(ident.GetErrorBuffer().find("Invalid PSC file: .PSC ident mismatch"), std::string::npos);
}

TEST(DottavelTwoRectThresholds, RowsShiftAndRefusals)
{
    // Equal heights: each tile row is a row of rectangle 1 and the same row of rectangle 2.
    const std::vector<uint16_t> r1 = {1, 2, 3, 4, 5, 6};  // 2 x 3
    const std::vector<uint16_t> r2 = {7, 8, 9, 10};       // 2 x 2
    std::vector<uint16_t> tile(10);
    int d[4];
    ASSERT_EQ(TwoRectThresholdsToTile(2, 2, 3, 2, r1.data(), r2.data(), tile.data(), d), 1);
    EXPECT_EQ(d[0], 5);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(tile, (std::vector<uint16_t>{1, 2, 3, 7, 8, 4, 5, 6, 9, 10}));

    // Heights 3 and 2: one row of width 3*2 + 2*1 visiting rows 0, 2, 4, 1, 3 of the stack.
    const std::vector<uint16_t> a = {1, 2, 3, 4, 5, 6};
    const std::vector<uint16_t> b = {7, 8};
    std::vector<uint16_t> one(8);
    ASSERT_EQ(TwoRectThresholdsToTile(3, 2, 2, 1, a.data(), b.data(), one.data(), d), 1);
    EXPECT_EQ(d[0], 8);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(one, (std::vector<uint16_t>{1, 2, 5, 6, 8, 3, 4, 7}));

    for (const auto& sizes : std::vector<std::vector<int>>{{0, 2, 3, 2}, {2, 0, 3, 2}, {2, 2, 0, 2}, {-2, 2, 3, 2},
                                                            {2, 2, 3, -1}, {65536, 65536, 65536, 65536}})
        EXPECT_EQ(TwoRectThresholdsToTile(sizes[0], sizes[1], sizes[2], sizes[3], r1.data(), r2.data(), tile.data(), d),
                  0);
    EXPECT_EQ(TwoRectThresholdsToTile(2, 2, 3, 2, nullptr, r2.data(), tile.data(), d), 0);
}

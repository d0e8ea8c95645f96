// Ghostscript renders the written threshold files as PostScript halftones: the Adobe bytes of
// an axis-parallel tile as HalftoneType 3, of a rotated tile as HalftoneType 10, and the 16-bit
// data of a .psc file as HalftoneType 16 (read from a file, here a filter over the string). At one device pixel per tile pixel each gray strip, a
// whole number of tile periods, must hold as many black pixels as the tile's thresholds say.
#include "FormatSupport.h"

#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/TwoRectThresholds.h>

#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Tiles of 16 levels; strip k (0 ... 16) is filled at level k + 0.5, midway between two threshold
// levels, where the written 8- and 16-bit thresholds lie far from the gray level Ghostscript
// quantises.
constexpr int kMaxlevel = 16;
constexpr int kStrips = kMaxlevel + 1;

double level(int k)
{
    return k + 0.5;
}

bool haveGhostscript()
{
    return std::system("gs --version >/dev/null 2>&1") == 0;
}

std::string hex(const std::vector<unsigned char>& bytes)
{
    std::string out;
    static const char* digits = "0123456789abcdef";
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The black pixels of each strip of period x period device pixels, the halftone set by dict.
std::vector<int> renderStrips(const TestSupport::TempDir& dir, const std::string& dict, int period)
{
    std::string ps = dict + " sethalftone\n";
    for (int k = 0; k < kStrips; ++k)
        ps += NumberText::format("%.6f setgray %d 0 %d %d rectfill\n", 1.0 - level(k) / kMaxlevel, k * period, period,
                                 period);
    ps += "showpage\n";
    const std::string program = (dir / "strips.ps").string();
    const std::string image = (dir / "strips.pbm").string();
    std::ofstream(program) << ps;
    auto gs = TestSupport::ChildProcess::exec({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pbmraw",
                                               "-r72", NumberText::format("-g%dx%d", kStrips * period, period),
                                               "-sOutputFile=" + image, program});
    gs.readAll(std::chrono::seconds(60));
    const auto end = gs.wait(std::chrono::seconds(60));
    EXPECT_TRUE(end.exited && end.code == 0);
    // P4: magic, width, height (comments between), one blank, then rows of packed bits.
    const auto d = CsbSupport::ReadBytes(image);
    size_t pos = 0;
    std::vector<std::string> tokens;
    while (tokens.size() < 3 && pos < d.size()) {
        if (std::isspace(d[pos])) {
            ++pos;
        } else if (d[pos] == '#') {
            while (pos < d.size() && d[pos] != '\n')
                ++pos;
        } else {
            std::string t;
            while (pos < d.size() && !std::isspace(d[pos]))
                t += static_cast<char>(d[pos++]);
            tokens.push_back(t);
        }
    }
    ++pos;
    std::vector<int> black(kStrips, 0);
    const int width = kStrips * period;
    const size_t rowBytes = (width + 7) / 8;
    if (tokens.size() != 3 || tokens[0] != "P4" || std::stoi(tokens[1]) != width || std::stoi(tokens[2]) != period ||
        d.size() < pos + rowBytes * period) {
        ADD_FAILURE() << "no image from gs";
        return black;
    }
    for (int r = 0; r < period; ++r)
        for (int c = 0; c < width; ++c)
            if ((d[pos + r * rowBytes + c / 8] >> (7 - c % 8)) & 1)
                ++black[c / period];
    return black;
}

// (strip area / tile area) x the thresholds below each strip's level.
std::vector<int> expectedStrips(const Ssb& tile, int period)
{
    std::vector<int> thresholds;
    for (int t : FormatSupport::Thresholds(tile))
        if (t != -3)
            thresholds.push_back(t);
    const int64_t area = tile.getTileArea();
    EXPECT_EQ(static_cast<int64_t>(thresholds.size()), area);
    EXPECT_EQ(int64_t{period} * period % area, 0);
    std::vector<int> out;
    for (int k = 0; k < kStrips; ++k) {
        const auto below = std::count_if(thresholds.begin(), thresholds.end(), [&](int t) { return t < level(k); });
        out.push_back(static_cast<int>(below * (int64_t{period} * period / area)));
    }
    return out;
}

void classic(Ssb& tile, int A, int B, int M, int N)
{
    ASSERT_EQ(tile.Init(A, B, M, N, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, kMaxlevel), 0) << tile.GetErrorBuffer();
    ASSERT_EQ(tile.getMaxlevel(), kMaxlevel);
}

// The tile period along rows and columns: (A^2 + B^2) / gcd(A, B).
int period(const Ssb& tile)
{
    int height = 0, width = 0;
    ssb2csb_parameters(tile.getA(), tile.getB(), &height, &width, nullptr, nullptr);
    return width;
}

} // namespace

TEST(DottavelGhostscriptFormats, AdobeBytesAsHalftoneTypes3And10)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs is not installed";
    TestSupport::TempDir dir;
    struct Case {
        int A, B, M, N;
    };
    for (const Case& c : {Case{0, 16, 0, 2}, Case{5, 12, 1, 2}}) {
        SCOPED_TRACE(c.A);
        Ssb tile;
        classic(tile, c.A, c.B, c.M, c.N);
        const std::string file = (dir / "t.asb").string();
        ASSERT_EQ(tile.OutAdobe(file.c_str()), 0);
        const std::string bytes = hex(CsbSupport::ReadBytes(file));
        const std::string dict =
            c.A == 0 ? NumberText::format("<< /HalftoneType 3 /Width %d /Height %d /Thresholds <%s> >>", c.B, c.B,
                                          bytes.c_str())
                     : NumberText::format("<< /HalftoneType 10 /Xsquare %d /Ysquare %d /Thresholds <%s> >>", c.B, c.A,
                                          bytes.c_str());
        const int p = period(tile);
        EXPECT_EQ(renderStrips(dir, dict, p), expectedStrips(tile, p));
    }
}

TEST(DottavelGhostscriptFormats, PscDataAsHalftoneType16AndTwoRectangleTile)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs is not installed";
    TestSupport::TempDir dir;
    Ssb tile;
    classic(tile, 5, 12, 1, 2);
    const std::string file = (dir / "t.psc").string();
    ASSERT_EQ(tile.OutPSTirrano(file.c_str(), "d", "date", "round", 65535), 0);
    const auto all = CsbSupport::ReadBytes(file);
    const std::string text(all.begin(), all.end());
    const size_t start = text.find("<<") + 2;
    const std::vector<unsigned char> data(all.begin() + static_cast<long>(start), all.end() - 2);
    ASSERT_EQ(data.size(), 2u * (25 + 144));
    const std::string dict = NumberText::format(
        "<< /HalftoneType 16 /Width 12 /Height 12 /Width2 5 /Height2 5 /Thresholds <%s> 0 () /SubFileDecode filter >>", hex(data).c_str());
    const int p = period(tile);
    EXPECT_EQ(renderStrips(dir, dict, p), expectedStrips(tile, p));

    // The same two rectangles as one tile of gcd(12, 5) = 1 row: the tile's stored rectangle row.
    std::vector<uint16_t> words(data.size() / 2);
    for (size_t k = 0; k < words.size(); ++k)
        words[k] = static_cast<uint16_t>((data[2 * k] << 8) | data[2 * k + 1]);
    std::vector<uint16_t> row(words.size());
    int description[4] = {0, 0, 0, 0};
    ASSERT_EQ(TwoRectThresholdsToTile(12, 5, 12, 5, words.data(), words.data() + 144, row.data(), description), 1);
    EXPECT_EQ(description[0], 169);
    EXPECT_EQ(description[1], 1);
    std::vector<int> got, want;
    for (uint16_t w : row)
        got.push_back(((65535 - w) * kMaxlevel + 32767) / 65535);
    for (int t : FormatSupport::Thresholds(tile))
        if (t != -3)
            want.push_back(t);
    // Row 0 starts with the first rectangle's row: tile row A from column A on.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(got[static_cast<size_t>(c)], FormatSupport::At(tile, 5, 5 + c));
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// The flip data block of CSB files: the encoding's samples, its size and checksum, its errors and
// round trips of perforated tiles, enlarged tiles and flips above maxlevel.
#include "CsbSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/MultithresholdSsb.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// A tile for the encoding cases: the stored order is known through Normalise.
class FlipTile : public CMultithresholdSsb {
public:
    // A tile of (A, B, 0, 1) at maxlevel whose stored pixels in order get the lists.
    bool Make(int A, int B, int maxlevelIn, const std::vector<std::vector<int>>& lists)
    {
        if (Init(A, B, 0, 1, maxlevelIn, 1) != 0 || AllocateFlips() != 0)
            return false;
        int height = 0, width = 0;
        GetCsbParameters(&width, &height, nullptr, nullptr);
        size_t k = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                int v = r, h = c;
                Normalise(v, h);
                FlipSupport::Set(*this, v, h, k < lists.size() ? lists[k] : std::vector<int>{});
                ++k;
            }
        return true;
    }

    // The samples of the data block written for the tile's own maxlevel.
    std::vector<uint32_t> Samples(int* error = nullptr)
    {
        csbheader h;
        int bytes = 0, count = 0;
        std::vector<uint32_t> out;
        const int rc = MakeCsbHeader(&h, &bytes, &count, "s", 0, -1, 0, 0);
        if (error != nullptr)
            *error = rc;
        if (rc != 0)
            return out;
        std::vector<unsigned char> data(static_cast<size_t>(bytes) * count);
        if (MakeCsbData(data.data(), &h, static_cast<int>(data.size())) != 0)
            return out;
        for (size_t i = 0; i < data.size(); i += static_cast<size_t>(bytes)) {
            uint32_t s = 0;
            for (int k = 0; k < bytes; ++k)
                s |= uint32_t{data[i + k]} << (8 * k);
            out.push_back(s);
        }
        return out;
    }
};

bool fill(Ssb& tile, int A, int B, int M, int N)
{
    return tile.Init(A, B, M, N, 0, 1) == 0 && tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 256) == 0;
}

} // namespace

TEST(DottavelCsbFlips, SamplesOfTheEncodingCases)
{
    using Lists = std::vector<std::vector<int>>;
    struct Case {
        Lists lists;
        std::vector<uint32_t> samples;
    };
    // Two stored pixels (A = B = 1); each level l is stored as l + 1.
    const Case cases[] = {
        {{{10}, {5, 8, 12}}, {11, 6, 9, 13, 0}},
        {{{5, 8, 12}, {10}}, {6, 9, 13, 11, 0}},
        {{{5}, {10}}, {6, 0, 11, 0}},
        {{{10}, {10}}, {11, 0, 11, 0}},
    };
    for (const Case& c : cases) {
        FlipTile tile;
        ASSERT_TRUE(tile.Make(1, 1, 255, c.lists));
        EXPECT_EQ(tile.Samples(), c.samples);
    }
    // 2 x 2 stored pixels of one equal flip: 4 samples, 3 separators and the final 0.
    FlipTile square;
    ASSERT_TRUE(square.Make(0, 2, 255, {{5}, {5}, {5}, {5}}));
    int bytes = 0, samples = 0, checksum = 0;
    ASSERT_EQ(square.CalcCsbDataLength(255, &bytes, &samples, &checksum), 0);
    EXPECT_EQ(samples, 8);
    EXPECT_EQ(bytes, 2);
}

TEST(DottavelCsbFlips, ChecksumIsTheCrcOfTheWrittenBlock)
{
    CMultithresholdSsb tile;
    Ssb pattern;
    ASSERT_TRUE(fill(tile, 5, 12, 1, 2));
    ASSERT_TRUE(fill(pattern, 5, 12, 1, 2));
    ASSERT_EQ(tile.PerfoFlips2(pattern, 1.5, 0.3, 0.5, 0, 0.9), 0);
    csbheader h;
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "c", 0, -1, 0, 0), 0);
    EXPECT_EQ(h.tileKind, 0x7301);
    std::vector<unsigned char> data(static_cast<size_t>(bytes) * samples);
    ASSERT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0) << tile.GetErrorBuffer();
    int b2 = 0, s2 = 0, crc = 0;
    ASSERT_EQ(tile.CalcCsbDataLength(h.maxlevel, &b2, &s2, &crc), 0);
    EXPECT_EQ(static_cast<unsigned>(crc),
              static_cast<unsigned>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
    EXPECT_EQ(s2, samples);

    // The single-threshold block has its checksum too.
    ASSERT_EQ(pattern.MakeCsbHeader(&h, &bytes, &samples, "c", 0, 4095, 0, 0), 0);
    data.assign(static_cast<size_t>(bytes) * samples, 0);
    ASSERT_EQ(pattern.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0);
    ASSERT_EQ(pattern.CalcCsbDataLength(4095, &b2, &s2, &crc), 0);
    EXPECT_EQ(b2, 2);
    EXPECT_EQ(static_cast<unsigned>(crc),
              static_cast<unsigned>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
}

TEST(DottavelCsbFlips, ErrorsAnswerAsListed)
{
    // A pixel without flips.
    FlipTile empty;
    ASSERT_TRUE(empty.Make(1, 1, 255, {{4}, {}}));
    int rc = 0;
    EXPECT_TRUE(empty.Samples(&rc).empty());
    EXPECT_EQ(rc, -1);
    EXPECT_NE(empty.GetErrorBuffer(true).find("Invalled CSB file data (nflips=0)"), std::string::npos);
    // A descending list is refused: a reader would end the pixel at its lower sample.
    FlipTile descending;
    ASSERT_TRUE(descending.Make(1, 1, 255, {{9, 4}, {3}}));
    descending.Samples(&rc);
    EXPECT_EQ(rc, -1);
    // A buffer one sample too large, and one too small.
    FlipTile tile;
    ASSERT_TRUE(tile.Make(1, 1, 255, {{10}, {5, 8, 12}}));
    csbheader h;
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "e", 0, -1, 0, 0), 0);
    std::vector<unsigned char> data(static_cast<size_t>(bytes) * (samples + 1));
    EXPECT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("CSB Data Buffer size mismatch: Allocated:12, required:10"),
              std::string::npos);
    tile.ClearErrors();
    EXPECT_EQ(tile.MakeCsbData(data.data(), &h, bytes * (samples - 1)), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Not enough allocated bytes 8"), std::string::npos);
    tile.ClearErrors();
    EXPECT_EQ(tile.MakeCsbData(nullptr, &h, 10), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("Invalid csb data pointer"), std::string::npos);
    tile.ClearErrors();
    // The multi-threshold block on a tile that is no multi-threshold tile.
    ASSERT_EQ(tile.MakeCsbData(data.data(), &h, bytes * samples), 0);
    Ssb plain;
    EXPECT_EQ(plain.LoadCsb(nullptr, h, 0, 1, data.data()), -1);
    EXPECT_NE(plain.GetErrorBuffer().find("MultiThreshold CSB not supported (wrong base class)"), std::string::npos);
    EXPECT_EQ(plain.MakeCsbData(data.data(), &h, bytes * samples), -1);
}

TEST(DottavelCsbFlips, ReaderRefusesBlocksThatEndEarlyOrOverfillAPixel)
{
    FlipTile tile;
    ASSERT_TRUE(tile.Make(0, 2, 255, {{1}, {2}, {3}, {4}}));
    csbheader h;
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "r", 0, -1, 0, 0), 0);
    ASSERT_EQ(bytes, 2);
    // Pixels 1 to 3 fine, the last one running to the end of the block without its 0.
    std::vector<unsigned char> data;
    auto put = [&](uint32_t s) {
        data.push_back(static_cast<unsigned char>(s & 0xFF));
        data.push_back(static_cast<unsigned char>(s >> 8));
    };
    for (uint32_t s : {2u, 0u, 3u, 0u, 4u, 0u})
        put(s);
    for (int k = 0; k < 300; ++k)
        put(static_cast<uint32_t>(10 + k));
    h.dataLength = static_cast<int>(data.size());
    CMultithresholdSsb reader;
    EXPECT_EQ(reader.LoadCsb(nullptr, h, 0, 1, data.data()), -1);
    EXPECT_NE(reader.GetErrorBuffer(true).find("more than 256 levels"), std::string::npos);
    data.resize(2 * 8); // four pixels' worth of three, then a level without its end
    h.dataLength = static_cast<int>(data.size());
    CMultithresholdSsb shortReader;
    EXPECT_EQ(shortReader.LoadCsb(nullptr, h, 0, 1, data.data()), -1);
    EXPECT_NE(shortReader.GetErrorBuffer(true).find("ends before pixel"), std::string::npos);
}

TEST(DottavelCsbFlips, PerforatedTilesRoundTripEveryList)
{
    TestSupport::TempDir dir;
    struct Tile {
        int A, B, M, N;
    };
    for (const Tile& t : {Tile{0, 24, 0, 3}, Tile{5, 12, 1, 2}, Tile{12, 16, 1, 2}}) {
        for (int op = 0; op < 3; ++op) {
            SCOPED_TRACE(std::to_string(t.B) + "/" + std::to_string(op));
            CMultithresholdSsb screen;
            Ssb pattern;
            ASSERT_TRUE(fill(screen, t.A, t.B, t.M, t.N));
            ASSERT_TRUE(fill(pattern, t.A, t.B, t.M, t.N));
            const int rc = op == 0   ? screen.PerfoFlips2(pattern, 1.5, 0.3, 0.5, 0, 0.9)
                           : op == 1 ? screen.PerfoFlips2(pattern, 2.0, 0.2, -1, 1, 1.0)
                                     : screen.InversePerfoFlips(pattern, 1.5, 0.2, 0.1);
            ASSERT_EQ(rc, 0);
            const std::string file = (dir / "m.csb").string();
            ASSERT_EQ(screen.OutCsb(file.c_str(), "m", -1, 0), 0) << screen.GetErrorBuffer();
            CMultithresholdSsb back;
            csbheader h;
            ASSERT_EQ(back.LoadCsb(file.c_str(), h, 0, 1, nullptr), 0) << back.GetErrorBuffer();
            EXPECT_EQ(h.tileKind, 0x7301);
            EXPECT_TRUE(back.IsMultiThresholdOriginal());
            EXPECT_TRUE(back.IsMultiThresholdScreen());
            EXPECT_EQ(back.getMaxlevel(), screen.getMaxlevel());
            const auto before = FlipSupport::All(screen);
            const auto after = FlipSupport::All(back);
            ASSERT_EQ(before.size(), after.size());
            for (size_t k = 0; k < before.size(); ++k)
                if (screen.Flips(static_cast<int>(k) / (t.A + t.B), static_cast<int>(k) % (t.A + t.B))->nflips != -3) {
                    ASSERT_EQ(after[k], before[k]) << k;
                }
        }
    }
}

TEST(DottavelCsbFlips, FactorTwoCopiesEveryList)
{
    FlipTile tile;
    ASSERT_TRUE(tile.Make(0, 2, 255, {{1}, {2, 7}, {3}, {4, 5, 9}}));
    csbheader h;
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "f", 0, -1, 0, 0), 0);
    std::vector<unsigned char> data(static_cast<size_t>(bytes) * samples);
    ASSERT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0);
    CMultithresholdSsb big;
    ASSERT_EQ(big.LoadCsb(nullptr, h, 0, 2, data.data()), 0) << big.GetErrorBuffer();
    ASSERT_EQ(big.getB(), 4);
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(FlipSupport::Get(big, v, c), FlipSupport::Get(tile, v % 2, c % 2)) << v << "," << c;
}

TEST(DottavelCsbFlips, FlipAboveMaxlevel254WidensTheBlockAndRoundTrips)
{
    FlipTile tile;
    ASSERT_TRUE(tile.Make(0, 2, 254, {{3, 255}, {253, 254}, {100}, {0, 12, 255}}));
    csbheader h;
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "w", 0, -1, 0, 0), 0);
    EXPECT_EQ(bytes, 2); // 255 is stored as 256
    EXPECT_EQ(h.flags, 3u);
    std::vector<unsigned char> data(static_cast<size_t>(bytes) * samples);
    ASSERT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0);
    CMultithresholdSsb back;
    ASSERT_EQ(back.LoadCsb(nullptr, h, 0, 1, data.data()), 0) << back.GetErrorBuffer();
    EXPECT_EQ(FlipSupport::All(back), FlipSupport::All(tile));

    // Stored at another maxlevel, the flip above maxlevel comes back at the maxlevel.
    ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "w", 0, 1000, 0, 0), 0);
    data.assign(static_cast<size_t>(bytes) * samples, 0);
    ASSERT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0);
    CMultithresholdSsb rescaled;
    ASSERT_EQ(rescaled.LoadCsb(nullptr, h, 254, 1, data.data()), 0) << rescaled.GetErrorBuffer();
    int v = 0, c = 0;
    tile.Normalise(v, c);
    const std::vector<int> first = FlipSupport::Get(rescaled, v, c);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], 254);
}

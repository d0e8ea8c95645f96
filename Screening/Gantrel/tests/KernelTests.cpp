// The soft-screening kernel: chain geometry, the level maps, the pixel runs of scaled rows, the
// screened pixels of real and hand-made tiles, and the refusal of headers that do not fit.
#include "SoftScreener.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Tile {
    std::vector<unsigned char> header;
    std::vector<unsigned char> data;
};

// A single-threshold tile of rows x columns values with the given bytes per value.
Tile MakeTile(int rows, int columns, const std::vector<std::uint32_t>& values, int bytes, int maxlevel,
              int kind = CSB_KIND_SINGLE, int chainStep = 0)
{
    csbheader h;
    std::memset(&h, 0, sizeof h);
    h.tileKind = static_cast<std::uint16_t>(kind);
    h.version = CSB_VERSION;
    h.flags = bytes == 4 ? 7u : (bytes == 2 ? 3u : 1u);
    h.height = rows;
    h.width = columns;
    h.maxlevel = maxlevel;
    h.thresholdsPerPixel = 1;
    h.bandShift = chainStep;
    h.dataOffset = CSB_HEADER_SIZE;
    Tile t;
    for (std::uint32_t v : values)
        for (int k = 0; k < bytes; ++k)
            t.data.push_back(static_cast<unsigned char>(v >> (8 * k)));
    h.dataLength = static_cast<int>(t.data.size());
    t.header.resize(CSB_HEADER_SIZE);
    csbheader_encode(&h, t.header.data());
    return t;
}

class Kernel : public ::testing::Test {
protected:
    screen_descr* Expand(const Tile& t, int hShift = 0, int vShift = 0, double toneMin = -1, double toneMax = -1)
    {
        screntry entry;
        ResetScrEntry(entry);
        screen_descr* d = nullptr;
        EXPECT_EQ(maker.ExpandScreenToGrayTiles(2400, hShift, vShift, 255, entry, t.header.data(), t.data.data(),
                                                t.data.size(), &d, nullptr, toneMin, toneMax),
                  0)
            << handler.GetErrorBuffer(false);
        return d;
    }
    // Screens one flat span of level into row (scan line y) and returns the row.
    void Screen(screen_descr* d, int y, std::vector<unsigned char>& bytes, int x0, int count, int level)
    {
        softscr_row row;
        row.bytes = bytes.data();
        std::vector<unsigned char> samples(static_cast<size_t>(count), static_cast<unsigned char>(level));
        softscr_layer layer;
        layer.data = samples.data();
        layer.xStart = x0;
        layer.sourceCount = layer.sourceLength = layer.outputLength = count;
        softscr_scan scan;
        scan.descr = d;
        scan.layer = &layer;
        maker.Screener().SetBitsPerPixel(1);
        ASSERT_EQ(maker.Screener().softscr_newscan(&row, y, 0), 0);
        ASSERT_EQ(maker.Screener().softscr_ct(scan, x0, count), 0) << handler.GetErrorBuffer(false);
        EXPECT_EQ(row.dirty, 1);
    }
    static bool Bit(const std::vector<unsigned char>& row, int x) { return (row[x / 8] >> (x % 8)) & 1; }

    CQN_ErrorHandler handler{"test", nullptr};
    CQN_CreateSCRDES maker{&handler};
};

TEST_F(Kernel, ChainGeometry)
{
    const struct { int chains, length, repeat, rchain, longChain; } cases[] = {
        {1, 7, 46, 322, 12}, {2, 100, 4, 400, 14}, {1, 320, 1, 320, 11}, {1, 2000, 1, 2000, 64}};
    for (const auto& c : cases) {
        screen_descr d;
        d.NCHAINS = c.chains;
        d.CHAINLEN = c.length;
        ASSERT_TRUE(NorvagelSoftScreener::ComputeChainGeometry(d));
        EXPECT_EQ(d.CHAINREPEAT, c.repeat) << c.length;
        EXPECT_EQ(d.RCHAINLEN, c.rchain) << c.length;
        EXPECT_EQ(d.NUMLONGCHAIN, c.longChain) << c.length;
        EXPECT_EQ(d.NUMINTENS, 256);
        EXPECT_EQ(d.BITMAPLEN, 4LL * c.chains * 256 * c.longChain);
    }
}

TEST_F(Kernel, NormalAndAccurateLevelMaps)
{
    int cut[256];
    NorvagelSoftScreener::NormalCutMap(1000, cut);
    EXPECT_EQ(cut[0], 0);
    EXPECT_EQ(cut[1], 4);     // 3.92
    EXPECT_EQ(cut[128], 502); // 501.96
    EXPECT_EQ(cut[255], 1000);
    NorvagelSoftScreener::NormalCutMap(255, cut);
    for (int j = 0; j < 256; ++j)
        EXPECT_EQ(cut[j], j);

    // The nearest screen step to every density, found by search.
    auto nearest = [](double t, int maxlev) {
        int best = 0;
        for (int k = 1; k <= maxlev; ++k)
            if (std::fabs(t - k / (maxlev + 1.0)) < std::fabs(t - best / (maxlev + 1.0)))
                best = k;
        return best;
    };
    NorvagelSoftScreener& s = maker.Screener();
    screen_descr d;
    d.MAXLEV = 100;
    for (int k = 0; k <= 100; ++k)
        d.screenSteps.push_back(k / 101.0);
    // Tone range 0.2 ... 0.8 with levels 0 and 255 forced to 0 and 1.
    d.toneCurve.resize(256);
    for (int i = 0; i < 256; ++i)
        d.toneCurve[i] = 0.2 + i * 0.6 / 256;
    d.toneCurve[0] = 0.0;
    d.toneCurve[255] = 1.0;
    ASSERT_TRUE(s.AccurateCutMap(d, cut));
    EXPECT_EQ(cut[0], 0);
    EXPECT_EQ(cut[255], 100);
    EXPECT_EQ(cut[1], nearest(0.2 + 0.6 / 256, 100));
    EXPECT_EQ(cut[1], 20);
    for (int j = 1; j < 255; ++j)
        EXPECT_EQ(cut[j], nearest(d.toneCurve[j], 100)) << j;
    EXPECT_EQ(cut[254], 80);

    // A falling curve: level 0 takes the top step, level 255 the bottom one.
    for (int i = 0; i < 256; ++i)
        d.toneCurve[i] = 1.0 - i / 255.0;
    ASSERT_TRUE(s.AccurateCutMap(d, cut));
    EXPECT_EQ(cut[0], 100);
    EXPECT_EQ(cut[255], 0);
    for (int j = 1; j < 255; ++j)
        EXPECT_EQ(cut[j], nearest(d.toneCurve[j], 100)) << j;

    // Multi-threshold levels of tile values.
    const struct { long long f; int maxlev; int level; } flips[] = {
        {0, 1000, 0}, {1, 1000, 1}, {1000, 1000, 255}, {1001, 1000, 256}, {2, 1000, 1}, {500, 1000, 128},
        {998, 1000, 254}, {77, 255, 77}};
    for (const auto& f : flips)
        EXPECT_EQ(NorvagelSoftScreener::NormalFlipLevel(f.f, f.maxlev), f.level) << f.f;
}

TEST_F(Kernel, RunsOfScaledRows)
{
    softscr_layer layer;
    layer.sourceCount = layer.sourceLength = 100;
    layer.outputLength = 250;
    std::vector<int> samples;
    NorvagelSoftScreener::PixelSamples(layer, 0, 260, samples);
    ASSERT_EQ(samples.size(), 260u);
    std::vector<int> runs(100, 0);
    for (int x = 0; x < 250; ++x)
        ++runs[static_cast<size_t>(samples[static_cast<size_t>(x)])];
    for (int c = 0; c < 100; ++c)
        EXPECT_EQ(runs[static_cast<size_t>(c)], c % 2 == 0 ? 2 : 3) << c;
    for (int x = 250; x < 260; ++x)
        EXPECT_EQ(samples[static_cast<size_t>(x)], 99); // past the end: the last sample
    // Samples never go backwards.
    for (size_t x = 1; x < samples.size(); ++x)
        EXPECT_GE(samples[x], samples[x - 1]);

    layer.outputLength = 100;
    NorvagelSoftScreener::PixelSamples(layer, 0, 100, samples);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(samples[static_cast<size_t>(x)], x);
    // A span that starts inside the row takes its pixel's sample.
    layer.outputLength = 250;
    NorvagelSoftScreener::PixelSamples(layer, 6, 3, samples);
    EXPECT_EQ(samples, (std::vector<int>{2, 3, 3}));
}

TEST_F(Kernel, FlatRowsOfARealTileSetTheShareOfThresholds)
{
    Tile t;
    ASSERT_EQ(Gantrel::ReadCsbTileFile(handler, HALVORN_SOURCE_DIR "/data/screens/C2400_15_155.csb", t.header, t.data), 0)
        << handler.GetErrorBuffer(false);
    csbheader h;
    csbheader_decode(t.header.data(), &h);
    const int width = h.width;
    const int bytes = csbheader_bytes_per_sample(&h);
    ASSERT_EQ(h.height, 1);
    std::vector<std::uint32_t> thresholds;
    for (int k = 0; k < width; ++k) {
        std::uint32_t v = 0;
        for (int b = 0; b < bytes; ++b)
            v |= static_cast<std::uint32_t>(t.data[static_cast<size_t>(k * bytes + b)]) << (8 * b);
        thresholds.push_back(v);
    }
    screen_descr* d = Expand(t);
    ASSERT_NE(d, nullptr);
    for (int level : {0, 1, 64, 128, 200, 254, 255}) {
        const int cut = static_cast<int>(std::lround(h.maxlevel * level / 255.0));
        int below = 0;
        for (std::uint32_t v : thresholds)
            below += static_cast<int>(v) <= cut;
        std::vector<unsigned char> row(static_cast<size_t>(width * 3 / 8 + 16), 0);
        Screen(d, 0, row, 0, width * 3, level);
        int set = 0;
        for (int x = 0; x < width * 3; ++x) {
            set += Bit(row, x);
            ASSERT_EQ(Bit(row, x), static_cast<int>(thresholds[static_cast<size_t>(x % width)]) <= cut) << x;
        }
        EXPECT_EQ(set, 3 * below) << level;
    }
    EXPECT_EQ(maker.CleanupNewScreen(d), 0);
}

TEST_F(Kernel, PhasesBrickShiftsAndBitsOutsideTheSpan)
{
    // Two chains of 7 thresholds 1 ... 14, brick shift 3.
    std::vector<std::uint32_t> values;
    for (int v = 1; v <= 14; ++v)
        values.push_back(static_cast<std::uint32_t>(v * 18));
    const Tile t = MakeTile(2, 7, values, 1, 255, CSB_KIND_SINGLE, 3);
    screen_descr* d = Expand(t, 2, 1);
    ASSERT_NE(d, nullptr);
    const int level = 130;
    for (int y = 0; y < 7; ++y) {
        std::vector<unsigned char> row(64, 0xA5);
        const std::vector<unsigned char> before = row;
        Screen(d, y, row, 5, 300, level);
        // Scan line y reads chain c mod 2 of block c / 2, c = (1 + y) mod 7, from
        // ((2 mod 7) - (3 * block mod 7)) mod 7 on.
        const int c = (1 + y) % 7, chain = c % 2, block = c / 2;
        const int start = ((2 - (3 * block) % 7) % 7 + 7) % 7;
        for (int x = 0; x < 64 * 8; ++x) {
            if (x < 5 || x >= 305) {
                ASSERT_EQ(Bit(row, x), Bit(before, x)) << x;
            } else {
                const int threshold = static_cast<int>(values[static_cast<size_t>(chain * 7 + (x + start) % 7)]);
                ASSERT_EQ(Bit(row, x), threshold <= level) << "y " << y << " x " << x;
            }
        }
    }
    maker.CleanupNewScreen(d);
}

TEST_F(Kernel, MultiThresholdRunsAndTheOpenEnd)
{
    // Pixel 0: 10, 20, 30 (on from 10 to 19 and from 30); pixel 1: 5, 50 (an even count: off
    // from 50); pixel 2: 100 after a separator.
    const Tile t = MakeTile(1, 3, {10, 20, 30, 5, 50, 0, 100, 0}, 1, 255, CSB_KIND_MULTI);
    csbheader h;
    csbheader_decode(t.header.data(), &h);
    ASSERT_EQ(h.tileKind, CSB_KIND_MULTI);
    handler.SetDebugLevel(1, 3);
    ::testing::internal::CaptureStdout();
    screen_descr* d = Expand(t);
    const std::string out = ::testing::internal::GetCapturedStdout();
    handler.SetDebugLevel(0, 3);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(out.find("End of run not black i 0 rep 0 k 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("k 0"), std::string::npos);
    auto on = [](int pixel, int level) {
        switch (pixel) {
        case 0: return (level >= 10 && level < 20) || level >= 30;
        case 1: return level >= 5 && level < 50;
        default: return level >= 100;
        }
    };
    for (int level = 0; level < 256; ++level) {
        std::vector<unsigned char> row(16, 0);
        Screen(d, 0, row, 0, 9, level);
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(Bit(row, x), on(x % 3, level)) << "level " << level << " x " << x;
    }
    maker.CleanupNewScreen(d);
}

TEST_F(Kernel, HeadersThatDoNotFitTheirDataAreRefused)
{
    std::vector<std::uint32_t> seven(7, 5);
    struct Case {
        const char* name;
        Tile tile;
        std::size_t cutData;
    };
    std::vector<Case> cases;
    cases.push_back({"chain length 0", MakeTile(1, 0, seven, 1, 255), 0});
    cases.push_back({"no chains", MakeTile(0, 7, seven, 1, 255), 0});
    cases.push_back({"short data length", MakeTile(1, 7, std::vector<std::uint32_t>(6, 5), 1, 255), 0});
    cases.push_back({"data shorter than its length", MakeTile(1, 7, seven, 1, 255), 2});
    cases.push_back({"maximum level 0", MakeTile(1, 7, seven, 1, 0), 0});
    cases.push_back({"absurd maximum level", MakeTile(1, 7, seven, 1, 0x7FFFFFFF), 0});
    {
        // A length that holds the thresholds but whose chain bitmap would be absurd.
        Tile big = MakeTile(1, 7, seven, 1, 255);
        csbheader h;
        csbheader_decode(big.header.data(), &h);
        h.height = 1 << 20;
        h.width = 1 << 20;
        csbheader_encode(&h, big.header.data());
        cases.push_back({"absurd chain bitmap", big, 0});
    }
    for (auto& c : cases) {
        screntry entry;
        ResetScrEntry(entry);
        screen_descr* d = reinterpret_cast<screen_descr*>(&entry);
        const int result = maker.ExpandScreenToGrayTiles(2400, 0, 0, 255, entry, c.tile.header.data(), c.tile.data.data(),
                                                         c.tile.data.size() - c.cutData, &d, nullptr, -1, -1);
        EXPECT_NE(result, 0) << c.name;
        EXPECT_EQ(d, nullptr) << c.name;
        const std::string text = handler.GetErrorBuffer(true);
        EXPECT_NE(text.find("Invalid CSB header"), std::string::npos) << c.name << ": " << text;
    }
}

} // namespace

namespace {

// A falling tone curve gives a falling level map: each level's pixels are recounted from the
// thresholds and the map.
TEST(GantrelKernelAccurate, FallingCurveScreensByItsLevelMap)
{
    CQN_ErrorHandler handler("test", nullptr);
    NorvagelSoftScreener screener(&handler);
    std::vector<std::uint32_t> values;
    for (int k = 0; k < 9; ++k)
        values.push_back(static_cast<std::uint32_t>(k * 11 % 100));
    const Tile t = MakeTile(1, 9, values, 1, 99);
    screen_descr d;
    std::string why;
    ASSERT_EQ(Gantrel::CheckCsbHeader(t.header.data(), t.data.size(), d, why), 0) << why;
    d.data = t.data.data();
    d.dataLength = t.data.size();
    for (int i = 0; i < 256; ++i)
        d.toneCurve.push_back(1.0 - i / 255.0);
    for (int k = 0; k <= 99; ++k)
        d.screenSteps.push_back(k / 100.0);
    ASSERT_EQ(screener.screen_data_accurate_load(&d), 0) << handler.GetErrorBuffer(false);
    int cut[256];
    ASSERT_TRUE(screener.AccurateCutMap(d, cut));
    EXPECT_EQ(cut[0], 99);
    EXPECT_EQ(cut[255], 0);
    screener.SetBitsPerPixel(1);
    for (int level : {0, 3, 100, 200, 255}) {
        std::vector<unsigned char> row(16, 0);
        std::vector<unsigned char> samples(90, static_cast<unsigned char>(level));
        softscr_row r;
        r.bytes = row.data();
        softscr_layer layer;
        layer.data = samples.data();
        layer.sourceCount = layer.sourceLength = layer.outputLength = 90;
        softscr_scan scan;
        scan.descr = &d;
        scan.layer = &layer;
        screener.softscr_newscan(&r, 0, 0);
        ASSERT_EQ(screener.softscr_ct(scan, 0, 90), 0);
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ((row[x / 8] >> (x % 8)) & 1, static_cast<int>(values[x % 9]) <= cut[level] ? 1 : 0)
                << level << " " << x;
    }
    EXPECT_EQ(screener.DestroyScreen(&d), 0);
}

} // namespace

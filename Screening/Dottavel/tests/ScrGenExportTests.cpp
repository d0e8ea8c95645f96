// The generation and effect exports: dot names, ruling caps, angle conversions, screen-code
// detection, threshold arrays, the tile operations behind them, the status table, and the
// effect exports' refusals and results.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/Vindral.h>

#include <Cadrillo/Cadrillo.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../src/exports/ScrGenBlocks.h"

namespace {

struct Zone {
    Zone() : zone(cdl_zcreate(6, 1048576)) {}
    ~Zone() { cdl_zdelete(zone); }
    cdl_zone* zone;
};

// The screens folder of one test: an empty temporary folder unless the test fills it.
class ScrGenExports : public ::testing::Test {
protected:
    void SetUp() override { setenv("XJ_DATA_SCREENS", dir.path().c_str(), 1); }
    void TearDown() override { unsetenv("XJ_DATA_SCREENS"); }
    TestSupport::TempDir dir;
    Zone z;
};

std::vector<unsigned char> dataOf(const ScrGenResult& r)
{
    if (r.header == nullptr || r.data == nullptr)
        return {};
    return std::vector<unsigned char>(r.data, r.data + r.header->dataLength);
}

void writeSampleFile(const std::filesystem::path& path, int width, int height, const std::vector<uint16_t>& values)
{
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            out.put(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    put32(width);
    put32(height);
    put32(0);
    put32(0);
    for (uint16_t v : values) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    }
}

} // namespace

TEST(ScrGenNames, DotNamesGiveShapeNumbers)
{
    const struct {
        const char* name;
        int shape;
    } cases[] = {{"R", 5},  {"X0", 4},  {"m", 200}, {"", -1}, {"xyz", -1}, {"c", 0}, {"CO", 0},
                 {"e", 1},  {"s", 3},   {"l", 4},   {"h", 6}, {"d", 7},    {"g", 8}, {"x1", 9},
                 {"x4", 12}, {"F", 13}, {"ConPorvell", 51}, {"connorvagel", 52}, {"cc", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ScrGenDot2Vorm(c.name), c.shape) << c.name;
    EXPECT_EQ(ScrGenDot2Vorm(nullptr), -1);
}

TEST(ScrGenNames, AngleConversions)
{
    const struct {
        double angle;
        const char* dot;
        int conversion;
        double expected;
    } cases[] = {{300, "c", 0, 30}, {45, "r", 1, 315},  {15, "c", 1, 75},  {0, "c", 1, 0},
                 {100, "c", 1, 80}, {45, "x0", 1, 45}, {200, "l", 1, 250}, {100, "c", 0, 190}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScrGen::ConvertedAngle(c.angle, c.dot, c.conversion), c.expected)
            << c.angle << " " << c.dot << " " << c.conversion;
}

TEST_F(ScrGenExports, RulingAboveAQuarterOfTheResolutionIsCapped)
{
    std::vector<uint16_t> matrix(64 * 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            const double dv = r - 31.5, dh = c - 31.5;
            matrix[r * 64 + c] = static_cast<uint16_t>(65535 - (dv * dv + dh * dh) * 65535 / (2 * 31.5 * 31.5));
        }
    const ScrGenResult capped = ScrGenSampled(z.zone, 2400, 800, 0, 2, 64, 64, matrix.data(), 255, 512, 0);
    const ScrGenResult asked = ScrGenSampled(z.zone, 2400, 600, 0, 2, 64, 64, matrix.data(), 255, 512, 0);
    ASSERT_EQ(capped.status, 0);
    ASSERT_EQ(asked.status, 0);
    EXPECT_NEAR(Ssb::Calculate_Ruling(capped.header->A, capped.header->B, capped.header->M, capped.header->N, 2400),
                600, 1e-9);
    EXPECT_EQ(dataOf(capped), dataOf(asked));
    EXPECT_EQ(ScrGenSampled(z.zone, 2400, 150, 0, 2, 0, 64, matrix.data(), 255, 512, 0).status, SCRGEN_E_NO_MATRIX);
    EXPECT_EQ(ScrGenSampled(z.zone, 2400, 150, 0, 2, 64, 0, matrix.data(), 255, 512, 0).status, SCRGEN_E_NO_MATRIX);
}

// A request the parameter search refuses is answered with the search's own status, on every
// export and path: the sampled dot, the Velkor dot "m" and a screen code alike. An infinite
// ruling is refused, not lowered to a quarter of the resolution, and a NaN resolution is not
// taken for the default one.
TEST_F(ScrGenExports, RefusedSearchRequestsGiveTheSearchStatus)
{
    std::vector<uint16_t> matrix(16 * 16, 1000);
    const double nan = std::nan("");
    const struct {
        double angle, ruling, resolution;
        int status;
    } cases[] = {{nan, 150, 2400, 104},        {INFINITY, 150, 2400, 104}, {-INFINITY, 150, 2400, 104},
                 {15, nan, 2400, 102},         {15, INFINITY, 2400, 102},  {15, -INFINITY, 2400, 102},
                 {15, 150, nan, 103},          {15, 150, INFINITY, 103},   {15, 150, -INFINITY, 103},
                 {nan, INFINITY, nan, 103}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.angle) + " " + std::to_string(c.ruling) + " " +
                                 std::to_string(c.resolution);
        for (int accuracy : {0, 1, 3}) {
            const ScrGenResult r =
                ScrGenSampled2(z.zone, c.resolution, c.ruling, c.angle, accuracy, 16, 16, matrix.data(), 255, 512, 0,
                               2, 1, 0);
            EXPECT_EQ(r.status, c.status) << what;
            EXPECT_EQ(r.header, nullptr);
        }
        const ScrGenResult plain =
            ScrGenSampled(z.zone, c.resolution, c.ruling, c.angle, 0, 16, 16, matrix.data(), 255, 512, 0);
        EXPECT_EQ(plain.status, c.status) << what;
        for (const char* dot : {"C", "m", "scr1"}) {
            const ScrGenResult d =
                ScrGenSampled_XJDot2(z.zone, c.resolution, c.ruling, c.angle, 0, dot, 255, 64, 0, 2, 1, 0, 0);
            EXPECT_EQ(d.status, c.status) << what << " " << dot;
            EXPECT_EQ(d.header, nullptr) << what << " " << dot;
            const ScrGenResult e = ScrGenSampled_XJDot(z.zone, c.resolution, c.ruling, c.angle, 0, dot, 255, 64, 0);
            EXPECT_EQ(e.status, c.status) << what << " " << dot;
        }
    }
}

// A maxlevel beyond the most levels a tile counts is refused at the export, as the tile loaders
// refuse it; the largest one a tile counts is served.
TEST_F(ScrGenExports, MaxlevelAboveTheTileLimitIsRefused)
{
    std::vector<uint16_t> matrix(16 * 16);
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = static_cast<uint16_t>(i * 251 % 65536);
    for (int maxlevel : {Ssb::kMaxMaxlevel + 1, 2147483647}) {
        EXPECT_EQ(ScrGenSampled2(z.zone, 2400, 150, 15, 0, 16, 16, matrix.data(), maxlevel, 512, 0, 2, 1, 0).status,
                  SCRGEN_E_MEMORY)
            << maxlevel;
        EXPECT_EQ(ScrGenSampled(z.zone, 2400, 150, 15, 0, 16, 16, matrix.data(), maxlevel, 512, 0).status,
                  SCRGEN_E_MEMORY);
        for (const char* dot : {"C", "m"}) {
            EXPECT_EQ(ScrGenSampled_XJDot2(z.zone, 2400, 150, 15, 0, dot, maxlevel, 64, 0, 2, 1, 0, 0).status,
                      SCRGEN_E_MEMORY)
                << dot;
            EXPECT_EQ(ScrGenSampled_XJDot(z.zone, 2400, 150, 15, 0, dot, maxlevel, 64, 0).status, SCRGEN_E_MEMORY)
                << dot;
        }
        EXPECT_EQ(ScrGenThreshold(z.zone, 16, 16, 0, 0, matrix.data(), maxlevel, 0).status, SCRGEN_E_MEMORY);
    }
    const ScrGenResult largest =
        ScrGenSampled2(z.zone, 2400, 150, 15, 0, 16, 16, matrix.data(), Ssb::kMaxMaxlevel, 512, 0, 2, 1, 0);
    ASSERT_EQ(largest.status, 0);
    EXPECT_EQ(largest.header->maxlevel, Ssb::kMaxMaxlevel);
    csbheader loaded = *largest.header;
    Vindral tile(nullptr);
    EXPECT_EQ(tile.LoadCsb(nullptr, loaded, -1, 1, largest.data), 0) << tile.GetErrorBuffer();
}

TEST_F(ScrGenExports, ScreenCodesAndSampleFiles)
{
    // "scr" is a dot name without sample file: the R default; "scr1" and "qv1" are screen codes
    // that nothing knows.
    const ScrGenResult plain = ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, "scr", 255, 512, 0);
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.header, nullptr);
    for (const char* code : {"scr1", "qv1", "QV1", "Scr12"}) {
        const ScrGenResult r = ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, code, 255, 512, 0);
        EXPECT_EQ(r.status, SCRGEN_E_SCREEN_CODE) << code;
        EXPECT_EQ(r.header, nullptr);
        EXPECT_EQ(r.data, nullptr);
    }
    EXPECT_EQ(ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, nullptr, 255, 512, 0).status, SCRGEN_E_SCREEN_CODE);
    // A screen code based on itself ends after eight levels.
    std::ofstream(dir / "scrinfo_scrloop.dat") << "[DotName]\norig = scrloop\n";
    const ScrGenResult loop = ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, "scrloop", 255, 512, 0);
    EXPECT_EQ(loop.status, SCRGEN_E_SCREEN_CODE);
    EXPECT_EQ(loop.header, nullptr);

    // A sample file is read; names that leave the folder and files larger than the matrix are refused.
    std::vector<uint16_t> values(40 * 30);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint16_t>((i * 2654435761u) >> 16);
    writeSampleFile(dir / "morvilex_samples_blob", 40, 30, values);
    const ScrGenResult blob = ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, "blob", 255, 512, 0);
    ASSERT_EQ(blob.status, 0);
    // The same matrix through ScrGenSampled2 at the converted angle gives the same tile.
    const ScrGenResult direct =
        ScrGenSampled2(z.zone, 2540, 150, ScrGen::ConvertedAngle(15, "blob", 0), 2, 40, 30, values.data(), 255, 512,
                       0, 0, 0, 0);
    ASSERT_EQ(direct.status, 0);
    EXPECT_EQ(dataOf(blob), dataOf(direct));

    std::vector<uint16_t> big(301 * 300, 1000);
    writeSampleFile(dir / "morvilex_samples_big", 301, 300, big);
    writeSampleFile(dir / "morvilex_samples_short", 40, 30, std::vector<uint16_t>(10, 5));
    std::filesystem::create_directory(dir / "sub");
    writeSampleFile(dir / "sub" / "morvilex_samples_in", 40, 30, values);
    for (const char* name : {"big", "short", "../blob", "sub/in", "sub\\in", "a..b"})
        EXPECT_EQ(ScrGenSampled_XJDot(z.zone, 2540, 150, 15, 2, name, 255, 512, 0).status, SCRGEN_E_SAMPLING) << name;
}

TEST_F(ScrGenExports, ThresholdArraysGiveAPerimeterTable)
{
    // Three columns, two rows; values 65535 print first.
    const uint16_t m[6] = {65535, 0, 32768, 16384, 49152, 1};
    const int maxlevel = 8;
    const ScrGenResult r = ScrGenThreshold(z.zone, 3, 2, 0, 0, m, maxlevel, 0);
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.perimeter, nullptr);
    EXPECT_EQ(r.swapChainDirection, 0);
    EXPECT_EQ(r.header->tileKind, CSB_KIND_SINGLE);
    EXPECT_EQ(r.header->B, 3);
    EXPECT_EQ(r.header->width, 3);
    EXPECT_EQ(r.header->height, 2);
    EXPECT_EQ(r.header->layout, 3);
    EXPECT_EQ(r.header->dataLength, 6);
    EXPECT_EQ(r.header->periLength, 20 * maxlevel);
    EXPECT_EQ(r.header->periOffset, 6 + 256);
    EXPECT_STREQ(r.header->tileName, "csb from thresholdmatrix");
    // trunc((65535 - v) * 8 / 65536 + 1) by hand.
    const std::vector<unsigned char> expected = {1, 8, 4, 6, 2, 8};
    EXPECT_EQ(dataOf(r), expected);
    // Level l prints the pixels whose value is at most l.
    for (int level = 1; level <= maxlevel; ++level) {
        int on = 0;
        for (unsigned char v : expected)
            on += v <= level;
        EXPECT_EQ(r.perimeter[level - 1].pixPerDot, on) << level;
    }
}

TEST(ScrGenTileOperations, ThresholdMatrixToCsbStepsAndDirections)
{
    const uint16_t m[6] = {65535, 0, 32768, 16384, 49152, 1};
    std::vector<unsigned char> data(6);
    csbheader header{};
    Ssb tile;
    EXPECT_EQ(tile.ThresholdMatrixToCsb(&header, data.data(), 3, 2, 3, 2, m, 8, 0), 0);
    EXPECT_TRUE(tile.InWarning());
    EXPECT_FALSE(tile.InError());
    EXPECT_EQ(header.bandShift, 3);
    EXPECT_EQ(header.B, 3);
    EXPECT_EQ(header.layout, 0);
    EXPECT_EQ(header.periOffset, 0);
    EXPECT_EQ(data, (std::vector<unsigned char>{1, 8, 4, 6, 2, 8}));

    Ssb column;
    EXPECT_EQ(column.ThresholdMatrixToCsb(&header, data.data(), 0, 2, 3, 2, m, 8, 0), 1);
    EXPECT_EQ(header.bandShift, 2);
    EXPECT_EQ(header.B, 2);
    EXPECT_EQ(header.width, 2);
    EXPECT_EQ(header.height, 3);
    EXPECT_EQ(header.ExtraVShift, 1);
    EXPECT_EQ(header.ExtraHShift, 1);
    // Column after column, each from the last row up.
    EXPECT_EQ(data, (std::vector<unsigned char>{6, 1, 2, 8, 8, 4}));

    // Two-byte samples are little-endian.
    std::vector<unsigned char> wide(4);
    const uint16_t two[2] = {0, 65535};
    Ssb w;
    EXPECT_EQ(w.ThresholdMatrixToCsb(&header, wide.data(), 0, 0, 2, 1, two, 1000, 1), 0);
    EXPECT_EQ(header.flags, 3u);
    EXPECT_EQ(wide, (std::vector<unsigned char>{1000 & 0xFF, 1000 >> 8, 1, 0}));

    Ssb empty;
    EXPECT_EQ(empty.ThresholdMatrixToCsb(&header, data.data(), 0, 0, 0, 2, m, 8, 0), -1);
    EXPECT_EQ(empty.GetErrorNr(), 101);
}

TEST(ScrGenTileOperations, CopySsbWidensThePixels)
{
    Vindral source;
    ASSERT_EQ(source.Init(3, 4, 1, 2, 0, 1), 0);
    ASSERT_EQ(source.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 50), 0);
    Ssb target;
    ASSERT_EQ(source.CopySsb(&target, 2), 0) << source.GetErrorBuffer();
    EXPECT_EQ(target.getNlevels(), 3);
    EXPECT_EQ(target.getMaxlevel(), source.getMaxlevel());
    for (int v = 0; v < 7; ++v)
        for (int h = 0; h < 7; ++h)
            EXPECT_EQ(target.Pixel(v, h)->thr, source.Pixel(v, h)->thr);
    Ssb other;
    EXPECT_EQ(source.CopySsb(&other, 9), 31101);
    EXPECT_EQ(source.CopySsb(&other, 0), 31101);
    EXPECT_EQ(target.CopySsb(&other, 2), 31102);
}

TEST(ScrGenTileOperations, StatusValues)
{
    const int table[][2] = {{SCRGEN_E_MEMORY, 100},   {SCRGEN_E_TWORECT_SHIFTS, 106}, {SCRGEN_E_NO_MATRIX, 107},
                            {SCRGEN_E_FILL, 108},     {SCRGEN_E_SAMPLING, 109},       {SCRGEN_E_TWORECT, 110},
                            {SCRGEN_E_SCREEN_CODE, 111}, {SCRGEN_E_SAMPLE_MEMORY, 2003}};
    for (const auto& row : table)
        EXPECT_EQ(row[0], row[1]);
    static_assert(sizeof(ScrGenResult) == 3 * sizeof(void*) + 4 * sizeof(int), "three pointers and four ints");
    // A second rectangle that cannot be joined; no matrix at all.
    const uint16_t rects[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ScrGenThreshold(nullptr, 2, 2, -1, 2, rects, 8, 0).status, SCRGEN_E_TWORECT);
    EXPECT_EQ(ScrGenThreshold(nullptr, 0, 2, 0, 0, rects, 8, 0).status, SCRGEN_E_NO_MATRIX);
    EXPECT_EQ(ScrGenThreshold(nullptr, 2, 2, 0, 0, nullptr, 8, 0).status, SCRGEN_E_NO_MATRIX);
    // A ruling the search cannot serve passes the search's status on.
    const uint16_t m[4] = {1, 2, 3, 4};
    const ScrGenResult r = ScrGenSampled(nullptr, 2400, -5, 0, 2, 2, 2, m, 255, 512, 0);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.header, nullptr);
}

TEST_F(ScrGenExports, RotateAndTransformAndTheEffectExports)
{
    ScrGenResult r = ScrGenSampled_XJDot(nullptr, 2540, 300, 15, 2, "E", 255, 128, 0);
    ASSERT_EQ(r.status, 0);
    const csbheader original = *r.header;
    const std::vector<unsigned char> before = dataOf(r);

    // Four quarter turns give the tile back; heap blocks without a zone.
    csbheader header = original;
    std::vector<unsigned char> current = before;
    for (int turn = 0; turn < 4; ++turn) {
        unsigned char* out = nullptr;
        const int size = SsbRotate(nullptr, &header, current.data(), &out);
        ASSERT_GT(size, 0);
        ASSERT_EQ(size, header.dataLength);
        current.assign(out, out + size);
        ScrGenFreeBlock(out);
    }
    EXPECT_EQ(current, before);
    EXPECT_EQ(header.A, original.A);
    EXPECT_EQ(header.B, original.B);
    EXPECT_EQ(std::string(header.tileName).rfind("dottavel outcsb - rotated", 0), 0u);

    unsigned char* out = nullptr;
    header = original;
    const int size = SsbTransform(z.zone, &header, 0, 0, 0, 0, 0, before.data(), &out);
    ASSERT_GT(size, 0);
    // The same thresholds, laid out anew.
    std::vector<unsigned char> moved(out, out + size);
    EXPECT_EQ(moved.size(), before.size());
    EXPECT_STREQ(header.tileName, "dottavel outcsb: transform(0 0 - 0 0 0)");
    EXPECT_EQ(SsbRotate(nullptr, nullptr, before.data(), &out), -1);
    EXPECT_EQ(SsbTransform(nullptr, nullptr, 0, 0, 0, 0, 0, before.data(), &out), -1);

    // The effect exports: a multi-threshold header is refused before anything is built.
    scrparams record = CEffectGroup(nullptr, nullptr).getScreenEffectParams();
    csbheader multi = original;
    multi.tileKind = CSB_KIND_MULTI;
    out = nullptr;
    EXPECT_EQ(SsbPattern(nullptr, 2540, &multi, r.data, &out, &record, 0), -2);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(SsbPattern(nullptr, 2540, nullptr, r.data, &out, &record, 0), -1);

    // The highlight from the simple values: transition codes 1 and 0.
    record.simple.quillon_mindot = 3;
    record.simple.quillon_minhole = 2;
    record.simple.quillon_transition_h = 1;
    record.simple.quillon_transition_s = 0;
    record.simple.quillon_dist_h = 2.0;
    record.simple.quillon_dist_s = 2.0;
    for (cdl_zone* zone : {static_cast<cdl_zone*>(nullptr), z.zone}) {
        csbheader h = original;
        out = nullptr;
        const int length = SsbQuillon(zone, &h, r.data, &out, &record, 0);
        EXPECT_EQ(record.quillon.progressive_h, 3);
        EXPECT_EQ(record.quillon.progressive_s, 2);
        EXPECT_EQ(record.wendrill.pattern_shape, -1);
        ASSERT_GT(length, 0);
        EXPECT_EQ(length, h.dataLength);
        ASSERT_NE(out, nullptr);
        if (zone == nullptr)
            ScrGenFreeBlock(out);
    }

    // The groove from the simple values: resolution 0 stands for 4000.
    scrparams groove = CEffectGroup(nullptr, nullptr).getScreenEffectParams();
    groove.simple.wendrill_ruling = 150;
    groove.simple.wendrill_angle = 15;
    groove.simple.wendrill_pattern_shape = 1;
    csbheader g = original;
    out = nullptr;
    const int grooveLength = SsbWendrill(z.zone, &g, r.data, &out, &groove, 0, 0);
    EXPECT_DOUBLE_EQ(groove.wendrill.resolution, 4000.0);
    EXPECT_EQ(groove.wendrill.pattern_scheme, 300);
    EXPECT_EQ(groove.quillon.mindot, 1);
    ASSERT_GT(grooveLength, 0);
    EXPECT_EQ(grooveLength, g.dataLength);
    ASSERT_NE(out, nullptr);
    // The groove leaves a multi-threshold tile behind.
    EXPECT_EQ(g.tileKind, CSB_KIND_MULTI);
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);
}

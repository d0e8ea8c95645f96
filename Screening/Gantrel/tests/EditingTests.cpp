// Sample edits: packed curve values, copies and swaps between positions, bitmap previews.
#include "SheetFixture.h"

#include <Dottavel/EffectGroup.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using GantrelTest::Put32;
using GantrelTest::SheetTest;

// A 1-bit BMP whose top-row-first pixel (x, y) is ink(x, y).
template <class Ink> void WritePatternBmp(const std::filesystem::path& path, int width, int height, Ink ink)
{
    const int stride = (width + 31) / 32 * 4;
    std::string b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(62 + stride * height));
    Put32(b, 10, 62);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 1;
    Put32(b, 58, 0x00FFFFFF);
    std::string data(static_cast<std::size_t>(stride * height), '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y))
                data[static_cast<std::size_t>((height - 1 - y) * stride + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    GantrelTest::WriteBytes(path, b + data);
}

struct Editing : SheetTest {
    void Build(int rows, int cols)
    {
        NewSheet(100, 100, 2540);
        ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(rows, cols)), 0) << Errors();
    }
    std::vector<unsigned char> Preview(int position, int w, int h)
    {
        unsigned char* buffer = nullptr;
        int size = -1;
        EXPECT_EQ(sheet->CreateSamplePreview(position, w, h, &buffer, &size, 0), 0) << Errors();
        std::vector<unsigned char> out;
        if (buffer != nullptr) {
            EXPECT_EQ(size, w * h);
            out.assign(buffer, buffer + size);
            std::free(buffer);
        }
        return out;
    }
};

} // namespace

TEST_F(Editing, PackedCurveValues)
{
    GantrelTest::WriteBmp(dir / "b.bmp", 16, 16);
    Build(1, 2);
    ASSERT_EQ(Create(0, "b.bmp"), 0) << Errors();
    const struct {
        double packedMin, packedMax;
        double minimum, keep0;
        int highlight;
        double maximum, keep100;
        int shadow;
    } cases[] = {
        {0.05002507, 0.99910003, 0.050, 0.025, 7, 1.0, 0.100, 3},
        {0.03, 0.97, 0.03, 0.0, 0, 0.97, 1.0, 0},
        {0.05002507, 0.97, 0.050, 0.025, 7, 0.97, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.packedMin << " " << c.packedMax);
        ASSERT_EQ(sheet->SetSampleCurveInfo(0, 1, 'C', 50, c.packedMin, c.packedMax), 0) << Errors();
        CorvaneCurveParameters curve;
        ASSERT_EQ(sheet->GetSampleCurveInfo(0, &curve), 0);
        EXPECT_TRUE(curve.defined);
        EXPECT_EQ(curve.letter, 'C');
        EXPECT_EQ(curve.number, 50);
        EXPECT_NEAR(curve.minimum, c.minimum, 1e-12);
        EXPECT_NEAR(curve.maximum, c.maximum, 1e-12);
        EXPECT_NEAR(curve.keep0, c.keep0, 1e-12);
        EXPECT_EQ(curve.highlightShape, c.highlight);
        EXPECT_NEAR(curve.keep100, c.keep100, 1e-12);
        EXPECT_EQ(curve.shadowShape, c.shadow);
    }
    EXPECT_EQ(sheet->SetSampleCurveInfo(1, 1, 'C', 50, 0.0, 1.0), -1);
    EXPECT_NE(Errors().find("Invalid Screen Sample Idx"), std::string::npos);
}

TEST_F(Editing, SwapsAndCopies)
{
    GantrelTest::WriteBmp(dir / "a.bmp", 16, 16);
    GantrelTest::WriteBmp(dir / "b.bmp", 24, 8);
    Build(1, 4);
    EXPECT_EQ(sheet->SwapScreenSampleParams(0, 1, false), 2);
    ASSERT_EQ(Create(0, "a.bmp"), 0) << Errors();
    EXPECT_EQ(sheet->SwapScreenSampleParams(0, 1, false), 1) << Errors();
    EXPECT_TRUE(sheet->IsScreenSampleEmpty(0));
    EXPECT_EQ(NameAt(1), "a.bmp");
    EXPECT_EQ(sheet->SwapScreenSampleParams(2, 1, true), 1) << Errors();
    EXPECT_EQ(NameAt(1), "a.bmp");
    EXPECT_EQ(NameAt(2), "a.bmp");
    ASSERT_EQ(Create(3, "b.bmp"), 0) << Errors();
    ASSERT_EQ(sheet->SetScreenSampleTextpos(3, 2), 0);
    EXPECT_EQ(sheet->SwapScreenSampleParams(1, 3, false), 0) << Errors();
    EXPECT_EQ(NameAt(1), "b.bmp");
    EXPECT_EQ(NameAt(3), "a.bmp");
    EXPECT_EQ(sheet->GetPositionRow(1).textPosition, 2);
    EXPECT_EQ(sheet->GetPositionRow(3).textPosition, 0);
    EXPECT_EQ(sheet->CopyScreenSampleParams(0, 1, true), 0) << Errors();
    EXPECT_EQ(NameAt(0), "b.bmp");
    EXPECT_EQ(sheet->CopyScreenSampleParams(1, 0, true), 0);
    sheet->DeleteScreenSample(2);
    EXPECT_EQ(sheet->CopyScreenSampleParams(0, 2, false), 1);
    EXPECT_NE(Errors().find("Source sample empty"), std::string::npos);
}

TEST_F(Editing, BitmapPreviewsTileAndMirror)
{
    auto ink = [](int x, int y) { return x == 0 || (x * 3 + y) % 5 == 0; };
    WritePatternBmp(dir / "p16.bmp", 16, 16, ink);
    WritePatternBmp(dir / "p13.bmp", 13, 5, ink);
    Build(1, 2);
    ASSERT_EQ(Create(0, "p16.bmp"), 0) << Errors();
    ASSERT_EQ(Create(1, "p13.bmp"), 0) << Errors();

    // 16 x 16 into 32 x 32: the picture four times.
    const std::vector<unsigned char> four = Preview(0, 32, 32);
    ASSERT_EQ(four.size(), 32u * 32u);
    const unsigned char on = four[0];
    EXPECT_TRUE(on == 255 || on == 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(four[y * 32 + x], ink(x % 16, y % 16) ? on : 255 - on) << x << " " << y;

    // An odd width mirrored is the mirrored picture.
    const std::vector<unsigned char> plain = Preview(1, 13, 5);
    sheet->SheetData().GetSample(static_cast<unsigned>(sheet->SampleIndexAt(1)))->SetMirror(1, 0);
    const std::vector<unsigned char> mirrored = Preview(1, 13, 5);
    ASSERT_EQ(plain.size(), 65u);
    ASSERT_EQ(mirrored.size(), 65u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            ASSERT_EQ(plain[y * 13 + x], ink(x, y) ? on : 255 - on) << x << " " << y;
            ASSERT_EQ(mirrored[y * 13 + x], plain[y * 13 + 12 - x]) << x << " " << y;
        }

    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    int size = 7;
    sheet->DeleteScreenSample(1);
    EXPECT_EQ(sheet->CreateSamplePreview(1, 4, 4, &buffer, &size, 0), -1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_NE(Errors().find("Empty Sample"), std::string::npos);
}

TEST_F(Editing, AllSamplesScreenAndImageSizes)
{
    GantrelTest::WriteBmp(dir / "a.bmp", 16, 16);
    Build(1, 3);
    ASSERT_EQ(Create(0, "a.bmp"), 0) << Errors();
    ASSERT_EQ(Create(2, "a.bmp"), 0) << Errors();
    ASSERT_EQ(sheet->SetAllScreenSamplesScreen("EL", 22.5, 120, 0, 2000, "D 45 0.02 0.98"), 0) << Errors();
    for (int position : {0, 2}) {
        CSampleContents_Priv* s = sheet->SheetData().GetSample(static_cast<unsigned>(sheet->SampleIndexAt(position)));
        EXPECT_STREQ(s->GetBasicParams()->dot, "EL");
        EXPECT_DOUBLE_EQ(s->GetBasicParams()->angle, 22.5);
        EXPECT_DOUBLE_EQ(s->GetBasicParams()->ruling, 240.0);
        EXPECT_TRUE(s->GetCurveInfo()->defined);
        EXPECT_EQ(s->GetCurveInfo()->letter, 'D');
        EXPECT_EQ(s->GetCurveInfo()->number, 45);
        EXPECT_DOUBLE_EQ(s->GetCurveInfo()->minimum, 0.02);
    }
    int w = 0, h = 0;
    double wmm = 0, hmm = 0;
    ASSERT_EQ(sheet->GetImageSizeInfo("a.bmp", 2540, &w, &h, &wmm, &hmm), 0) << Errors();
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
}

TEST_F(Editing, ContonePreviewTakesEverySecondRowAndColumn)
{
    // A contone image of 100 x 50 pixels whose pixel (x, y) is (7x + 13y) mod 256.
    std::string b(512, '\0');
    Put32(b, 0, 7u << 16);
    Put32(b, 16, 254);
    Put32(b, 28, 100);
    Put32(b, 32, 50);
    Put32(b, 36, 100);
    Put32(b, 40, 1);
    Put32(b, 68, 512);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            b += static_cast<char>((7 * x + 13 * y) & 0xFF);
    GantrelTest::WriteBytes(dir / "g.ct", b);
    Build(1, 1);
    ASSERT_EQ(Create(0, "g.ct"), 0) << Errors();
    const std::vector<unsigned char> p = Preview(0, 50, 25);
    ASSERT_EQ(p.size(), 50u * 25u);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(p[y * 50 + x], (7 * 2 * x + 13 * 2 * y) & 0xFF) << x << " " << y;
}

// A sample's effect record from a caller: a value that is not finite, or one too large for the
// integers its effect makes of it (the value times its factor above 2^30 - 1: a distance in whole
// pixels, the groove's start in hundredths of a percent), is refused as a sample topic refuses it,
// and the sample keeps the effects it had; a value just within that range is taken.
TEST_F(Editing, EffectRecordsTheEffectsCannotUseAreRefused)
{
    GantrelTest::WriteContone(dir / "c.ct", 254, 20, 20);
    Build(1, 1);
    ASSERT_EQ(Create(0, "c.ct"), 0) << Errors();
    scrparams given = CEffectGroup(nullptr, nullptr).getScreenEffectParams();
    given.concentric.ring_thickness_pix = 1.5;
    given.concentric.space_thickness_pix = 1.8;
    ASSERT_EQ(sheet->SetSampleContentsEffectParameters(0, &given), 0) << Errors();
    const double range = (1 << 30) - 1;
    const struct {
        std::function<double&(scrparams&)> field;
        double value;
        const char* refusal; // null: taken
    } cases[] = {
        {[](scrparams& r) -> double& { return r.concentric.ring_thickness_pix; }, std::nan(""),
         "Concentric 'RingThickness_pix' is not a finite number (nan)"},
        {[](scrparams& r) -> double& { return r.wendrill.protection_distance; }, 1e300,
         "WendrillScreen 'protection distance' is too large for the integers it becomes (1e+300)"},
        {[](scrparams& r) -> double& { return r.wendrill.start_percentage; }, -1e300,
         "WendrillScreen 'start percentage' is too large for the integers it becomes (-1e+300)"},
        {[](scrparams& r) -> double& { return r.wendrill.protection_distance; }, range + 1,
         "WendrillScreen 'protection distance' is too large for the integers it becomes (1.07374e+09)"},
        {[](scrparams& r) -> double& { return r.wendrill.protection_distance; }, range, nullptr},
        {[](scrparams& r) -> double& { return r.wendrill.start_percentage; }, -(range + 100) / 10000,
         "WendrillScreen 'start percentage' is too large for the integers it becomes (-107374)"},
        {[](scrparams& r) -> double& { return r.wendrill.start_percentage; }, -(range - 100) / 10000,
         nullptr},
    };
    for (const auto& c : cases) {
        scrparams record = given;
        c.field(record) = c.value;
        const int result = sheet->SetSampleContentsEffectParameters(0, &record);
        const std::string errors = Errors();
        const auto* kept = static_cast<const scrparams*>(sheet->GetSampleContentsEffectParameters(0));
        ASSERT_NE(kept, nullptr);
        if (c.refusal == nullptr) {
            EXPECT_EQ(result, 0) << c.value << ": " << errors;
            scrparams taken = *kept;
            EXPECT_EQ(c.field(taken), c.value);
            ASSERT_EQ(sheet->SetSampleContentsEffectParameters(0, &given), 0) << Errors();
            continue;
        }
        EXPECT_NE(result, 0) << c.refusal;
        EXPECT_NE(errors.find(c.refusal), std::string::npos) << c.refusal << "\n" << errors;
        scrparams still = *kept, before = given;
        EXPECT_EQ(c.field(still), c.field(before)) << c.refusal;
    }
}

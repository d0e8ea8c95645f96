// Pattern scripts: versions, the black background of old scripts, the exact pixels of line
// blocks at 0, 45, 90 and 135 degrees, intensities 0 and 1, the header and black rows of the
// chart, and identical pixels on a second run.
#include "FileMapping.h"
#include "PatternScript.h"
#include "SampleContents_Priv.h"
#include "TestFiles.h"

#include <Dottavel/ErrorHandler.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kScriptRes = 254.0; // 10 pixels per millimetre

// A pattern-script image whose canvas paint step is given by the test.
class Block : public CQN_MetaFileImage {
public:
    using CQN_MetaFileImage::CQN_MetaFileImage;
    int GDIPaintCallback(int w, int h) override { return paint ? paint(*this, w, h) : DoFillPatterns(); }
    std::function<int(Block&, int, int)> paint;
};

class PatternScripts : public ::testing::Test {
protected:
    std::unique_ptr<CSampleContents_Priv> Script(const std::string& text, double widthMm = 8.0, double heightMm = 6.0)
    {
        GantrelTest::WriteBytes(dir / "chart.met", text);
        auto s = std::make_unique<CSampleContents_Priv>(&handler, "v");
        s->LoadImageInfo(dir.str().c_str(), "chart.met", false, kScriptRes, -1);
        s->SetImageBound_mm(0.0, widthMm, 0.0, heightMm);
        s->SetBoundType(0);
        return s;
    }
    // One 40 x 40 block at (5, 5) of a 50 x 50 canvas at angle a with a 10-pixel period.
    std::vector<unsigned char> DrawBlock(double a, double intensity, double* usedAngle, int accuracy = 0)
    {
        auto s = Script("[general]\nversion = 2\n");
        Block image(&handler, s.get(), kScriptRes);
        image.paint = [&](Block& b, int, int) {
            b.SetBlock(40, 40);
            b.SetCurrent(a, kScriptRes / 10.0, intensity);
            b.SetClipRect(5, 5, 45, 45);
            double ur = 0, ui = 0;
            return b.CreateLineFilledRectangle(5, 5, 0, 0, accuracy, usedAngle, &ur, &ui);
        };
        EXPECT_EQ(image.CreateBMPCanvas(50, 50, nullptr), 0);
        std::vector<unsigned char> px(50 * 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                px[static_cast<size_t>(y * 50 + x)] = image.CanvasPixel(x, y);
        return px;
    }

    TestSupport::TempDir dir;
    CQN_ErrorHandler handler{"test", nullptr};
};

TEST_F(PatternScripts, VersionsAndTheOldBlackBackground)
{
    const struct { const char* text; const char* message; } refused[] = {
        {"[general]\ninfo = none\n", "no version supplied"},
        {"[general]\nversion = 3\n", "Unsupported .MET file version 3 (>2)"},
    };
    for (const auto& c : refused) {
        auto s = Script(c.text);
        CQN_MetaFileImage image(&handler, s.get(), kScriptRes);
        EXPECT_NE(image.CreateBMPData(), 0) << c.text;
        const std::string text = handler.GetErrorBuffer(true);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    auto s = Script("[general]\nversion = 1\naccuracy_intensity = -2\nShowHeader = 0\nShowLabels = 0\n");
    CQN_MetaFileImage image(&handler, s.get(), kScriptRes);
    ASSERT_EQ(image.SetupImgBoundary(0, 0, false), 0);
    ASSERT_EQ(image.CreateBMPData(), 0) << handler.GetErrorBuffer(false);
    EXPECT_EQ(image.Script().backgroundBlack, 1);
    EXPECT_EQ(image.Script().accuracyIntensity, 3);

    // Blocks of no pixels (the space takes them all) are skipped.
    auto empty = Script("[general]\nversion = 2\nShowHeader = 0\nShowLabels = 0\n"
                        "[horizontal_variations]\nnum_Repetitions = 2\nspace_pix = 1000\n");
    CQN_MetaFileImage none(&handler, empty.get(), kScriptRes);
    ASSERT_EQ(none.SetupImgBoundary(0, 0, false), 0);
    ASSERT_EQ(none.CreateBMPData(), 0) << handler.GetErrorBuffer(false);
    EXPECT_LE(none.BlockWidth(), 0);
    for (int y = 0; y < none.CanvasHeight(); ++y)
        for (int x = 0; x < none.CanvasWidth(); ++x)
            ASSERT_FALSE(none.CanvasPixel(x, y)) << x << "," << y;
}

TEST_F(PatternScripts, ExactLinesAtTheFourMainAngles)
{
    // Inside the frame: ink where the line index along the block's direction falls in the
    // first half of the 10-pixel period (14 at the diagonals: round(10 / sin 45)).
    const struct {
        double angle;
        double used;
        std::function<bool(int, int)> ink; // block coordinates
    } cases[] = {
        {0.0, 0.0, [](int, int v) { return v % 10 < 5; }},
        {90.0, 90.0, [](int u, int) { return u % 10 < 5; }},
        {45.0, 45.0, [](int u, int v) { return (u - v + 41) % 14 < 7; }},
        {135.0, 135.0, [](int u, int v) { return (u + v) % 14 < 7; }},
    };
    for (const auto& c : cases) {
        double used = -1;
        const std::vector<unsigned char> px = DrawBlock(c.angle, 0.5, &used);
        EXPECT_NEAR(used, c.used, 1e-9) << c.angle;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const int u = x - 5, v = y - 5;
                bool expected = false;
                if (u >= 0 && u < 40 && v >= 0 && v < 40)
                    expected = u == 0 || v == 0 || u == 39 || v == 39 || c.ink(u, v);
                ASSERT_EQ(px[static_cast<size_t>(y * 50 + x)] != 0, expected)
                    << "angle " << c.angle << " at " << x << "," << y;
            }
    }
}

TEST_F(PatternScripts, IntensityOneDrawsNoLinesAndZeroTheFullPeriod)
{
    double used = 0;
    for (double intensity : {1.0, 0.0}) {
        const std::vector<unsigned char> px = DrawBlock(30.0, intensity, &used, 3);
        for (int y = 6; y < 44; ++y)
            for (int x = 6; x < 44; ++x)
                ASSERT_EQ(px[static_cast<size_t>(y * 50 + x)] != 0, intensity == 0.0) << intensity << " " << x << "," << y;
    }
}

TEST_F(PatternScripts, ChartsWithHeaderAndBlackRowAreAlikeOnEveryRun)
{
    const std::string text =
        "[general]\nversion = 2\nShowHeader = 1\nShowLabels = 1\nHeaderFontSize_pt = 6\nLabelFontSize_pt = 4\n"
        "accuracy_intensity = 3\nadd_blackrow = 1\ndefault_intensity = 0.37\n"
        "[horizontal_variations]\ntype = angle_degrees\nnum_Repetitions = 3\ndelta = 30\nspace_pix = 2\n"
        "[vertical_variations]\ntype = intensity\nnum_Repetitions = 2\ndelta = 0.2\nspace_pix = 3\n";
    auto s = Script(text, 16.0, 12.0);
    std::vector<std::vector<unsigned char>> runs;
    for (int run = 0; run < 2; ++run) {
        CQN_MetaFileImage image(&handler, s.get(), kScriptRes);
        ASSERT_EQ(image.SetupImgBoundary(0, 0, false), 0);
        ASSERT_EQ(image.CreateBMPData(), 0) << handler.GetErrorBuffer(false);
        const int W = image.CanvasWidth();
        ASSERT_EQ(W, 160);
        ASSERT_EQ(image.CanvasHeight(), 120);
        // One header column: 16 mm over 4 columns, less the space.
        EXPECT_EQ(image.BlockWidth(), 40 - 2);
        const int E = image.HeaderHeight();
        EXPECT_GT(E, 0);
        // Three rows of 4 mm (the black row and two variations) less the space, less the header share.
        EXPECT_EQ(image.BlockHeight(), 40 - 3 - (E + 1) / 2);
        const int bw = image.BlockWidth(), bh = image.BlockHeight();
        // The black row below the header: every block filled.
        for (int i = 0; i < 3; ++i)
            for (int y = E; y < E + bh; ++y)
                for (int x = (i + 1) * (bw + 2); x < (i + 1) * (bw + 2) + bw; ++x)
                    ASSERT_TRUE(image.CanvasPixel(x, y)) << i << " " << x << "," << y;
        // The variations start one row lower: every block has its frame corners on the right (the
        // labels, black on a white background, sit on the left).
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                const int x = (i + 1) * (bw + 2), y = E + (j + 1) * (bh + 3);
                EXPECT_TRUE(image.CanvasPixel(x + bw - 1, y)) << i << "," << j;
                EXPECT_TRUE(image.CanvasPixel(x + bw - 1, y + bh - 1)) << i << "," << j;
                // The space between blocks stays clear.
                EXPECT_FALSE(image.CanvasPixel(x + bw, y + bh - 1)) << i << "," << j;
            }
        std::vector<unsigned char> px;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < W; ++x)
                px.push_back(image.CanvasPixel(x, y));
        runs.push_back(px);
    }
    EXPECT_EQ(runs[0], runs[1]);

    // The dash generator from its seed.
    std::uint32_t state = 19256;
    const int first = CQN_MetaFileImage::NextRandom(state);
    EXPECT_EQ(first, static_cast<int>(((19256u * 214013u + 2531011u) >> 16) & 0x7FFF));
}

} // namespace

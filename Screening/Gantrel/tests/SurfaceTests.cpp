// The sheet bitmap's mapping and the 1-bit drawing surface: row lengths, blocks, independence of
// two bitmaps, the backing file's removal, pens, rectangles, clips, the quarter turn and text.
#include "FileMapping.h"
#include "MemDC.h"
#include "SampleContents_Priv.h"

#include <Dottavel/ErrorHandler.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

TEST(GantrelFileMapping, RowLengthsAndBlocks)
{
    const struct { int width; int rowLength; } widths[] = {{1, 16}, {64, 16}, {65, 24}, {20000, 2512}};
    for (const auto& c : widths)
        EXPECT_EQ(CQN_FileMapping::RowLengthFor((c.width + 7) / 8), c.rowLength) << c.width;

    CQN_ErrorHandler handler("test", nullptr);
    CQN_FileMapping map(&handler);
    ASSERT_EQ(map.InitOutputMapping(nullptr, (20000 + 7) / 8, 20000), 0);
    EXPECT_EQ(map.GetRowLength(), 2512);
    unsigned char* block = nullptr;
    int rows = 0;
    ASSERT_EQ(map.GetOutputMapAt(0, 20000, &block, &rows), 0);
    std::vector<int> blocks;
    while (block != nullptr) {
        blocks.push_back(rows);
        // A new bitmap is clear; the last byte of the block is writable.
        EXPECT_EQ(block[0], 0);
        block[static_cast<size_t>(rows) * 2512 - 1] = 0xFF;
        ASSERT_EQ(map.GetNextBlock(&block, &rows), 0);
    }
    EXPECT_EQ(blocks, (std::vector<int>{6678, 6678, 6644}));

    // A block that starts inside a page keeps its rows.
    ASSERT_EQ(map.GetOutputMapAt(6677, 2, &block, &rows), 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(block[2511], 0xFF);
    EXPECT_EQ(block[2512], 0x00);

    ASSERT_EQ(map.GetOutputMapAt(5, 0, &block, &rows), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_FALSE(handler.InError());
}

TEST(GantrelFileMapping, ErrorsAndTheBackingFile)
{
    TestSupport::TempDir dir;
    CQN_ErrorHandler handler("test", nullptr);
    {
        CQN_FileMapping map(&handler);
        unsigned char* block = reinterpret_cast<unsigned char*>(&handler);
        int rows = 7;
        EXPECT_EQ(map.GetOutputMapAt(0, 1, &block, &rows), 1);
        EXPECT_EQ(block, nullptr);
        EXPECT_NE(handler.GetErrorBuffer(true).find("OutputMapFile not init yet!"), std::string::npos);

        const fs::path file = dir.path() / "sheet.map";
        ASSERT_EQ(map.InitOutputMapping(file.string().c_str(), 10, 100), 0);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::file_size(file), 24u * 100u);
        ASSERT_EQ(map.GetOutputMapAt(99, 1, &block, &rows), 0);
        block[0] = 0x5A;
        map.UpdateOutputMapFile();
        map.CloseOutputMapping();
        EXPECT_FALSE(fs::exists(file));

        ASSERT_EQ(map.InitOutputMapping(file.string().c_str(), 10, 100), 0);
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "sheet.map")); // the destructor closes as well

    CQN_FileMapping map(&handler);
    const fs::path missing = dir.path() / "no" / "folder" / "sheet.map";
    EXPECT_EQ(map.InitOutputMapping(missing.string().c_str(), 10, 10), 1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Could not create file-mapping file."), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Paints row 3 of a 16-row bitmap with value and returns the other bitmap's byte there.
TEST(GantrelFileMapping, TwoMappingsStayIndependent)
{
    CQN_ErrorHandler handler("test", nullptr);
    CQN_FileMapping a(&handler), b(&handler);
    ASSERT_EQ(a.InitOutputMapping(nullptr, 4, 16), 0);
    ASSERT_EQ(b.InitOutputMapping(nullptr, 4, 16), 0);
    unsigned char *pa = nullptr, *pb = nullptr;
    int rows = 0;
    ASSERT_EQ(a.GetOutputMapAt(3, 1, &pa, &rows), 0);
    ASSERT_EQ(b.GetOutputMapAt(3, 1, &pb, &rows), 0);
    pa[0] = 0x11;
    pb[0] = 0x22;
    EXPECT_EQ(pa[0], 0x11);
    EXPECT_EQ(pb[0], 0x22);

    // A run in another process gets a bitmap of its own.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CQN_ErrorHandler h("child", nullptr);
        CQN_FileMapping c(&h);
        unsigned char* pc = nullptr;
        int n = 0;
        char answer = 'x';
        if (c.InitOutputMapping(nullptr, 4, 16) == 0 && c.GetOutputMapAt(3, 1, &pc, &n) == 0 && pc != nullptr) {
            answer = pc[0] == 0 ? 'z' : 'n';
            pc[0] = 0x77;
        }
        (void)!write(toParent[1], &answer, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(toParent[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'z'); // the child's bitmap starts clear although ours is painted
    EXPECT_EQ(pa[0], 0x11); // and its painting does not reach ours
    const char go = 'g';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
}

// A canvas whose paint step is a function of the test.
class TestCanvas : public CQN_MemDC {
public:
    TestCanvas(CQN_ErrorHandler* h, CSampleContents_Priv* s, double res, std::function<int(TestCanvas&, int, int)> f)
        : CQN_MemDC(h, s, res), paint(std::move(f))
    {
    }
    int GDIPaintCallback(int w, int h) override { return paint(*this, w, h); }
    std::set<std::pair<int, int>> Ink() const
    {
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < CanvasHeight(); ++y)
            for (int x = 0; x < CanvasWidth(); ++x)
                if (CanvasPixel(x, y))
                    ink.insert({x, y});
        return ink;
    }
    std::function<int(TestCanvas&, int, int)> paint;
};

using Pixels = std::set<std::pair<int, int>>;

TEST(GantrelMemDC, RowsBottomUpPaddedAndLinesWithoutEndPoint)
{
    CQN_ErrorHandler handler("test", nullptr);
    TestCanvas dc(&handler, nullptr, 100.0, [](TestCanvas& c, int, int) {
        c.SetSolidPen(true);
        c.MoveTo(0, 0);
        c.LineTo(4, 0); // horizontal: 0..3
        c.MoveTo(0, 2);
        c.LineTo(0, 5); // vertical: rows 2..4
        c.MoveTo(10, 0);
        c.LineTo(14, 4); // diagonal: 4 pixels
        return 0;
    });
    dc.CreateDrawingContext();
    unsigned char* pixels = nullptr;
    ASSERT_EQ(dc.CreateBMPCanvas(33, 6, &pixels), 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(CQN_MemDC::CanvasStride(33), 8);
    const Pixels expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 2}, {0, 3}, {0, 4},
                             {10, 0}, {11, 1}, {12, 2}, {13, 3}};
    EXPECT_EQ(dc.Ink(), expected);
    // Top row 0 is the last stored row; pixel 0 is the most significant bit.
    EXPECT_EQ(pixels[5 * 8 + 0], 0xF0);
    EXPECT_EQ(pixels[5 * 8 + 1], 0x20);
    EXPECT_EQ(pixels[1 * 8 + 0], 0x80); // row 4
}

TEST(GantrelMemDC, RectanglesClipsDashesAndTheQuarterTurn)
{
    CQN_ErrorHandler handler("test", nullptr);
    TestCanvas frame(&handler, nullptr, 100.0, [](TestCanvas& c, int, int) {
        c.SetBrush(CQN_MemDC::kWhiteBrush);
        c.Rectangle(0, 0, 8, 8); // filled
        c.SetSolidPen(true);
        c.SetBrush(CQN_MemDC::kBlackBrush);
        c.Rectangle(2, 2, 6, 6); // frame only: its inside is cleared
        return 0;
    });
    ASSERT_EQ(frame.CreateBMPCanvas(8, 8, nullptr), 0);
    Pixels expected;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (!(x >= 3 && x <= 4 && y >= 3 && y <= 4))
                expected.insert({x, y});
    EXPECT_EQ(frame.Ink(), expected);

    TestCanvas clipped(&handler, nullptr, 100.0, [](TestCanvas& c, int, int) {
        c.SetClipRect(2, 1, 5, 3);
        c.SetNullPen();
        c.SetBrush(CQN_MemDC::kWhiteBrush);
        c.Rectangle(0, 0, 10, 10);
        return 0;
    });
    ASSERT_EQ(clipped.CreateBMPCanvas(10, 10, nullptr), 0);
    EXPECT_EQ(clipped.Ink(), (Pixels{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}}));

    TestCanvas dashed(&handler, nullptr, 100.0, [](TestCanvas& c, int, int) {
        c.SetDashedPen(true, {2, 3});
        c.MoveTo(0, 0);
        c.LineTo(12, 0);
        return 0;
    });
    ASSERT_EQ(dashed.CreateBMPCanvas(16, 1, nullptr), 0);
    EXPECT_EQ(dashed.Ink(), (Pixels{{0, 0}, {1, 0}, {5, 0}, {6, 0}, {10, 0}, {11, 0}}));

    // (x, y) is drawn at (y, h - 1 - x); a clip is turned with it.
    TestCanvas turned(&handler, nullptr, 100.0, [](TestCanvas& c, int, int h) {
        c.SetWorldTransform(true, h);
        c.SetSolidPen(true);
        c.MoveTo(0, 1);
        c.LineTo(3, 1);
        c.SetClipRect(5, 0, 7, 2);
        c.SetNullPen();
        c.SetBrush(CQN_MemDC::kWhiteBrush);
        c.Rectangle(0, 0, 10, 10);
        return 0;
    });
    ASSERT_EQ(turned.CreateBMPCanvas(4, 8, nullptr), 0);
    EXPECT_EQ(turned.Ink(), (Pixels{{1, 7}, {1, 6}, {1, 5}, {0, 2}, {1, 2}, {0, 1}, {1, 1}}));

    TestCanvas failing(&handler, nullptr, 100.0, [](TestCanvas&, int, int) { return 5; });
    unsigned char* pixels = reinterpret_cast<unsigned char*>(&handler);
    EXPECT_NE(failing.CreateBMPCanvas(4, 4, &pixels), 0);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Error in GDIPaintCallback()"), std::string::npos);
    EXPECT_NE(failing.CreateBMPCanvas(0, 4, &pixels), 0);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Error in CreateDIBSection(memDC,0,4)"), std::string::npos);
}

class CaptionCanvas : public CQN_MemDC {
public:
    using CQN_MemDC::CQN_MemDC;
    int GDIPaintCallback(int w, int h) override
    {
        CQN_Rect rect;
        if (RotateMemDC(w, h, textWidth, &rect) != 0)
            return -1;
        int pw = 0, ph = 0;
        return PaintText(false, rect, &pw, &ph);
    }
    Pixels Ink() const
    {
        Pixels ink;
        for (int y = 0; y < CanvasHeight(); ++y)
            for (int x = 0; x < CanvasWidth(); ++x)
                if (CanvasPixel(x, y))
                    ink.insert({x, y});
        return ink;
    }
    int textWidth = 0;
};

TEST(GantrelMemDC, CaptionTextSizesAndRotation)
{
    CQN_ErrorHandler handler("test", nullptr);
    CSampleContents_Priv sample(&handler, "v");
    CTextCaptionInfo* caption = sample.TextCaptionInfo();
    caption->SetFontName("Arial");
    caption->SetCharHeight_mm(25.4 * 20 / 300.0); // 20 pixels at 300 ppi
    ASSERT_EQ(caption->AddLine("Screen 45\xB0", false), 0);
    ASSERT_EQ(caption->AddLine("<b>second</b> &amp; line", false), 0);

    int w = 0, h = 0;
    {
        CaptionCanvas dc(&handler, &sample, 300.0);
        ASSERT_EQ(dc.CalculateTextSize(&w, &h), 0);
    }
    EXPECT_GT(w, 60);
    EXPECT_GE(h, 40);

    Pixels flat, turned;
    for (int rotation : {0, 90, 180, 270}) {
        caption->SetRotation_deg(rotation);
        CaptionCanvas dc(&handler, &sample, 300.0);
        dc.textWidth = w;
        const bool quarter = rotation == 90 || rotation == 270;
        ASSERT_EQ(dc.CreateBMPCanvas(quarter ? h : w, quarter ? w : h, nullptr), 0) << rotation;
        if (rotation == 0)
            flat = dc.Ink();
        if (rotation == 180) {
            EXPECT_EQ(dc.Ink(), flat);
        }
        if (rotation == 90)
            turned = dc.Ink();
        if (rotation == 270) {
            EXPECT_EQ(dc.Ink(), turned);
        }
    }
    ASSERT_FALSE(flat.empty());
    Pixels expected;
    for (auto p : flat)
        expected.insert({p.second, w - 1 - p.first});
    EXPECT_EQ(turned, expected);

    CaptionCanvas dc(&handler, &sample, 300.0);
    CQN_Rect rect;
    EXPECT_NE(dc.RotateMemDC(10, 10, 0, &rect), 0);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Text Width too small"), std::string::npos);

    CaptionCanvas none(&handler, nullptr, 300.0);
    EXPECT_EQ(none.CalculateTextSize(&w, &h), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("No Text setup yet"), std::string::npos);

    // A height the drawing layer does not draw fails with the layer's reason after the text; the
    // largest it draws is 8192 pixels.
    EXPECT_DOUBLE_EQ(CQN_MemDC::LargestCharHeight_mm(300.0), 8192 * 25.4 / 300.0);
    for (const auto& [pixels, reason] : {std::pair<int, const char*>{8193, "font height above 8192 pixels"},
                                         std::pair<int, const char*>{0, "font height below one pixel"}}) {
        caption->SetCharHeight_mm(pixels * 25.4 / 300.0);
        CaptionCanvas big(&handler, &sample, 300.0);
        EXPECT_NE(big.CalculateTextSize(&w, &h), 0);
        const std::string errors = handler.GetErrorBuffer(true);
        EXPECT_NE(errors.find(std::string("Error in SetFont() (") + reason + ")"), std::string::npos) << errors;
    }
}

} // namespace

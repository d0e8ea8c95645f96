// The grid layout: cells, placement, caption sizes and positions, re-mapping of the grid, equal
// images and stagger; sizes worked out by hand from the stand-in measurer.
#include "SheetFixture.h"

#include <cmath>
#include <set>

using namespace GantrelTest;

namespace {

struct Box {
    double l, r, b, t;
};

Box BoxAt(CTestSheet& s, int position)
{
    Box x{};
    s.GetScreenSampleBounds(position, &x.l, &x.r, &x.b, &x.t, nullptr, nullptr);
    return x;
}

} // namespace

struct SheetLayout : SheetTest {
    void SetUp() override
    {
        SheetTest::SetUp();
        NewSheet(200, 300, 2540);
        Contone("a.ct", 254, 100, 50); // 10 x 5 mm
        Contone("b.ct", 254, 100, 50);
        Contone("c.ct", 254, 100, 50);
        Contone("d.ct", 254, 100, 50);
        Contone("A.CT", 254, 100, 50);
    }
    int Layout(const CTestSheet::CLayoutProperties& p) { return sheet->SetLayoutProperties(&p); }
};

TEST_F(SheetLayout, OneCellIsThePage)
{
    ASSERT_EQ(Layout(Bare(1, 1, 1)), 0) << Errors();
    ASSERT_EQ(Create(0, "a.ct"), 0) << Errors();
    const Box b = BoxAt(*sheet, 0);
    EXPECT_DOUBLE_EQ(b.l, 0.0);
    EXPECT_DOUBLE_EQ(b.r, 200.0);
    EXPECT_DOUBLE_EQ(b.b, 0.0);
    EXPECT_DOUBLE_EQ(b.t, 300.0);
    double sh = 0, sv = 0;
    sheet->GetScreenSampleBounds(0, nullptr, nullptr, nullptr, nullptr, &sh, &sv);
    EXPECT_DOUBLE_EQ(sh, 20.0); // stretched: 200 / 10 and 300 / 5
    EXPECT_DOUBLE_EQ(sv, 60.0);
    // Without captions anywhere the automatic size is 100 and no row has a character size.
    EXPECT_DOUBLE_EQ(sheet->AutoCharSize(), 100.0);
    EXPECT_DOUBLE_EQ(sheet->GetPositionRow(0).charSize, -1.0);
}

TEST_F(SheetLayout, EmptyPositionsTakeNoRoom)
{
    CTestSheet::CLayoutProperties p = Bare(1, 3, 0);
    p.hMargin_mm = 2.0;
    ASSERT_EQ(Layout(p), 0) << Errors();
    ASSERT_EQ(Create(0, "a.ct"), 0) << Errors();
    ASSERT_EQ(Create(2, "b.ct"), 0) << Errors();
    EXPECT_DOUBLE_EQ(BoxAt(*sheet, 0).l, 2.0);
    EXPECT_DOUBLE_EQ(BoxAt(*sheet, 0).r, 12.0);
    EXPECT_DOUBLE_EQ(BoxAt(*sheet, 2).l, 16.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(sheet->GetPositionRow(i).charSize, i == 1 ? 0.0 : -1.0) << i;
}

TEST_F(SheetLayout, CaptionSizes)
{
    const std::string long40(40, 'w');
    const struct {
        double width, height;
        int scaleToFit;
        const char* title;
        int textPosition;
        int chosen;
        double charSize, captionWidth, captionHeight, imageWidth, imageHeight;
    } cases[] = {
        // Above the 10 x 5 image: budget 300 * 0.1 - 1 = 29; 40 characters at 29 are 580 wide, cut
        // to the image width 10 first.
        {200, 300, 0, long40.c_str(), 1, 1, 29.0 * 10 / 580, 10.0, 29.0 * 10 / 580, 10.0, 5.0},
        // A square cell gives both placements the same size: above wins.
        {200, 200, 1, "ab", 0, 1, 19.0, 19.0, 19.0, 200.0, 200.0 - 19.0 - 1.0},
        // A wide cell: beside (turned, left) gives 29 against 9.
        {300, 100, 1, "ab", 0, 4, 29.0, 29.0, 29.0, 300.0 - 29.0 - 1.0, 100.0},
        // The caption too high for the budget is scaled to it: 2 lines of 9.5, 19 high, fit 19.
        {200, 200, 1, "ab\ncd", 1, 1, 9.5, 9.5, 19.0, 200.0, 200.0 - 19.0 - 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        NewSheet(c.width, c.height, 2540);
        ASSERT_EQ(Layout(Bare(1, 1, c.scaleToFit)), 0) << Errors();
        ASSERT_EQ(Create(0, "a.ct", c.title), 0) << Errors();
        if (c.textPosition != 0) {
            ASSERT_EQ(sheet->SetScreenSampleTextpos(0, c.textPosition), 0);
        }
        const CTestSheet_Priv::PositionRow& row = sheet->GetPositionRow(0);
        EXPECT_EQ(row.textPosition, c.chosen);
        EXPECT_NEAR(row.charSize, c.charSize, 1e-12);
        EXPECT_NEAR(row.captionWidth, c.captionWidth, 1e-12);
        EXPECT_NEAR(row.captionHeight, c.captionHeight, 1e-12);
        EXPECT_NEAR(row.imageWidth, c.imageWidth, 1e-12);
        EXPECT_NEAR(row.imageHeight, c.imageHeight, 1e-12);
        const CTextCaptionInfo& caption = *sheet->SampleAt(row.sample)->TextCaptionInfo();
        EXPECT_EQ(caption.GetRotation_deg(), c.chosen == 4 ? 270 : 0);
        EXPECT_DOUBLE_EQ(caption.GetCharHeight_mm(), row.charSize);
        const Box b = BoxAt(*sheet, 0);
        // The image starts below, or right of, its caption.
        EXPECT_NEAR(c.chosen == 1 ? b.b : b.l, (c.chosen == 1 ? c.captionHeight : c.captionWidth) + 1.0, 1e-12);
    }
}

TEST_F(SheetLayout, GrowingAndShrinkingTheGrid)
{
    ASSERT_EQ(Layout(Bare(2, 2)), 0) << Errors();
    const char* names[] = {"a.ct", "b.ct", "c.ct", "d.ct"};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Create(i, names[i], "t"), 0) << Errors();
    ASSERT_EQ(Layout(Bare(2, 3)), 0) << Errors();
    const char* grown[] = {"a.ct", "b.ct", "-", "c.ct", "d.ct", "-"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(NameAt(i), grown[i]) << i;

    // 1 x 6 to 1 x 4: the empty positions close up from the front.
    ASSERT_EQ(Layout(Bare(1, 6)), 0) << Errors();
    ASSERT_EQ(Layout(Bare(1, 4)), 0) << Errors();
    const char* shrunk[] = {"a.ct", "b.ct", "c.ct", "d.ct"};
    std::set<int> indices;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NameAt(i), shrunk[i]) << i;
        indices.insert(sheet->SampleIndexAt(i));
    }
    EXPECT_EQ(indices.size(), 4u);
    // Everything beyond the new size goes.
    ASSERT_EQ(Layout(Bare(1, 2)), 0) << Errors();
    EXPECT_EQ(NameAt(0), "a.ct");
    EXPECT_EQ(NameAt(1), "b.ct");
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 2);
}

TEST_F(SheetLayout, RefusedGridsAndRatios)
{
    ASSERT_EQ(Layout(Bare(2, 2)), 0) << Errors();
    for (auto [rows, cols] : {std::pair{-2, -3}, {40, 26}, {-1, 5}, {65536, 65536}}) {
        EXPECT_EQ(Layout(Bare(rows, cols)), -1) << rows << " x " << cols;
        EXPECT_NE(Errors().find("Invalid number of columns and/or rows"), std::string::npos);
        EXPECT_EQ(sheet->GetNumberOfScreenSamples(), 4);
    }
    EXPECT_EQ(Layout(Bare(25, 40)), 0) << Errors();
    EXPECT_EQ(sheet->GetNumberOfScreenSamples(), 1000);
    // No grid: taken, but not laid out.
    EXPECT_EQ(Layout(Bare(0, 3)), -1);
    handler.ClearErrors();
    CTestSheet::CLayoutProperties p = Bare(1, 1);
    p.vMargin_mm = std::nan("");
    EXPECT_EQ(Layout(p), -1);
    EXPECT_NE(Errors().find("not a number"), std::string::npos);
    p.vMargin_mm = 0.0;
    p.textSpaceRatio = 1.5;
    ASSERT_EQ(Layout(p), 0) << Errors();
    EXPECT_DOUBLE_EQ(sheet->GetLayoutProperties()->textSpaceRatio, 0.1);
}

TEST_F(SheetLayout, StaggerInColumnPairs)
{
    const struct {
        double ratio;
        double shift[4];
    } cases[] = {{-0.1, {0.1, 0.1, 2.5, 2.5}}, {0.1, {0.1, 1.3, 2.5, 3.7}}};
    for (const auto& c : cases) {
        CTestSheet::CLayoutProperties p = Bare(1, 4, 0);
        p.hMargin_mm = 1.0;
        p.staggerRatio = c.ratio;
        ASSERT_EQ(Layout(p), 0) << Errors();
        for (int i = 0; i < 4; ++i)
            if (sheet->IsScreenSampleEmpty(i)) {
                ASSERT_EQ(Create(i, "a.ct"), 0) << Errors();
            }
        ASSERT_EQ(Layout(p), 0) << Errors();
        for (int i = 0; i < 4; ++i) {
            const Box b = BoxAt(*sheet, i);
            EXPECT_NEAR(b.b, c.shift[i], 1e-12) << c.ratio << " column " << i;
            EXPECT_NEAR(b.t - b.b, 5.0, 1e-12);
        }
    }
}

TEST_F(SheetLayout, EqualImagesShareTheirCaptionBox)
{
    CTestSheet::CLayoutProperties p = Bare(1, 3, 1);
    ASSERT_EQ(Layout(p), 0) << Errors();
    ASSERT_EQ(Create(0, "a.ct", "ab"), 0) << Errors();
    ASSERT_EQ(Create(1, "A.CT", "abcdefgh\nx"), 0) << Errors(); // the same image, another spelling
    ASSERT_EQ(Create(2, "b.ct", "b"), 0) << Errors();
    EXPECT_EQ(sheet->ImageNames().size(), 2u);
    const auto& r0 = sheet->GetPositionRow(0);
    const auto& r1 = sheet->GetPositionRow(1);
    EXPECT_EQ(r0.imageGroup, r1.imageGroup);
    EXPECT_EQ(r0.textPosition, r1.textPosition);
    EXPECT_DOUBLE_EQ(r0.captionHeight, r1.captionHeight);
    EXPECT_DOUBLE_EQ(r0.imageHeight, r1.imageHeight);
    EXPECT_EQ(sheet->AutoLayout(), 0) << Errors();
    EXPECT_EQ(sheet->GetPositionRow(0).textPosition, sheet->GetPositionRow(1).textPosition);
}

TEST_F(SheetLayout, AutoLayoutByTextSizeType)
{
    // Cells of 100 x 100: budgets 9 both ways; 40 characters at 9 are 180 wide, cut to 100 at 5.
    const std::string long40(40, 'w');
    const struct {
        int sizeType;
        double first, second, automatic;
    } cases[] = {{0, 5.0, 5.0, 5.0}, {1, 9.0, 5.0, 5.0}, {2, 3.0, 3.0, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeType);
        NewSheet(200, 100, 2540);
        CTestSheet::CLayoutProperties p = Bare(1, 2, 1);
        p.textSizeType = c.sizeType;
        p.textSize_mm = 3.0;
        ASSERT_EQ(Layout(p), 0) << Errors();
        ASSERT_EQ(Create(0, "a.ct", "ab"), 0) << Errors();
        ASSERT_EQ(Create(1, "b.ct", long40.c_str()), 0) << Errors();
        ASSERT_EQ(sheet->AutoLayout(), 0) << Errors();
        EXPECT_EQ(sheet->GetPositionRow(0).textPosition, 1);
        EXPECT_EQ(sheet->GetPositionRow(1).textPosition, 1);
        EXPECT_NEAR(sheet->GetPositionRow(0).charSize, c.first, 1e-12);
        EXPECT_NEAR(sheet->GetPositionRow(1).charSize, c.second, 1e-12);
        EXPECT_NEAR(sheet->AutoCharSize(), c.automatic, 1e-12);
    }
}

// A plate of 1270 x 900 mm at 4000 ppi in 4 x 6 cells with captions a quarter of the cell high:
// measured at its first size a caption passed the drawing layer's largest font (8192 pixels,
// 52 mm here) and no sample could be made. The layout keeps the character height within that
// font as it keeps the width within the image: all 24 are made, every caption at a size the
// layer draws.
TEST_F(SheetLayout, PlateSizedCaptionsStayWithinTheLargestFont)
{
    sheet->SetLayoutMeasurer(nullptr);
    Contone("a.ct", 254, 100, 50);
    NewSheet(1270, 900, 4000);
    CTestSheet::CLayoutProperties p = Bare(4, 6, 2);
    p.textSpaceRatio = 0.25;
    p.hMargin_mm = p.vMargin_mm = 4.0;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    const double largest = 8192 * 25.4 / 4000;
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(Create(i, "a.ct", "Sample title"), 0) << i << ": " << Errors();
    EXPECT_EQ(sheet->GetNumberOfScreenSamples(), 24);
    for (int i = 0; i < 24; ++i) {
        const double c = sheet->GetPositionRow(i).charSize;
        EXPECT_GT(c, 0.0) << i;
        EXPECT_LE(c, largest) << i;
        EXPECT_LE(CTextCaptionInfo::MmToPixels(c, 4000), 8192) << i;
    }
    EXPECT_EQ(handler.GetWarningBuffer(), "");
}

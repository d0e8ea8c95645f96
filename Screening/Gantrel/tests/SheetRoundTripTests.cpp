// A sheet built as a user builds one: created, laid out with every band, filled with contone,
// bitmap, pattern-script and text samples, saved, loaded into a new sheet and saved again.
#include "SheetFixture.h"

#include "TsdItems.h"

#include <NumberText/NumberText.h>

#include <cstring>

using namespace GantrelTest;

namespace {

std::time_t FixedClock()
{
    return 1700000000;
}

constexpr const char* kPattern = "[general]\nversion = 1\ninfo = Lines\nwidth_mm = 50\nheight_mm = 30\n"
                                 "[horizontal_variations]\ntype = angle_degrees\nnum_Repetitions = 6\ndelta = 15\n";

struct Row {
    std::string name, caption;
    int textPosition;
    double charSize, captionWidth, captionHeight, l, r, b, t, sh, sv;
};

std::vector<Row> Rows(CTestSheet_Priv& s)
{
    std::vector<Row> rows;
    for (int i = 0; i < s.GetNumberOfScreenSamples(); ++i) {
        const CTestSheet_Priv::PositionRow& p = s.GetPositionRow(i);
        Row r{};
        const char* name = s.GetScreenSampleImageName(i);
        r.name = name != nullptr ? name : "-";
        r.caption = s.GetScreenSampleTextLine(i, -1, true);
        r.textPosition = p.textPosition;
        r.charSize = p.charSize;
        r.captionWidth = p.captionWidth;
        r.captionHeight = p.captionHeight;
        s.GetScreenSampleBounds(i, &r.l, &r.r, &r.b, &r.t, &r.sh, &r.sv);
        rows.push_back(r);
    }
    return rows;
}

} // namespace

struct SheetRoundTrip : SheetTest {
    Gantrel::ClockFunction previous = nullptr;
    void SetUp() override
    {
        SheetTest::SetUp();
        previous = Gantrel::SetClock(&FixedClock);
    }
    void TearDown() override { Gantrel::SetClock(previous); }
    std::vector<Row> BuildSaveLoadSave(Gantrel::CLayoutMeasurer* layoutMeasurer);
};

// Builds, saves, loads and saves again with the measurer (null: the library's); the rows of the
// built sheet.
std::vector<Row> SheetRoundTrip::BuildSaveLoadSave(Gantrel::CLayoutMeasurer* layoutMeasurer)
{
    sheet->SetLayoutMeasurer(layoutMeasurer);
    Contone("QN_Logo.ct", 254, 400, 200);
    Contone("TestSheetFooter.ct", 254, 200, 20);
    Contone("TestSheetMargin.ct", 254, 20, 200);
    Contone("Slur_Impression_v.ct", 254, 80, 40);
    Contone("Slur_Impression_v_mir.ct", 254, 80, 40);
    Contone("tone.ct", 254, 300, 200);
    WriteBmp(dir / "tile.bmp", 256, 128);
    WriteBytes(dir / "chart.met", kPattern);

    EXPECT_EQ(sheet->CreateNewTestSheet(Folder().c_str(), "user"), 0) << Errors();
    CTestSheet::CLayoutProperties p = *sheet->GetLayoutProperties();
    p.nRows = 2;
    p.nCols = 3;
    p.headerHeight_mm = 24.0;
    p.footerHeight_mm = 8.0;
    p.marginWidth_mm = 4.0;
    p.grabHeight_mm = 2.0;
    p.cornerImageSize_mm = 6.0;
    p.scaleToFit = 0;
    p.textSizeType = 2;
    p.textSize_mm = 2.5;
    p.staggerRatio = -0.01;
    const std::string title = "Press test\nline two";
    EXPECT_EQ(sheet->ChangeTestSheet(0, Folder().c_str(), "user", &title, Folder().c_str(), 210, 297, 2540, 0, 0, 0,
                                     1, &p),
              0)
        << Errors();
    EXPECT_EQ(Create(0, "tone.ct", "Contone 45"), 0) << Errors();
    EXPECT_EQ(Create(1, "tile.bmp", "Bitmap"), 0) << Errors();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Create(2, "chart.met", "Pattern"), 0) << Errors();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Create(3, "", "Only text\nsecond"), 0) << Errors();
    EXPECT_EQ(sheet->SetScreenSampleTextpos(0, 2), 0) << Errors();
    EXPECT_EQ(sheet->SetScreenSampleScale(1, 2.0, 2.0), 0) << Errors();
    EXPECT_EQ(sheet->GenerateTSDFile(Folder().c_str(), "user"), 0) << Errors();
    const std::string first = ReadBytes(dir / "user.tsd");
    const std::vector<Row> before = Rows(*sheet);
    EXPECT_NE(first.find("IsCornerImageSample = 5"), std::string::npos);
    EXPECT_NE(first.find("IsFooterSample = 1"), std::string::npos);
    EXPECT_NE(first.find("ScreenSampleIndex = 3"), std::string::npos);

    std::unique_ptr<CTestSheet_Priv> loaded(static_cast<CTestSheet_Priv*>(CTestSheet::Create(&handler, "V1")));
    loaded->SetLayoutMeasurer(layoutMeasurer);
    EXPECT_EQ(loaded->LoadTestSheet(Folder().c_str(), "user.tsd", nullptr, 0), 0) << Errors();
    EXPECT_EQ(loaded->GenerateTSDFile(Folder().c_str(), "user"), 0) << Errors();
    EXPECT_EQ(ReadBytes(dir / "user.tsd"), first);
    const std::vector<Row> after = Rows(*loaded);
    EXPECT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].caption, before[i].caption);
        EXPECT_EQ(after[i].textPosition, before[i].textPosition);
        EXPECT_DOUBLE_EQ(after[i].charSize, before[i].charSize);
        EXPECT_DOUBLE_EQ(after[i].captionWidth, before[i].captionWidth);
        EXPECT_DOUBLE_EQ(after[i].captionHeight, before[i].captionHeight);
        EXPECT_NEAR(after[i].l, before[i].l, 1e-9);
        EXPECT_NEAR(after[i].r, before[i].r, 1e-9);
        EXPECT_NEAR(after[i].b, before[i].b, 1e-9);
        EXPECT_NEAR(after[i].t, before[i].t, 1e-9);
        EXPECT_DOUBLE_EQ(after[i].sh, before[i].sh);
    }
    EXPECT_EQ(loaded->GetTestSheetTitle(), title);
    EXPECT_EQ(loaded->SheetData().GetNumberOfSamples(), sheet->SheetData().GetNumberOfSamples());
    if (const char* keep = std::getenv("GANTREL_KEEP_SHEET"))
        WriteBytes(keep, first);
    return before;
}

TEST_F(SheetRoundTrip, BuiltSavedLoadedAndSavedAgain)
{
    const std::vector<Row> rows = BuildSaveLoadSave(&measurer);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3].name, "");
    EXPECT_EQ(rows[3].caption, "Only text\nsecond");
    EXPECT_EQ(rows[0].textPosition, 2);
    EXPECT_DOUBLE_EQ(rows[1].sh, 2.0);
}

// The same sheet measured through FreeType with Liberation Sans: its rows against the layout
// kept in the golden file (regenerate with GANTREL_WRITE_GOLDEN=<file>).
TEST_F(SheetRoundTrip, LayoutGoldenWithTheTextCanvas)
{
    const std::vector<Row> rows = BuildSaveLoadSave(nullptr);
    std::string text;
    for (const Row& r : rows)
        text += NumberText::format("%s|%d|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f\n", r.name.c_str(),
                                   r.textPosition, r.charSize, r.captionWidth, r.captionHeight, r.l, r.r, r.b, r.t,
                                   r.sh, r.sv);
    if (const char* out = std::getenv("GANTREL_WRITE_GOLDEN"))
        WriteBytes(out, text);
    EXPECT_EQ(text, ReadBytes(std::string(GANTREL_TEST_DATA) + "/user_sheet_layout.golden"));
}

// The caption measurer of the library through the text canvas: Liberation Sans (for "Arial")
// advances 'a' and 'b' by 1139 / 2048 of the pixel height each (the font's own metrics).
TEST(GantrelCaptionMeasure, LiberationSansAdvances)
{
    CQN_ErrorHandler handler("GANTREL");
    CSampleContents_Priv sample(&handler, "V1");
    sample.TextCaptionInfo()->TextCaptionInfo_SetDefaults();
    ASSERT_EQ(sample.TextCaptionInfo()->AddText("ab\nab", true, false), 0);
    sample.TextCaptionInfo()->SetCharHeight_mm(10.0); // 1000 pixels at 2540 ppi
    double width = 0, height = 0;
    ASSERT_EQ(Gantrel::DefaultLayoutMeasurer().MeasureCaption(handler, sample, 2540.0, width, height), 0)
        << handler.GetErrorBuffer(true);
    const double expected = 2.0 * 1139.0 / 2048.0 * 1000.0 * 25.4 / 2540.0;
    EXPECT_NEAR(width, expected, 2 * 25.4 / 2540.0) << width;
    // Lines follow at ascender + descender + line gap: (1854 + 434 + 67) / 2048 of the height.
    EXPECT_NEAR(height, 2.0 * 2355.0 / 2048.0 * 10.0, 2 * 25.4 / 2540.0) << height;
}

// The test sheet object: defaults, accessors of empty and occupied positions, the text helpers,
// and the bands around the grid.
#include "SheetFixture.h"
#include "TestSheetText.h"

#include <Kovaterm/ScrResMgr.h>

#include <cmath>
#include <cstring>

using namespace GantrelTest;

TEST_F(SheetTest, NewSheetDefaults)
{
    for (const char* root : {static_cast<const char*>(nullptr), "/data/tamblor"}) {
        EnvScope env("XJ_DATA_TAMBLOR", root);
        EnvScope home("HOME", "/home/user");
        std::unique_ptr<CTestSheet> s(CTestSheet::Create(&handler, nullptr));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsValid());
        EXPECT_EQ(s->GetNumberOfScreenSamples(), 1);
        EXPECT_TRUE(s->HasScreenSamplePositions());
        EXPECT_STREQ(s->GetRulingUnits(), "lpi");
        EXPECT_EQ(s->GetForceSolid(), 1);
        EXPECT_STREQ(s->GetTestSheetTitle(), "");
        ASSERT_NE(s->GetTIFFOutputFileSpecs(), nullptr);
        EXPECT_EQ(s->GetLENOutputFileSpecs(), nullptr);
        EXPECT_STREQ(s->GetOutputFileSpecs()->GetOutputFileName(),
                     root != nullptr ? "/data/tamblor/output/output.TIF" : "/home/user/output/output.TIF");
        const CTestSheet::CLayoutProperties& p = *s->GetLayoutProperties();
        EXPECT_STREQ(p.sizeUnits, "mm");
        EXPECT_EQ(p.nRows * p.nCols, 1);
        EXPECT_DOUBLE_EQ(p.headerHeight_mm, 20.0);
        EXPECT_DOUBLE_EQ(p.textSpaceRatio, 0.1);
        EXPECT_EQ(p.scaleToFit, 2);
        EXPECT_DOUBLE_EQ(p.hMargin_mm, 4.0);
        EXPECT_DOUBLE_EQ(p.textSize_mm, 5.0);
        EXPECT_EQ(p.keepEqualImagesSameSize, 1);
        EXPECT_EQ(s->GetErrorHandler(), &handler);
    }
    EXPECT_FALSE(handler.InError());
}

TEST_F(SheetTest, ALongOutputRootIsKeptWhole)
{
    const std::string root = "/" + std::string(600, 'r');
    EnvScope env("XJ_DATA_TAMBLOR", root.c_str());
    std::unique_ptr<CTestSheet> s(CTestSheet::Create(&handler, "V"));
    EXPECT_EQ(std::string(s->GetOutputFileSpecs()->GetOutputFileName()), root + "/output/output.TIF");
}

TEST_F(SheetTest, RulingAtTheOutputResolution)
{
    NewSheet(200, 300, 2000);
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 1)), 0) << Errors();
    Contone("a.ct", 200, 8, 4);
    ASSERT_EQ(Create(0, "a.ct", "title"), 0) << Errors();
    sheet->GetScreenSample(0)->GetBasicParams()->ruling = 240.0;
    sheet->GetScreenSample(0)->GetBasicParams()->angle = 15.0;
    EXPECT_DOUBLE_EQ(sheet->GetScreenSampleRuling(0), 120.0);
    EXPECT_DOUBLE_EQ(sheet->GetScreenSampleAngle(0), 15.0);
    std::string expected;
    ScrResMgr::getBasicScreenInfo("c", "Circular", 15.0, 240.0, 2000.0, "lpi", 259, expected);
    EXPECT_EQ(sheet->GetScreenSampleScreenInfo(0), expected);
    EXPECT_EQ(sheet->GetScreenSampleTitleText(0), "title");
    EXPECT_EQ(sheet->GetScreenSampleNumberOfTextLines(0, false), 1);

    // A failed format change leaves no description: every sample accessor answers empty.
    EXPECT_NE(sheet->ChangeOutputFileFormat(5), 0);
    EXPECT_FALSE(sheet->IsValid());
    EXPECT_DOUBLE_EQ(sheet->GetScreenSampleRuling(0), 0.0);
    EXPECT_DOUBLE_EQ(sheet->GetOutputResolution(), 0.0);
    EXPECT_EQ(sheet->GetTIFFOutputFileSpecs(), nullptr);
    handler.ClearErrors();
    EXPECT_EQ(sheet->SetOutputFileFormat(1, "/out", "x"), 0);
    EXPECT_TRUE(sheet->IsValid());
    EXPECT_NE(sheet->GetLENOutputFileSpecs(), nullptr);
}

TEST_F(SheetTest, PositionsOutsideTheGridAreEmpty)
{
    NewSheet();
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(2, 2)), 0) << Errors();
    Contone("a.ct", 200, 8, 4);
    for (int p = 0; p < 4; ++p)
        ASSERT_EQ(Create(p, "a.ct", "t"), 0) << Errors();
    for (int position : {-1, 4, 1000, -7}) {
        SCOPED_TRACE(position);
        EXPECT_TRUE(sheet->IsScreenSampleEmpty(position));
        EXPECT_EQ(sheet->GetScreenSample(position), nullptr);
        EXPECT_EQ(sheet->GetScreenSampleImageName(position), nullptr);
        EXPECT_DOUBLE_EQ(sheet->GetScreenSampleAngle(position), 0.0);
        EXPECT_DOUBLE_EQ(sheet->GetScreenSampleRuling(position), 0.0);
        EXPECT_EQ(sheet->GetScreenSampleScreenInfo(position), "");
        EXPECT_EQ(sheet->GetScreenSampleInfoText(position), "Sample Index=" + std::to_string(position) + ", [EMPTY]");
        EXPECT_EQ(sheet->GetScreenSampleAutoScreenInfoFlags(position), -1);
        EXPECT_EQ(sheet->SetScreenSampleAutoText(position, 259), 0);
        EXPECT_EQ(sheet->GetScreenSampleNumberOfTextLines(position, true), 0);
        EXPECT_EQ(sheet->GetScreenSampleTextLine(position, -1, true), "");
        EXPECT_EQ(sheet->GetScreenSampleAutoText(position, true), "");
        EXPECT_EQ(sheet->GetScreenSampleTitleText(position), "");
        EXPECT_EQ(sheet->GetSampleContentsEffectParameters(position), nullptr);
        CorvaneCurveParameters curve;
        EXPECT_EQ(sheet->GetSampleCurveInfo(position, &curve), -1);
        int apply = 7;
        EXPECT_EQ(sheet->GetSampleCurveInfo(position, &apply, nullptr, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(apply, 7);
        int w = 3;
        EXPECT_EQ(sheet->GetScreenSampleImageSize(position, 2540, &w, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(w, 3);
        std::string description;
        EXPECT_EQ(sheet->GetScreenSampleDescription(position, &description, "mm"), 0);
        EXPECT_EQ(description, "Empty Sample");
        double cw = 9.0, ch = 9.0, f = 9.0;
        EXPECT_EQ(sheet->GetScreenSampleTextBounds(position, &cw, &ch, &f), 0);
        EXPECT_DOUBLE_EQ(cw + ch + f, 27.0);
        double l = 5, r = 5, b = 5, t = 5, sh = 5, sv = 5;
        sheet->GetScreenSampleBounds(position, &l, &r, &b, &t, &sh, &sv);
        EXPECT_DOUBLE_EQ(l + r + b + t, 0.0);
        EXPECT_DOUBLE_EQ(sh, 1.0);
        EXPECT_DOUBLE_EQ(sv, 1.0);
    }
    EXPECT_FALSE(handler.InError());
    // Inside the grid the same accessors answer.
    EXPECT_NE(sheet->GetScreenSample(3), nullptr);
    EXPECT_NE(sheet->GetSampleContentsEffectParameters(3), nullptr);
    EXPECT_EQ(sheet->GetSampleCurveInfo(3, nullptr), 0);
}

TEST_F(SheetTest, RulingUnitsAreCut)
{
    const std::string units(40, 'u');
    sheet->SetRulingUnits(units.c_str());
    EXPECT_EQ(std::string(sheet->GetRulingUnits()), std::string(31, 'u'));
    sheet->SetRulingUnits(nullptr);
    EXPECT_STREQ(sheet->GetRulingUnits(), "");
}

TEST_F(SheetTest, VersionMacroOfTheHeader)
{
    for (const char* version : {static_cast<const char*>(nullptr), "V7.2"}) {
        std::unique_ptr<CTestSheet_Priv> s(static_cast<CTestSheet_Priv*>(CTestSheet::Create(&handler, version)));
        s->SetLayoutMeasurer(&measurer);
        ASSERT_EQ(s->CreateNewTestSheet(Folder().c_str(), "versions"), 0) << Errors();
        const CSampleContents_Priv* logo = s->SampleAt(s->HeaderLogoRef());
        ASSERT_NE(logo, nullptr);
        const CTextCaptionInfo& c = *logo->TextCaptionInfo();
        ASSERT_EQ(c.GetNumberOfTextLines(), 4);
        EXPECT_EQ(c.GetRawTextLine(2), "{VERSION}");
        EXPECT_EQ(c.GetTextLine(2), version != nullptr ? version : "");
        EXPECT_EQ(c.GetTextLine(1), "output.TIF at 2540PPI");
        EXPECT_EQ(c.GetHAlignment(), 2);
        const CSampleContents_Priv* title = s->SampleAt(s->HeaderTitleRef());
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->IsTextSample());
        EXPECT_EQ(title->TextCaptionInfo()->GetTextLine(0), "versions");
    }
}

TEST(GantrelText, FormattingAndSystemErrors)
{
    const std::string longText(5000, 'x');
    EXPECT_EQ(Gantrel::FormatString("%s|%d|%.2f", longText.c_str(), 7, 0.5), longText + "|7|0.50");
    EXPECT_STREQ(Gantrel::SystemErrorText(2), ("Win System error 2: " + std::string(std::strerror(2))).c_str());
    const char* first = Gantrel::SystemErrorText(13);
    EXPECT_EQ(first, Gantrel::SystemErrorText(2)); // one shared buffer
}

// ---- Bands ------------------------------------------------------------------------------------------

namespace {

struct Bound {
    double l, r, b, t;
};

Bound BoundOf(const CSampleContents_Priv* s)
{
    const auto& b = s->GetBound_mm();
    return {b.left, b.right, b.bottom, b.top};
}

} // namespace

TEST_F(SheetTest, HeaderLogoAndTitle)
{
    // The logo image is 40 x 20 mm: aspect 0.5.
    Contone("QN_Logo.ct", 254, 400, 200);
    const struct {
        double header;
        double logoWidth, logoHeight;
        double titleLeft, titleTop, titleHeight;
    } cases[] = {
        {-15.0, 30.0, 15.0, 5.0 + 30.0, 4.0, 15.0}, // fixed logo height; the title between logo and its mirror
        {30.0, 20.0, 10.0, 5.0, 14.0, 20.0},         // limited to a third of the header; the title below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        NewSheet(200, 300, 2540);
        CTestSheet::CLayoutProperties p = Bare(1, 1);
        p.headerHeight_mm = c.header;
        p.hMargin_mm = p.vMargin_mm = 4.0;
        ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
        const Bound logo = BoundOf(sheet->SampleAt(sheet->HeaderLogoRef()));
        EXPECT_DOUBLE_EQ(logo.l, 5.0);
        EXPECT_DOUBLE_EQ(logo.r - logo.l, c.logoWidth);
        EXPECT_DOUBLE_EQ(logo.b, 4.0);
        EXPECT_DOUBLE_EQ(logo.t - logo.b, c.logoHeight);
        const Bound title = BoundOf(sheet->SampleAt(sheet->HeaderTitleRef()));
        EXPECT_DOUBLE_EQ(title.l, c.titleLeft);
        EXPECT_DOUBLE_EQ(title.r, 200.0 - c.titleLeft);
        EXPECT_DOUBLE_EQ(title.b, c.titleTop);
        EXPECT_DOUBLE_EQ(title.t - title.b, c.titleHeight);
        EXPECT_DOUBLE_EQ(sheet->HeaderBandHeight(), c.titleTop + c.titleHeight);
        // The logo caption ends at the right edge of the header (x0 = 5).
        const CTextCaptionInfo& caption = *sheet->SampleAt(sheet->HeaderLogoRef())->TextCaptionInfo();
        const double cs = caption.GetCharHeight_mm();
        std::size_t widest = 0;
        for (int i = 0; i < caption.GetNumberOfLines(); ++i)
            widest = std::max(widest, caption.GetLine(i, true).size());
        const double width = 0.5 * cs * static_cast<double>(widest);
        EXPECT_NEAR(caption.GetHBoundOffset_mm(), 200.0 - 5.0 - logo.r - width, 1e-9);
    }
}

// A font's lines are further apart than its character height: the logo's caption lines (date,
// output, versions) are sized so that all of them fit beside the logo within the header band.
TEST_F(SheetTest, HeaderLinesFitTheBand)
{
    struct SpacedMeasurer : Gantrel::CLayoutMeasurer {
        int MeasureCaption(CQN_ErrorHandler&, CSampleContents_Priv& sample, double, double& width,
                           double& height) override
        {
            const CTextCaptionInfo& c = *sample.TextCaptionInfo();
            std::size_t widest = 0;
            for (int i = 0; i < c.GetNumberOfLines(); ++i)
                widest = std::max(widest, c.GetLine(i, true).size());
            width = 0.5 * c.GetCharHeight_mm() * static_cast<double>(widest);
            height = 1.25 * c.GetCharHeight_mm() * c.GetNumberOfLines();
            return 0;
        }
    } spaced;
    sheet->SetLayoutMeasurer(&spaced);
    Contone("QN_Logo.ct", 254, 400, 200);
    for (const double header : {8.0, 12.0, 40.0, -8.0}) {
        SCOPED_TRACE(header);
        NewSheet(200, 300, 2540);
        CTestSheet::CLayoutProperties p = Bare(1, 1);
        p.headerHeight_mm = header;
        ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
        const Bound logo = BoundOf(sheet->SampleAt(sheet->HeaderLogoRef()));
        const CTextCaptionInfo& caption = *sheet->SampleAt(sheet->HeaderLogoRef())->TextCaptionInfo();
        ASSERT_EQ(caption.GetNumberOfLines(), 4);
        const double lines = 1.25 * caption.GetCharHeight_mm() * 4;
        EXPECT_LE(lines, logo.t - logo.b + 1e-9);
        EXPECT_LE(logo.b + lines, sheet->HeaderBandHeight() + 1e-9) << "lines beyond the band";
        // Lines that fit keep the largest size: 3 mm, or the logo's height shared by the lines.
        EXPECT_NEAR(caption.GetCharHeight_mm(), std::min(3.0 * 1.25, (logo.t - logo.b) / 4.0) / 1.25, 1e-9);
    }
}

TEST_F(SheetTest, HeaderSwitchedOffAndNearlyOff)
{
    NewSheet();
    CTestSheet::CLayoutProperties p = Bare(1, 1);
    p.headerHeight_mm = 0.000001;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    // Created by the setup, forgotten by the layout and gone after its clean-up.
    EXPECT_EQ(sheet->HeaderLogoRef(), -1);
    EXPECT_EQ(sheet->HeaderTitleRef(), -1);
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 0);
    EXPECT_DOUBLE_EQ(sheet->HeaderBandHeight(), 0.0);

    p.headerHeight_mm = 20.0;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 2);
    p.headerHeight_mm = 0.0;
    ASSERT_EQ(sheet->SetupTestSheetHeader(), 0);
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 0);
}

TEST_F(SheetTest, CornersMarginsAndFooter)
{
    Contone("Slur_Impression_v.ct", 254, 120, 50);     // 12 x 5 mm
    Contone("Slur_Impression_v_mir.ct", 254, 100, 50); // 10 x 5 mm
    EnvScope dot("KOVATERM_MARGINS_SCREEN_DOT", "E");
    EnvScope dotName("KOVATERM_MARGINS_SCREEN_DOTNAME", nullptr);
    EnvScope angle("KOVATERM_FOOTER_SCREEN_ANGLE", "7.5");
    NewSheet(200, 300, 2540);
    CTestSheet::CLayoutProperties p = Bare(1, 1, 1);
    p.cornerImageSize_mm = 5.0;
    p.marginWidth_mm = 6.0;
    p.footerHeight_mm = 10.0;
    p.grabHeight_mm = 3.0;
    p.hMargin_mm = p.vMargin_mm = 2.0;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    EXPECT_NE(sheet->CornerRef(0), -1);
    // The widest corner raises the size, and the layout keeps it.
    EXPECT_DOUBLE_EQ(sheet->GetLayoutProperties()->cornerImageSize_mm, 12.0);
    EXPECT_DOUBLE_EQ(sheet->LeftBandWidth(), 6.0 + 12.0 + 2.0);
    for (int ref : {sheet->LeftMarginRef(), sheet->RightMarginRef()}) {
        CSampleContents_Priv* margin = sheet->SampleAt(ref);
        ASSERT_NE(margin, nullptr);
        EXPECT_STREQ(margin->GetBasicParams()->dot, "E");
        EXPECT_STREQ(margin->GetBasicParams()->dotName, "E");
        EXPECT_EQ(margin->GetBoundType(), 1);
    }
    EXPECT_EQ(BoundOf(sheet->SampleAt(sheet->RightMarginRef())).l, 194.0);
    CSampleContents_Priv* footer = sheet->SampleAt(sheet->FooterRef());
    ASSERT_NE(footer, nullptr);
    EXPECT_DOUBLE_EQ(footer->GetBasicParams()->angle, 7.5);
    EXPECT_STREQ(footer->GetBasicParams()->dotName, "Circular");
    EXPECT_EQ(footer->GetTilingFlags(), 1);
    const Bound f = BoundOf(footer);
    EXPECT_DOUBLE_EQ(f.l, 20.0 + 2.0);
    EXPECT_DOUBLE_EQ(f.r, 200.0 - 2.0 - 20.0);
    EXPECT_DOUBLE_EQ(f.b, 300.0 - 2.0 - 10.0 - 3.0);
    EXPECT_DOUBLE_EQ(f.t, 300.0 - 2.0 - 3.0);
    EXPECT_DOUBLE_EQ(sheet->FooterBandHeight(), 14.0);
    // Bottom right corner: x from W - margin - size - 1, y from H - h - grab.
    const Bound corner = BoundOf(sheet->SampleAt(sheet->CornerRef(CTestSheet_Priv::kBottomRight)));
    EXPECT_DOUBLE_EQ(corner.l, 200.0 - 6.0 - 12.0 - 1.0);
    EXPECT_DOUBLE_EQ(corner.r - corner.l, 12.0);
    EXPECT_DOUBLE_EQ(corner.b, 300.0 - 5.0 - 3.0);
    EXPECT_DOUBLE_EQ(corner.t, 300.0 - 3.0);
}

TEST_F(SheetTest, TitleLogoOfOneCharacterIsNone)
{
    Contone("x", 254, 100, 100);
    NewSheet();
    CTestSheet::CLayoutProperties p = Bare(1, 1);
    p.headerHeight_mm = 20.0;
    std::strcpy(p.titleLogo, "x");
    ASSERT_EQ(sheet->SetupScreenSamplesLayout(&p, false, -1), 0) << Errors();
    ASSERT_EQ(sheet->SetupTestSheetHeader(), 0);
    const CSampleContents_Priv* title = sheet->SampleAt(sheet->HeaderTitleRef());
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->IsContoneSample());
    EXPECT_STREQ(title->GetImageName(), "");
}

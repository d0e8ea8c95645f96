// The life of a sheet: loading the sheet's own keys, saving them, copying and checking image
// files, cleaning up, format changes, scaling and the bitmap file name of the output; and a sheet
// built, saved and loaded as a user does.
#include "SheetFixture.h"

#include "TsdItems.h"

#include <Rodaven/Rodaven.h>
#include <TestSupport/NamedPipe.h>

#include <cstring>
#include <filesystem>

using namespace GantrelTest;
namespace fs = std::filesystem;

namespace {

std::string General(int nsamples)
{
    return "[general]\nversion = 2\nout_type = TIFF\nout_ppi = 2540\nout_width_mm = 200\nout_height_mm = 300\n"
           "nsamples = " +
           std::to_string(nsamples) + "\n";
}

std::string Sample(int n, const std::string& image, const std::string& extra)
{
    return "[sample" + std::to_string(n) + "]\nimgname = " + image + "\n" + extra;
}

} // namespace

struct SheetLife : SheetTest {
    int Load(const std::string& text, const char* name = "sheet.tsd")
    {
        WriteBytes(dir / name, text);
        return sheet->LoadTestSheet(Folder().c_str(), name, nullptr, 0);
    }
};

TEST_F(SheetLife, LayoutTopicOnLoading)
{
    Contone("a.ct", 254, 100, 50);
    Contone("QN_Logo.ct", 254, 400, 200);
    const struct {
        const char* layout;
        int result;
        int positions;
        double header;
        int sizeType;
        double logoHeight; // -1: no logo laid out
    } cases[] = {
        {"", 0, 0, -1.0, 0, -1.0},                                           // no nRows: loaded, not laid out
        {"nRows = 1\nnCols = 2\n", 0, 2, -1.0, 0, 1.0},                      // no header height: fixed 1 mm
        {"nRows = 1\nnCols = 1\nTextsizeType = 2\n", 0, 1, -1.0, 0, 1.0},    // no size for type 2
        {"nRows = 1\nnCols = 1\nTextsizeType = 2\nTextsize_mm = 3\n", 0, 1, -1.0, 2, 1.0},
        {"nRows = 1\nnCols = 1\nHeaderHeight_mm = 30\n", 0, 1, 30.0, 0, 10.0},
        {"nRows = 40\nnCols = 26\n", -1, 0, 0.0, 0, -1.0},
        {"nRows = -2\nnCols = -3\n", -1, 0, 0.0, 0, -1.0},
        {"nRows = 1\nnCols = 1\nHeaderHeight_mm = nan\n", -1, 0, 0.0, 0, -1.0}, // refused as the setter does
        {"nRows = 1\nnCols = 1\nStaggerRatio = -inf\n", -1, 0, 0.0, 0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string text = General(2) + "[layout]\n" + c.layout + Sample(0, "a.ct", "ScreenSampleIndex = 0\n") +
                                 Sample(1, "QN_Logo.ct", "IsHeaderLogoSample = 1\n");
        EXPECT_EQ(Load(text) == 0, c.result == 0) << Errors();
        handler.ClearErrors();
        EXPECT_EQ(sheet->GetNumberOfScreenSamples(), c.positions);
        if (c.result != 0) {
            EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 0);
            continue;
        }
        EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), c.positions == 0 ? 2 : 3);
        EXPECT_DOUBLE_EQ(sheet->GetLayoutProperties()->headerHeight_mm, c.header);
        EXPECT_EQ(sheet->GetLayoutProperties()->textSizeType, c.sizeType);
        if (c.logoHeight > 0) {
            const auto& b = sheet->SampleAt(sheet->HeaderLogoRef())->GetBound_mm();
            EXPECT_DOUBLE_EQ(b.top - b.bottom, c.logoHeight);
            EXPECT_EQ(NameAt(0), "a.ct");
        }
    }
}

TEST_F(SheetLife, SampleRolesOnLoading)
{
    const std::string text = General(4) + "[layout]\nnRows = 2\nnCols = 2\nHeaderHeight_mm = 0\n" +
                             Sample(0, "f.ct", "IsFooterSample = 1\nScreenSampleIndex = 0\n") +
                             Sample(1, "c.ct", "IsCornerImageSample = 6\nScreenSampleIndex = 1\n") +
                             Sample(2, "g.ct", "ScreenSampleIndex = 3\nTextPosition = 2\n") +
                             Sample(3, "h.ct", "ScreenSampleIndex = 4\n");
    ASSERT_EQ(Load(text), 0) << Errors();
    EXPECT_TRUE(sheet->IsScreenSampleEmpty(0)); // the footer only
    EXPECT_TRUE(sheet->IsScreenSampleEmpty(1)); // corner 6 ignored, and nothing else looked at
    EXPECT_EQ(NameAt(3), "g.ct");
    EXPECT_EQ(sheet->GetPositionRow(3).textPosition, 2);
    // The footer (height 0) and the sample outside the grid are not kept.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet->CornerRef(c), -1);
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 1);
}

TEST_F(SheetLife, LayoutTopicOnSaving)
{
    const struct {
        int sizeType;
        const char* titleLogo;
        bool hasSize, hasLogo;
    } cases[] = {{1, "", false, false}, {2, "L", true, false}, {0, "logo.ct", false, true}};
    for (const auto& c : cases) {
        NewSheet();
        CTestSheet::CLayoutProperties p = *sheet->GetLayoutProperties();
        p.textSizeType = c.sizeType;
        p.textSize_mm = 4.25;
        std::strcpy(p.titleLogo, c.titleLogo);
        p.titleLogoAlignment = 2;
        ASSERT_EQ(sheet->SetupScreenSamplesLayout(&p, false, -1), 0) << Errors();
        ASSERT_EQ(sheet->GenerateTSDFile(Folder().c_str(), "saved"), 0) << Errors();
        const std::string bytes = ReadBytes(dir / "saved.tsd");
        EXPECT_EQ(bytes.find("Textsize_mm") != std::string::npos, c.hasSize) << bytes;
        EXPECT_EQ(bytes.find("TitleLogo") != std::string::npos, c.hasLogo) << bytes;
        EXPECT_EQ(bytes.find("TitleLogoAlign = 2") != std::string::npos, c.hasLogo);
        EXPECT_NE(bytes.find("StaggerRatio = 0.00000\n"), std::string::npos);
        EXPECT_NE(bytes.find("CornerImageSize_mm = 0.000\n"), std::string::npos);
        EXPECT_NE(bytes.find("IsHeaderLogoSample = 1"), std::string::npos);
    }
}

TEST_F(SheetLife, CopyAllReferences)
{
    Contone("a.ct", 254, 100, 50);
    NewSheet();
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 2)), 0);
    ASSERT_EQ(Create(0, "a.ct", "one"), 0) << Errors();
    ASSERT_EQ(Create(1, "a.ct", "two"), 0) << Errors();
    const fs::path link = dir.path().parent_path() / (dir.path().filename().string() + "-link");
    fs::create_directory_symlink(dir.path(), link);
    const std::string before = ReadBytes(dir / "a.ct");
    for (const std::string& same : {Folder(), Folder() + "/", Folder() + "\\", Folder() + "/../" +
                                        dir.path().filename().string(), link.string()}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(sheet->CopyAllReferences(same.c_str()), 0) << same << Errors();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << same;
    }
    fs::remove(link);
    EXPECT_EQ(ReadBytes(dir / "a.ct"), before);

    const fs::path other = dir / "other";
    fs::create_directory(other);
    testing::internal::CaptureStdout();
    EXPECT_EQ(sheet->CopyAllReferences(other.string().c_str()), 0) << Errors();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("CopyFile"), out.rfind("CopyFile")) << out;
    EXPECT_EQ(ReadBytes(other / "a.ct"), before);
    EXPECT_FALSE(fs::exists(other / "a.ct.copy~"));

    // A copy that fails counts: the destination is a folder.
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked / "a.ct");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(sheet->CopyAllReferences(blocked.string().c_str()), -1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(Errors().find("NOT COPIED"), std::string::npos);
}

// A referenced image that is now a named pipe is not copied, and the copy never waits on it.
TEST_F(SheetLife, AReferenceThatIsANamedPipeIsNotCopied)
{
    Contone("a.ct", 254, 100, 50);
    NewSheet();
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 2)), 0);
    ASSERT_EQ(Create(0, "a.ct", "one"), 0) << Errors();
    fs::remove(dir / "a.ct");
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "a.ct"));
    const fs::path other = dir / "other";
    fs::create_directory(other);
    int copied = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool returned = TestSupport::returnsWithin(
        dir / "a.ct", [&] { copied = sheet->CopyAllReferences(other.string().c_str()); });
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(returned) << "the copy waits";
    EXPECT_EQ(copied, -1);
    EXPECT_FALSE(fs::exists(other / "a.ct"));
}

TEST_F(SheetLife, MissingImagesReport)
{
    NewSheet();
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(5, 8)), 0);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(Create(i, ("missing_image_" + std::to_string(i) + ".ct").c_str(), "t"), 0) << Errors();
    testing::internal::GetCapturedStdout();
    std::string report;
    int images = 0;
    EXPECT_EQ(sheet->CheckAllReferences(true, &report, &images), 40);
    EXPECT_EQ(images, 40);
    const std::size_t more = report.find("More...\n");
    ASSERT_NE(more, std::string::npos);
    EXPECT_EQ(more, report.rfind("More..."));
    EXPECT_EQ(more + 8, report.size());
    EXPECT_GE(more, 512u);
    EXPECT_LT(more, 512u + 100u);
    EXPECT_EQ(report.compare(0, 12, "\nSample 1:\t "), 0);
    EXPECT_NE(sheet->CopyAllReferences((dir / "x").string().c_str()), 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Could not copy image references:\n"), std::string::npos);
    EXPECT_NE(errors.find("More...\n"), std::string::npos);
}

TEST_F(SheetLife, CleanUpFormatsAndScaling)
{
    Contone("a.ct", 254, 100, 50);
    WriteBmp(dir / "b.bmp", 64, 32);
    NewSheet(100, 100, 2540);
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 3)), 0);
    // An empty sample left at a position is gone after the next layout pass.
    ASSERT_EQ(Create(2, nullptr), 0);
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 1);
    ASSERT_EQ(Create(0, "a.ct"), 0) << Errors();
    ASSERT_EQ(Create(1, "b.bmp"), 0) << Errors();
    EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 2);
    EXPECT_EQ(sheet->SampleIndexAt(2), -1);

    COutputFileSpecs* specs = sheet->GetOutputFileSpecs();
    EXPECT_EQ(sheet->ChangeOutputFileFormat(0), 0);
    EXPECT_EQ(sheet->GetOutputFileSpecs(), specs);

    // Same resolution, 1.5 times as wide: the bitmap keeps whole scales, the contone follows.
    ASSERT_EQ(sheet->ScaleTestSheet("", -1, 150, -1, false, 0, -1, -1, -1, -1, -1, -1, -1, false), 0) << Errors();
    double sh = 0;
    sheet->GetScreenSampleBounds(0, nullptr, nullptr, nullptr, nullptr, &sh, nullptr);
    EXPECT_DOUBLE_EQ(sh, 1.5);
    sheet->GetScreenSampleBounds(1, nullptr, nullptr, nullptr, nullptr, &sh, nullptr);
    EXPECT_DOUBLE_EQ(sh, 1.0);
    EXPECT_DOUBLE_EQ(sheet->GetOutputFileSpecs()->GetWidth_mm(), 150.0);

    // A sheet whose grid has no area cannot be scaled.
    CTestSheet::CLayoutProperties p = Bare(1, 3);
    p.marginWidth_mm = 80.0;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0);
    EXPECT_EQ(sheet->ScaleTestSheet("", -1, 200, -1, false, 0, -1, -1, -1, -1, -1, -1, -1, false), -1);
    EXPECT_NE(Errors().find("Invalid grid area"), std::string::npos);

    // The bitmap file of the output is named after it with ".map" for the format's extension.
    ASSERT_EQ(sheet->SetFullOutputFileName("/out/x.TIF/sheet.TIF", false), 0);
    EXPECT_EQ(sheet->MapFileName(true), "/out/x.map/sheet.map");
    EXPECT_EQ(sheet->MapFileName(false), "");
    ASSERT_EQ(sheet->ChangeOutputFileFormat(1), 0) << Errors();
    EXPECT_EQ(sheet->MapFileName(true), "/out/x.TIF/sheet.map");
    EXPECT_DOUBLE_EQ(sheet->GetOutputFileSpecs()->GetWidth_mm(), 150.0);
}

// A description whose page the sheet's setters refuse is refused on load, naming the item: a width
// of NaN once loaded as 0 and crashed the generator; a job rotation of 7 gave an unturned sheet.
TEST_F(SheetLife, PagesTheSettersRefuseAreRefusedOnLoading)
{
    Contone("a.ct", 254, 100, 50);
    const struct {
        const char* from;
        const char* to;
        const char* first;
    } cases[] = {
        {"out_width_mm = 200", "out_width_mm = nan",
         "ERROR (COutputFileSpecs_Priv::TSDRead_OutputInfo [1]): Invalid Width or Height (<general> <out_width_mm> "
         "nan)"},
        {"out_width_mm = 200", "out_width_mm = 1e308",
         "ERROR (COutputFileSpecs_Priv::TSDRead_OutputInfo [1]): Invalid Width or Height (<general> <out_width_mm> "
         "1e308)"},
        {"out_ppi = 2540", "out_ppi = 2540\nout_jobrot = 7",
         "ERROR (COutputFileSpecs_Priv::TSDRead_OutputInfo [3]): Invalid Job Rotation (<general> <out_jobrot> 7)"},
    };
    for (const auto& c : cases) {
        std::string text = General(1) + "[layout]\nnRows = 1\nnCols = 1\n" +
                           Sample(0, "a.ct", "caption_lines = 1\ncaption0 = a\nScreenSampleIndex = 0\n");
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        EXPECT_NE(Load(text), 0) << c.to;
        const std::string errors = Errors();
        EXPECT_EQ(errors.substr(0, errors.find('\n')), c.first) << errors;
        EXPECT_EQ(sheet->SheetData().GetNumberOfSamples(), 0);
        EXPECT_NE(sheet->GenerateOutput(nullptr, false, (dir / "out.tif").string().c_str(), false), 0);
        handler.ClearErrors();
    }
}

TEST_F(SheetLife, GenerateOutputReportsItsOwnRun)
{
    NewSheet();
    handler.SetError("earlier", 77, "an earlier failure");
    const int result = sheet->GenerateOutput(nullptr, false, nullptr, false);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 77);
}

TEST_F(SheetLife, SameImagesWithDifferentTextPositions)
{
    Contone("a.ct", 254, 100, 50);
    const std::string caption = "caption_lines = 1\ncaption0 = abc\n";
    const std::string text = General(2) + "[layout]\nnRows = 1\nnCols = 2\nHeaderHeight_mm = 0\nScaleToFit = 1\n" +
                             Sample(0, "a.ct", caption + "ScreenSampleIndex = 0\nTextPosition = 1\n") +
                             Sample(1, "a.ct", caption + "ScreenSampleIndex = 1\nTextPosition = 2\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(Load(text), 0) << Errors();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("WARNING: Same images with different textpos (index=1)\n"), std::string::npos) << out;
    const auto& r0 = sheet->GetPositionRow(0);
    const auto& r1 = sheet->GetPositionRow(1);
    EXPECT_EQ(r0.textPosition, 1);
    EXPECT_EQ(r1.textPosition, 2);
    // Beside the image: the caption is as wide as its text height, not the first one's box.
    EXPECT_DOUBLE_EQ(r1.captionWidth, r1.charSize);
}

TEST_F(SheetLife, HostTextPositionsOutsideTheTableAreAutomatic)
{
    Contone("a.ct", 254, 100, 50);
    NewSheet(200, 200, 2540);
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 1, 1)), 0);
    ASSERT_EQ(Create(0, "a.ct", "ab"), 0) << Errors();
    for (int textPosition : {9, -3, 5}) {
        ASSERT_EQ(sheet->SetScreenSampleTextpos(0, textPosition), 0) << Errors();
        EXPECT_EQ(sheet->GetPositionRow(0).textPosition, 1) << textPosition; // a square cell: above
        EXPECT_DOUBLE_EQ(sheet->GetPositionRow(0).charSize, 19.0);
    }
}

TEST_F(SheetLife, CopyFromTemplate)
{
    const fs::path tpl = dir / "templates";
    const fs::path target = dir / "new";
    fs::create_directories(tpl);
    fs::create_directories(target);
    WriteContone(tpl / "a.ct", 254, 100, 50);
    const std::string text = "[general]\nversion = 2\nout_type = LEN\nout_ppi = 2540\nout_width_mm = 200\n"
                             "out_height_mm = 300\nnsamples = 1\ntestsheet_name = \"\"\n[layout]\nnRows = 1\nnCols = 1\n"
                             "HeaderHeight_mm = 0\n" +
                             Sample(0, "a.ct", "ScreenSampleIndex = 0\n");
    WriteBytes(tpl / "tpl.tsd", text);
    testing::internal::CaptureStdout();
    ASSERT_EQ(sheet->CopyFromTestSheet(tpl.string().c_str(), "tpl.tsd", target.string().c_str()), 0) << Errors();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadBytes(target / "a.ct"), ReadBytes(tpl / "a.ct"));
    EXPECT_STREQ(sheet->GetTSDFileName(), "copy_tpl.tsd");
    EXPECT_EQ(fs::path(sheet->GetDataInPath()), target);
    EXPECT_STREQ(sheet->GetTestSheetTitle(), "copy_tpl.tsd");
    EXPECT_NE(sheet->GetLENOutputFileSpecs(), nullptr);
    EXPECT_EQ(NameAt(0), "a.ct");

    EXPECT_NE(sheet->CopyFromTestSheet(tpl.string().c_str(), "absent.tsd", target.string().c_str()), 0);
    EXPECT_NE(Errors().find("Could not load template absent.tsd \n"), std::string::npos);
}

TEST_F(SheetLife, ChangeAndScaleKeepPrintedSizes)
{
    Contone("a.ct", 254, 100, 50);
    WriteBmp(dir / "b.bmp", 64, 32);
    NewSheet(100, 100, 2540);
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 2)), 0);
    ASSERT_EQ(Create(0, "a.ct"), 0) << Errors();
    ASSERT_EQ(Create(1, "b.bmp"), 0) << Errors();
    // Half the resolution: the bitmap's scales halve, the contone's stay.
    const std::string title = "changed";
    CTestSheet::CLayoutProperties p = Bare(1, 2);
    ASSERT_EQ(sheet->ChangeTestSheet(0, nullptr, "renamed", &title, Folder().c_str(), 100, 100, 1270, 0, 0, 0, 0, &p),
              0)
        << Errors();
    double sh = 0, sv = 0;
    sheet->GetScreenSampleBounds(1, nullptr, nullptr, nullptr, nullptr, &sh, &sv);
    EXPECT_DOUBLE_EQ(sh, 0.5);
    EXPECT_DOUBLE_EQ(sv, 0.5);
    sheet->GetScreenSampleBounds(0, nullptr, nullptr, nullptr, nullptr, &sh, nullptr);
    EXPECT_DOUBLE_EQ(sh, 1.0);
    EXPECT_STREQ(sheet->GetTSDFileName(), "renamed.tsd");
    EXPECT_STREQ(sheet->GetTestSheetTitle(), "changed");
    EXPECT_EQ(sheet->GetForceSolid(), 0);
    EXPECT_DOUBLE_EQ(sheet->GetOutputResolution(), 1270.0);

    // Twice as wide, as high as before, keeping the contone's aspect: the smaller factor, 1.
    ASSERT_EQ(sheet->ScaleTestSheet("", -1, 200, -1, false, 0, -1, -1, -1, -1, -1, -1, -1, true), 0) << Errors();
    sheet->GetScreenSampleBounds(0, nullptr, nullptr, nullptr, nullptr, &sh, &sv);
    EXPECT_DOUBLE_EQ(sh, 1.0);
    EXPECT_DOUBLE_EQ(sv, 1.0);
    sheet->GetScreenSampleBounds(1, nullptr, nullptr, nullptr, nullptr, &sh, &sv);
    EXPECT_DOUBLE_EQ(sh, 1.0); // 0.5 * 2
    EXPECT_DOUBLE_EQ(sv, 0.5);
    EXPECT_DOUBLE_EQ(sheet->GetLayoutProperties()->hMargin_mm, 0.0);
}

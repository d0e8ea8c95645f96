// The generator run: sheets of bitmap samples written directly and turned, read back through
// libtiff and compared with the naive turn of the direct page; progress; the statistics bound.
#include "Generator.h"
#include "OutputFileSpecs_Priv.h"
#include "SheetFixture.h"
#include "TestSheetData.h"

#include "LenReader.h"

#include <tiffio.h>

#include <utility>
#include <vector>

namespace {

using GantrelTest::SheetTest;
using Pixels = std::vector<std::vector<int>>; // [row][column]

Pixels ReadTiff(const std::string& path)
{
    Pixels out;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (t == nullptr)
        return out;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    std::vector<unsigned char> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
    for (std::uint32_t y = 0; y < h; ++y) {
        TIFFReadScanline(t, line.data(), y, 0);
        std::vector<int> row(w);
        for (std::uint32_t x = 0; x < w; ++x)
            row[x] = line[x / 8] >> (7 - x % 8) & 1;
        out.push_back(std::move(row));
    }
    TIFFClose(t);
    return out;
}

std::vector<std::pair<int, std::string>> g_progress;
void Record(int percent, const char* text)
{
    g_progress.emplace_back(percent, text != nullptr ? text : "");
}

struct GeneratorRun : SheetTest {
    const int W = 510, H = 330; // pixels at 2540 ppi
    void Build()
    {
        GantrelTest::WriteBmp(dir / "b.bmp", 64, 32);
        GantrelTest::WriteBmp(dir / "c.bmp", 40, 24);
        NewSheet(W * 0.01, H * 0.01, 2540.0);
        ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(1, 2)), 0) << Errors();
        ASSERT_EQ(Create(0, "b.bmp"), 0) << Errors();
        ASSERT_EQ(Create(1, "c.bmp"), 0) << Errors();
    }
    Pixels Generate(int rotation, int mirror, const std::string& name)
    {
        COutputFileSpecs_Priv* specs = sheet->GetOutputFileSpecs();
        EXPECT_EQ(specs->SetGeneralOutputFileSpecs(W * 0.01, H * 0.01, 2540.0, rotation, mirror, 0), 0);
        const std::string path = (dir / "out" / name).string();
        g_progress.clear();
        EXPECT_EQ(sheet->GenerateOutput(Record, false, path.c_str(), false), 0) << Errors();
        EXPECT_EQ(specs->GetJobRotation(), 0);
        return ReadTiff(sheet->GetOutputFileSpecs()->GetOutputFileName());
    }
};

} // namespace

TEST_F(GeneratorRun, TurnedAndMirroredOutputsAreTheNaiveTurnOfTheDirectPage)
{
    Build();
    const Pixels direct = Generate(0, 0, "direct.TIF");
    ASSERT_EQ(direct.size(), static_cast<std::size_t>(H));
    ASSERT_EQ(direct[0].size(), static_cast<std::size_t>(W));
    int ink = 0;
    for (const auto& row : direct)
        for (int p : row)
            ink += p;
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, W * H);
    // The page store's tiles in memory, and all in its temporary file.
    for (const char* budget : {static_cast<const char*>(nullptr), "0"}) {
        for (int rotation = 0; rotation < 4; ++rotation)
            for (int mirror = 0; mirror < 2; ++mirror) {
                if (rotation == 0 && mirror == 0)
                    continue;
                GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", budget);
                SCOPED_TRACE(testing::Message() << "rotation " << rotation << " mirror " << mirror << " budget "
                                                << (budget != nullptr ? budget : "default"));
                const Pixels out = Generate(rotation, mirror, "turned.TIF");
                const bool turned = rotation % 2 == 1;
                ASSERT_EQ(out.size(), static_cast<std::size_t>(turned ? W : H));
                ASSERT_EQ(out[0].size(), static_cast<std::size_t>(turned ? H : W));
                const int OW = turned ? H : W;
                for (int Y = 0; Y < static_cast<int>(out.size()); ++Y)
                    for (int X = 0; X < OW; ++X) {
                        const int Xs = mirror ? OW - 1 - X : X; // the writer mirrors the turned row
                        int x = 0, y = 0;
                        switch (rotation) {
                        case 0: x = Xs; y = Y; break;
                        case 1: x = Y; y = H - 1 - Xs; break;
                        case 2: x = W - 1 - Xs; y = H - 1 - Y; break;
                        default: x = W - 1 - Y; y = Xs; break;
                        }
                        ASSERT_EQ(out[Y][X], direct[y][x]) << "(" << X << ", " << Y << ")";
                    }
            }
    }
}

// A page store that cannot keep its tiles (no temporary folder) fails the turned run with its
// message; no output is written and the older one stays.
TEST_F(GeneratorRun, AFailedPageStoreFailsTheTurnedRun)
{
    Build();
    Generate(0, 0, "kept.TIF");
    const std::string path = sheet->GetOutputFileSpecs()->GetOutputFileName();
    const std::string before = GantrelTest::ReadBytes(path);
    ASSERT_FALSE(before.empty());
    COutputFileSpecs_Priv* specs = sheet->GetOutputFileSpecs();
    ASSERT_EQ(specs->SetGeneralOutputFileSpecs(W * 0.01, H * 0.01, 2540.0, 1, 0, 0), 0);
    int result = 0;
    {
        GantrelTest::EnvScope budget("HALVORN_TLP_SPILL_BYTES", "0");
        GantrelTest::EnvScope tmp("TMPDIR", (dir / "missing").string().c_str());
        result = sheet->GenerateOutput(nullptr, false, path.c_str(), false);
    }
    EXPECT_EQ(result, -1);
    const std::string errors = handler.GetErrorBuffer();
    EXPECT_NE(errors.find("Could not create a temporary file in " + (dir / "missing").string()), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Error TLP_putrow() at row "), std::string::npos) << errors;
    EXPECT_NE(errors.find("CGantrel::RotateJobAndWrite"), std::string::npos) << errors;
    EXPECT_EQ(GantrelTest::ReadBytes(path), before);
    std::size_t files = 0;
    for (auto it = std::filesystem::directory_iterator(std::filesystem::path(path).parent_path());
         it != std::filesystem::directory_iterator(); ++it)
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(GeneratorRun, ProgressRisesWithItsTexts)
{
    Build();
    for (int rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        Generate(rotation, 0, "p.TIF");
        ASSERT_GE(g_progress.size(), 6u);
        EXPECT_EQ(g_progress[0], std::make_pair(0, std::string("Creating Image List...")));
        EXPECT_EQ(g_progress[1], std::make_pair(5, std::string("Creating Image List...")));
        EXPECT_EQ(g_progress[2], std::make_pair(5, std::string("Generating sample 1 of 2 ...")));
        EXPECT_EQ(g_progress.back().first, 100);
        int last = -1;
        bool rotating = false, writing = false;
        for (const auto& p : g_progress) {
            EXPECT_GE(p.first, last) << p.second;
            last = p.first;
            rotating = rotating || p.second.rfind("Rotating output row ", 0) == 0;
            writing = writing || p.second.rfind("Writing output row ", 0) == 0;
        }
        EXPECT_EQ(rotating, rotation != 0);
        EXPECT_TRUE(writing);
        const auto fifty = std::find_if(g_progress.begin(), g_progress.end(), [](auto& p) { return p.first == 50; });
        ASSERT_NE(fifty, g_progress.end());
        EXPECT_EQ(fifty->second, "Generating sample 2 of 2 ...");
        if (rotation != 0) {
            EXPECT_NE(std::find_if(g_progress.begin(), g_progress.end(), [](auto& p) { return p.first == 75; }),
                      g_progress.end());
        }
    }
}

TEST(GantrelGenerator, EmptySampleListHasNoValidData)
{
    TestSupport::TempDir dir;
    CQN_ErrorHandler handler("GANTREL");
    CTestSheetData samples(&handler, "V1");
    CTIFFOutputFileSpecs_Priv specs(&handler);
    specs.SetDefaults();
    ASSERT_EQ(specs.SetFullOutputFileName((dir / "empty.TIF").string().c_str(), false), 0);
    ASSERT_EQ(specs.SetGeneralOutputFileSpecs(5, 5, 2540.0, 0, 0, 0), 0);
    CGantrel generator(&handler);
    EXPECT_NE(generator.generate_output("", 0, samples, &specs, nullptr), 0);
    const std::string errors = handler.GetErrorBuffer();
    EXPECT_NE(errors.find("Testjob does not contain valid data"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.TIF"));
    EXPECT_EQ(generator.GetImageCount(), 0);
}

// A page of no pixel (a description made before its page was set) paints no image: the run fails
// before any row is touched, with the page's size.
TEST(GantrelGenerator, APageWithoutPixelsPaintsNothing)
{
    TestSupport::TempDir dir;
    CQN_ErrorHandler handler("GANTREL");
    CTestSheetData samples(&handler, "V1");
    int k = 0;
    ASSERT_EQ(samples.AddNewSample(&k), 0);
    samples.GetSample(static_cast<unsigned>(k))->TextCaptionInfo()->AddLine("text", false);
    CTIFFOutputFileSpecs_Priv specs(&handler);
    ASSERT_EQ(specs.SetOutputFileName(dir.str().c_str(), "page.tif"), 0);
    CGantrel generator(&handler);
    EXPECT_NE(generator.generate_output("", 1, samples, &specs, nullptr), 0);
    const std::string errors = handler.GetErrorBuffer();
    EXPECT_NE(errors.find("Empty output size (0 x 0 pixels)"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "page.TIF"));
}

// A caption the drawing layer cannot draw (characters above its largest font, or of less than a
// pixel after the layout) never stops a run: its sample is made without it, the page is the page
// without that caption, and a warning names the sample and why.
TEST_F(GeneratorRun, ACaptionThatCannotBeDrawnLeavesItsSampleMade)
{
    Build();
    sheet->SetLayoutMeasurer(nullptr);
    const std::string title = "Caption";
    ASSERT_EQ(sheet->SetScreenSampleTitle(0, title.c_str(), true), 0) << Errors();
    CTextCaptionInfo* caption = sheet->SampleAt(sheet->SampleIndexAt(0))->TextCaptionInfo();
    const struct {
        double charHeight;
        const char* warning;
    } cases[] = {
        {90.0, "Caption of sample 0 is too large (characters of 9000 pixels, at most 8192): the sample is made "
               "without it"},
        {0.001, "Caption of sample 0 is too long for its place (characters of less than one pixel): the sample is "
                "made without it"},
    };
    for (const auto& c : cases) {
        caption->SetCharHeight_mm(c.charHeight);
        const Pixels made = Generate(0, 0, "caption.tif");
        const std::string warnings = handler.GetWarningBuffer(true);
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        // The same page without the caption's lines.
        caption->ClearLines();
        const Pixels without = Generate(0, 0, "without.tif");
        ASSERT_FALSE(without.empty());
        EXPECT_EQ(made, without);
        ASSERT_EQ(sheet->SetScreenSampleTitle(0, title.c_str(), false), 0) << Errors();
    }
}

TEST_F(GeneratorRun, LenOutputCarriesTheScreenStatistics)
{
    Build();
    ASSERT_EQ(sheet->ChangeOutputFileFormat(1), 0) << Errors();
    COutputFileSpecs_Priv* specs = sheet->GetOutputFileSpecs();
    ASSERT_EQ(specs->SetGeneralOutputFileSpecs(W * 0.01, H * 0.01, 2540.0, 0, 0, 0), 0);
    const std::string path = (dir / "s.LEN").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(sheet->GenerateOutput(nullptr, false, path.c_str(), false), 0) << Errors();
    testing::internal::GetCapturedStdout();
    LenTest::LenImage image;
    std::string error;
    ASSERT_TRUE(LenTest::ReadLen(specs->GetOutputFileName(), image, error)) << error;
    ASSERT_EQ(image.tags.size(), 1u);
    const std::string& tag = image.tags[0].second;
    // Bitmap samples are collected under "CPP" when they ask for it, else the dummy line stands.
    EXPECT_TRUE(tag.rfind("COUNT=1\nLC=0.000000 A=0.000000 S=CPP COV=", 0) == 0 ||
                tag == std::string("COUNT=1\nLC=1.000000 A=0.000000 S=SOLID COV=0.000000 AREA=0,0,0,0\n") + '\0')
        << tag;
}

TEST(GantrelGenerator, StatisticsBoundInOutputOrientation)
{
    const struct {
        int rotation, mirror;
        int l, r, b, t;
    } cases[] = {
        {0, 0, 10, 30, 5, 15}, {0, 1, 70, 90, 5, 15}, {1, 0, 35, 45, 10, 30}, {1, 1, 5, 15, 10, 30},
        {2, 0, 70, 90, 35, 45}, {2, 1, 10, 30, 35, 45}, {3, 0, 5, 15, 70, 90}, {3, 1, 35, 45, 70, 90},
    };
    for (const auto& c : cases) {
        int l = 10, r = 30, b = 5, t = 15; // on a page of 100 x 50 pixels
        CGantrel::OrientBound(l, r, b, t, 100, 50, c.rotation, c.mirror);
        EXPECT_EQ(std::vector<int>({l, r, b, t}), std::vector<int>({c.l, c.r, c.b, c.t}))
            << c.rotation << " " << c.mirror;
    }
}

// The image list has 2000 slots: one sample added again and again fills 1999 of them before the
// limit stops it; a captioned sample (two images a time) fills all 2000 and never more.
TEST(GantrelGenerator, TooManyImages)
{
    TestSupport::TempDir dir;
    GantrelTest::WriteBmp(dir / "b.bmp", 16, 8);
    const struct {
        const char* caption;
        int filled;
    } cases[] = {{nullptr, 1999}, {"caption", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filled);
        CQN_ErrorHandler handler("GANTREL");
        CTestSheetData samples(&handler, "V1");
        int index = -1;
        ASSERT_EQ(samples.AddNewSample(&index), 0);
        CSampleContents_Priv* sample = samples.GetSample(static_cast<unsigned>(index));
        sample->LoadImageInfo(dir.str().c_str(), "b.bmp", false, 2540.0, -1);
        ASSERT_TRUE(sample->IsBitmapSample()) << handler.GetErrorBuffer(false);
        if (c.caption != nullptr)
            sample->TextCaptionInfo()->AddLine(c.caption, false);
        ASSERT_EQ(sample->IsImageWithCaption(), c.caption != nullptr);
        CGantrel generator(&handler);
        int result = 0, calls = 0;
        while ((result = generator.AddImageFromSample(samples, index, 2540.0)) == 0 && calls < 3000)
            ++calls;
        EXPECT_EQ(result, -1);
        EXPECT_EQ(generator.GetImageCount(), c.filled);
        EXPECT_NE(generator.GetImage(c.filled - 1), nullptr);
        const std::string expected =
            "Too many images. requested=" + std::to_string(c.filled) + ", maximum=2000";
        EXPECT_NE(handler.GetErrorBuffer(false).find(expected), std::string::npos) << handler.GetErrorBuffer(false);
        generator.ClearImageList();
        EXPECT_EQ(generator.GetImageCount(), 0);
        EXPECT_EQ(generator.GetImage(0), nullptr);
    }
}

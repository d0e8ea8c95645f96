// Samples: kinds by name, the contone resolution limit, image names, tone ranges, descriptions,
// information texts and the header readers of the sample images.
#include "ImageHeaders.h"
#include "SampleContents_Priv.h"
#include "TestFiles.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/ScreensContainer.h>
#include <Kovaterm/Morvilex.h>
#include <Kovaterm/ScrResMgr.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using GantrelTest::WriteBmp;
using GantrelTest::WriteBytes;
using GantrelTest::WriteContone;

namespace {

struct GantrelSamples : ::testing::Test {
    CQN_ErrorHandler handler{"GANTREL"};
    TestSupport::TempDir dir;
    std::unique_ptr<CSampleContents_Priv> Make() { return std::make_unique<CSampleContents_Priv>(&handler, "v"); }
    void SetUp() override
    {
        WriteContone(dir / "chart.ct", 200);
        WriteContone(dir / "hires.ct", 400);
        WriteBmp(dir / "tile.bmp", 40, 20);
        WriteBytes(dir / "Chart.Met", "[general]\nversion = 2\nwidth_mm = 25.4\nheight_mm = 50.8\n"
                                      "[horizontal_variations]\ntype = ANGLE_DEGREES\nnum_Repetitions = 3\n");
        WriteContone(dir / "a.b.ct", 200);
    }
};

} // namespace

TEST_F(GantrelSamples, KindsByName)
{
    const struct {
        const char* name;
        int kind;
        int includeABS;
        bool valid;
    } cases[] = {{"chart.ct", 2, 1, true},  {"Chart.Met", 4, 1, true}, {"tile.bmp", 3, 1, true},
                 {"TILE.BMP", 3, 1, true},  {"a.b.ct", 0, 0, true},    {".ct", 0, 0, true},
                 {"missing.ct", 2, 1, false}, {"", 0, 0, true}};
    for (const auto& c : cases) {
        auto s = Make();
        EXPECT_EQ(s->LoadImageInfo(dir.str().c_str(), c.name, true, 2540.0, -1), 0) << c.name;
        EXPECT_EQ(s->GetKind(), c.kind) << c.name;
        EXPECT_EQ(s->GetIncludeABSInfo(), c.includeABS) << c.name;
        EXPECT_EQ(s->IsValid(), c.valid) << c.name;
        handler.ClearErrors();
    }
    // A caption makes a sample without image kind a text sample at the next load.
    auto s = Make();
    s->TextCaptionInfo()->AddLine("title", false);
    s->LoadImageInfo(dir.str().c_str(), "a.b.ct", true, 2540.0, -1);
    EXPECT_TRUE(s->IsTextSample());
    EXPECT_FALSE(s->IsImageWithCaption());
    s->LoadImageInfo(dir.str().c_str(), "chart.ct", true, 2540.0, 0);
    EXPECT_TRUE(s->IsImageWithCaption());
    EXPECT_EQ(s->GetIncludeABSInfo(), 0);
}

TEST_F(GantrelSamples, SizesOfTheImageHeaders)
{
    auto s = Make();
    s->LoadImageInfo(dir.str().c_str(), "chart.ct", true, 2540.0, -1);
    EXPECT_EQ(s->GetWidth(), 8);
    EXPECT_EQ(s->GetHeight(), 4);
    EXPECT_DOUBLE_EQ(s->GetImageResolution(), 200.0);
    double wmm = 0.0;
    double hmm = 0.0;
    s->GetImageSize(2540.0, nullptr, nullptr, &wmm, &hmm);
    EXPECT_DOUBLE_EQ(wmm, 8 * 25.4 / 200.0);
    s->LoadImageInfo(dir.str().c_str(), "tile.bmp", true, 2540.0, -1);
    EXPECT_EQ(s->GetWidth(), 40);
    EXPECT_EQ(s->GetHeight(), 20);
    s->LoadImageInfo(dir.str().c_str(), "Chart.Met", true, 2540.0, -1);
    EXPECT_EQ(s->GetWidth(), 2540);
    EXPECT_EQ(s->GetHeight(), 5080);
    EXPECT_EQ(s->GetPatternDescription(), "WDV script\nAngle-NONE, 3X1 blocks");
    std::string text;
    s->GetDescription(2540.0, text, "mm");
    EXPECT_EQ(text, "WDV script\nAngle-NONE, 3X1 blocks");
}

TEST_F(GantrelSamples, ContoneResolutionLimit)
{
    auto s = Make();
    EXPECT_EQ(s->LoadImageInfo(dir.str().c_str(), "hires.ct", true, 2540.0, -1), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Invalid CT <hires.ct>: resolution 400DPI, maximum 306DPI"),
              std::string::npos);
    EXPECT_EQ(s->LoadImageInfo(dir.str().c_str(), "hires.ct", false, 2540.0, -1), 0);
    EXPECT_TRUE(s->IsValid());
    std::string text;
    s->GetDescription(2540.0, text, nullptr);
    EXPECT_EQ(text, "Level 0 Contone, illegal resolution 400DPI, maximum: 306DPI !");

    setenv("KOVATERM_MAXCTRESOL_DPI", "600", 1);
    auto wide = Make();
    unsetenv("KOVATERM_MAXCTRESOL_DPI");
    EXPECT_EQ(wide->LoadImageInfo(dir.str().c_str(), "hires.ct", true, 2540.0, -1), 0);
    EXPECT_DOUBLE_EQ(wide->GetMaxContoneResolution(), 600.0);
}

TEST_F(GantrelSamples, ImageNamesStayInsideTheDataFolder)
{
    std::filesystem::create_directories(dir / "sub");
    WriteContone(dir / "sub" / "in.ct", 200);
    const struct {
        const char* name;
        bool valid;
        const char* path;
    } cases[] = {{"sub\\in.ct", true, "sub/in.ct"}, {"sub/in.ct", true, "sub/in.ct"},
                 {"../chart.ct", false, "../chart.ct"}, {"sub/../chart.ct", false, "sub/../chart.ct"},
                 {"/etc/chart.ct", false, nullptr}, {"c:\\chart.ct", false, nullptr}};
    for (const auto& c : cases) {
        auto s = Make();
        s->LoadImageInfo((dir.str() + "  ").c_str(), c.name, true, 2540.0, -1);
        EXPECT_EQ(s->IsValid(), c.valid) << c.name;
        EXPECT_EQ(s->GetImageFolder(), dir.path().string());
        EXPECT_STREQ(s->GetImageName(), c.name);
        if (c.path != nullptr) {
            EXPECT_EQ(s->GetImagePath(), dir.path().string() + "/" + c.path);
        }
        std::string text;
        s->GetDescription(2540.0, text, "mm");
        if (!c.valid) {
            EXPECT_EQ(text, "Invalid pattern: " + s->GetImagePath()) << c.name;
        }
        handler.ClearErrors();
    }
}

TEST_F(GantrelSamples, DescriptionUnits)
{
    auto s = Make();
    s->LoadImageInfo(dir.str().c_str(), "tile.bmp", true, 254.0, -1);
    s->SetScale(2.0, 1.0);
    std::string text;
    s->GetDescription(254.0, text, "INCH");
    EXPECT_EQ(text, "Tiled Pattern\nTile size: 40 x 20 pix (0.2 x 0.1 inch)\nOutput size: 0.3 x 0.1 inch");
    s->GetDescription(254.0, text, "furlong");
    EXPECT_EQ(text, "Tiled Pattern\nTile size: 40 x 20 pix (4.0 x 2.0 mm)\nOutput size: 8.0 x 2.0 mm");
    s->LoadImageInfo(dir.str().c_str(), "chart.ct", true, 254.0, -1);
    s->GetDescription(254.0, text, "cm");
    EXPECT_EQ(text, "Level 0 Contone\nCT size: 0.1 x 0.1 cm, 200DPI\nOutput size: 0.2 x 0.1 cm");
}

TEST_F(GantrelSamples, ToneRanges)
{
    const struct {
        const char* name;
        int found;
        double low, high;
    } cases[] = {{"x_tonerange_5_95.ct", 1, 0.05, 0.95},
                 {"tonerange_950_990.ct", 1, 0.95, 0.99},
                 {"tonerange_50_50.ct", 0, -1.0, -1.0},
                 {"ab_5_95.ct", 0, -1.0, -1.0}};
    for (const auto& c : cases) {
        auto s = Make();
        s->LoadImageInfo(nullptr, c.name, false, 2540.0, -1);
        double low = 0.0;
        double high = 0.0;
        EXPECT_EQ(s->GetToneRange(low, high), c.found) << c.name;
        EXPECT_DOUBLE_EQ(low, c.low) << c.name;
        EXPECT_DOUBLE_EQ(high, c.high) << c.name;
        handler.ClearErrors();
    }
    auto shortName = Make();
    shortName->LoadImageInfo(nullptr, "tonerange_", false, 2540.0, -1);
    double low = 0.0;
    double high = 0.0;
    EXPECT_EQ(shortName->GetToneRange(low, high), 0);
}

TEST_F(GantrelSamples, AutomaticCurveLines)
{
    auto s = Make();
    s->LoadImageInfo(nullptr, "x_tonerange_5_95.ct", false, 2540.0, -1);
    std::string text;
    EXPECT_EQ(s->AutoTextCurveLines(0, text), 1);
    EXPECT_EQ(text, "\nToneRange: 5% to 95%");
    text.clear();
    EXPECT_EQ(s->AutoTextCurveLines(16, text), 0);
    s->LoadImageInfo(nullptr, "plain.ct", false, 2540.0, -1);
    s->GetCurveInfo()->SetParameters(true, 'D', 50, 0.04, 1.0);
    text.clear();
    EXPECT_EQ(s->AutoTextCurveLines(128, text), 1);
    EXPECT_EQ(text, "\nBump: 4.0%");
    text.clear();
    EXPECT_EQ(s->AutoTextCurveLines(0, text), 1);
    EXPECT_EQ(text, "\n" + s->GetCurveInfo()->GetShortName());
    handler.ClearErrors();
}

TEST_F(GantrelSamples, PatternParamsWithFlagZeroAreNotPerforated)
{
    CEffectGroup group(&handler);
    cellcenter_properties_t block{};
    block.ruling_multi = 2;
    block.start_point = 0.6;
    block.start_size = 0.02;
    block.end_point = 0.95;
    block.end_size = 0.15;
    block.quanta_end = 0.8;
    ASSERT_TRUE(group.ChangeCellCenterEffectParameter(&block));
    auto s = Make();
    s->GetPerforationParams()->SetPatternParams(0, nullptr, &group);
    EXPECT_FALSE(s->GetPerforationParams()->IsPerforated());
    s->GetPerforationParams()->SetPatternParams(1, nullptr, &group);
    EXPECT_TRUE(s->GetPerforationParams()->IsPerforated());
    EXPECT_EQ(s->GetPerforationParams()->GetPerforatedFlag(), 1);
}

TEST_F(GantrelSamples, InformationTextGoldens)
{
    auto s = Make();
    s->LoadImageInfo(nullptr, "chart.ct", false, 2540.0, -1);
    std::string text;
    handler.SetDebugLevel(0, 3);
    EXPECT_EQ(s->GetInfoText("", 2540.0, text), 4);
    EXPECT_EQ(text, " DotShape:\tc \n"
                    " Angle:\t45\xB0\n"
                    " Ruling:\t152 LPI at 2540 ppi (240 LPI at 4000 ppi)\n"
                    " Image:\n\tchart.ct\n");
    handler.SetDebugLevel(2, 3);
    s->SetImageBound_mm(1.0, 21.0, 2.0, 12.5);
    testing::internal::CaptureStdout();
    const int lines = s->GetInfoText("#", 2540.0, text);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, 22);
    CMorvilex cell(&handler);
    cell.SetDefaults();
    cell.SetMorvilexABMN(3, "Ellipse", 4, 5, 6, 7);
    s->GetPerforationParams()->SetPatternParams(1, &cell, nullptr);
    handler.SetDebugLevel(0, 3);
    std::string withCell;
    s->GetInfoText("", 2540.0, withCell);
    EXPECT_NE(withCell.find(" Morvilex Screen:\n\t Dot name:\tEllipse \n\t Dot nr:\t3 \n\t A,B,M,N:\t4 5 6 7 \n"),
              std::string::npos) << withCell;
    EXPECT_NE(withCell.find("\nCustom Screen Settings:\n"), std::string::npos) << withCell;
    handler.SetDebugLevel(2, 3);
    EXPECT_EQ(text, "# img fname full path:\n#\tchart.ct\n"
                    "# scale H:\t1.000 \n"
                    "# scale V:\t1.000 \n"
                    "# DotShape:\tc \n"
                    "# Angle:\t45\xB0\n"
                    "# Ruling:\t152 LPI at 2540 ppi (240 LPI at 4000 ppi)\n"
                    "# flags:\n"
                    "#\t shift flag:\t-1 \n"
                    "#\t Swapchaindir flag:\t-1 \n"
                    "#\t Angle rev flag:\t-1 \n"
                    "#\t Hreg:\t-1 \n"
                    "#\t Vreg:\t-1 \n"
                    "#\t intens resol:\t-1 \n"
                    "# Image:\n#\tchart.ct\n"
                    "# Image Rectangle Bound \n"
                    "#\t Bound Fit Type:\tPROP. SCALED\n"
                    "#\t Bound left,right (mm):\t1.0,21.0 \n"
                    "#\t Bound bottom,top (mm):\t2.0,12.5 \n"
                    "#\t Mirror Horizontal:\t0 \n"
                    "#\t Mirror Vertical:\t0 \n"
                    "#\t scale H:\t1.000 \n"
                    "#\t scale V:\t1.000 \n");
    handler.ClearErrors();
}

TEST_F(GantrelSamples, HeaderReaderErrors)
{
    WriteBytes(dir / "bad.bmp", "XY" + std::string(60, '\0'));
    WriteBytes(dir / "short.bmp", "BM" + std::string(20, '\0'));
    WriteBytes(dir / "short.ct", std::string(100, '\0'));
    std::string level(512, '\0');
    level[4] = 9;
    WriteBytes(dir / "level.ct", level);
    // Level 17 with a channel count of INT_MAX or 0 (bytes 40..43, little-endian).
    std::string huge(512, '\0');
    huge[4] = 17;
    huge[40] = '\xff';
    huge[41] = '\xff';
    huge[42] = '\xff';
    huge[43] = '\x7f';
    WriteBytes(dir / "huge.ct", huge);
    std::string none(512, '\0');
    none[4] = 17;
    WriteBytes(dir / "nochannels.ct", none);
    WriteBytes(dir / "v3.met", "[general]\nversion = 3\n");
    WriteBytes(dir / "nover.met", "[general]\ninfo = x\n");
    WriteBytes(dir / "nan.met", "[general]\nversion = 2\nwidth_mm = nan\n");
    WriteBytes(dir / "inf.met", "[general]\nversion = 2\n[vertical_variations]\ndelta = -inf\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"bad.bmp", "No valid BMP file (DIB_HEADER_MARKER)"},
                 {"short.bmp", "early EOF in reading m_BMPInfo of BMP file"},
                 {"none.bmp", "cannot open BMP file"},
                 {"short.ct", "Error reading file"},
                 {"level.ct", "(level = 9)"},
                 {"huge.ct", "(level = 17)"},
                 {"nochannels.ct", "(level = 17)"},
                 {"v3.met", "Unsupported .MET file version 3 (>2)"},
                 {"nover.met", "no version supplied"},
                 {"nan.met", "Not a finite number (<general> <width_mm> nan)"},
                 {"inf.met", "Not a finite number (<vertical_variations> <delta> -inf)"}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        const std::string name = c.file;
        if (name.find(".bmp") != std::string::npos) {
            int w = 0;
            int h = 0;
            EXPECT_NE(Gantrel::GetBMPFileImageInfo(handler, path, w, h), 0) << c.file;
        } else if (name.find(".ct") != std::string::npos) {
            Gantrel::CtHeader header;
            EXPECT_NE(Gantrel::GetCTImageInfo(handler, path, header), 0) << c.file;
        } else {
            Gantrel::MetScript script;
            EXPECT_NE(Gantrel::LoadMetaFileInfo(handler, path, script), 0) << c.file;
        }
        EXPECT_NE(handler.GetErrorBuffer(true).find(c.message), std::string::npos) << c.file;
        handler.ClearErrors();
    }
}

TEST(GantrelPatternScript, VersionOneBlackBackgroundAndTexts)
{
    CQN_ErrorHandler handler("GANTREL");
    TestSupport::TempDir dir;
    WriteBytes(dir / "v1.met", "[general]\nversion = 1\naccuracy_intensity = -2\ninfo = Lines\n"
                               "[vertical_variations]\ntype = intensity\ndelta = 0\nnum_Repetitions = 4\n");
    Gantrel::MetScript script;
    ASSERT_EQ(Gantrel::LoadMetaFileInfo(handler, (dir / "v1.met").string(), script), 0);
    EXPECT_EQ(script.backgroundBlack, 1);
    EXPECT_EQ(script.accuracyIntensity, 3);
    EXPECT_EQ(script.vertical.deltaAuto, 1);
    Gantrel::SetMetMiddleValues(script, -45.0, 200.0, 2400.0, nullptr);
    EXPECT_DOUBLE_EQ(script.angle, 135.0);
    EXPECT_DOUBLE_EQ(script.ruling, 120.0);
    std::string text;
    EXPECT_EQ(Gantrel::GetMETAShortImageInfo(script, text), 2);
    EXPECT_EQ(text, "Chart - Hor: NONE, steps=1 | Ver: Intensity, steps=4\n"
                    "Chart - Middle Angle: 135\xB0, Ruling: 120 lpi, Intensity: 20 %\n");
    text.clear();
    EXPECT_EQ(Gantrel::GetMETAExtendedImageInfo(script, 0, ">", text), 11);
    EXPECT_EQ(text.rfind("> Header info: Lines\n>\t Version: 1\n>\t Size: W=100mm H=100mm\n", 0), 0u) << text;
}

TEST_F(GantrelSamples, ScreensFromAndIntoAManager)
{
    for (const char* name : {"scrinfo_c.dat", "scr2540C.re2"})
        std::filesystem::copy_file(TestSupport::dataDir() / "screens" / name, dir / name);
    auto s = Make();
    screntry entry{};
    EXPECT_EQ(s->SetBasicParams(nullptr, 0.0, 120.0), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("ScrResMgr pointer empty"), std::string::npos);
    EXPECT_EQ(s->SampleParamsToScrResMgr(nullptr, entry, 2540.0), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Invalid ScrResMgr handle"), std::string::npos);
    handler.ClearErrors();

    ScrResMgr manager(&handler);
    ASSERT_EQ(manager.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", dir.str().c_str(), nullptr, 0), 0)
        << manager.ErrorHandler().GetErrorBuffer();
    const double ruling = 120.0 * 4000.0 / 2540.0;
    ASSERT_EQ(s->SetBasicParams(&manager, 1.0, ruling), 0) << handler.GetErrorBuffer();
    EXPECT_STREQ(s->GetBasicParams()->dot, "C");
    EXPECT_STREQ(s->GetBasicParams()->dotName, "Circular");
    EXPECT_DOUBLE_EQ(s->GetBasicParams()->angle, 0.0);
    EXPECT_DOUBLE_EQ(s->GetBasicParams()->ruling, ruling);
    EXPECT_EQ(s->GetBasicParams()->horizontalRegistration, 0);
    EXPECT_EQ(s->GetBasicParams()->intensityResolution, -1);

    // The sample's screen is looked up under the default optics "def".
    const std::string info = GantrelTest::ReadBytes(dir / "scrinfo_c.dat");
    WriteBytes(dir / "scrinfo_c.dat", info + "\n[PPI.def]\n2540 = scr2540C.re2\n");
    Screening::SCRScreensContainer::initScreensContainer(dir.str().c_str());
    ScrResMgr single(&handler);
    const int loaded = s->SampleParamsToScrResMgr_singleEntry(&single, entry, 2540.0);
    ScrResMgr whole(&handler);
    screntry fromTable{};
    const int loadedTable = s->SampleParamsToScrResMgr(&whole, fromTable, 2540.0);
    Screening::SCRScreensContainer::initScreensContainer("");
    EXPECT_EQ(loaded, 0) << handler.GetErrorBuffer();
    EXPECT_DOUBLE_EQ(entry.nominalRuling, ruling);
    EXPECT_EQ(loadedTable, 0) << handler.GetErrorBuffer();
    EXPECT_DOUBLE_EQ(fromTable.nominalRuling, ruling);
    EXPECT_STREQ(fromTable.tileFileName, entry.tileFileName);

    // The automatic caption of a contone: the screen text of its entry, then its tone range.
    WriteContone(dir / "x_tonerange_5_95.ct", 200);
    s->LoadImageInfo(dir.str().c_str(), "x_tonerange_5_95.ct", true, 2540.0, -1);
    Screening::SCRScreensContainer::initScreensContainer(dir.str().c_str());
    const int autoLines = s->updateAutoText(1, "lpi", 2540.0);
    Screening::SCRScreensContainer::initScreensContainer("");
    EXPECT_GE(autoLines, 2) << handler.GetErrorBuffer();
    const CTextCaptionInfo* caption = s->TextCaptionInfo();
    ASSERT_GE(caption->GetNumberOfAutoLines(), 2);
    EXPECT_EQ(caption->GetAutoLine(caption->GetNumberOfAutoLines() - 1), "ToneRange: 5% to 95%");
    EXPECT_NE(caption->GetAutoLine(0), "");

    // The pattern of a manager.
    cellcenter_properties_t block{};
    block.ruling_multi = 2;
    block.start_point = 0.6;
    block.start_size = 0.02;
    block.end_point = 0.95;
    block.end_size = 0.15;
    block.quanta_end = 0.8;
    ASSERT_TRUE(manager.SetCellCenterProperties(&block));
    EXPECT_EQ(s->SetPatternParams(&manager), 0);
    EXPECT_TRUE(s->GetPerforationParams()->IsPerforated());
    EXPECT_EQ(s->SetPatternParams(nullptr), -1);
    handler.ClearErrors();

    // A dot that is not installed.
    std::strcpy(s->GetBasicParams()->dot, "QQ");
    ScrResMgr missing(&handler);
    handler.SetErrorMessageDetail(1);
    EXPECT_NE(s->SampleParamsToScrResMgr(&missing, fromTable, 2540.0), 0);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Screen used in sample not installed: dot=QQ"), std::string::npos);
    handler.ClearErrors();
}

TEST_F(GantrelSamples, CopyTakesEverySettingAndReadsTheImageAgain)
{
    std::filesystem::create_directories(dir / "other");
    WriteContone(dir / "other" / "chart.ct", 100, 16, 2);
    auto source = Make();
    source->TextCaptionInfo()->AddLine("cap {VERSION}", false);
    source->LoadImageInfo(dir.str().c_str(), "chart.ct", true, 2540.0, 0);
    source->GetBasicParams()->SetBasicParams("rd", "Round", 15.0, 150.0, 1, 1, 1, 1, 1, 8);
    source->GetCurveInfo()->SetParameters(true, 'E', 40, 0.03, 0.99);
    source->SetScale(2.0, 3.0);
    source->SetMirror(1, 0);
    source->SetBoundType(1);
    source->SetImageBound_mm(1, 2, 3, 4);
    CQN_ErrorHandler other("GANTREL");
    CSampleContents_Priv copy(&other, "V2");
    ASSERT_EQ(copy.CopySampleParams(source.get(), (dir / "other").c_str(), 2540.0), 0);
    EXPECT_TRUE(copy.IsContoneSample());
    EXPECT_EQ(copy.GetWidth(), 16);
    EXPECT_DOUBLE_EQ(copy.GetImageResolution(), 100.0);
    EXPECT_EQ(copy.GetIncludeABSInfo(), 0);
    EXPECT_EQ(copy.TextCaptionInfo()->GetTextLine(0), "cap V2");
    EXPECT_STREQ(copy.GetBasicParams()->dotName, "Round");
    EXPECT_EQ(copy.GetBasicParams()->intensityResolution, 8);
    EXPECT_EQ(copy.GetCurveInfo()->letter, 'E');
    EXPECT_DOUBLE_EQ(copy.GetScaleV(), 3.0);
    EXPECT_EQ(copy.GetMirrorH(), 1);
    EXPECT_EQ(copy.GetBoundType(), 1);
    EXPECT_DOUBLE_EQ(copy.GetBound_mm().top, 4.0);
    EXPECT_EQ(copy.CopySampleParams(nullptr, nullptr, 2540.0), -1);
    EXPECT_NE(other.GetErrorBuffer(true).find("Invalid source sample"), std::string::npos);
}

TEST_F(GantrelSamples, AutomaticCaptionOfAPatternScript)
{
    auto s = Make();
    s->LoadImageInfo(dir.str().c_str(), "Chart.Met", true, 2540.0, -1);
    s->TextCaptionInfo()->AddText("old", true, true);
    EXPECT_EQ(s->updateAutoText(0, "lpi", 2540.0), 2);
    EXPECT_EQ(s->TextCaptionInfo()->GetAutoText(), "Chart - Hor: Angle, steps=3 | Ver: NONE, steps=1\n"
                                                   "Chart - Middle Angle: 45\xB0, Ruling: 152 lpi, Intensity: 20 %");
    EXPECT_EQ(s->GetAutoScreenInfoFlags(), 0);
    EXPECT_EQ(s->updateAutoText(-1, "lpi", 2540.0), 0);
    EXPECT_EQ(s->TextCaptionInfo()->GetNumberOfAutoLines(), 0);
    EXPECT_EQ(s->GetAutoScreenInfoFlags(), -1);
}

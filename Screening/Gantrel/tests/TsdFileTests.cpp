// The ".TSD" file: names, the "general" topic, sample topics, the refusals of the reader and the
// safe save; round trips of every kind of sample.
#include "FileBasedTestSheetData.h"
#include "SampleContents_Priv.h"
#include "TestFiles.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/Morvilex.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <TestSupport/ChildProcess.h>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <filesystem>
#include <fstream>
#include <iostream>

using GantrelTest::FakeSheet;
using GantrelTest::ReadBytes;
using GantrelTest::WriteBytes;
using GantrelTest::WriteContone;

namespace {

std::string General(const std::string& extra, int nsamples, const char* type = "TIFF", const char* version = "2")
{
    return std::string("[general]\nversion = ") + version + "\nout_type = " + type +
           "\nout_ppi = 2400\nout_width_mm = 210\nout_height_mm = 297\nnsamples = " + std::to_string(nsamples) +
           "\n" + extra;
}

struct GantrelTsd : ::testing::Test {
    CQN_ErrorHandler handler{"GANTREL"};
    TestSupport::TempDir dir;
    FakeSheet sheet{&handler};
    CFileBased_TestSheetData data{&handler, "V1"};
    void SetUp() override { handler.SetErrorMessageDetail(1); }

    int Read(const std::string& text, const char* name = "sheet.tsd", const char* outputFolder = nullptr)
    {
        WriteBytes(dir / name, text);
        return data.ReadTsdFile(dir.str().c_str(), name, outputFolder, &sheet);
    }
    std::string Errors() { return handler.GetErrorBuffer(true); }
};

} // namespace

TEST_F(GantrelTsd, FileNames)
{
    const struct {
        const char* folder;
        const char* name;
        const char* file;
        const char* path;
    } cases[] = {{"/d/x//  ", "chart.tsd.bak", "chart.tsd", "/d/x/chart.tsd"},
                 {"/d\\", "Sheet.version.TSD", "Sheet.tsd", "/d/Sheet.tsd"},
                 {"", ".hidden", ".hidden.tsd", ".hidden.tsd"},
                 {"/d", "plain", "plain.tsd", "/d/plain.tsd"}};
    for (const auto& c : cases) {
        data.SetTSDFile(c.folder, c.name);
        EXPECT_STREQ(data.GetTSDFileName(), c.file);
        EXPECT_STREQ(data.GetTSDFullPath(), c.path);
    }
    data.SetTSDFile("/Data/In", "My.Sheet");
    EXPECT_EQ(data.GetTemporaryPath(), "/Data/In/my.tmp");
    data.ChangeTSDFileName("Other");
    EXPECT_STREQ(data.GetTSDFullPath(), "/Data/In/Other.tsd");
}

TEST_F(GantrelTsd, SampleCounts)
{
    const struct {
        int nsamples;
        int result;
        int loaded;
        const char* message;
    } cases[] = {{1000, 0, 1000, nullptr},
                 {1001, -1, 0, "Maximum 1000 samples allowed (requesting 1001)"},
                 {0, 0, 0, nullptr},
                 {-3, 0, 0, nullptr}};
    for (const auto& c : cases) {
        data.ClearTestSheetData();
        EXPECT_EQ(Read(General("", c.nsamples)), c.result) << c.nsamples;
        EXPECT_EQ(data.GetNumberOfSamples(), c.loaded) << c.nsamples;
        const std::string errors = Errors();
        if (c.message != nullptr) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        }
        handler.ClearErrors();
    }
}

TEST_F(GantrelTsd, RefusedAndAcceptedGeneralTopics)
{
    const struct {
        std::string text;
        int ok;
        const char* message;
    } cases[] = {
        {General("", 0, "TIFF", "1"), 0, "This application is not compatibel with this TSD file version (v2)"},
        {General("", 0, "TIFF", "3"), 1, nullptr},
        {"[general]\nout_type = TIFF\nnsamples = 0\n", 0, "no version supplied"},
        {General("", 0, "tiff"), 1, nullptr},
        {General("", 0, "len"), 1, nullptr},
        {General("", 0, "PDF"), 0, "general tag 'out_type' must be supplied in TSD file"},
        {"[general]\nversion = 2\nout_type = TIFF\nout_ppi = 2400\nout_width_mm = 1\nout_height_mm = 1\n", 0,
         "illegal .TSD file sheet.tsd, nimages must be supplied"},
        {"[general]\nversion = 2\nout_type = TIFF\nout_width_mm = 1\nout_height_mm = 1\nnsamples = 0\n", 0,
         "No output ppi specified!"},
        {"[general\nversion", 0, "problem reading .TSD file"},
    };
    for (const auto& c : cases) {
        const int result = Read(c.text);
        EXPECT_EQ(result == 0, c.ok == 1) << c.text;
        const std::string errors = Errors();
        if (c.message != nullptr) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        }
        handler.ClearErrors();
    }
    EXPECT_NE(data.ReadTsdFile(dir.str().c_str(), "absent.tsd", nullptr, &sheet), 0);
    EXPECT_NE(Errors().find("rdb er 2: cannot open .TSD file"), std::string::npos);
    EXPECT_NE(data.ReadTsdFile(dir.str().c_str(), nullptr, nullptr, &sheet), 0);
    EXPECT_NE(Errors().find("Invalid TSD FileName"), std::string::npos);
    handler.ClearErrors();
}

TEST_F(GantrelTsd, OutputFormatAndNameComeFromTheTsdName)
{
    ASSERT_EQ(Read(General("out_name = other.TIF\nDataOutPath = /elsewhere/\nout_jobrot = 3\n", 0)), 0);
    EXPECT_STREQ(sheet.GetOutputFileSpecs()->GetOutputFileName(), "/elsewhere/sheet.TIF");
    EXPECT_EQ(sheet.GetOutputFileSpecs()->GetJobRotation(), 3);
    EXPECT_EQ(dynamic_cast<CTIFFOutputFileSpecs_Priv*>(sheet.GetOutputFileSpecs())->GetCompression(), 0);
    ASSERT_EQ(Read(General("", 0, "LEN"), "sheet.tsd", "/chosen/"), 0);
    EXPECT_EQ(sheet.GetOutputFileSpecs()->GetOutputFormat(), 1);
    EXPECT_STREQ(sheet.GetOutputFileSpecs()->GetOutputFileName(), "/chosen/sheet.LEN");
    EXPECT_EQ(data.GetTestSheetTitle(), "*** No Name ***");
}

TEST_F(GantrelTsd, TitleLines)
{
    const struct {
        const char* title;
        const char* items;
        const char* readBack;
    } cases[] = {{"A\n\nB", "testsheet_name = A\ntestsheet_name1 = \"\"\ntestsheet_name2 = B\n", "A\n\nB"},
                 {"", "", "*** No Name ***"},
                 {"A\n", "testsheet_name = A\n", "A"}};
    for (const auto& c : cases) {
        data.ClearTestSheetData();
        data.SetTestSheetTitle(c.title);
        ASSERT_EQ(data.WriteTsdFile(dir.str().c_str(), "title", &sheet), 0) << Errors();
        const std::string bytes = ReadBytes(dir / "title.tsd");
        const std::size_t from = bytes.find("force_solid = 1\n") + 16;
        const std::size_t to = bytes.find("debug = ");
        EXPECT_EQ(bytes.substr(from, to - from), c.items) << bytes;
        CFileBased_TestSheetData back(&handler, "");
        ASSERT_EQ(back.ReadTsdFile(dir.str().c_str(), "title", nullptr, &sheet), 0) << Errors();
        EXPECT_EQ(back.GetTestSheetTitle(), c.readBack);
    }
}

TEST_F(GantrelTsd, SampleTopics)
{
    WriteContone(dir / "hires.ct", 400);
    WriteContone(dir / "lo.ct", 200);
    const std::string samples = "[sample0]\nimgname = lo.ct\nruling_4000PPI = 100\nruling_at_outputppi = 120\n"
                                "bound_type = CROP\nbound_left_mm = 5\nhmirror = 1\n"
                                "[sample1]\nimgname = hires.ct\nIsHeaderLogoSample = 0\nbound_type = 1\n"
                                "[sample2]\nimgname = hires.ct\nIsCornerImageSample = 1\nbound_type = PROP\n"
                                "[sample3]\ncaption_lines = 1\ncaption0 = only text\nbound_type = WHATEVER\n"
                                "[sample4]\n";
    ASSERT_EQ(Read(General(samples, 5)), 0) << Errors();
    ASSERT_EQ(data.GetNumberOfSamples(), 5);
    CSampleContents_Priv* s0 = data.GetSample(0);
    EXPECT_DOUBLE_EQ(s0->GetBasicParams()->ruling, 200.0);
    EXPECT_EQ(s0->GetBoundType(), 0);
    EXPECT_DOUBLE_EQ(s0->GetBound_mm().left, 5.0);
    EXPECT_EQ(s0->GetMirrorH(), 0);
    EXPECT_TRUE(data.GetSample(1)->IsContoneSample());
    EXPECT_EQ(data.GetSample(1)->GetBoundType(), 1);
    EXPECT_EQ(data.GetSample(2)->GetBoundType(), 2);
    EXPECT_TRUE(data.GetSample(3)->IsTextSample());
    EXPECT_EQ(data.GetSample(3)->GetBoundType(), 1);
    EXPECT_TRUE(data.GetSample(4)->IsEmptySample());
    EXPECT_EQ(sheet.roles[1], "IsHeaderLogoSample");

    // Without a logo or corner key the contone above the limit fails the load.
    const std::string refused = "[sample0]\nimgname = lo.ct\n[sample1]\nimgname = hires.ct\n";
    data.ClearTestSheetData();
    EXPECT_NE(Read(General(refused, 2)), 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Invalid CT <hires.ct>: resolution 400DPI, maximum 306DPI"), std::string::npos);
    EXPECT_NE(errors.find("Error in pSample->LoadImageInfo()"), std::string::npos);
    EXPECT_EQ(data.GetNumberOfSamples(), 0);
}

// Values a setter refuses are refused on load with the setter's text and code, naming the topic,
// the item and the value as the file holds it; nothing of the file is loaded. NaN and infinity are
// refused wherever a real is read.
TEST_F(GantrelTsd, ValuesTheSettersRefuseAreRefusedNamingTheItem)
{
    WriteContone(dir / "lo.ct", 200);
    // The general topic with one item's value in place of the one General() gives it.
    auto withGeneral = [](const std::string& item, const std::string& value) {
        std::string text = General("out_jobrot = 0\n", 1);
        const std::size_t at = text.find(item + " = ");
        return text.replace(at, text.find('\n', at) - at, item + " = " + value) + "[sample0]\nimgname = lo.ct\n";
    };
    auto sample = [](const std::string& items) { return General("", 1) + "[sample0]\nimgname = lo.ct\n" + items; };
    const char* general = "COutputFileSpecs_Priv::TSDRead_OutputInfo";
    const char* scale = "CFileBased_TestSheetData::TSDRead_FullImageInfo";
    const char* basic = "CSampleContents_Priv::TSDRead_CScrselBasicParams";
    const char* curve = "CSampleContents_Priv::TSDRead_CScrselIntensCompensation";
    const char* bound = "CSampleContents_Priv::TSDRead_boundinfo";
    const char* caption = "CTextCaptionInfo::TSDRead_captioninfo";
    const char* effects = "CEffectGroup::LoadEffectParameters_FromSample";
    const struct {
        std::string text;
        int code;
        const char* where;
        const char* first;
    } cases[] = {
        {withGeneral("out_width_mm", "nan"), 1, general, "Invalid Width or Height (<general> <out_width_mm> nan)"},
        {withGeneral("out_width_mm", "inf"), 1, general, "Invalid Width or Height (<general> <out_width_mm> inf)"},
        {withGeneral("out_width_mm", "1e308"), 1, general, "Invalid Width or Height (<general> <out_width_mm> 1e308)"},
        {withGeneral("out_height_mm", "-4"), 1, general, "Invalid Width or Height (<general> <out_height_mm> -4)"},
        {withGeneral("out_height_mm", "1e-300"), 1, general,
         "Invalid Width or Height (<general> <out_height_mm> 1e-300)"},
        {withGeneral("out_height_mm", "tall"), 1, general, "Invalid Width or Height (<general> <out_height_mm> tall)"},
        {withGeneral("out_ppi", "NaN"), 2, general, "Invalid Resolution (<general> <out_ppi> NaN)"},
        {withGeneral("out_ppi", "0"), 2, general, "Invalid Resolution (<general> <out_ppi> 0)"},
        {withGeneral("out_jobrot", "7"), 3, general, "Invalid Job Rotation (<general> <out_jobrot> 7)"},
        {withGeneral("out_jobrot", "-1"), 3, general, "Invalid Job Rotation (<general> <out_jobrot> -1)"},
        {withGeneral("out_jobrot", "90"), 3, general, "Invalid Job Rotation (<general> <out_jobrot> 90)"},
        {sample("scaleH = nan\n"), -1, scale, "Not a finite number (<sample0> <scaleH> nan)"},
        {sample("scaleV = -inf\n"), -1, scale, "Not a finite number (<sample0> <scaleV> -inf)"},
        {sample("bound_top_mm = 1e999\n"), -1, bound, "Not a finite number (<sample0> <bound_top_mm> 1e999)"},
        {sample("angle = nan\n"), -1, basic, "Not a finite number (<sample0> <angle> nan)"},
        {sample("ruling_4000PPI = inf\n"), -1, basic, "Not a finite number (<sample0> <ruling_4000PPI> inf)"},
        {sample("ruling_at_outputppi = 1e308\n"), -1, basic,
         "Not a finite number at 4000 ppi (<sample0> <ruling_at_outputppi> 1e308)"},
        {sample("icomp_ApplyCorvane = 1\nicomp_CorvaneMaximum = nan\n"), -1, curve,
         "Not a finite number (<sample0> <icomp_CorvaneMaximum> nan)"},
        {sample("icomp_ApplyCorvane = 1\nicomp_CorvaneKeep100 = inf\n"), -1, curve,
         "Not a finite number (<sample0> <icomp_CorvaneKeep100> inf)"},
        {sample("newscreen = 1\nperfo_cellcenter_rulingmul = 2\nperfo_cellcenter_endsize = nan\n"), -1, effects,
         "CellCenter 'end_size' is not a finite number (<sample0> <perfo_cellcenter_endsize> nan)"},
        {sample("caption_lines = 1\ncaption0 = a\ncaption_CharHeight_mm = nan\n"), -1, caption,
         "Not a finite number (<sample0> <caption_CharHeight_mm> nan)"},
        {sample("caption_lines = 1\ncaption0 = a\ncaption_vboundoffset_mm = -inf\n"), -1, caption,
         "Not a finite number (<sample0> <caption_vboundoffset_mm> -inf)"},
        {sample("caption_lines = 2147483647\ncaption0 = a\n"), -1, caption,
         "Too many caption lines (<sample0> <caption_lines> 2147483647)"},
        {sample("caption_lines = 33\ncaption0 = a\n"), -1, caption,
         "Too many caption lines (<sample0> <caption_lines> 33)"},
        {sample("caption_autoscreeninfo = 0\ncaption_lines = 1\ncaption_lines_all = 65\ncaption0 = a\n"), -1, caption,
         "Too many caption lines (<sample0> <caption_lines_all> 65)"},
    };
    for (const auto& c : cases) {
        data.ClearTestSheetData();
        handler.ClearErrors();
        EXPECT_EQ(Read(c.text), c.code) << c.first;
        const std::string errors = Errors();
        EXPECT_EQ(errors.substr(0, errors.find('\n')),
                  std::string("ERROR (") + c.where + " [" + std::to_string(c.code) + "]): " + c.first)
            << errors;
        EXPECT_EQ(data.GetNumberOfSamples(), 0) << c.first;
    }
    // What stays: a text that is no number reads as 0, no samples and no caption are no failure,
    // the most caption lines a caption holds and a strip size of 0 are taken.
    const struct {
        std::string text;
        int samples;
    } taken[] = {
        {sample("scaleH = wide\n"), 1},
        {General("", 0), 0},
        {General("", -3), 0},
        {sample("caption_lines = 0\ncaption0 = a\n"), 1},
        {sample("caption_lines = 32\ncaption0 = a\n"), 1},
        {General("out_tiff_stripsize = 0\n", 0), 0},
    };
    for (const auto& t : taken) {
        data.ClearTestSheetData();
        EXPECT_EQ(Read(t.text), 0) << t.text << Errors();
        EXPECT_EQ(data.GetNumberOfSamples(), t.samples) << t.text;
    }
    data.ClearTestSheetData();
    ASSERT_EQ(Read(sample("caption_lines = 32\ncaption0 = a\n")), 0);
    EXPECT_EQ(data.GetSample(0)->TextCaptionInfo()->GetNumberOfLines(), 1);
    data.ClearTestSheetData();
    ASSERT_EQ(Read(sample("scaleH = wide\n")), 0);
    EXPECT_EQ(data.GetSample(0)->GetScaleH(), 0.0);
}

namespace {

// A sheet holding a sample of every kind.
void FillSheet(CFileBased_TestSheetData& data, CQN_ErrorHandler& handler, const std::string& folder, FakeSheet& sheet)
{
    data.SetTestSheetTitle("Screens\nPlate 3");
    data.SetForceSolid(0);
    sheet.rows = 4;
    int k = 0;
    data.AddNewSample(&k); // perforated contone with a flexible curve and an automatic caption
    CSampleContents_Priv* s = data.GetSample(static_cast<unsigned int>(k));
    s->TextCaptionInfo()->AddText("Plate {VERSION}\nline two", true, false);
    s->TextCaptionInfo()->SetAutoScreenInfoFlags(3);
    s->TextCaptionInfo()->SetImageBoundOffset_mm(-2.5, 1.25);
    s->TextCaptionInfo()->SetHAlignment(2);
    s->TextCaptionInfo()->SetRotation_deg(90);
    s->LoadImageInfo(folder.c_str(), "chart.ct", true, 2400.0, -1);
    s->GetBasicParams()->SetBasicParams("rd", "Round", 15.0, 175.5, 1, 0, 1, 1, 0, 256);
    CEffectGroup group(&handler);
    cellcenter_properties_t block{};
    block.ruling_multi = 2;
    block.start_point = 0.6;
    block.start_size = 0.02;
    block.end_point = 0.95;
    block.end_size = 0.15;
    block.quanta_end = 0.8;
    group.ChangeCellCenterEffectParameter(&block);
    CMorvilex cell(&handler);
    cell.SetDefaults();
    cell.SetMorvilexDYN(-1, "Round", 150.0); // a named dot is read back by its name alone
    cell.SetAngle_deg(22.5, 0);
    s->GetPerforationParams()->SetPatternParams(1, &cell, &group);
    s->GetCurveInfo()->SetParameters(true, 'D', 45, 0.02, 0.98);
    s->GetCurveInfo()->SetFlexibleParameters(0.01, 12, 0.97, 3);
    s->SetScale(1.5, 0.75);
    s->SetBoundType(0);
    s->SetImageBound_mm(10, 60.5, 20, 70.25);

    data.AddNewSample(&k); // bitmap with the corner role
    s = data.GetSample(static_cast<unsigned int>(k));
    s->LoadImageInfo(folder.c_str(), "tile.bmp", true, 2400.0, 0);
    sheet.roles[k] = "IsCornerImageSample";

    data.AddNewSample(&k); // pattern script with an invalid curve
    s = data.GetSample(static_cast<unsigned int>(k));
    s->LoadImageInfo(folder.c_str(), "chart.met", true, 2400.0, -1);
    s->GetCurveInfo()->SetParameters(true, 'Z', 90, 0.0, 1.0);

    data.AddNewSample(&k); // text
    s = data.GetSample(static_cast<unsigned int>(k));
    s->TextCaptionInfo()->AddLine("{DATE_TIME}", false);
    s->LoadImageInfo(folder.c_str(), nullptr, true, 2400.0, -1);

    data.AddNewSample(&k); // empty
}

} // namespace

TEST_F(GantrelTsd, RoundTripOfEveryKindLocale)
{
    WriteContone(dir / "chart.ct", 200);
    GantrelTest::WriteBmp(dir / "tile.bmp", 32, 8);
    WriteBytes(dir / "chart.met", "[general]\nversion = 2\n");
    FillSheet(data, handler, dir.str(), sheet);
    sheet.SetOutputFileFormat(0, dir.str().c_str(), "first");
    ASSERT_EQ(data.WriteTsdFile(dir.str().c_str(), "first", &sheet), 0) << Errors();
    const std::string first = ReadBytes(dir / "first.tsd");
    EXPECT_NE(first.find("newscreen = 1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("perfo_cellcenter_rulingmul = 2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("morvilex_"), std::string::npos) << first;
    EXPECT_NE(first.find("icomp_CorvaneKeep100 = 0.970000\n"), std::string::npos) << first;
    EXPECT_NE(first.find("caption_HAlignment = 2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("bound_type = 0\n"), std::string::npos) << first;
    EXPECT_NE(first.find("caption0 = Plate {VERSION}\n"), std::string::npos) << first;
    EXPECT_NE(first.find("IsCornerImageSample = 1\n"), std::string::npos) << first;

    for (const char* name : {"second", "third"}) {
        FakeSheet next(&handler);
        CFileBased_TestSheetData back(&handler, "V1");
        const char* previous = std::string(name) == "second" ? "first" : "second";
        ASSERT_EQ(back.ReadTsdFile(dir.str().c_str(), previous, nullptr, &next), 0) << Errors();
        EXPECT_EQ(back.GetNumberOfSamples(), 5);
        EXPECT_EQ(back.GetTestSheetTitle(), "Screens\nPlate 3");
        EXPECT_EQ(back.GetForceSolid(), 0);
        EXPECT_EQ(next.rows, 4);
        const CSampleContents_Priv* s = back.GetSample(0);
        EXPECT_TRUE(s->IsContoneSample());
        EXPECT_EQ(s->TextCaptionInfo()->GetTextLine(0), "Plate V1");
        EXPECT_EQ(s->TextCaptionInfo()->GetAutoScreenInfoFlags(), 3);
        const CMorvilex* readCell = const_cast<CSampleContents_Priv*>(s)->GetPerforationParams()->GetMorvilex();
        EXPECT_TRUE(readCell->HasValidProperties());
        EXPECT_DOUBLE_EQ(readCell->GetRuling_4000PPI(), 150.0);
        EXPECT_TRUE(back.GetSample(2)->IsPatternScriptSample());
        ASSERT_EQ(back.WriteTsdFile(dir.str().c_str(), name, &next), 0) << Errors();
    }
    const std::string second = ReadBytes(dir / "second.tsd");
    const std::string third = ReadBytes(dir / "third.tsd");
    EXPECT_EQ(first, second);
    // The output name follows the file name; everything else is written back as read.
    std::string secondNamed = second;
    const std::size_t at = secondNamed.find("out_name = first.TIF");
    ASSERT_NE(at, std::string::npos);
    secondNamed.replace(at, 20, "out_name = second.TIF");
    EXPECT_EQ(secondNamed, third);
    EXPECT_FALSE(std::filesystem::exists(dir / "third.tmp"));
}

namespace {

// A sheet of one empty sample with a title and LEN output, to be saved into the folder "shared"
// that this makes in dir.
std::filesystem::path SheetOfOneSampleAndItsFolder(CFileBased_TestSheetData& data, FakeSheet& sheet,
                                                   const TestSupport::TempDir& dir)
{
    int k = 0;
    data.AddNewSample(&k);
    data.SetTestSheetTitle("T");
    sheet.SetOutputFileFormat(1, "/out/", "x");
    const std::filesystem::path folder = dir / "shared";
    std::filesystem::create_directory(folder);
    return folder;
}

} // namespace

// A link planted at the fixed intermediate name ("<name>.tmp") before a save, to a file outside
// the folder or to none: the save replaces it and is stored whole; nothing outside changes.
TEST_F(GantrelTsd, LinksAtTheIntermediateNameAreNotFollowed)
{
    const std::filesystem::path folder = SheetOfOneSampleAndItsFolder(data, sheet, dir);
    const std::filesystem::path outside = dir / "outside.txt";
    TestSupport::writeFile(outside, "outside\n");
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        std::filesystem::remove(folder / "linked.tmp");
        std::filesystem::create_symlink(dangling ? dir / "gone.txt" : outside, folder / "linked.tmp");
        ASSERT_EQ(data.WriteTsdFile(folder.string().c_str(), "linked", &sheet), 0) << Errors();
        EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "gone.txt"));
        EXPECT_EQ(ReadBytes(folder / "linked.tsd").rfind("[general]\n", 0), 0u);
        EXPECT_EQ(TestSupport::namesIn(folder), std::set<std::string>{"linked.tsd"});
    }
}

// A link put back at the intermediate name as soon as its removal is seen (another process
// watching the folder), round after round: the sheet is never written through it (the file it
// points to outside the folder stays as it was), and each save stores the whole sheet or, where
// the link came back each time the name was made, is refused naming the intermediate file, the
// sheet there before staying whole.
TEST_F(GantrelTsd, LinksPutBackAtTheIntermediateNameAreNotFollowed)
{
    const std::filesystem::path folder = SheetOfOneSampleAndItsFolder(data, sheet, dir);
    ASSERT_EQ(data.WriteTsdFile(folder.string().c_str(), "linked", &sheet), 0) << Errors();
    const std::string whole = ReadBytes(folder / "linked.tsd");
    const std::filesystem::path outside = dir / "outside.txt";
    TestSupport::writeFile(outside, "outside\n");
    const std::filesystem::path link = folder / "linked.tmp";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    TestSupport::ChildProcess planter = TestSupport::ChildProcess::fork([&](int reportFd) {
        close(gate[1]);
        const int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_DELETE | IN_MOVED_FROM) < 0)
            return 1;
        int planted = symlink(outside.c_str(), link.c_str()) == 0 ? 1 : 0;
        TestSupport::ChildProcess::report(reportFd, "watching");
        alignas(inotify_event) char events[8192];
        for (;;) {
            pollfd wait[2] = {{watch, POLLIN, 0}, {gate[0], POLLIN, 0}};
            if (poll(wait, 2, -1) < 0 && errno != EINTR)
                return 2;
            if (wait[1].revents != 0)
                break;
            const ssize_t got = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && std::string(event->name) == link.filename().string() &&
                    symlink(outside.c_str(), link.c_str()) == 0)
                    ++planted;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        TestSupport::ChildProcess::report(reportFd, std::to_string(planted));
        return 0;
    });
    close(gate[0]);
    std::string line;
    ASSERT_TRUE(planter.readLine(line));
    ASSERT_EQ(line, "watching");
    constexpr int kRounds = 300;
    int saved = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int result = data.WriteTsdFile(folder.string().c_str(), "linked", &sheet);
        const std::string errors = Errors();
        if (result == 0) {
            ++saved;
        } else {
            EXPECT_NE(errors.find("Could not create " + link.string()), std::string::npos) << errors;
            EXPECT_NE(errors.find(link.string() + " was taken again"), std::string::npos) << errors;
        }
        handler.ClearErrors();
        EXPECT_EQ(ReadBytes(folder / "linked.tsd"), whole) << round;
        ASSERT_EQ(TestSupport::readFile(outside), "outside\n")
            << "written through the link in round " << round;
    }
    close(gate[1]);
    ASSERT_TRUE(planter.readLine(line));
    EXPECT_GE(std::stoi(line), kRounds) << "links put back";
    EXPECT_TRUE(planter.wait().exited);
    // How many saves got in before the link is the scheduler's to say: a watcher that the removal
    // wakes may run before the next call of the save, round after round, and then every save is
    // refused; none is ever written through the link.
    std::cout << "saves stored of " << kRounds << ": " << saved << ", links put back: " << line << "\n";
    EXPECT_EQ(ReadBytes(folder / "linked.tsd"), whole);
    EXPECT_EQ(TestSupport::namesIn(dir.path()), (std::set<std::string>{"outside.txt", "shared"}));
}

TEST_F(GantrelTsd, ExactBytesOfASmallSheetLocale)
{
    int k = 0;
    data.AddNewSample(&k);
    data.GetSample(0)->TextCaptionInfo()->AddLine("Hi", false);
    data.GetSample(0)->LoadImageInfo(dir.str().c_str(), nullptr, true, 2540.0, -1);
    data.SetTestSheetTitle("T");
    sheet.SetOutputFileFormat(1, "/out/", "x");
    ASSERT_EQ(data.WriteTsdFile(dir.str().c_str(), "small", &sheet), 0) << Errors();
    const std::string folder = dir.path().string();
    EXPECT_EQ(ReadBytes(dir / "small.tsd"), "[general]\n"
                                            "version = 2\n"
                                            "force_solid = 1\n"
                                            "testsheet_name = T\n"
                                            "debug = 0\n"
                                            "DataInPathEnvir = " + folder + "\n"
                                            "DataOutPath = /out/\n"
                                            "out_type = LEN\n"
                                            "out_revexpos = 0\n"
                                            "out_leftexpos = 0\n"
                                            "out_jobrot = 0\n"
                                            "out_name = x.LEN\n"
                                            "out_ppi = 2540.000000\n"
                                            "out_width_mm = 210.000000\n"
                                            "out_height_mm = 297.000000\n"
                                            "out_len_destination = Default compression\n"
                                            "out_len_bigendian = 0\n"
                                            "out_len_type = FW8B - Linework\n"
                                            "out_len_compression = NOCOMPRESS\n"
                                            "nsamples = 1\n"
                                            "\n"
                                            "[layout]\n"
                                            "nRows = 1\n"
                                            "\n"
                                            "[sample0]\n"
                                            "imgname = \"\"\n"
                                            "includeABSInfo = 0\n"
                                            "caption_lines = 1\n"
                                            "caption0 = Hi\n"
                                            "caption_hboundoffset_mm = 0.000000\n"
                                            "caption_vboundoffset_mm = 10.000000\n"
                                            "caption_fontname = Arial\n"
                                            "caption_CharHeight_mm = 8.000000\n"
                                            "caption_Rotation_deg = 0\n"
                                            "caption_HAlignment = 1\n"
                                            "scaleV = 1.000000\n"
                                            "scaleH = 1.000000\n"
                                            "hmirror = 0\n"
                                            "vmirror = 0\n"
                                            "bound_type = 2\n"
                                            "bound_left_mm = 0.000000\n"
                                            "bound_right_mm = 0.000000\n"
                                            "bound_bottom_mm = 0.000000\n"
                                            "bound_top_mm = 0.000000\n");
}

TEST_F(GantrelTsd, FailedSaveKeepsTheOldFile)
{
    WriteBytes(dir / "keep.tsd", "old bytes\n");
    sheet.failLayoutWrite = true;
    EXPECT_NE(data.WriteTsdFile(dir.str().c_str(), "keep", &sheet), 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Error in TSDWrite_ExtraTestsheetOptions()"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(dir / "keep.tsd"), "old bytes\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "keep.tmp"));
    sheet.failLayoutWrite = false;
    EXPECT_NE(data.WriteTsdFile((dir.str() + "missing/").c_str(), "keep", &sheet), 0);
    EXPECT_NE(Errors().find("Could not create"), std::string::npos);
    data.SetTSDFile(dir.str().c_str(), nullptr);
    EXPECT_NE(data.WriteTsdFile(nullptr, nullptr, &sheet), 0);
    EXPECT_NE(Errors().find("No TSD FileName specified"), std::string::npos);
    handler.ClearErrors();
}

TEST_F(GantrelTsd, ReadOnlyFolderKeepsTheOldFile)
{
    std::filesystem::create_directories(dir / "ro");
    WriteBytes(dir / "ro" / "keep.tsd", "old bytes\n");
    chmod((dir / "ro").c_str(), 0555);
    const bool writable = access((dir / "ro").c_str(), W_OK) == 0;
    if (!writable) {
        EXPECT_NE(data.WriteTsdFile((dir / "ro").c_str(), "keep", &sheet), 0);
        EXPECT_EQ(ReadBytes(dir / "ro" / "keep.tsd"), "old bytes\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "ro" / "keep.tmp"));
    }
    chmod((dir / "ro").c_str(), 0755);
    handler.ClearErrors();
    if (writable)
        GTEST_SKIP() << "the folder stays writable for this user";
}

TEST_F(GantrelTsd, FuzzSeedOfEveryKindReadsAndWritesBackLocale)
{
    const std::filesystem::path seeds = std::filesystem::path(HALVORN_TEST_SOURCE_DIR) / ".." / "fuzz" / "tsd";
    WriteContone(dir / "chart.ct", 200);
    GantrelTest::WriteBmp(dir / "tile.bmp", 32, 2);
    WriteBytes(dir / "chart.met", "[general]\nversion = 2\n");
    WriteBytes(dir / "seed.tsd", ReadBytes(seeds / "every_kind.tsd"));
    ASSERT_EQ(data.ReadTsdFile(dir.str().c_str(), "seed.tsd", nullptr, &sheet), 0) << Errors();
    ASSERT_EQ(data.GetNumberOfSamples(), 5);
    CSampleContents_Priv* s = data.GetSample(0);
    EXPECT_DOUBLE_EQ(s->GetBasicParams()->ruling, 200.0); // 120 lpi at 2400 ppi
    EXPECT_STREQ(s->GetBasicParams()->dot, "rd");
    EXPECT_EQ(s->TextCaptionInfo()->GetNumberOfAutoLines(), 1);
    EXPECT_TRUE(s->GetPerforationParams()->IsPerforated());
    EXPECT_TRUE(s->GetPerforationParams()->HasValidCell());
    EXPECT_TRUE(s->GetCurveInfo()->IsFlexible());
    EXPECT_EQ(s->GetBoundType(), 0);
    EXPECT_NE(data.GetSample(2)->GetCurveInfo()->errorState, 0); // kept with its error
    EXPECT_FALSE(data.GetSample(4)->IsValid());                 // "..\chart.ct" leaves the folder
    EXPECT_EQ(sheet.GetOutputFileSpecs()->GetJobRotation(), 3);
    const auto* tiff = dynamic_cast<CTIFFOutputFileSpecs_Priv*>(sheet.GetOutputFileSpecs());
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->GetCompression(), CTIFFOutputFileSpecs::kTIFFCOMPR_PACKBITS);
    EXPECT_EQ(tiff->GetPaddingType(), CTIFFOutputFileSpecs::kTIFFPAD_LAST);
    ASSERT_EQ(data.WriteTsdFile(dir.str().c_str(), "again", &sheet), 0) << Errors();
    const std::string written = ReadBytes(dir / "again.tsd");
    EXPECT_NE(written.find("ruling_4000PPI = 200.000000\n"), std::string::npos);
    EXPECT_NE(written.find("icomp_CorvaneLetter = Z\n"), std::string::npos);
    EXPECT_NE(written.find("imgname = ..\\chart.ct\n"), std::string::npos) << written;
}

TEST_F(GantrelTsd, TemporaryFileThatCannotBeMadeKeepsTheOldFile)
{
    // A folder in the place of the intermediate file stays, and the save is refused before
    // anything is written, naming the intermediate file and the cause.
    WriteBytes(dir / "keep.tsd", "old bytes\n");
    std::filesystem::create_directories(dir / "keep.tmp");
    WriteBytes(dir / "keep.tmp" / "inside", "x");
    EXPECT_NE(data.WriteTsdFile(dir.str().c_str(), "keep", &sheet), 0);
    const std::string intermediate = data.GetTemporaryPath();
    const std::string errors = Errors();
    EXPECT_NE(errors.find("rdb err 2: Could not create " + intermediate), std::string::npos) << errors;
    EXPECT_NE(errors.find(intermediate + " is a folder"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error in rdb_open_create()"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(dir / "keep.tsd"), "old bytes\n");
    EXPECT_EQ(ReadBytes(dir / "keep.tmp" / "inside"), "x");
    EXPECT_EQ(TestSupport::namesIn(dir.path()), (std::set<std::string>{"keep.tsd", "keep.tmp"}));
    handler.ClearErrors();
}

TEST_F(GantrelTsd, TemporaryFileThatCannotBeWrittenKeepsTheOldFile)
{
    // Writes past the file size limit fail (EFBIG): the flush fails before the rename.
    WriteBytes(dir / "keep.tsd", "old bytes\n");
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small = {64, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = data.WriteTsdFile(dir.str().c_str(), "keep", &sheet);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_NE(result, 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Could not write " + data.GetTemporaryPath()), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error in rdb_flush()"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(dir / "keep.tsd"), "old bytes\n");
    EXPECT_EQ(TestSupport::namesIn(dir.path()), std::set<std::string>{"keep.tsd"});
    handler.ClearErrors();
}

TEST_F(GantrelTsd, FailedRenameLeavesNoTemporaryFile)
{
    // A folder in the place of the target cannot be replaced by the rename.
    std::filesystem::create_directories(dir / "busy.tsd");
    WriteBytes(dir / "busy.tsd" / "inside", "kept");
    EXPECT_NE(data.WriteTsdFile(dir.str().c_str(), "busy", &sheet), 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Error in renaming"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(dir / "busy.tsd" / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "busy.tmp"));
    handler.ClearErrors();
}

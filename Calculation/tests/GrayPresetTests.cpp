// Gray target preset files: the demo preset, line ends, the lookup by name part and the
// failures of each line.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CGrayTarget_i.h"

using namespace CorvaneCalculator;

namespace {

const std::vector<CVCALC_CInk> kPresetCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};

// A preset of three inks with the solids and m patch lines (tones 0, 0.5, 1, ...), lines joined
// with end; the patch count line says count.
std::string preset(const std::string& end, int count = 3, int lines = 3, const std::string& inks = "%cyan\t%magenta\t%yellow")
{
    std::string text = "Ident\tCorvaneCurveSet_Profile" + end + "Standard\tMy standard" + end +
                       "Paper\tMy paper" + end + "MeasurementCondition\tCIELAB" + end + "NumInkComponents\t3" + end +
                       inks + end + "1\t0\t0\t55\t-37\t-50" + end + "0\t1\t0\t48\t74\t-3" + end +
                       "0\t0\t1\t89\t-5\t93" + end + "NumProfilePatches\t" + std::to_string(count) + end +
                       "C\tM\tY\tL\ta\tb" + end;
    const char* patches[] = {"0\t0\t0\t95\t0\t-2", "0.5\t0.4\t0.4\t57.5\t0.5\t-1.25", "1\t1\t1\t23\t0.25\t0.5",
                             "0.25\t0.2\t0.2\t76\t0\t-1.5"};
    for (int i = 0; i < lines; ++i)
        text += std::string(patches[i]) + end;
    return text;
}

class BrimtalGrayPreset : public ::testing::Test {
protected:
    void SetUp() override { CVCALC_CFileSpecs::GetInstance()->SetGrayTarget_Path(folder.str()); }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
    }
    // Reads text as "test.preset"; the event number.
    int read(const std::string& text)
    {
        write("test.preset", text);
        handler.ClearEvent();
        return target.SetGrayProfileFromPRESET("test.preset", kPresetCMY);
    }
    std::string event() const { return handler.GetEventString(); }

    TestSupport::TempDir folder;
    CErrorHandler handler;
    CVCALC_CGrayTarget_i target{&handler};
};

TEST_F(BrimtalGrayPreset, ValidPresetWithEitherLineEnd)
{
    for (const char* end : {"\n", "\r\n", "\t\n", "\t\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        ASSERT_EQ(read(preset(end)), 0) << event();
        EXPECT_EQ(target.GetGrayTargetType(), 4);
        EXPECT_EQ(target.GetSourceName(), "test.preset");
        std::vector<CVCALC_CInk> inks;
        int kind = -1;
        std::string source, condition, standard, paper;
        target.GetGrayTargetInfo(inks, kind, source, condition, standard, paper);
        EXPECT_EQ(inks, kPresetCMY);
        EXPECT_EQ(standard, "My standard");
        EXPECT_EQ(paper, "My paper");
        EXPECT_EQ(condition, "CIELAB");
        // Three solids and three patches.
        EXPECT_EQ(target.GetCMYProfile().mProfilePatches.size(), 6u);
        ASSERT_EQ(target.GetGrayCompositions().size(), 3u);
        CVCALC_CGray_element element;
        CVCALC_CColorSample sample;
        ASSERT_EQ(target.GetGrayDesiredValue(1.0, 0.5, nullptr, nullptr, element, sample), 0);
        EXPECT_DOUBLE_EQ(sample.getLab().L, 57.5);
        EXPECT_DOUBLE_EQ(sample.getLab().b, -1.25);
        EXPECT_DOUBLE_EQ(element.getGrayComposition()[1], 0.4);
        EXPECT_EQ(sample.getDensityFilterIndex(), 3);
        EXPECT_EQ(target.toString(1, nullptr), "<p>Gray balance aim from profile: test.preset</p>\n");
    }
}

// A value field keeps the quotes and blanks around it out (the field rule) and reads 0 when empty.
TEST_F(BrimtalGrayPreset, ValueFieldsReadAsNumbers)
{
    std::string text = preset("\n");
    const std::string second = "0.5\t0.4\t0.4\t57.5\t0.5\t-1.25";
    text.replace(text.find(second), second.size(), "0.5\t\"0.4\"\t 4e-1 \t57.5\t\t-1.25");
    ASSERT_EQ(read(text), 0) << event();
    CVCALC_CGray_element element;
    CVCALC_CColorSample sample;
    ASSERT_EQ(target.GetGrayDesiredValue(1.0, 0.5, nullptr, nullptr, element, sample), 0);
    EXPECT_DOUBLE_EQ(element.getGrayComposition()[1], 0.4);
    EXPECT_DOUBLE_EQ(element.getGrayComposition()[2], 0.4);
    EXPECT_DOUBLE_EQ(sample.getLab().L, 57.5);
    EXPECT_EQ(sample.getLab().a, 0.0);
}

TEST_F(BrimtalGrayPreset, LookupByNamePart)
{
    write("Found.preset", preset("\n"));
    for (const char* name : {"Found.preset", "Found", "/elsewhere/Found.preset", "../Found.txt", "found.PRESET"}) {
        handler.ClearEvent();
        EXPECT_EQ(target.SetGrayProfileFromPRESET(name, kPresetCMY), 0) << name << ": " << event();
        EXPECT_EQ(target.GetSourceName(), name);
    }
    handler.ClearEvent();
    EXPECT_EQ(target.SetGrayProfileFromPRESET("", kPresetCMY), -105);
    EXPECT_EQ(event(), "No GrayTarget File\n");
    for (const char* name : {"Missing.preset", "*", "F*", "dir/"}) {
        handler.ClearEvent();
        EXPECT_EQ(target.SetGrayProfileFromPRESET(name, kPresetCMY), -110) << name;
        EXPECT_EQ(event(), "Could not find Gray Target Preset File " + std::string(name) + " at " + folder.str() + "\n");
    }
    // A folder of a preset's name is found but cannot be read as one.
    std::filesystem::create_directory(folder / "Folder.preset");
    handler.ClearEvent();
    EXPECT_EQ(target.SetGrayProfileFromPRESET("Folder", kPresetCMY), -110);
    EXPECT_EQ(event(), "Could not open Gray Target Preset File Folder\n" + (folder / "Folder.preset").string() +
                           " is a folder, not a regular file\n");
    EXPECT_EQ(target.GetGrayTargetType(), 0);
    // Nor can a named pipe, at once.
    ASSERT_TRUE(TestSupport::makeNamedPipe(folder / "Piped.preset"));
    handler.ClearEvent();
    int piped = 0;
    EXPECT_TRUE(TestSupport::returnsWithin(folder / "Piped.preset",
                                           [&] { piped = target.SetGrayProfileFromPRESET("Piped", kPresetCMY); }))
        << "the preset reader waits";
    EXPECT_EQ(piped, -110);
    EXPECT_EQ(event(), "Could not open Gray Target Preset File Piped\n" + (folder / "Piped.preset").string() +
                           " is a named pipe, not a regular file\n");
}

TEST_F(BrimtalGrayPreset, ShortPatchListIsAccepted)
{
    for (const char* end : {"\n", ""}) {
        std::string text = preset("\n", 4, 3);
        if (!*end)
            text.pop_back();
        ASSERT_EQ(read(text), 0) << event();
        EXPECT_EQ(target.GetGrayCompositions().size(), 3u);
        EXPECT_EQ(target.GetGrayTargetType(), 4);
    }
    // Lines beyond m patches are not read.
    ASSERT_EQ(read(preset("\n", 3, 3) + "garbage\n"), 0) << event();
}

TEST_F(BrimtalGrayPreset, LongLinesAreReadWhole)
{
    const std::string paper(300, 'p');
    std::string text = preset("\n");
    text.replace(text.find("My paper"), 8, paper);
    ASSERT_EQ(read(text), 0) << event();
    std::vector<CVCALC_CInk> inks;
    int kind = -1;
    std::string source, condition, standard, found;
    target.GetGrayTargetInfo(inks, kind, source, condition, standard, found);
    EXPECT_EQ(found, paper);
}

TEST_F(BrimtalGrayPreset, Failures)
{
    const std::string prefix = "Error parsing gray target preset test.preset:\n\t";
    const std::string valid = preset("\n");
    auto replaced = [&valid](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    auto cut = [&valid](const std::string& before) { return valid.substr(0, valid.find(before)); };
    struct Case {
        const char* name;
        std::string text;
        int number;
        std::string message;
    };
    const Case cases[] = {
        {"wrong ident", replaced("Ident", "Idend"), -103, "Wrong FIELD: Idend!=Ident"},
        {"wrong ident value", replaced("CorvaneCurveSet_Profile", "Other"), -103,
         "Wrong FIELD VALUE: Other!=CorvaneCurveSet_Profile"},
        {"wrong keyword", replaced("Paper\t", "Papier\t"), -104, "Wrong FIELD: Papier!=Paper"},
        {"two inks", replaced("NumInkComponents\t3", "NumInkComponents\t2"), -104, "Not enough inks (2)"},
        {"no ink count", replaced("NumInkComponents\t3", "NumInkComponents\tthree"), -104, "Not enough inks (0)"},
        {"two ink names", replaced("%cyan\t%magenta\t%yellow", "%cyan\t%magenta"), -104, "Not enough inks (2)"},
        {"short solid", replaced("0\t1\t0\t48\t74\t-3", "0\t1\t0\t48\t74"), -104,
         "Not enough solid ink target values in line:\n\t0\t1\t0\t48\t74"},
        {"no patches", replaced("NumProfilePatches\t3", "NumProfilePatches\t0"), -104, "Not enough patches (0)"},
        {"short patch", replaced("0.5\t0.4\t0.4\t57.5\t0.5\t-1.25", "0.5\t0.4\t0.4\t57.5"), -104,
         "Invalid patch at line:\n\t0.5\t0.4\t0.4\t57.5"},
        {"infinite value", replaced("57.5", "1e999"), -104, "Invalid patch at line:\n\t0.5\t0.4\t0.4\t1e999\t0.5\t-1.25"},
        {"nan solid", replaced("89\t-5", "nan\t-5"), -104, "Invalid patch at line:\n\t0\t0\t1\tnan\t-5\t93"},
        // Every value field holds one finite number in the "C" form and nothing else.
        {"component with a decimal comma", replaced("0.5\t0.4\t0.4", "0.5\t0,4\t0.4"), -104,
         "Invalid patch at line:\n\t0.5\t0,4\t0.4\t57.5\t0.5\t-1.25"},
        {"lightness with junk", replaced("57.5", "57.5abc"), -104,
         "Invalid patch at line:\n\t0.5\t0.4\t0.4\t57.5abc\t0.5\t-1.25"},
        {"b* -inf", replaced("\t-1.25", "\t-inf"), -104, "Invalid patch at line:\n\t0.5\t0.4\t0.4\t57.5\t0.5\t-inf"},
        {"solid component with junk", replaced("0\t1\t0\t48", "0\t1x\t0\t48"), -104,
         "Invalid patch at line:\n\t0\t1x\t0\t48\t74\t-3"},
        {"no header line", cut("C\tM\tY"), -55, "Line: NumProfilePatches\t3"},
        {"ends after inks", cut("1\t0\t0"), -55, "Line: %cyan\t%magenta\t%yellow"},
        {"empty file", "", -55, "Line: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text), c.number);
        EXPECT_EQ(event(), prefix + c.message + "\n");
        EXPECT_EQ(target.GetGrayTargetType(), 0);
        EXPECT_TRUE(target.GetCMYProfile().mProfilePatches.empty());
    }
    // Patch lines read before a failure stay in the composition map.
    const std::string second = "0.5\t0.4\t0.4\t57.5\t0.5\t-1.25";
    EXPECT_EQ(read(replaced(second, second + "\nbroken")), -104);
    EXPECT_EQ(target.GetGrayCompositions().size(), 2u);
}

TEST(BrimtalGrayPresetDemo, FograGrayPresetLoads)
{
    CVCALC_CFileSpecs::GetInstance()->SetGrayTarget_Path((TestSupport::dataDir() / "mondavel").string() + "/");
    CErrorHandler handler;
    CVCALC_CGrayTarget_i target(&handler);
    ASSERT_EQ(target.SetGrayProfileFromPRESET("FOGRA39L_gray.preset", kPresetCMY), 0) << handler.GetEventString();
    EXPECT_EQ(target.GetGrayCompositions().size(), 11u);
    CVCALC_CColorSample paper, solid;
    ASSERT_TRUE(target.GetPaperSample(paper));
    ASSERT_TRUE(target.GetGraySolidSample(solid));
    EXPECT_NEAR(paper.getLab().L, 95.0, 0.01);
    EXPECT_NEAR(solid.getLab().L, 22.96, 0.01);
    // The gray at 0.5 of the demo print process, as LittleCMS gave it for the file.
    CVCALC_CGray_element element;
    CVCALC_CColorSample sample;
    ASSERT_EQ(target.GetGrayDesiredValue(1.0, 0.5, nullptr, nullptr, element, sample), 0);
    EXPECT_NEAR(sample.getLab().L, 58.04, 1e-9);
    EXPECT_NEAR(element.getGrayComposition()[1], 0.4, 1e-9);
}

} // namespace

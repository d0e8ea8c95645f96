// Measurement presets of the demo installation and of the writable area: validity by version,
// the "template" preset, the item defaults and the tolerance names.
#include <gtest/gtest.h>

#include <filesystem>

#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasurementPresets.h>
#include <TestSupport/Files.h>

#include "ListingFixture.h"

using namespace OstrivoTest;
using namespace Ostrivo;

namespace {

class OstrivoPresets : public ::testing::Test {
protected:
    void write(const std::string& file, const std::string& text)
    {
        const std::filesystem::path folder = demo.writable() / "reference" / "presets";
        std::filesystem::create_directories(folder);
        TestSupport::writeFile(folder / file, text);
    }
    DemoInstallation demo;
};

TEST_F(OstrivoPresets, ListsValidPresetsOfBothFolders)
{
    EXPECT_EQ(TCMS_GetPresetList(), (std::vector<std::string>{"FlexoFilm", "OffsetCoated"}));
    write("OffsetCoated.txt", "[General]\nVersion = 0.9\n");
    write("TeMpLaTe.txt", "[General]\nVersion = 1.0\n");
    write("NoVersion.txt", "[General]\ndE Formula = 3\n");
    write("Own.txt", "[General]\nVersion = 1\n");
    EXPECT_EQ(TCMS_GetPresetList(), (std::vector<std::string>{"FlexoFilm", "OffsetCoated", "OffsetCoated", "Own"}));
}

TEST_F(OstrivoPresets, ItemsAndDefaults)
{
    struct Case {
        const char* name;
        int formula, checkStrip, applyCms;
        const char* reference;
    } cases[] = {
        {"OffsetCoated", 1, 2, 1, "FOGRA39L coated"},
        {"FlexoFilm", 2, -1, 0, ""},  // no check strip: no reference
        {"Future", 0, -1, -1, ""},    // version 1.1
        {"template", 0, -1, 0, ""},   // valid, only never listed
        {"missing", 0, -1, -1, ""},
        {"bad/../name", 0, -1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TCMS_GetPresetDifferenceFunction(c.name), c.formula) << c.name;
        EXPECT_EQ(TCMS_GetPresetCheckStrip(c.name), c.checkStrip) << c.name;
        EXPECT_EQ(TCMS_GetPresetApplyCMS(c.name), c.applyCms) << c.name;
        EXPECT_EQ(TCMS_GetPresetReference(c.name), c.reference) << c.name;
    }
}

TEST_F(OstrivoPresets, Tolerances)
{
    const std::map<Tolerance, double> expected{{AverageAll, 2.5}, {MaxAll, 6.0}, {PaperWhite, 3.0},
                                               {Cyan, 5.0},       {Magenta, 5.0}, {Yellow, 5.0},
                                               {Black, 5.0}};
    EXPECT_EQ(TCMS_GetPresetTolerances("OffsetCoated"), expected);
    EXPECT_TRUE(TCMS_GetPresetTolerances("Future").empty());
    write("Mixed.txt", "[General]\nVersion = 1.0\n[Tolerances]\naverageall = 1\nMaxAll = 2.5\nDeltaEc = x\n"
                       "Unknown = 3\nHueAverageGray = 0.75\n");
    EXPECT_EQ(TCMS_GetPresetTolerances("Mixed"), (std::map<Tolerance, double>{{MaxAll, 2.5}, {HueAverageGray, 0.75}}));
}

TEST(OstrivoPresetsStopped, DefaultsWithoutLibrary)
{
    EXPECT_TRUE(TCMS_GetPresetList().empty());
    EXPECT_TRUE(TCMS_GetPresetTolerances("OffsetCoated").empty());
    EXPECT_EQ(TCMS_GetPresetCheckStrip("OffsetCoated"), -1);
    EXPECT_EQ(TCMS_GetPresetApplyCMS("OffsetCoated"), -1);
    EXPECT_EQ(TCMS_GetPresetDifferenceFunction("OffsetCoated"), 0);
    EXPECT_EQ(TCMS_GetPresetReference("OffsetCoated"), "");
}

} // namespace

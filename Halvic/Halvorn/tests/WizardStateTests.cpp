// The wizard state file: its bytes, the reading of odd lines, and no file without a name.
#include "TestInstallation.h"

#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TemporaryNames.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class WizardState : public HalvornTest::Installation {
protected:
    fs::path stateFile(const std::string& folder) const { return fs::path(root()) / "measurements" / folder / "tqz.state"; }
};

HVN_PrintingCondition example()
{
    HVN_PrintingCondition p;
    p.name = "Press 1";
    p.indexSelectedForLinearizing = 2;
    p.reviewScreenPatches = true;
    p.selectedScreenTechnology = "AM";
    return p;
}

}  // namespace

TEST_F(WizardState, WritesTheFourLinesAndReadsThemBack)
{
    const HVN_PrintingCondition written = example();
    written.writeWizardState();
    EXPECT_EQ(TestSupport::readFile(stateFile("Press_1")),
              "indexSelectedForLinearizing=2\nbrowseLocation=\nreviewScreenPatches=1\nselectedScreenTechnology=AM\n");

    HVN_PrintingCondition read;
    read.name = "Press 1";
    read.browseLocation = "old";
    read.readWizardState();
    EXPECT_EQ(read.indexSelectedForLinearizing, 2);
    EXPECT_EQ(read.browseLocation, "");
    EXPECT_TRUE(read.reviewScreenPatches);
    EXPECT_EQ(read.selectedScreenTechnology, "AM");

    // "=" survives; a line break becomes a blank.
    HVN_PrintingCondition odd = example();
    odd.browseLocation = "C:=data";
    odd.selectedScreenTechnology = "A\nB";
    odd.writeWizardState();
    HVN_PrintingCondition back;
    back.name = "Press 1";
    back.readWizardState();
    EXPECT_EQ(back.browseLocation, "C:=data");
    EXPECT_EQ(back.selectedScreenTechnology, "A B");
    EXPECT_FALSE(fs::exists(stateFile("Press_1").string() + ".tmp"));
}

TEST_F(WizardState, NoFileForAnEmptyName)
{
    HVN_PrintingCondition unnamed = example();
    unnamed.name.clear();
    unnamed.writeWizardState();
    unnamed.readWizardState();
    EXPECT_FALSE(fs::exists(fs::path(root()) / "measurements"));
    EXPECT_EQ(unnamed.indexSelectedForLinearizing, 2);

    // A record whose folder is missing gets the folder and keeps its fields.
    HVN_PrintingCondition fresh = example();
    fresh.name = "New";
    fresh.browseLocation = "kept?";
    fresh.readWizardState();
    EXPECT_TRUE(fs::is_directory(fs::path(root()) / "measurements/New"));
    EXPECT_EQ(fresh.indexSelectedForLinearizing, 2);
    EXPECT_EQ(fresh.browseLocation, "kept?");
}

// A named pipe in place of the state file leaves the fields as they are, at once.
TEST_F(WizardState, ANamedPipeInPlaceOfTheStateFileIsNotWaitedOn)
{
    HVN_PrintingCondition made = example();
    made.name = "Piped";
    made.readWizardState(); // makes the folder
    ASSERT_TRUE(TestSupport::makeNamedPipe(stateFile("Piped")));
    HVN_PrintingCondition read = example();
    read.name = "Piped";
    EXPECT_TRUE(TestSupport::returnsWithin(stateFile("Piped"), [&] { read.readWizardState(); }))
        << "the state reader waits";
    EXPECT_EQ(read.indexSelectedForLinearizing, 2);
    EXPECT_EQ(read.selectedScreenTechnology, "AM");
}

// Whatever stands at the state file's name, the save never waits, raises or writes through a
// link out of the folder: a pipe is replaced by the file; a folder, a link and what a link points
// to stay as they were, and no temporary file is left behind.
TEST_F(WizardState, WhatStandsAtTheNameBlocksNothing)
{
    const std::string fourLines = "indexSelectedForLinearizing=2\nbrowseLocation=\n"
                                  "reviewScreenPatches=1\nselectedScreenTechnology=AM\n";
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        HVN_PrintingCondition record = example();
        record.name = std::string("Hostile ") + c.name;
        const fs::path folder = getMeasurementsFolder(record.name);
        ASSERT_TRUE(fs::is_directory(folder));
        const fs::path target = folder / "tqz.state";
        ASSERT_TRUE(c.make(target));
        const std::set<std::string> before = TestSupport::namesIn(folder);
        EXPECT_TRUE(TestSupport::returnsWithin(target, [&] { EXPECT_NO_THROW(record.writeWizardState()); }))
            << "the state save waits";
        EXPECT_EQ(TestSupport::namesIn(folder), before);
        std::error_code error;
        if (std::string(c.name) == "pipe") {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target, error)));
            EXPECT_EQ(TestSupport::readFile(target), fourLines);
        } else {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(target, error)));
        }
        const fs::path outside = TestSupport::outsideFileOf(target);
        if (std::string(c.name) == "outside")
            EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        else
            EXPECT_FALSE(fs::exists(outside));
    }

    // A pipe or a folder at the name the save once used for its temporary file, and what a
    // killed save left: the save goes on, and clears only the killed save's file.
    HVN_PrintingCondition record = example();
    record.name = "Blocked";
    const fs::path folder = getMeasurementsFolder(record.name);
    const std::string dead = std::to_string(TestSupport::EndedProcessId());
    const std::string killed = "tqz.state.tmp" + dead + "-0-1@" + TestSupport::HostInTemporaryNames();
    fs::create_directory(folder / "tqz.state.tmp");
    ASSERT_TRUE(TestSupport::makeNamedPipe(folder / "tqz.state.tmp1"));
    TestSupport::writeFile(folder / killed, "half");
    EXPECT_TRUE(TestSupport::returnsWithin(folder / "tqz.state.tmp1", [&] { record.writeWizardState(); }));
    EXPECT_EQ(TestSupport::readFile(folder / "tqz.state"), fourLines);
    EXPECT_EQ(TestSupport::namesIn(folder),
              (std::set<std::string>{"tqz.state", "tqz.state.tmp", "tqz.state.tmp1"}));
}

TEST(WizardStateText, ReadsLinesAsTheirKeysSay)
{
    struct Case {
        const char* text;
        int index;
        const char* browse;
        bool review;
        const char* technology;
    };
    // Starting values: index 7, browse "old", review true, technology "old".
    const Case cases[] = {
        {"indexSelectedForLinearizing=3x\n", 3, "", true, ""},
        {"indexSelectedForLinearizing=x\n", 0, "", true, ""},
        {"indexSelectedForLinearizing=\n", 7, "", true, ""},
        {"indexSelectedForLinearizing= -4\n", -4, "", true, ""},
        {"reviewScreenPatches=2\n", 7, "", true, ""},
        {"reviewScreenPatches=0\n", 7, "", false, ""},
        {"selectedScreenTechnology=A\nselectedScreenTechnology=B\n", 7, "", true, "B"},
        {"indexSelectedForLinearizing = 1\n", 7, "", true, ""},
        {"", 7, "", true, ""},
        {"indexSelectedForLinearizing=1\r\nbrowseLocation=/x\r\nreviewScreenPatches=0\r\nselectedScreenTechnology=FM\r\n",
         1, "/x", false, "FM"},
        {"browseLocation=C:=data\n", 7, "C:=data", true, ""},
        {"no separator\nbrowseLocation=b", 7, "b", true, ""},
    };
    for (const Case& c : cases) {
        HVN_PrintingCondition p;
        p.indexSelectedForLinearizing = 7;
        p.browseLocation = "old";
        p.reviewScreenPatches = true;
        p.selectedScreenTechnology = "old";
        std::istringstream in(c.text);
        readWizardStateText(in, p);
        EXPECT_EQ(p.indexSelectedForLinearizing, c.index) << c.text;
        EXPECT_EQ(p.browseLocation, c.browse) << c.text;
        EXPECT_EQ(p.reviewScreenPatches, c.review) << c.text;
        EXPECT_EQ(p.selectedScreenTechnology, c.technology) << c.text;
    }
}

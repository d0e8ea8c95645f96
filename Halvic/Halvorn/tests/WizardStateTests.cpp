// The wizard state file: its bytes, the reading of odd lines, and no file without a name.
#include "TestInstallation.h"

#include <HalvornCore/HVN_PrintingCondition.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>

#include <filesystem>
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

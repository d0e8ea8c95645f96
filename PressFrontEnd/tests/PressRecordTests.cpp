// The press record: validation of descriptions, full press names, adding, changing and removing
// CMS IDs.
#include "FactoryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Quentic;
using namespace QuentaroTest;

namespace {

struct InvalidCase {
    const char* name;
    std::function<void(QNBPressInfo&)> change;
};

class PressRecord : public ::testing::Test {
protected:
    FactoryRoot db;
};

} // namespace

TEST_F(PressRecord, RefusesInvalidDescriptionsAndKeepsTheStoredOne)
{
    const std::vector<InvalidCase> cases{
        {"empty press name", [](QNBPressInfo& i) { i.pressName.clear(); }},
        {"empty front-end name", [](QNBPressInfo& i) { i.dfeName.clear(); }},
        {"negative max width", [](QNBPressInfo& i) { i.maxWidth = -0.5; }},
        {"negative max height", [](QNBPressInfo& i) { i.maxHeight = -1; }},
        {"negative min width", [](QNBPressInfo& i) { i.minWidth = -1; }},
        {"negative min height", [](QNBPressInfo& i) { i.minHeight = -1; }},
        {"no ink set", [](QNBPressInfo& i) { i.inkSets.clear(); }},
        {"no resolution", [](QNBPressInfo& i) { i.resolutions.clear(); }},
        {"negative horizontal", [](QNBPressInfo& i) { i.resolutions.push_back({-1, 300}); }},
        {"negative vertical", [](QNBPressInfo& i) { i.resolutions.push_back({300, -1}); }},
        {"NaN max width", [](QNBPressInfo& i) { i.maxWidth = std::nan(""); }},
        {"infinite min height", [](QNBPressInfo& i) { i.minHeight = HUGE_VAL; }},
        {"NaN resolution", [](QNBPressInfo& i) { i.resolutions.push_back({std::nan(""), 300}); }},
        {"infinite substrate width", [](QNBPressInfo& i) { i.substrateDimensions["Gloss"] = {HUGE_VAL, 1}; }},
        {"empty ink set", [](QNBPressInfo& i) { i.inkSets.push_back({}); }},
        {"empty book name", [](QNBPressInfo& i) { i.inkSets[1].push_back({"", "cyan"}); }},
        {"empty ink name", [](QNBPressInfo& i) { i.inkSets[0][2].second.clear(); }},
    };
    Press press(db.library, SamplePress(), db.log);
    ASSERT_EQ(press.ErrorState(), 0);
    for (const InvalidCase& c : cases) {
        QNBPressInfo info = SamplePress("Other", "FE2");
        c.change(info);
        EXPECT_EQ(press.SetPressInfo(info), -1) << c.name;
        EXPECT_EQ(press.PressInfo().pressName, "Alpha") << c.name;

        Press made(db.library, info, db.log);
        EXPECT_EQ(made.ErrorState(), 1) << c.name;
    }
    const std::string log = db.Log();
    EXPECT_NE(log.find("Error setting press info - invalid press info"), std::string::npos);
    EXPECT_LT(log.find("Error setting press info - invalid press info"),
              log.find("Error creating press: invalid press info"));
}

TEST_F(PressRecord, AcceptsZeroSizesAndWhatIsNotChecked)
{
    QNBPressInfo info = SamplePress();
    info.maxWidth = info.maxHeight = info.minWidth = info.minHeight = 0;
    info.resolutions = {{0, 0}};
    info.substrates.clear();
    info.pressType.clear();
    Press press(db.library, info, db.log);
    EXPECT_EQ(press.ErrorState(), 0);
    info.minWidth = 900; // a minimum above the maximum is not checked
    EXPECT_EQ(press.SetPressInfo(info), 0);
    EXPECT_EQ(press.PressInfo().minWidth, 900);
}

TEST_F(PressRecord, ComposesFullNamesWithUpperCaseAbbreviations)
{
    QNBPressInfo info = SamplePress();
    info.inkSets.push_back({{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"},
                            {"process", "black"}, {"ClassicColors", "Orange"}});
    Press press(db.library, info, db.log);
    ASSERT_EQ(press.AddCMSInfo(4, Spec(0, "Gloss", "", "UV")), 0);
    ASSERT_EQ(press.AddCMSInfo(2, Spec(0)), 0);
    ASSERT_EQ(press.AddCMSInfo(9, Spec(3, "Matt")), 0);
    ASSERT_EQ(press.AddCMSInfo(7, Spec(1, "", "FM")), 0);
    EXPECT_EQ(press.GetFullPressName(4), "Alpha CMYK on FE1 (Gloss,default screen,UV)");
    EXPECT_EQ(press.GetFullPressName(2), "Alpha CMYK on FE1 (default substrate,default screen,default ink type)");
    EXPECT_EQ(press.GetFullPressName(9), "Alpha CMYK+O2 on FE1 (Matt,default screen,default ink type)");
    EXPECT_EQ(press.GetFullPressName(7), "Alpha CMY on FE1 (default substrate,FM,default ink type)");
    EXPECT_EQ(press.GetListOfCMSIDs(), (std::vector<int>{2, 4, 7, 9}));
    EXPECT_EQ(press.GetListOfFullPressNames().size(), 4u);
    EXPECT_EQ(press.GetCMSIDFromFullPressName("Alpha CMYK on FE1 (Gloss,default screen,UV)"), 4);
    EXPECT_EQ(press.GetCMSIDFromFullPressName("alpha CMYK on FE1 (Gloss,default screen,UV)"), -1);
    EXPECT_EQ(press.GetCMSID(Spec(0, "Gloss", "", "UV")), 4);
    EXPECT_EQ(press.GetCMSID(Spec(0, "Gloss", "", "uv")), -1);

    EXPECT_EQ(press.GetFullPressName(55), "");
    EXPECT_TRUE(db.Logged("Invalid ink set info in GetFullPressName()"));
    EXPECT_TRUE(db.Logged("Error getting full press name for CMS ID 55"));
}

TEST_F(PressRecord, AddCMSInfoChecksInOrder)
{
    Press press(db.library, SamplePress(), db.log);
    ASSERT_EQ(press.AddCMSInfo(1, Spec(0, "Gloss")), 0);
    struct Case {
        int cmsId;
        QNBConfigSpec spec;
        int result;
        const char* line;
    };
    const std::vector<Case> cases{
        {1, Spec(99, "Nope"), -1, "Adding CMS Info - CMS ID (1) already present"},
        {2, Spec(3), -1, "Adding CMS Info - ink set number (3) not allowed for this press"},
        {2, Spec(0, "gloss"), -1, "Adding CMS Info - substrate (gloss) not allowed for this press"},
        {2, Spec(0, "", "XM"), -1, "Adding CMS Info - screen (XM) not allowed for this press"},
        {2, Spec(0, "", "", "Solvent"), -1, "Adding CMS Info - ink type (Solvent) not allowed for this press"},
        {2, Spec(0, "Gloss"), 1, "Adding CMS Info - there is already a CMS ID for the specified settings"},
        {2, Spec(1, "Gloss"), 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(press.AddCMSInfo(c.cmsId, c.spec), c.result) << (c.line ? c.line : "added");
        if (c.line) {
            EXPECT_TRUE(db.Logged(c.line)) << c.line;
        }
    }
    EXPECT_EQ(press.GetListOfCMSIDs(), (std::vector<int>{1, 2}));
}

TEST_F(PressRecord, UnknownCMSIDsReadAsDefaults)
{
    Press press(db.library, SamplePress(), db.log);
    const QNBConfigSpec spec = press.GetConfigSpec(3);
    EXPECT_EQ(spec.inkSetNumber, -1);
    EXPECT_EQ(spec.substrate + spec.screen + spec.inkType, "");
    EXPECT_EQ(press.GetProfile(3), "None");
    EXPECT_EQ(press.GetInkLimit(3), "None");
    EXPECT_EQ(press.GetRefinement(3), "None");
    EXPECT_FALSE(press.GetHasUnfinishedWork(3));
    EXPECT_EQ(press.SetProfile(3, "x"), -1);
    EXPECT_EQ(press.SetCurrentCMSID(3), -1);
    EXPECT_EQ(press.CurrentCMSID(), -1);
}

TEST_F(PressRecord, RemovingOrChangingTheCurrentCMSIDMovesIt)
{
    PressIO database(db.work, db.log);
    ASSERT_EQ(database.Read(), 0);
    Press press(db.library, SamplePress(), db.log);
    ASSERT_EQ(press.AddCMSInfo(1, Spec(0)), 0);
    ASSERT_EQ(press.AddCMSInfo(2, Spec(1)), 0);
    ASSERT_EQ(press.SetProfile(1, "P1"), 0);
    PrintingPreferences preferences;
    preferences.white = true;
    preferences.rotation = 2;
    ASSERT_EQ(press.SetPrintingPreferences(1, preferences), 0);
    ASSERT_EQ(press.SetCurrentCMSID(1), 0);

    ASSERT_EQ(press.ChangeCMSInfo(1, 5, database, nullptr), 0);
    EXPECT_EQ(press.CurrentCMSID(), 5);
    EXPECT_EQ(press.GetProfile(5), "P1");
    EXPECT_EQ(press.GetPrintingPreferences(5).rotation, 2);
    EXPECT_FALSE(press.HasCMSID(1));
    EXPECT_EQ(press.ChangeCMSInfo(1, 6, database, nullptr), 1);

    ASSERT_EQ(press.RemoveCMSInfo(5, database, nullptr), 0);
    EXPECT_EQ(press.CurrentCMSID(), -1);
    EXPECT_EQ(press.RemoveCMSInfo(5, database, nullptr), -1);
    EXPECT_TRUE(db.Logged("Removing CMS Info - CMS ID not found in database"));
}

TEST_F(PressRecord, KeepsCMSIDsWhenTheDescriptionDropsTheirSubstrate)
{
    Press press(db.library, SamplePress(), db.log);
    ASSERT_EQ(press.AddCMSInfo(1, Spec(0, "Matt")), 0);
    QNBPressInfo info = SamplePress();
    info.substrates = {"Gloss"};
    ASSERT_EQ(press.SetPressInfo(info), 0);
    EXPECT_EQ(press.GetFullPressName(1), "Alpha CMYK on FE1 (Matt,default screen,default ink type)");
}

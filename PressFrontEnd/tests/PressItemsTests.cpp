// The press record in its group of the press database: list synchronisation, what reading
// rejects or skips, escaped names, and the bytes of a saved database.
#include "FactoryFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quentic;
using namespace QuentaroTest;

namespace {

class PressItems : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_EQ(database.Read(), 0);
        ASSERT_EQ(database.LockForWriting(), 0);
        group = database.AddContainer("press", database.Root());
        ASSERT_NE(group, nullptr);
    }

    // The values of the children of the press group named name, in file order.
    std::vector<std::string> Values(const std::string& name) const
    {
        std::vector<std::string> values;
        for (PressIO::Item item = database.FindItem(name, group); item; item = database.FindNextItem(name, item))
            values.push_back(database.ReadItem(item).value);
        return values;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (PressIO::Item item = database.FirstChildItem(group); item; item = database.NextItem(item))
            names.push_back(database.ItemName(item));
        return names;
    }
    PressIO::Item Group(const std::string& name, PressIO::Item parent = nullptr)
    {
        return database.AddContainer(name, parent ? parent : group);
    }

    FactoryRoot db;
    PressIO database{db.work, db.log};
    PressIO::Item group = nullptr;
};

// The minimal press group that reading accepts.
void WriteMinimalPress(PressIO& io, PressIO::Item group)
{
    io.SetString("PressName", "Alpha", group, false);
    io.SetString("DFEName", "FE1", group, false);
    const PressIO::Item resolution = io.AddContainer("resolution", group);
    io.SetDouble("horizontal", 600, resolution);
    io.SetDouble("vertical", 600, resolution);
}

} // namespace

TEST_F(PressItems, ListsKeepTheirPlacesAppendNewEntriesAndStoreDuplicatesOnce)
{
    QNBPressInfo info = SamplePress();
    info.substrates = {"Gloss", "Matt", "Gloss"};
    info.resolutions = {{600, 600}, {600, 600}, {1200, 600}};
    Press press(db.library, info, db.log);
    ASSERT_EQ(press.WriteToFile(database, group, nullptr), 0);
    EXPECT_EQ(Values("substrate"), (std::vector<std::string>{"Gloss", "Matt"}));

    info.substrates = {"Silk", "Matt"};
    info.resolutions = {{1200, 600}};
    ASSERT_EQ(press.SetPressInfo(info), 0);
    ASSERT_EQ(press.WriteToFile(database, group, nullptr), 0);
    EXPECT_EQ(Values("substrate"), (std::vector<std::string>{"Matt", "Silk"}));
    // "Matt" kept its place among the press's items; "Silk" was appended after everything.
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names.back(), "substrate");
    EXPECT_NE(names[names.size() - 2], "substrate");

    Press read(db.library, database, group, db.log);
    ASSERT_EQ(read.ErrorState(), 0);
    EXPECT_EQ(read.PressInfo().substrates, (std::vector<std::string>{"Matt", "Silk"}));
    EXPECT_EQ(read.PressInfo().resolutions, (std::vector<QNBPressInfo::Resolution>{{1200, 600}}));

    info.substrates.clear();
    ASSERT_EQ(press.SetPressInfo(info), 0);
    ASSERT_EQ(press.WriteToFile(database, group, nullptr), 0);
    EXPECT_TRUE(Values("substrate").empty());
}

TEST_F(PressItems, ReadingRejectsOrSkipsBrokenGroups)
{
    struct Case {
        const char* line;
        bool loads;
        std::function<void(PressItems&)> add;
    };
    const std::vector<Case> cases{
        {"Invalid resolution", false,
         [](PressItems& t) { t.database.SetDouble("horizontal", 300, t.Group("resolution")); }},
        {"Invalid resolution", false,
         [](PressItems& t) {
             const PressIO::Item r = t.Group("resolution");
             t.database.SetDouble("horizontal", -1, r);
             t.database.SetDouble("vertical", 300, r);
         }},
        {"Invalid resolution", false,
         [](PressItems& t) {
             const PressIO::Item r = t.Group("resolution");
             t.database.SetString("horizontal", "nan", r, false);
             t.database.SetItemType(Double, t.database.FindItem("horizontal", r));
             t.database.SetDouble("vertical", 300, r);
         }},
        {"Invalid printable size", false,
         [](PressItems& t) {
             t.database.SetString("maxwidth", "inf", t.group, false);
             t.database.SetItemType(Double, t.database.FindItem("maxwidth", t.group));
         }},
        {"Error reading ink set", false, [](PressItems& t) { t.Group("inkset"); }},
        {"Error reading ink set", false,
         [](PressItems& t) {
             const PressIO::Item info = t.Group("inkinfo", t.Group("inkset"));
             t.database.SetString("bookname", "process", info, true);
         }},
        {"Invalid CMS ID in cms info", false, [](PressItems& t) { t.Group("CMSInfo"); }},
        {"Invalid CMS ID in cms info", false,
         [](PressItems& t) { t.database.SetInteger("inkset", 0, t.Group("CMSInfo")); }},
        {"Invalid CMS ID in cms info", false,
         [](PressItems& t) { t.database.SetInteger("CMSID", -2, t.Group("CMSInfo")); }},
        {"Error substrate dimensions", true,
         [](PressItems& t) {
             const PressIO::Item d = t.Group("substrate-dimensions");
             t.database.SetString("substrate", "Gloss", d, false);
             t.database.SetDouble("width", 10, d);
         }},
        {"Duplicate substrate names found", true,
         [](PressItems& t) {
             for (const char* name : {"Shiny", "Other"}) {
                 const PressIO::Item n = t.Group("substrate-names");
                 t.database.SetString("id", "Gloss", n, false);
                 t.database.SetString("name", name, n, false);
             }
         }},
    };
    for (const Case& c : cases) {
        database.Remove(group);
        group = database.AddContainer("press", database.Root());
        WriteMinimalPress(database, group);
        c.add(*this);
        const std::size_t before = Count(db.Log(), c.line);
        Press press(db.library, database, group, db.log);
        EXPECT_EQ(press.ErrorState() == 0, c.loads) << c.line;
        EXPECT_EQ(Count(db.Log(), c.line), before + 1) << c.line;
        if (c.loads) {
            EXPECT_TRUE(press.PressInfo().substrateDimensions.empty());
        }
    }
}

TEST_F(PressItems, FirstOfDuplicateSubstrateNamesWinsAndFlagsReadAsNonZero)
{
    WriteMinimalPress(database, group);
    for (const char* name : {"Shiny", "Other"}) {
        const PressIO::Item n = Group("substrate-names");
        database.SetString("id", "Gloss", n, false);
        database.SetString("name", name, n, false);
    }
    database.SetInteger("white", 5, group);
    database.SetString("pressId", "ignored", group, false);
    const PressIO::Item cms = Group("CMSInfo");
    database.SetInteger("CMSID", 0, cms);
    database.SetInteger("currentcmsid", 7, group);
    Press press(db.library, database, group, db.log);
    ASSERT_EQ(press.ErrorState(), 0);
    EXPECT_EQ(press.PressInfo().substrateNames.at("Gloss"), "Shiny");
    EXPECT_TRUE(press.PressInfo().white);
    EXPECT_FALSE(press.PressInfo().mirroring);
    EXPECT_EQ(press.GetListOfCMSIDs(), (std::vector<int>{0}));
    EXPECT_EQ(press.GetProfile(0), "None");
    EXPECT_EQ(press.GetConfigSpec(0).inkSetNumber, -1);
    EXPECT_EQ(press.CurrentCMSID(), -1);
}

TEST_F(PressItems, NamesWithIllegalCharactersRoundTrip)
{
    QNBPressInfo info = SamplePress();
    info.inkSets = {{{"my/book:1", "ink@2/x"}, {"plain", "a:b"}}};
    Press press(db.library, info, db.log);
    ASSERT_EQ(press.AddCMSInfo(3, Spec(press.InkSetToInkSetNumber(db.library, info.inkSets[0]))), 0);
    ASSERT_EQ(press.SetInkLimit(3, "limit/a:b@c"), 0);
    ASSERT_EQ(press.SetProfile(3, "Profile 1/2"), 0);
    ASSERT_EQ(press.WriteToFile(database, group, nullptr), 0);

    const PressIO::Item inkinfo = database.FindItem("inkinfo", database.FindItem("inkset", group));
    const std::string stored = database.ReadItem(database.FindItem("bookname", inkinfo)).value;
    EXPECT_EQ(stored.find('/'), std::string::npos) << stored;

    Press read(db.library, database, group, db.log);
    ASSERT_EQ(read.ErrorState(), 0);
    EXPECT_EQ(read.PressInfo().inkSets, info.inkSets);
    EXPECT_EQ(read.GetInkLimit(3), "limit/a:b@c");
    EXPECT_EQ(read.GetProfile(3), "Profile 1/2");
}

TEST_F(PressItems, WritingOneCMSIDWritesOnlyItsGroup)
{
    Press press(db.library, SamplePress(), db.log);
    ASSERT_EQ(press.AddCMSInfo(1, Spec(0)), 0);
    ASSERT_EQ(press.AddCMSInfo(2, Spec(1)), 0);
    const int two = 2;
    ASSERT_EQ(press.WriteToFile(database, group, &two), 0);
    EXPECT_EQ(Press::FindCMSInfoGroup(database, group, 1), nullptr);
    EXPECT_NE(Press::FindCMSInfoGroup(database, group, 2), nullptr);
    const int absent = 9;
    EXPECT_EQ(press.WriteToFile(database, group, &absent), 0);
}

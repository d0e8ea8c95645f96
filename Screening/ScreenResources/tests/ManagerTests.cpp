// The screen resource manager's table lookups, filtered view, file selection and folders.
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include <Dottavel/Filter.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class Manager : public XDot::Fixture {
protected:
    void SetUp() override { Load(XDot::kTable); }
};

} // namespace

TEST_F(Manager, NearestEntryTruncatesDistances)
{
    struct Case {
        double angle, ruling;
        const char* tile;
        int slot, index;
        bool fromSource;
    };
    const Case cases[] = {
        {0.4, 149.5, "bDyn", 0, 1, false},  // b and c both at distance 0: the earlier
        {0.9, 149.5, "bDyn", 0, 1, false},  // 0.4 and 0.9 count as equal
        {14.6, 100.8, "aDyn", 0, 0, false}, // entries of 15 carry the source's angle 0: slot 0 first
        {44.0, 250.0, "eDyn", 2, 1, false}, // 50 against 130
        {30.0, 120.0, "dDyn", 2, 0, false}, // 15 from 45 against 30 from 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle * 1000 + c.ruling);
        int slot = -1, index = -1;
        bool fromSource = false;
        const screntry* e = mgr.GetScrEntry(c.angle, c.ruling, &slot, &index, &fromSource);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->tileFileName, c.tile);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(fromSource, c.fromSource);
    }
    EXPECT_EQ(mgr.GetScrEntry(3, 0, nullptr), nullptr);
    EXPECT_EQ(mgr.GetScrEntry(0, 3, nullptr), nullptr);
    EXPECT_EQ(mgr.GetFirstInvalidScrEntry(), nullptr);
}

TEST_F(Manager, FilteredViewFollowsSourceAngles)
{
    EXPECT_EQ(mgr.GetFilteredScrEntry(0, 0, nullptr), nullptr); // not filtered yet
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    EXPECT_EQ(mgr.GetNumFilteredAngles(), 3);
    EXPECT_EQ(mgr.GetNumFilteredRulings(1), 3);
    double source = 0;
    EXPECT_DOUBLE_EQ(mgr.GetFilteredAngle(1, &source), 15.0);
    EXPECT_DOUBLE_EQ(source, 0.0);

    CFilter filter(true, true, 110, 200);
    ASSERT_EQ(mgr.ApplyScreenFilter(&filter), 0);
    ASSERT_EQ(mgr.GetNumFilteredAngles(), 3);
    EXPECT_EQ(mgr.GetNumFilteredRulings(0), 2);
    EXPECT_EQ(mgr.GetNumFilteredRulings(1), 2);
    EXPECT_EQ(mgr.GetNumFilteredRulings(2), 1);
    bool fromSource = false;
    const screntry* e = mgr.GetFilteredScrEntry(1, -5, &fromSource);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->tileFileName, "bDyn");
    EXPECT_TRUE(fromSource);
    EXPECT_EQ(mgr.GetFilteredScrEntry(2, 1, nullptr), nullptr);
    int f = -1, r = -1;
    EXPECT_TRUE(mgr.GetFilteredIndex(0, 2, &f, &r));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(mgr.GetFilteredIndex(0, 0, &f, &r)); // ruling 100 is filtered out
    e = mgr.GetFilteredScrEntry(44.0, 100.0, &f, &r);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->tileFileName, "dDyn");

    // Only rulings above the table: no angle left.
    CFilter none(true, true, 400, 500);
    ASSERT_EQ(mgr.ApplyScreenFilter(&none), 0);
    EXPECT_EQ(mgr.GetNumFilteredAngles(), 0);
    EXPECT_NE(mgr.Write_Resfile("Y", ""), 0);
    EXPECT_NE(mgr.ErrorHandler().GetErrorBuffer().find("All angles filtered out for"), std::string::npos);
}

TEST_F(Manager, ResourceFileNamesAndFolders)
{
    EXPECT_EQ(ScrResMgr::MakeResFileName(2400, "C", "100"), "scr2400C.re2");
    EXPECT_EQ(ScrResMgr::MakeResFileName(2400, "C", "DEF"), "scr2400C_DEF.re2");
    EXPECT_EQ(mgr.GetResFileName("Y", nullptr), dir.str() + "scr4000Y.re2");
    EXPECT_EQ(mgr.GetDatabasePath(), dir.str());
    const std::string upper = dir.str();
    EXPECT_EQ(ScrResMgr::isDataBasePathEqual(upper.c_str(), (dir.path().string() + "//").c_str()), 1);
    EXPECT_EQ(ScrResMgr::isDataBasePathEqual((dir.path().string() + "/./").c_str(), upper.c_str()), 1);
    EXPECT_EQ(ScrResMgr::isDataBasePathEqual("/no/such/a", "/no/such/b"), 0);
    EXPECT_EQ(ScrResMgr::isDataBasePathEqual("/No/Such\\A\\", "/no/such/a"), 1);
}

TEST(ManagerSelection, ConcentricAndUnknownDots)
{
    TestSupport::TempDir dir;
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    ::unsetenv("CONCENTRIC_DEFAULT_SCREENSET");
    EXPECT_NE(mgr.Load_ClassicScreenSpecs_FromDatabase("Concentric", 2400, "", dir.str().c_str(), nullptr, 0), 0);
    EXPECT_STREQ(mgr.GetOriginalDot(), "conporvell");
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
    EXPECT_NE(mgr.Load_ClassicScreenSpecs_FromDatabase("", 2400, "", dir.str().c_str(), nullptr, 0), 0);
    EXPECT_NE(mgr.ErrorHandler().GetErrorBuffer().find("No dot specified for RES file"), std::string::npos);
    EXPECT_NE(mgr.Load_ClassicScreenSpecs_FromDatabase("../x", 2400, "", dir.str().c_str(), nullptr, 0), 0);
}

TEST(ManagerDemo, ClassicDotOfTheDemoFolderWithoutItsTiles)
{
    TestSupport::TempDir dir;
    for (const char* name : {"scrinfo_c.dat", "scr2540C.re2"})
        fs::copy_file(TestSupport::dataDir() / "screens" / name, dir / name);
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", dir.str().c_str(), nullptr, 0), 0)
        << mgr.ErrorHandler().GetErrorBuffer();
    EXPECT_STREQ(mgr.GetOriginalDotName(), "Circular");
    ASSERT_EQ(mgr.GetNumAngles(), 4);
    int total = 0;
    for (int slot = 0; slot < 4; ++slot)
        total += mgr.GetNumScrEntries(slot);
    EXPECT_EQ(total, 4); // without its tiles only the dynamic rows stay
    const screntry* e = mgr.GetScrEntry(0, 0, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->nominalRuling, 120.0 * 4000.0 / 2540.0);
    EXPECT_STREQ(e->tileFileName, "C2540_0_120Dyn");
    EXPECT_EQ(e->levels, 4095);
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    ASSERT_EQ(mgr.Write_Resfile("D", ""), 0) << mgr.ErrorHandler().GetErrorBuffer();
    const std::string written = TestSupport::readFile(dir / "scr2540D.re2");
    EXPECT_NE(written.find("120,C2540_0_120Dyn_D.csb,0,0,0,CRC0X0"), std::string::npos) << written;
    EXPECT_NE(written.find("0,15,45,75"), std::string::npos) << written;
}

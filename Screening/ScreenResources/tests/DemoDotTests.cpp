// The classic round dot "C" of the demo screen folder: its three resource files load with their
// static tiles, "idem" angle and dynamic rows, and a filtered table written and loaded again
// keeps its entries, its rows and the angle each "idem" names.
#include <Kovaterm/ScrResMgr.h>

#include <Dottavel/Filter.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A copy of the top of the demo screen folder (dots, resource files, tiles).
class DemoDot : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    CQN_ErrorHandler parent{"TEST"};

    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator(TestSupport::dataDir() / "screens"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename().string());
    }

    std::string folder() const { return dir.str(); }
};

struct Row {
    double angle;
    double ruling; // at the file's resolution
    const char* tile;
    int dynamic;
};

} // namespace

TEST_F(DemoDot, ThreeResolutionsWithTilesIdemAndDynamicRows)
{
    // Per resolution: static tiles of one dot (A, B) = (0, b), (15-degree pair), (c, c).
    struct Case {
        int resolution;
        std::vector<Row> rows; // own entries of 0, 15, 45 in file order
        int A15, B15;
    };
    const Case cases[] = {
        {2400,
         {{0, 120, "C2400_0_120Dyn", 1},
          {0, 130, "C2400_0_130Dyn", 1},
          {0, 150, "C2400_0_150.csb", 0},
          {15, 114, "C2400_15_114Dyn", 1},
          {15, 155, "C2400_15_155.csb", 0},
          {45, 127, "C2400_45_127Dyn", 1},
          {45, 154, "C2400_45_154.csb", 0}},
         15,
         4},
        {2540,
         {{0, 120, "C2540_0_120Dyn", 1},
          {0, 130, "C2540_0_130Dyn", 1},
          {0, 149, "C2540_0_149.csb", 0},
          {15, 114, "C2540_15_114Dyn", 1},
          {15, 154, "C2540_15_154.csb", 0},
          {45, 127, "C2540_45_127Dyn", 1},
          {45, 150, "C2540_45_150.csb", 0}},
         16,
         4},
        {4000,
         {{0, 120, "C4000_0_120Dyn", 1},
          {0, 130, "C4000_0_130Dyn", 1},
          {0, 148, "C4000_0_148.csb", 0},
          {15, 114, "C4000_15_114Dyn", 1},
          {15, 149, "C4000_15_149.csb", 0},
          {45, 127, "C4000_45_127Dyn", 1},
          {45, 149, "C4000_45_149.csb", 0}},
         26,
         7},
    };
    for (const Case& c : cases) {
        ScrResMgr mgr(&parent);
        ASSERT_EQ(
            mgr.Load_ClassicScreenSpecs_FromDatabase("C", c.resolution, "100", folder().c_str(), nullptr, 0),
            0)
            << mgr.ErrorHandler().GetErrorBuffer();
        EXPECT_EQ(mgr.GetResolution(), c.resolution);
        EXPECT_STREQ(mgr.GetOriginalDotName(), "Circular");
        ASSERT_EQ(mgr.GetNumAngles(), 4);
        EXPECT_EQ(mgr.GetAngle(3), 75);
        EXPECT_EQ(mgr.GetSourceAngle(3), 1);
        EXPECT_EQ(mgr.GetNumScrEntries(3), 0);
        std::size_t k = 0;
        for (int slot = 0; slot < 3; ++slot)
            for (int j = 0; j < mgr.GetNumScrEntries(slot); ++j, ++k) {
                ASSERT_LT(k, c.rows.size());
                const screntry* e = mgr.GetScrEntry(slot, j, nullptr);
                const Row& r = c.rows[k];
                EXPECT_EQ(e->nominalAngle, r.angle);
                EXPECT_DOUBLE_EQ(e->nominalRuling, r.ruling * 4000.0 / c.resolution) << r.tile;
                EXPECT_STREQ(e->tileFileName, r.tile);
                EXPECT_EQ(e->dynamic, r.dynamic) << r.tile;
                EXPECT_EQ(e->levels, r.dynamic ? 4095 : 255) << r.tile; // tiles of 255 levels
            }
        EXPECT_EQ(k, c.rows.size());
        // The 15-degree tile: its header's A and B, an angle near 15 and its ruling at 4000 ppi.
        const screntry* t = mgr.GetScrEntry(1, 1, nullptr);
        EXPECT_EQ(t->A, c.A15);
        EXPECT_EQ(t->B, c.B15);
        EXPECT_EQ(t->M, 0);
        EXPECT_EQ(t->N, 1);
        EXPECT_NEAR(t->realAngle, 15.0, 1.0);
        EXPECT_NEAR(t->realRuling, 4000.0 / std::hypot(c.A15, c.B15), 1e-9);
        // The 1701 row of 45 degrees carries its extra value; the 1702 rows their K, L, M tile.
        const screntry* d45 = mgr.GetScrEntry(2, 0, nullptr);
        EXPECT_EQ(d45->A, c.resolution / 20);
        EXPECT_EQ(d45->B, c.resolution / 20);
        EXPECT_EQ(d45->N, 9);
        EXPECT_EQ(d45->extra, 1);
        EXPECT_EQ(mgr.GetScrEntry(1, 0, nullptr)->klmTile, 1);
        bool fromSource = false;
        EXPECT_EQ(mgr.GetScrEntry(3, 1, &fromSource), t);
        EXPECT_TRUE(fromSource);
    }
}

TEST_F(DemoDot, FilteredWriteAndLoadKeepRowsAndIdem)
{
    ScrResMgr mgr(&parent);
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", folder().c_str(), nullptr, 0), 0)
        << mgr.ErrorHandler().GetErrorBuffer();
    // At 4000 ppi the rows of 2540 ppi are: 0 degrees 189.0, 204.7, 234.6; 15 degrees 179.5,
    // 242.5; 45 degrees 200.0, 236.2. Keeping 236 to 250 drops angle 0 entirely.
    const CFilter filter(true, true, 236, 250);
    ASSERT_EQ(mgr.ApplyScreenFilter(&filter), 0);
    ASSERT_EQ(mgr.GetNumFilteredAngles(), 3);
    // The customised tiles the rows name (written by the tile writer; copies here).
    fs::copy_file(dir / "C2540_15_154.csb", dir / "C2540_15_154_D.csb");
    fs::copy_file(dir / "C2540_45_150.csb", dir / "C2540_45_150_D.csb");
    ASSERT_EQ(mgr.Write_Resfile("D", ""), 0) << mgr.ErrorHandler().GetErrorBuffer();
    // The angle list holds only written angles, so 75 names 15 at its new position 0.
    EXPECT_EQ(TestSupport::readFile(dir / "scr2540D.re2"),
              "[angles]\nmodulo = 90\nang = 15,45,75\n"
              "\n[lin_15]\nnum = 1\n1 = 154,C2540_15_154_D.csb,0,0,0,CRC0X0\n"
              "\n[lin_45]\nnum = 1\n1 = 150,C2540_45_150_D.csb,0,0,0,CRC0X0\n"
              "\n[lin_75]\nidem = 0\n");

    TestSupport::writeFile(dir / "scrinfo_d.dat",
                           "[DotName]\nmnem = \"D\"\nname = \"Circular D\"\n[OpticsTypes]\n"
                           "types = 100\n[PPI.100]\n2540 = scr2540D.re2\n");
    ScrResMgr again(&parent);
    ASSERT_EQ(again.Load_ClassicScreenSpecs_FromDatabase("D", 2540, "100", folder().c_str(), nullptr, 0), 0)
        << again.ErrorHandler().GetErrorBuffer();
    ASSERT_EQ(again.ApplyScreenFilter(nullptr), 0);
    ASSERT_EQ(again.GetNumFilteredAngles(), mgr.GetNumFilteredAngles());
    for (int f = 0; f < mgr.GetNumFilteredAngles(); ++f) {
        double source = 0, sourceAgain = 0;
        EXPECT_EQ(again.GetFilteredAngle(f, &sourceAgain), mgr.GetFilteredAngle(f, &source));
        EXPECT_EQ(sourceAgain, source); // -1, or 15 for the idem angle
        ASSERT_EQ(again.GetNumFilteredRulings(f), mgr.GetNumFilteredRulings(f));
        for (int r = 0; r < mgr.GetNumFilteredRulings(f); ++r) {
            const screntry* a = mgr.GetFilteredScrEntry(f, r, nullptr);
            const screntry* b = again.GetFilteredScrEntry(f, r, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->nominalAngle, a->nominalAngle);
            EXPECT_NEAR(b->nominalRuling, a->nominalRuling, 0.5 * 4000.0 / 2540); // rows carry whole lpi
            EXPECT_EQ(ScrResMgr::CustomizedScreenFileName("D", *a, ""), b->tileFileName);
            EXPECT_EQ(b->A, a->A);
            EXPECT_EQ(b->B, a->B);
            EXPECT_EQ(b->levels, a->levels);
        }
    }
    EXPECT_EQ(again.GetSourceAngle(2), 0);
    // Written again, the rows come back byte for byte (the names gain the dot once more).
    ASSERT_EQ(again.Write_Resfile("E", ""), 0) << again.ErrorHandler().GetErrorBuffer();
    EXPECT_EQ(TestSupport::readFile(dir / "scr2540E.re2"),
              "[angles]\nmodulo = 90\nang = 15,45,75\n"
              "\n[lin_15]\nnum = 1\n1 = 154,C2540_15_154_D_E.csb,0,0,0,CRC0X0\n"
              "\n[lin_45]\nnum = 1\n1 = 150,C2540_45_150_D_E.csb,0,0,0,CRC0X0\n"
              "\n[lin_75]\nidem = 0\n");
}

TEST_F(DemoDot, UnfilteredWriteKeepsEveryRowAndTheIdemPosition)
{
    ScrResMgr mgr(&parent);
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("C", 4000, "100", folder().c_str(), nullptr, 0), 0);
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    ASSERT_EQ(mgr.Write_Resfile("D", "csb"), 0) << mgr.ErrorHandler().GetErrorBuffer();
    EXPECT_EQ(TestSupport::readFile(dir / "scr4000D.re2"),
              "[angles]\nmodulo = 90\nang = 0,15,45,75\n"
              "\n[lin_0]\nnum = 3\n1 = 120,C4000_0_120Dyn_D.csb,0,0,0,CRC0X0\n"
              "2 = 130,C4000_0_130Dyn_D.csb,0,0,0,CRC0X0\n3 = 148,C4000_0_148_D.csb,0,0,0,CRC0X0\n"
              "\n[lin_15]\nnum = 2\n1 = 114,C4000_15_114Dyn_D.csb,0,0,0,CRC0X0\n"
              "2 = 149,C4000_15_149_D.csb,0,0,0,CRC0X0\n"
              "\n[lin_45]\nnum = 2\n1 = 127,C4000_45_127Dyn_D.csb,0,0,0,CRC0X0\n"
              "2 = 149,C4000_45_149_D.csb,0,0,0,CRC0X0\n"
              "\n[lin_75]\nidem = 1\n");
}

// The single-screen loader with an active dynamic cell: the entry comes from the cell (its CSB
// file, its A, B, M, N or a search for its angle and ruling) instead of the resource file.
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include <Dottavel/Ssb.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const double kPi = 3.14159265358979323846;

// The ruling of a supercell at 4000 ppi: sqrt(M² + N²) dots over sqrt(A² + B²) pixels.
double Ruling4000(int A, int B, int M, int N)
{
    return std::sqrt(double(M) * M + double(N) * N) * 4000.0 / std::sqrt(double(A) * A + double(B) * B);
}

class KovatermSingleFromCell : public XDot::Fixture {
protected:
    screntry entry{};

    void SetUp() override { Load(XDot::kOneRow); }
    int Single(double angle, double ruling)
    {
        return mgr.Load_ClassicScreenSpecs_FromDatabase_singlescreen(entry, "X", 4000, "100", angle, ruling,
                                                                     dir.str().c_str(), nullptr);
    }
    std::string Errors() { return mgr.ErrorHandler().GetErrorBuffer(); }
};

} // namespace

TEST_F(KovatermSingleFromCell, DynamicCellSearchesItsAngleAndRuling)
{
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexDYN(-1, "C", 150.0), CMorvilex::kDynamic);
    cell.SetAngle_deg(15.0, 1);
    cell.SetMaxLevel(255);
    mgr.SetMorvilexProperties(&cell);
    ASSERT_EQ(Single(45.0, 100.0), 0) << Errors();          // the asked screen does not matter
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen); // the loaded table is given up
    EXPECT_EQ(mgr.GetNumAngles(), 0);
    EXPECT_EQ(entry.nominalAngle, 15.0);
    EXPECT_EQ(entry.nominalRuling, 150.0);
    ASSERT_GT(entry.A * entry.A + entry.B * entry.B, 0);
    EXPECT_NEAR(entry.realRuling, Ruling4000(entry.A, entry.B, entry.M, entry.N), 1e-9);
    EXPECT_NEAR(entry.realRuling, 150.0, 3.0);
    EXPECT_EQ(entry.levels, 255);
}

TEST_F(KovatermSingleFromCell, CellParametersGiveTheTileAngleAfterItsFlags)
{
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexABMN(-1, "C", 3, 4, 0, 1), CMorvilex::kABMN);
    cell.SetCellFlags(1, 0, 0); // reversed: the angle is negated and turned by 90
    mgr.SetMorvilexProperties(&cell);
    ASSERT_EQ(Single(0, 0), 0) << Errors();
    EXPECT_EQ((std::vector<int>{entry.A, entry.B, entry.M, entry.N}), (std::vector<int>{3, 4, 0, 1}));
    EXPECT_EQ(entry.reverse, 1);
    // The vector (B N - A M, A N + B M) = (4, 3): 53.13 degrees, reversed 90 - 53.13.
    EXPECT_NEAR(entry.nominalAngle, 90.0 - std::atan2(4.0, 3.0) * 180.0 / kPi, 1e-9);
    EXPECT_NEAR(entry.realRuling, 800.0, 1e-9);
    EXPECT_EQ(entry.nominalRuling, entry.realRuling);
    EXPECT_GT(entry.levels, 0);
}

TEST_F(KovatermSingleFromCell, CsbCellReadsItsTileFile)
{
    const fs::path tile = dir / "cell.csb";
    fs::copy_file(std::string(HALVORN_TEST_SOURCE_DIR) + "/data/t3412.csb", tile);
    Ssb header;
    ASSERT_EQ(header.LoadScreenDataHeader(tile.string().c_str()), 0);
    const int A = header.getA(), B = header.getB(), M = header.getM(), N = header.getN();
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexCSB(tile.string().c_str()), CMorvilex::kCSBFile);
    cell.SetCellFlags(0, 1, 0);
    mgr.SetMorvilexProperties(&cell);
    ASSERT_EQ(Single(0, 0), 0) << Errors();
    EXPECT_EQ((std::vector<int>{entry.A, entry.B, entry.M, entry.N}), (std::vector<int>{A, B, M, N}));
    EXPECT_EQ(entry.shift, 1);
    EXPECT_NEAR(entry.realRuling, Ruling4000(A, B, M, N), 1e-9);
    EXPECT_EQ(entry.nominalRuling, entry.realRuling);
    double angle = std::atan2(double(B) * N - double(A) * M, double(A) * N + double(B) * M) * 180.0 / kPi;
    while (angle < 0)
        angle += 90;
    while (angle > 90)
        angle -= 90;
    EXPECT_NEAR(entry.nominalAngle, angle, 1e-9);
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
}

TEST_F(KovatermSingleFromCell, FailuresOfTheCell)
{
    struct Case {
        const char* what;
        bool csb;
        const char* name;
        const char* first;
        const char* appended;
    };
    const Case cases[] = {
        {"a dot name that is no dot shape", false, "nosuchdot", "Na valid dot code as original dot",
         "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic()"},
        {"a CSB file that is not there", true, "missing.csb", "Error in pNewScreen->LoadFile()",
         "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Static()"},
    };
    mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMorvilex cell;
        if (c.csb)
            cell.SetMorvilexCSB((dir / c.name).string().c_str());
        else
            cell.SetMorvilexABMN(-1, c.name, 3, 4, 0, 1);
        mgr.SetMorvilexProperties(&cell);
        EXPECT_NE(Single(0, 0), 0);
        const std::string errors = Errors();
        EXPECT_NE(errors.find(c.first), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.appended), std::string::npos) << errors;
        EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
    }
    // Without the cell the resource file answers again.
    mgr.InvalidateMorvilex();
    ASSERT_EQ(Single(0, 150), 0) << Errors();
    EXPECT_STREQ(entry.tileFileName, "aDyn");
}

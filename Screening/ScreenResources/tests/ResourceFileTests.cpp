// Screen resource files: rows, angle lists, "idem" angles, the whole-file and single-screen
// loaders, the writer and the deleting operations, over small folders made per test.
#include <Kovaterm/ScrResMgr.h>

#include "ResourceItem.h"

#include <Dottavel/Filter.h>
#include <Dottavel/Lattice.h>
#include <Rodaven/Rodaven.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kInfo = "[DotName]\nmnem = \"X\"\nname = \"Xdot\"\n[OpticsTypes]\ntypes = 100\n"
                          "[PPI.100]\n2400 = scr2400X.re2\n4000 = scr4000X.re2\n";

std::string TilePath()
{
    return std::string(HALVORN_TEST_SOURCE_DIR) + "/data/t3412.csb";
}

class ResourceFolder : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    CQN_ErrorHandler parent{"TEST"};
    ScrResMgr mgr{&parent};

    void SetUp() override { TestSupport::writeFile(dir / "scrinfo_x.dat", kInfo); }
    void Write(const std::string& name, const std::string& text) { TestSupport::writeFile(dir / name, text); }
    void Tile(const std::string& name) { fs::copy_file(TilePath(), dir / name); }
    int Load(int resolution, int tolerant = 0)
    {
        return mgr.Load_ClassicScreenSpecs_FromDatabase("X", resolution, "100", dir.str().c_str(), dir.str().c_str(),
                                                        tolerant);
    }
    std::string Errors() { return mgr.ErrorHandler().GetErrorBuffer(); }
    // Value of an item of a written file.
    static std::string Item(const fs::path& path, const char* topic, const char* item)
    {
        return ResourceItem(path, topic, item);
    }
};

} // namespace

TEST_F(ResourceFolder, RowsTable)
{
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n");
    ASSERT_EQ(Load(2400), 0) << Errors();
    int A = 0, B = 0, M = 0, N = 0;
    ASSERT_GE(KLM_to_ABMN(12, 0, 254, &A, &B, &M, &N), 0);
    struct Case {
        const char* row;
        int result;
        double nominal;
        const char* tile;
        const char* params;
        unsigned checksum;
        int dynamic, klm, levels, reverse, shift, swap;
    };
    const Case cases[] = {
        {"150,dot150.csb,0,0,0", 0, 250, "dot150.csb", "", 0, 0, 0, -1, 0, 0, 0},
        {"150,t.csb,0,1,0,CRC0X1A2B,foo,bar", 0, 250, "t.csb", "foo,bar", 0x1A2B, 0, 0, -1, 0, 1, 0},
        {"150,t.csb,0,0,0,crc0x1a2b", 0, 250, "t.csb", "", 0x1A2B, 0, 0, -1, 0, 0, 0},
        {"150,t.csb,0,0,0,1702,12,0,254", 0, 250, "t.csbDyn", "", 0, 1, 1, 4095, 0, 0, 0},
        {"150,t.csb,1,0,1,CRC0X5,1702,12,0,254", 0, 250, "t.csbDyn", "", 5, 1, 1, 4095, 1, 0, 1},
        {"150,t.csb,0,0,0,1702,12,0", 0, 250, "t.csb", "1702,12,0", 0, 0, 0, -1, 0, 0, 0},
        {"150,t.csb", 0, 250, "t.csb", "", 0, 0, 0, -1, 0, 0, 0},
        {"120,t.csb,0,0", 0, 200, "t.csb", "", 0, 0, 0, -1, 0, 0, 0},
        {"150,../x.csb,0,0,0", -1, 0, "", "", 0, 0, 0, 0, 0, 0, 0},
        {"150,a\\b.csb,0,0,0", -1, 0, "", "", 0, 0, 0, 0, 0, 0, 0},
        {"150,t.csb,0,0,0,1702,0,0,0", -1, 0, "", "", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        mgr.ErrorHandler().ClearErrors();
        screntry e;
        ASSERT_EQ(mgr.FillScrEntry(e, c.row, 15.0) != 0 ? -1 : 0, c.result) << Errors();
        if (c.result != 0)
            continue;
        EXPECT_DOUBLE_EQ(e.nominalRuling, c.nominal);
        EXPECT_DOUBLE_EQ(e.nominalAngle, 15.0);
        EXPECT_STREQ(e.tileFileName, c.tile);
        EXPECT_STREQ(e.parameterText, c.params);
        EXPECT_EQ(e.dataChecksum, c.checksum);
        EXPECT_EQ(e.dynamic, c.dynamic);
        EXPECT_EQ(e.klmTile, c.klm);
        EXPECT_EQ(e.levels, c.levels);
        EXPECT_EQ(e.reverse, c.reverse);
        EXPECT_EQ(e.shift, c.shift);
        EXPECT_EQ(e.swap, c.swap);
        if (c.klm != 0) {
            EXPECT_EQ((std::vector<int>{e.A, e.B, e.M, e.N}), (std::vector<int>{A, B, M, N}));
        }
    }
    screntry e;
    ASSERT_EQ(mgr.FillScrEntry(e, "150,t.csb,0,0,0,1701,3,4,1,2,5,6,7", 0), 0);
    EXPECT_EQ((std::vector<int>{e.A, e.B, e.M, e.N, e.spotFunction, e.centreScheme, e.fillMethod, e.extra}),
              (std::vector<int>{3, 4, 1, 2, 5, 6, 7, 0}));
    EXPECT_EQ(e.dynamic, 1);
    EXPECT_EQ(e.klmTile, 0);
    ASSERT_EQ(mgr.FillScrEntry(e, "150,t.csb,0,0,0,1701,3,4,1,2,5,6,7,8", 0), 0);
    EXPECT_EQ(e.extra, 8);
    ASSERT_EQ(mgr.FillScrEntry(e, "150,t.csb,0,0,0,1701,3,4,1,2,5,6", 0), 0);
    EXPECT_EQ(e.dynamic, 0);
    EXPECT_STREQ(e.parameterText, "1701,3,4,1,2,5,6");
}

// Rows from outside: non-finite or non-positive rulings, negative or all-zero K, L, M and tiles
// beyond the largest a tile can hold are refused with a message that quotes the row; zero
// flags, a zero K or L beside a positive one and a zero A or B of a "1701" row stay accepted.
TEST_F(ResourceFolder, HostileRowsAreRefusedNamingTheRow)
{
    const char* const refused[][2] = {
        {"150,t.csb,0,0,0,1702,2000000000,2000000000,2000000000", "Invalid tile A=0, B=2000000000"},
        {"150,t.csb,0,0,0,1702,12,0,40000", "Invalid tile A=0, B=40000"},
        {"150,t.csb,0,0,0,1702,-12,0,254", "Invalid K,L,M values (-12, 0, 254)"},
        {"150,t.csb,0,0,0,1702,12,-3,254", "Invalid K,L,M values (12, -3, 254)"},
        {"150,t.csb,0,0,0,1702,12,3,0", "Invalid K,L,M values (12, 3, 0)"},
        {"150,t.csb,0,0,0,1701,0,0,1,2,0,0,0", "Invalid tile A=0, B=0"},
        {"150,t.csb,0,0,0,1701,3,4,0,0,0,0,0", "Invalid tile A=3, B=4, M=0, N=0"},
        {"150,t.csb,0,0,0,1701,-3,4,1,2,0,0,0", "Invalid tile A=-3"},
        {"150,t.csb,0,0,0,1701,3,4,-1,2,0,0,0", "Invalid tile A=3, B=4, M=-1"},
        {"150,t.csb,0,0,0,1701,3,4,30,20,0,0,0", "Invalid tile A=3, B=4, M=30, N=20"},
        {"150,t.csb,0,0,0,1701,2000000000,2000000000,1,1,0,0,0", "Invalid tile A=2000000000"},
        {"150,t.csb,0,0,0,1701,23171,23171,1,1,0,0,0", "Invalid tile A=23171, B=23171"},
        {"nan,t.csb,0,0,0", "Invalid ruling"},
        {"NAN,t.csb,0,0,0,1702,12,0,254", "Invalid ruling"},
        {"1e400,t.csb,0,0,0", "Invalid ruling"},
        {"-1e400,t.csb,0,0,0", "Invalid ruling"},
        {"inf,t.csb,0,0,0", "Invalid ruling"},
        {"0,t.csb,0,0,0", "Invalid ruling"},
        {"-150,t.csb,0,0,0", "Invalid ruling"},
        {"junk,t.csb,0,0,0", "Invalid ruling"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c[0]);
        mgr.ErrorHandler().ClearErrors();
        screntry e;
        EXPECT_NE(mgr.FillScrEntry(e, c[0], 15.0), 0);
        EXPECT_NE(Errors().find(c[1]), std::string::npos) << Errors();
        if (std::string(c[1]).rfind("Invalid K,L,M", 0) != 0) {
            EXPECT_NE(Errors().find(std::string("row [") + c[0] + "]"), std::string::npos) << Errors();
        }
    }
    for (const char* row : {"150,t.csb,0,0,0,1702,0,5,254", "150,t.csb,0,0,0,1702,12,0,254",
                            "150,t.csb,0,0,0,1701,0,240,0,12,0,0,0", "150,t.csb,0,0,0,1701,23170,23170,1,1,0,0,0"}) {
        screntry e;
        EXPECT_EQ(mgr.FillScrEntry(e, row, 15.0), 0) << row << Errors();
    }
    // The whole-file load stops at such a row (tolerant: drops it), and at a modulo of 0 or below.
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 2\n1 = nan,t.csb,0,0,0,1702,12,0,254\n"
                          "2 = 150,u.csb,0,0,0,1702,12,0,254\n");
    EXPECT_NE(Load(2400), 0);
    EXPECT_NE(Errors().find("Invalid ruling in row [nan,t.csb"), std::string::npos) << Errors();
    ASSERT_EQ(Load(2400, 1), 0) << Errors();
    ASSERT_EQ(mgr.GetNumScrEntries(0), 1);
    EXPECT_STREQ(mgr.GetScrEntry(0, 0, nullptr)->tileFileName, "u.csbDyn");
    for (const char* modulo : {"0", "-90", "x"}) {
        mgr.UnloadAllScreenSpecs();
        Write("scr2400X.re2", std::string("[angles]\nmodulo = ") + modulo +
                                  "\nang = 0\n[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n");
        EXPECT_NE(Load(2400, 1), 0) << modulo;
        EXPECT_NE(Errors().find("Invalid angle modulo"), std::string::npos) << Errors();
    }
}

// Integer fields that do not fit 32 bits are refused naming the field and the row, rather than
// read modulo 2^32 (4294967297 would be 1, 4294967311 would be 15); the largest and smallest
// 32-bit values still fit, and a field's leading integer is read as before.
TEST_F(ResourceFolder, IntegerFieldsBeyondThirtyTwoBitsAreRefused)
{
    const struct {
        const char* row;
        const char* field;
    } refused[] = {
        {"150,t.csb,4294967296,0,0", "3 [4294967296]"},
        {"150,t.csb,0,-2147483649,0", "4 [-2147483649]"},
        {"150,t.csb,0,0,99999999999999999999", "5 [99999999999999999999]"},
        {"150,t.csb,0,0,0,CRC0X1FFFFFFFF", "6 [CRC0X1FFFFFFFF]"},
        {"150,t.csb,0,0,0,1702,4294967311,0,254", "7 [4294967311]"},
        {"150,t.csb,0,0,0,CRC0X12345678,1702,12,4294967296,254", "9 [4294967296]"},
        {"150,t.csb,0,0,0,1702,12,0,4294967550", "9 [4294967550]"},
        {"150,t.csb,0,0,0,1701,4294967297,4,1,2,0,0,0", "7 [4294967297]"},
        {"150,t.csb,0,0,0,1701,3,4294967300,1,2,0,0,0", "8 [4294967300]"},
        {"150,t.csb,0,0,0,1701,3,4,1,2,0,0,4294967297", "13 [4294967297]"},
        {"150,t.csb,0,0,0,1701,3,4,1,2,0,0,0,-4294967296", "14 [-4294967296]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.row);
        mgr.ErrorHandler().ClearErrors();
        screntry e;
        EXPECT_NE(mgr.FillScrEntry(e, c.row, 15.0), 0);
        EXPECT_NE(Errors().find(std::string("Integer field ") + c.field + " out of range in row [" + c.row + "]"),
                  std::string::npos)
            << Errors();
    }
    screntry e;
    ASSERT_EQ(mgr.FillScrEntry(e, "150,t.csb,2147483647,-2147483648,7x,CRC0XFFFFFFFF,1701,3,4,1,2,5,6,7,8", 0), 0)
        << Errors();
    EXPECT_EQ((std::vector<int>{e.reverse, e.shift, e.swap, e.A, e.B, e.M, e.N, e.extra}),
              (std::vector<int>{2147483647, -2147483647 - 1, 7, 3, 4, 1, 2, 8}));
    EXPECT_EQ(e.dataChecksum, 0xFFFFFFFFu);
    // The modulo of a whole file, and the angles of the one-screen loader, likewise.
    Write("scr2400X.re2", "[angles]\nmodulo = 4294967386\nang = 0\n[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n");
    EXPECT_NE(Load(2400, 1), 0);
    EXPECT_NE(Errors().find("Invalid angle modulo [4294967386]"), std::string::npos) << Errors();
    Write("scr4000X.re2", "[angles]\nmodulo = 90\nang = 0,4294967311\n[lin_0]\nnum = 1\n"
                          "1 = 150,t.csb,0,0,0,1702,12,0,254\n");
    mgr.ErrorHandler().ClearErrors();
    EXPECT_NE(mgr.Load_ClassicScreenSpecs_FromDatabase_singlescreen(e, "X", 4000, "100", 15, 150, dir.str().c_str(),
                                                                   nullptr),
              0);
    EXPECT_NE(Errors().find("Invalid angle [4294967311]"), std::string::npos) << Errors();
}

// A resource file above 4 MiB is refused by both loaders before it is read; one just below loads.
TEST_F(ResourceFolder, ResourceFilesAboveTheSizeLimitAreRefused)
{
    const std::string head = "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n";
    const std::size_t limit = 4u << 20;
    const std::string comment = "; junk\n";
    std::string body = head;
    while (body.size() + comment.size() <= limit)
        body += comment;
    body.append(limit - body.size(), '\n');
    ASSERT_EQ(body.size(), limit);
    Write("scr2400X.re2", body);
    ASSERT_EQ(Load(2400), 0) << Errors();
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        mgr.UnloadAllScreenSpecs();
        mgr.ErrorHandler().ClearErrors();
        Write("scr2400X.re2", body + "\n");
        screntry e;
        const int result = single ? mgr.Load_ClassicScreenSpecs_FromDatabase_singlescreen(
                                        e, "X", 2400, "100", 0, 150, dir.str().c_str(), dir.str().c_str())
                                  : Load(2400, 1);
        EXPECT_NE(result, 0);
        EXPECT_NE(Errors().find("is larger than 4194304 bytes"), std::string::npos) << Errors();
    }
}

TEST_F(ResourceFolder, AngleListsAndIdem)
{
    const std::string rows = "[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n"
                             "[lin_15]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,11,3,254\n"
                             "[lin_45]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,7,7,254\n";
    struct Case {
        const char* ang;
        const char* extra;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"0,15,15,45", "", true, ""},
        {"0,45,15", "", false, "angles not sorted"},
        {"-15,0", "", false, "angles not sorted"},
        {"0,15,45,75", "[lin_75]\nidem = 0\n", true, ""},
        {"0,15,45,75", "[lin_75]\nidem = 4\n", false, "Invalid idem entry"},
        {"0,15,45,75", "[lin_75]\nidem = -1\n", false, "Invalid idem entry"},
        {"0,15,45,75,80", "[lin_75]\nidem = 0\n[lin_80]\nidem = 3\n", false, "names another idem angle"},
        {"", "", false, "Number of angles=0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ang) + " " + c.extra);
        mgr.UnloadAllScreenSpecs();
        Write("scr2400X.re2", std::string("[angles]\nmodulo = 90\nang = ") + c.ang + "\n" + rows + c.extra);
        const int result = Load(2400);
        EXPECT_EQ(result == 0, c.ok) << Errors();
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
        EXPECT_EQ(mgr.GetState(), c.ok ? ScrResMgr::kStateLoaded : ScrResMgr::kStateFileChosen);
    }
    mgr.UnloadAllScreenSpecs();
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0,15,45,75\n" + rows + "[lin_75]\nidem = 0\n");
    ASSERT_EQ(Load(2400), 0) << Errors();
    EXPECT_EQ(mgr.GetSourceAngle(3), 0);
    EXPECT_EQ(mgr.GetNumScrEntries(3), 0);
    bool fromSource = false;
    const screntry* e = mgr.GetScrEntry(3, 0, &fromSource);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(fromSource);
    EXPECT_DOUBLE_EQ(e->nominalAngle, 0.0);
    EXPECT_EQ(mgr.GetAngleModulo(), 90);
}

TEST_F(ResourceFolder, TolerantAndStrictLoadsWithMissingTiles)
{
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 2\n1 = 150,a.csb,0,0,0\n2 = 180,b.csb,0,0,0\n");
    EXPECT_NE(Load(2400), 0);
    EXPECT_NE(Errors().find("No screen tiles found for X: not installed properly"), std::string::npos) << Errors();
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
    ASSERT_EQ(Load(2400, 1), 0) << Errors();
    EXPECT_EQ(mgr.GetNumScrEntries(0), 0);
    // A tile that exists is read: A, B, M, N and the levels come from its header.
    mgr.UnloadAllScreenSpecs();
    Tile("b.csb");
    ASSERT_EQ(Load(2400), 0) << Errors();
    ASSERT_EQ(mgr.GetNumScrEntries(0), 1);
    const screntry* e = mgr.GetScrEntry(0, 0, nullptr);
    EXPECT_STREQ(e->tileFileName, "b.csb");
    EXPECT_EQ((std::vector<int>{e->A, e->B, e->M, e->N}), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(e->levels, 255);
    // A row whose number is missing.
    mgr.UnloadAllScreenSpecs();
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 2\n1 = 150,b.csb,0,0,0\n");
    EXPECT_NE(Load(2400), 0);
    EXPECT_NE(Errors().find("resource script numbering not consistent"), std::string::npos);
}

TEST_F(ResourceFolder, FallbackTo4000AndRepeatedLoadKeepsTheTable)
{
    Write("scr4000X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 150,t.csb,0,0,0,1702,12,0,254\n");
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 1200, "", dir.str().c_str(), nullptr, 0), 0) << Errors();
    EXPECT_EQ(mgr.GetResolution(), 4000);
    EXPECT_STREQ(mgr.GetOptics(), "100");
    EXPECT_STREQ(mgr.GetOriginalDotName(), "Xdot");
    const screntry* first = mgr.GetScrEntry(0, 0, nullptr);
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 1200, "", dir.str().c_str(), nullptr, 0), 0);
    EXPECT_EQ(mgr.GetScrEntry(0, 0, nullptr), first);
}

TEST_F(ResourceFolder, SingleScreenLoader)
{
    Tile("a.csb");
    Write("scr4000X.re2", "[angles]\nmodulo = 90\nang = 0,15,45,75\n"
                          "[lin_0]\nnum = 2\n1 = 150.9,a.csb,0,0,0\n2 = 150.1,t.csb,0,0,0,1702,12,0,254\n"
                          "[lin_15]\nidem = 0\n[lin_45]\nidem = 1\n"
                          "[lin_75]\nnum = 1\n1 = 100,t.csb,0,0,0,1702,3,11,254\n");
    screntry e;
    auto single = [&](double angle, double ruling) {
        return mgr.Load_ClassicScreenSpecs_FromDatabase_singlescreen(e, "X", 4000, "100", angle, ruling,
                                                                     dir.str().c_str(), nullptr);
    };
    ASSERT_EQ(single(0, 150.4), 0) << Errors();
    EXPECT_STREQ(e.tileFileName, "a.csb");
    EXPECT_EQ(e.levels, 255);
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
    ASSERT_EQ(single(16, 148.5), 0) << Errors(); // 15 follows "idem" to the rows of 0
    EXPECT_DOUBLE_EQ(e.nominalAngle, 15.0);
    EXPECT_STREQ(e.tileFileName, "t.csbDyn");
    EXPECT_NE(single(44, 150), 0); // 45 names an "idem" angle
    EXPECT_NE(Errors().find("Invalid idem entry in"), std::string::npos) << Errors();
    EXPECT_NE(single(60, 150), 0); // 45 and 75 at equal distance: the first (45) wins
    ASSERT_EQ(single(70, 150), 0) << Errors();
    EXPECT_DOUBLE_EQ(e.nominalAngle, 75.0);
    fs::remove(dir / "a.csb");
    EXPECT_NE(single(0, 151), 0);
    EXPECT_NE(Errors().find("Screen tile [a.csb] does not exist for Ruling 151.0 and angle 0"), std::string::npos)
        << Errors();
}

TEST_F(ResourceFolder, WriteKeepsFilteredRowsAndIdem)
{
    Tile("X_0_150.csb");
    Tile("X_0_180.csb");
    Tile("X_45_150.csb");
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0,15,45,75\n"
                          "[lin_0]\nnum = 2\n1 = 90,X_0_150.csb,0,0,0\n2 = 108,X_0_180.csb,0,1,0,CRC0X1A2B,foo,bar\n"
                          "[lin_15]\nnum = 1\n1 = 90,X_15_150.csb,0,0,0\n"
                          "[lin_45]\nnum = 1\n1 = 90,X_45_150.csb,1,0,0,CRC0XBEEF\n"
                          "[lin_75]\nidem = 2\n");
    ASSERT_EQ(Load(2400), 0) << Errors();
    EXPECT_EQ(mgr.GetNumScrEntries(1), 0); // its tile is missing
    EXPECT_NE(mgr.Write_Resfile("Y", ""), 0);
    EXPECT_NE(Errors().find("No RES file loaded"), std::string::npos);
    mgr.ErrorHandler().ClearErrors();
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0) << Errors();
    ASSERT_EQ(mgr.Write_Resfile("Y", ""), 0) << Errors();
    const fs::path out = dir / "scr2400Y.re2";
    EXPECT_EQ(Item(out, "angles", "modulo"), "90");
    EXPECT_EQ(Item(out, "angles", "ang"), "0,45,75");
    EXPECT_EQ(Item(out, "lin_0", "num"), "2");
    EXPECT_EQ(Item(out, "lin_0", "1"), "90,X_0_150_Y.csb,0,0,0,CRC0X0");
    EXPECT_EQ(Item(out, "lin_0", "2"), "108,X_0_180_Y.csb,0,1,0,foo,bar");
    EXPECT_EQ(Item(out, "lin_45", "1"), "90,X_45_150_Y.csb,1,0,0,CRC0XBEEF");
    EXPECT_EQ(Item(out, "lin_75", "idem"), "1"); // the written position of 45
    EXPECT_EQ(Item(out, "lin_15", "num"), "<none>");

    // Read back (with the customised tiles in place): the same entries, 75 naming 45 again.
    for (const char* name : {"X_0_150_Y.csb", "X_0_180_Y.csb", "X_45_150_Y.csb"})
        Tile(name);
    TestSupport::writeFile(dir / "scrinfo_y.dat", "[DotName]\nmnem = \"Y\"\nname = \"Ydot\"\n[OpticsTypes]\n"
                                                  "types = 100\n[PPI.100]\n2400 = scr2400Y.re2\n");
    {
        CQN_ErrorHandler otherParent("TEST");
        ScrResMgr back(&otherParent);
        ASSERT_EQ(back.Load_ClassicScreenSpecs_FromDatabase("Y", 2400, "100", dir.str().c_str(), nullptr, 0), 0)
            << back.ErrorHandler().GetErrorBuffer();
        ASSERT_EQ(back.GetNumAngles(), 3);
        EXPECT_EQ(back.GetSourceAngle(2), 1);
        EXPECT_DOUBLE_EQ(back.GetAngle(back.GetSourceAngle(2)), 45.0);
        ASSERT_EQ(back.GetNumScrEntries(0), 2);
        const screntry* e = back.GetScrEntry(0, 1, nullptr);
        EXPECT_DOUBLE_EQ(e->nominalRuling, 180.0);
        EXPECT_STREQ(e->parameterText, "foo,bar");
        EXPECT_EQ(e->shift, 1);
        EXPECT_EQ(back.GetScrEntry(1, 0, nullptr)->dataChecksum, 0xBEEFu);
    }

    // A ruling filter keeps the 150 lpi rows only.
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 2400, "100", dir.str().c_str(), nullptr, 0), 0);
    CFilter rulings(true, true, 100, 160);
    ASSERT_EQ(mgr.ApplyScreenFilter(&rulings), 0);
    ASSERT_EQ(mgr.Write_Resfile("Z", "csb"), 0) << Errors();
    const fs::path z = dir / "scr2400Z.re2";
    EXPECT_EQ(Item(z, "angles", "ang"), "0,45,75");
    EXPECT_EQ(Item(z, "lin_0", "num"), "1");
    EXPECT_EQ(Item(z, "lin_0", "1"), "90,X_0_150_Z.csb,0,0,0,CRC0X0");
    EXPECT_EQ(Item(z, "lin_0", "2"), "<none>");
    EXPECT_EQ(Item(z, "lin_75", "idem"), "1");

    // A too long tile name fails the write and leaves the previous file as it was.
    const std::string before = TestSupport::readFile(out);
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    EXPECT_NE(mgr.Write_Resfile(("Y" + std::string(80, 'y')).c_str(), ""), 0);
    EXPECT_NE(Errors().find("CSB file for output more than 80 chars"), std::string::npos) << Errors();
    mgr.ErrorHandler().ClearErrors();
    // Every entry of an angle flagged: the write stops and the old file stays.
    mgr.SetWriteFlaggedScreens(false);
    const_cast<screntry*>(mgr.GetScrEntry(2, 0, nullptr))->flagged = true;
    EXPECT_NE(mgr.Write_Resfile("Y", ""), 0);
    EXPECT_NE(Errors().find("No rulings available with valid effects"), std::string::npos) << Errors();
    EXPECT_EQ(TestSupport::readFile(out), before);
}

TEST_F(ResourceFolder, DeletingStaysInsideTheFolders)
{
    TestSupport::TempDir outside;
    TestSupport::writeFile(outside / "x.csb", "keep");
    const fs::path inner = dir / "db";
    fs::create_directory(inner);
    TestSupport::writeFile(inner / "scrinfo_x.dat", kInfo);
    fs::copy_file(TilePath(), inner / "a.csb");
    const std::string up = "../" + outside.path().filename().string() + "/x.csb";
    TestSupport::writeFile(inner / "scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 2\n"
                                                   "1 = 90,a.csb,0,0,0\n2 = 90," + up + ",0,0,0\n");
    const std::string folder = inner.string() + "/";
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 2400, "100", folder.c_str(), folder.c_str(), 1), 0)
        << Errors();
    EXPECT_EQ(mgr.GetNumScrEntries(0), 1);
    EXPECT_EQ(mgr.Delete_ResFile(), 0);
    EXPECT_FALSE(fs::exists(inner / "a.csb"));
    EXPECT_FALSE(fs::exists(inner / "scr2400X.re2"));
    EXPECT_EQ(TestSupport::readFile(outside / "x.csb"), "keep");
}

TEST_F(ResourceFolder, DeleteAllScreensOfADot)
{
    EXPECT_EQ(mgr.Delete_ResFile() != 0, true); // nothing loaded
    mgr.ErrorHandler().ClearErrors();
    Tile("a.csb");
    Write("scr2400X.re2", "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 90,a.csb,0,0,0\n");
    ASSERT_EQ(mgr.Delete_AllScreensFromDot("X", true, dir.str().c_str(), dir.str().c_str()), 0) << Errors();
    EXPECT_FALSE(fs::exists(dir / "a.csb"));
    EXPECT_FALSE(fs::exists(dir / "scr2400X.re2"));
    EXPECT_FALSE(fs::exists(dir / "scrinfo_x.dat"));
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFileChosen);
    // Not verbose: 0 even though the information file is gone now.
    EXPECT_EQ(mgr.Delete_AllScreensFromDot("X", false, dir.str().c_str(), dir.str().c_str()), 0);
    EXPECT_NE(mgr.Delete_AllScreensFromDot("X", true, dir.str().c_str(), dir.str().c_str()), 0);
    EXPECT_NE(mgr.Delete_AllScreensFromDot("../X", true, dir.str().c_str(), dir.str().c_str()), 0);
}


// The PlateCell effect: pattern folder and safe pattern names, pattern information from real tile
// files, the tile multipliers of pattern mode, the replacement screen search, applying both modes,
// texts and the parameter topic.
#include "../src/effects/Concentric_Priv.h"
#include "../src/effects/PlateCell_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"

#include <Dottavel/Lattice.h>
#include <Dottavel/PlateCell.h>
#include <Dottavel/ScreensContainer.h>
#include <Rodaven/Rodaven.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <unistd.h>

namespace {

// A round-dot tile written as a pattern file of the folder.
void writePattern(const std::filesystem::path& folder, const char* name, int A, int B, int M, int N)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(A, B, M, N, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255), 0);
    ASSERT_EQ(tile.OutCsb((folder / name).string().c_str(), "pattern", -1, 0), 0) << tile.GetErrorBuffer();
}

scrparams plateCellRecord(const char* pattern, double threshold, int shift)
{
    scrparams r = EffectSupport::EmptyRecord();
    std::strcpy(r.platecell.pattern, pattern);
    r.platecell.pattern_threshold = threshold;
    r.platecell.pattern_shift = shift;
    return r;
}

class PlateCellEffect : public ::testing::Test {
protected:
    void SetUp() override
    {
        writePattern(dir.path(), "PlateCell_0_7.csb", 0, 7, 0, 1);
        writePattern(dir.path(), "PlateCell_0_8_s4.csb", 0, 8, 0, 4);
        writePattern(dir.path(), "PlateCell_45.csb", 5, 5, 1, 0);
        setenv("KOVATERM_PLATECELLPATTERNS", dir.path().string().c_str(), 1);
    }
    void TearDown() override { unsetenv("KOVATERM_PLATECELLPATTERNS"); }
    TestSupport::TempDir dir;
};

std::string capture(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(DottavelPlateCellFolder, EmptyFolderAndDoubledSeparator)
{
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    const char* screens = std::getenv("XJ_DATA_SCREENS");
    const std::string keep = screens != nullptr ? screens : "";
    unsetenv("XJ_DATA_SCREENS");
    Screening::SCRScreensContainer::initScreensContainer("");
    EXPECT_EQ(GetPlateCellPatternFolder(), "");
    // The search then runs on the bare mask, in the current folder.
    TestSupport::TempDir here;
    TestSupport::writeFile(here.path() / "PlateCell_here.csb", "x");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(here.path());
    std::vector<std::string> names;
    EXPECT_EQ(CPlateCell::ListPlateCellPatterns(names), 1u);
    std::filesystem::current_path(old);
    EXPECT_EQ(names, (std::vector<std::string>{"PlateCell_here.csb"}));

    setenv("KOVATERM_PLATECELLPATTERNS", (here.path().string() + "/").c_str(), 1);
    EXPECT_EQ(GetPlateCellPatternFolder(), here.path().string() + "//");
    EXPECT_EQ(CPlateCell::ListPlateCellPatterns(names), 1u);
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    if (!keep.empty())
        setenv("XJ_DATA_SCREENS", keep.c_str(), 1);
}

TEST_F(PlateCellEffect, PatternInformationAndSafeNames)
{
    scrparams r = plateCellRecord("PlateCell_0_8_s4.csb", 0.5, 0);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    ASSERT_TRUE(effect.HasValidParams());
    EXPECT_EQ(effect.GetErrorNr(), 0) << effect.GetErrorBuffer(false);
    EXPECT_EQ(effect.patternB(), 8);
    EXPECT_EQ(effect.patternN(), 4);
    EXPECT_DOUBLE_EQ(effect.patternRuling(), 4 * 4000.0 / 8);
    EXPECT_DOUBLE_EQ(effect.patternPixelsPerCell(), 4.0);
    EXPECT_EQ(effect.loadedPatternPath(), dir.path().string() + "/PlateCell_0_8_s4.csb");
    // The same path in another case is not read again (the file is gone by then).
    std::filesystem::remove(dir.path() / "PlateCell_0_8_s4.csb");
    std::strcpy(r.platecell.pattern, "PLATECELL_0_8_S4.CSB");
    EXPECT_EQ(effect.loadPatternInfo(), 0);
    EXPECT_EQ(effect.patternN(), 4);
    // Another file that is missing fails and keeps what was loaded.
    std::strcpy(r.platecell.pattern, "PlateCell_missing.csb");
    effect.SetDebugLevel(1, 3); // with the context lines
    EXPECT_NE(effect.loadPatternInfo(), 0);
    EXPECT_NE(effect.GetErrorBuffer(false).find("Error in perfoSsb.LoadCsbHeader()"), std::string::npos)
        << effect.GetErrorBuffer(false);
    EXPECT_EQ(effect.patternN(), 4);

    for (const char* bad : {"../x", "../PlateCell_0_7.csb", "sub/PlateCell_0_7.csb", "sub\\PlateCell_0_7.csb"}) {
        scrparams b = plateCellRecord(bad, 0.5, 0);
        CPlateCell_Priv refused;
        refused.Init(&b);
        EXPECT_FALSE(refused.HasValidParams()) << bad;
        EXPECT_NE(refused.GetErrorBuffer(false).find("Invalid PlateCell pattern name"), std::string::npos) << bad;
        EXPECT_TRUE(refused.loadedPatternPath().empty());
    }
    // Defaults and reset.
    effect.SetDefaults();
    EXPECT_STREQ(r.platecell.pattern, "PlateCell_45_5_7_s.csb");
    EXPECT_EQ(r.platecell.pattern_threshold, 0.5);
    effect.Reset();
    EXPECT_FALSE(effect.HasValidParams());
}

TEST_F(PlateCellEffect, PatternModeTileMultipliers)
{
    const struct {
        int A, B;
        const char* pattern;
        int multiplier;
        int second;
    } cases[] = {
        {0, 5, "PlateCell_0_7.csb", 7, 5},   // A 0: g0 = B = 5, repeat 7
        {0, 14, "PlateCell_0_7.csb", 1, 2},  // the pattern repeats inside the tile
        {0, 12, "PlateCell_0_8_s4.csb", 2, 3},
    };
    for (const auto& c : cases) {
        scrparams r = plateCellRecord(c.pattern, 0.5, 0);
        CPlateCell_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        effect.SetDebugLevel(2, 3);
        auto tile = EffectSupport::ClassicTile(c.A, c.B, 0, 1, 255);
        int m = 0, levels = 255;
        const std::string out = capture([&] { EXPECT_EQ(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 150, m, levels), 0); });
        const int r0 = calcTileRepeatLength(effect.patternA(), effect.patternB());
        EXPECT_EQ(m, r0 / std::gcd(c.B, r0));
        EXPECT_EQ(m, c.multiplier);
        EXPECT_EQ(levels, 255);
        EXPECT_NE(out.find("Final Tile Properties: A=0, B=" + std::to_string(c.B) + ", Mult=" +
                           std::to_string(c.multiplier) + " " + std::to_string(c.second) + "\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(effect.calculateRequiredTileMultiplierForSeamless(), c.multiplier);
        EXPECT_DOUBLE_EQ(effect.effectiveThreshold(), 0.5);
    }
    // No screen.
    scrparams r = plateCellRecord("PlateCell_0_7.csb", 0.5, 0);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    int m = 0, l = 0;
    EXPECT_NE(effect.CalcRequiredTileChanges(nullptr, 0, 0, 150, m, l), 0);
    EXPECT_NE(effect.GetErrorBuffer(false).find("Invalid original screen handle"), std::string::npos);
}

TEST_F(PlateCellEffect, ReplacementThresholdAndRulingHalving)
{
    // S = 4 cells: S - 2 sqrt(S) is 0, so the threshold is shared by the pixels of a cell.
    for (const auto& [pattern, S] : {std::pair{"PlateCell_0_8_s4.csb", 4.0}, std::pair{"PlateCell_0_7.csb", 49.0}}) {
        scrparams r = plateCellRecord(pattern, 0.6, 2);
        CPlateCell_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255, 2540);
        int m = 0, l = 255;
        ASSERT_EQ(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 127, m, l), 0) << effect.GetErrorBuffer(false);
        EXPECT_EQ(m, 1);
        EXPECT_DOUBLE_EQ(effect.effectiveThreshold(), std::max(1.0, S - 2 * std::sqrt(S)) * 0.6 / S) << pattern;
        EXPECT_EQ(effect.calculateRequiredTileMultiplierForSeamless(), 1);
    }
    // The 2000 lpi pattern is more than five times the 127 lpi screen: the search runs on the
    // halved tile (M 0, N 1) and the found M and N come back doubled.
    scrparams r = plateCellRecord("PlateCell_0_8_s4.csb", 0.6, 2);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    effect.SetDebugLevel(1, 3);
    auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255, 2540);
    int m = 0, l = 255;
    const std::string out =
        capture([&] { ASSERT_EQ(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 127, m, l), 0); });
    EXPECT_NE(out.find("(old=0) N="), std::string::npos) << out;
    EXPECT_NE(out.find("(old=1)\n"), std::string::npos) << out;
    EXPECT_EQ(effect.patternM() % 2, 0);
    EXPECT_EQ(effect.patternN() % 2, 0);
    EXPECT_GT(effect.patternM() * effect.patternM() + effect.patternN() * effect.patternN(), 0);
}

TEST_F(PlateCellEffect, ReplacementCostTieTakesTheSmallerK)
{
    // Screen 0 degrees (A 0, B 20, M 0, N 1) at 4000 ppi, target 45 degrees at 700 lpi and
    // 14000 ppi: the candidates (M, N) = (1, 0) from k 0, l 1 and (0, 1) from k 1, l 0 lie 45
    // degrees off at the same ruling (700, on target) and cost the same; every other candidate
    // costs more (the 45 degree one misses the ruling by 290 lpi).
    scrparams r = plateCellRecord("PlateCell_45.csb", 0.5, 2);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(0, 20, 0, 1, 255, 4000);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 200, 1), 0);
    ASSERT_EQ(effect.GetPlateCellParams_approx_AngleRuling(45, 700, 14000), 0) << effect.GetErrorBuffer(false);
    EXPECT_EQ(effect.patternM(), 1);
    EXPECT_EQ(effect.patternN(), 0);
}

TEST_F(PlateCellEffect, ApplyingBothModes)
{
    for (int shift : {0, 1, 2}) {
        SCOPED_TRACE(shift);
        scrparams r = plateCellRecord("PlateCell_0_7.csb", 0.5, shift);
        CEffectGroup group(&r, nullptr);
        auto tile = EffectSupport::ClassicTile(0, 20, 0, 2, 255, 2540);
        int m = 1, l = 0;
        ASSERT_EQ(group.ChangeRequiredTileProperties(tile.get(), 0, 0, 127, m, l), 0) << group.GetErrorBuffer(false);
        EXPECT_EQ(m, shift >= 2 ? 1 : 7);
        EXPECT_EQ(group.calculateRequiredTileMultiplierForSeamless(), shift >= 2 ? 1 : 7);
        EXPECT_EQ(tile->getB(), 20 * m);
        ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 127, m), 0) << group.GetErrorBuffer(false);
        EXPECT_EQ(tile->getEffectFlag(), 1);
        ASSERT_TRUE(tile->HasFlips());
        // Only the two top levels change: open pixels print up to maxlevel - 1 and no further.
        const int ml = tile->getMaxlevel();
        int opened = 0;
        const int side = tile->getA() + tile->getB();
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const auto f = FlipSupport::Get(*tile, v, h);
                ASSERT_FALSE(f.empty());
                if (f.back() == ml - 1 || (f.size() >= 2 && f[f.size() - 2] == ml - 1))
                    ++opened;
            }
        EXPECT_GT(opened, 0);
        EXPECT_LT(opened, side * side);
        int first = 0, multiplier = 0;
        double angle = 0, ruling = 0;
        ASSERT_EQ(group.GetPlateCellEffectResult(first, multiplier, angle, ruling), 0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(multiplier, m);
        if (shift >= 2) {
            EXPECT_GT(ruling, 0);
        }
        std::string text;
        EXPECT_EQ(group.getEffectInfo("", kEffectPlateCell, 0, 2540, text), 1);
        EXPECT_EQ(text, "Solid=Platecell,Pattern=PlateCell_0_7.csb");
    }
}

TEST_F(PlateCellEffect, NotSeamlessWarnsAndStillPerforates)
{
    scrparams r = plateCellRecord("PlateCell_0_8_s4.csb", 0.5, 0);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(0, 2, 0, 1, 255, 2540);
    int m = 0, l = 255;
    ASSERT_EQ(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 127, m, l), 0);
    ASSERT_EQ(m, 4);
    ASSERT_EQ(tile->Duplicate(6, 1), 0);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 200, 6), 0);
    EXPECT_EQ(effect.getRequiredTileMultiplier(), -1);
    const std::string out = capture([&] { EXPECT_EQ(effect.ApplyEffect(), 0) << effect.GetErrorBuffer(false); });
    EXPECT_NE(out.find("Warning: PLateCell not seamless for screen 0o - 127LPI.\n"), std::string::npos) << out;
    EXPECT_TRUE(tile->HasFlips());
    EXPECT_EQ(tile->getEffectFlag(), 1);
    int results[2] = {0, 0};
    double angle = 0, ruling = 0;
    EXPECT_EQ(effect.GetPlateCellResults(results[0], results[1], angle, ruling), 0);
    EXPECT_EQ(results[0], -1);
}

TEST_F(PlateCellEffect, TextsAndTopic)
{
    scrparams r = plateCellRecord("PlateCell_0_7.csb", 0.25, 2);
    CPlateCell_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    std::string text;
    EXPECT_EQ(effect.GetEffectInfo(">", 4096, 0, text), 6);
    EXPECT_EQ(text, ">Screen with PlateCell perforation in solids:\n>\tPattern: PlateCell_0_7.csb\n>\tThreshold: 25%\n"
                    ">\tRepeat: 0o, 571LPI\n>\tShift: 2\n>\tReplaced by screen");
    EXPECT_EQ(effect.GetEffectInfo(">", 512, 0, text), 6);
    EXPECT_EQ(text, " Platecell:\n\t Pattern:\tPlateCell_0_7.csb\n\t Threshold:\t25%\n\t Repeat: \t0o, 571LPI\n"
                    "\t Shift: \t2\n\t Replaced by screen");
    EXPECT_EQ(effect.GetEffectInfo(">", 3, 0, text), 0);
    r.platecell.pattern_shift = 1;
    EXPECT_EQ(effect.GetEffectInfo("", 4096, 0, text), 5);

    rdb_db* db = rdb_open();
    ASSERT_EQ(effect.WriteSpecificEffectParams(db, 1), 0) << effect.GetErrorBuffer(false);
    ASSERT_EQ(effect.WriteSpecificEffectParams_FromSample(db, "S", 0), 0);
    char* t = rdb_to_text(db);
    const std::string written = t;
    std::free(t);
    EXPECT_NE(written.find("[PlateCell]\npattern = PlateCell_0_7.csb\npattern_threshold = 0.250000\npattern_shift = 1\n"),
              std::string::npos)
        << written;
    scrparams back = EffectSupport::EmptyRecord();
    CPlateCell_Priv reader;
    ASSERT_EQ(reader.Init(&back), 0);
    ASSERT_EQ(reader.LoadSpecificEffectParams_FromSample(db, "S", 0), 0);
    EXPECT_STREQ(back.platecell.pattern, "PlateCell_0_7.csb");
    EXPECT_EQ(back.platecell.pattern_threshold, 0.25);
    EXPECT_EQ(back.platecell.pattern_shift, 1);
    rdb_close(db);

    // An empty pattern writes nothing and succeeds.
    r.platecell.pattern[0] = '\0';
    rdb_db* empty = rdb_open();
    EXPECT_EQ(effect.WriteSpecificEffectParams(empty, 1), 0);
    char* none = rdb_to_text(empty);
    EXPECT_EQ(std::string(none).find("PlateCell"), std::string::npos);
    std::free(none);
    rdb_close(empty);
}

// Both effects' topics written into a dot file and read back through the screen information
// reader; a dot without a file is an error, a dot without the topics is not.
TEST(DottavelRingPlateTopics, WriteThenReadThroughTheDotFile)
{
    TestSupport::TempDir dir;
    scrparams r = plateCellRecord("PlateCell_0_7.csb", 0.35, 1);
    r.concentric = CConcentric_Priv::Defaults();
    r.concentric.ring_thickness_pix = 2.5;
    r.concentric.grade = 40;
    CPlateCell_Priv plate;
    CConcentric_Priv rings;
    ASSERT_EQ(plate.Init(&r), 0);
    ASSERT_EQ(rings.Init(&r), 0);
    for (const char* dot : {"testdot", "plaindot"}) {
        int file = 0;
        rdb_db* db = rdb_open_create((dir.path() / (std::string("scrinfo_") + dot + ".dat")).string().c_str(), &file);
        ASSERT_NE(db, nullptr);
        ASSERT_NE(rdb_add_topic(db, file, "dotname", nullptr), 0);
        ASSERT_NE(rdb_add_item(db, "dotname", "name", dot, nullptr), 0);
        if (std::string(dot) == "testdot") {
            ASSERT_EQ(plate.WriteSpecificEffectParams(db, file), 0) << plate.GetErrorBuffer(false);
            ASSERT_EQ(rings.WriteSpecificEffectParams(db, file), 0) << rings.GetErrorBuffer(false);
        }
        ASSERT_NE(rdb_flush(db), 0);
        rdb_close(db);
    }
    scrinfo_handle* handle = scrinfo_open(dir.path().string().c_str());
    ASSERT_NE(handle, nullptr);
    scrparams back = EffectSupport::EmptyRecord();
    CPlateCell_Priv plateBack;
    CConcentric_Priv ringsBack;
    ASSERT_EQ(plateBack.Init(&back), 0);
    ASSERT_EQ(ringsBack.Init(&back), 0);
    EXPECT_EQ(plateBack.LoadSpecificEffectParams(handle, "testdot"), 0);
    EXPECT_EQ(ringsBack.LoadSpecificEffectParams(handle, "testdot"), 0);
    EXPECT_STREQ(back.platecell.pattern, "PlateCell_0_7.csb");
    EXPECT_EQ(back.platecell.pattern_threshold, 0.35);
    EXPECT_EQ(back.platecell.pattern_shift, 1);
    EXPECT_EQ(back.concentric.ring_thickness_pix, 2.5);
    EXPECT_EQ(back.concentric.space_thickness_pix, 1.8);
    EXPECT_EQ(back.concentric.grade, 40);
    EXPECT_EQ(back.concentric.pixel_area_lin, 1);
    EXPECT_EQ(plateBack.LoadSpecificEffectParams(handle, "plaindot"), 0);
    EXPECT_FALSE(plateBack.HasValidParams());
    EXPECT_EQ(ringsBack.LoadSpecificEffectParams(handle, "plaindot"), 0);
    EXPECT_FALSE(ringsBack.HasValidParams());
    EXPECT_NE(plateBack.LoadSpecificEffectParams(handle, "nodot"), 0);
    EXPECT_NE(plateBack.GetErrorBuffer(false).find("Error in scrinfo_get_platecell_properties()"), std::string::npos);
    EXPECT_NE(ringsBack.LoadSpecificEffectParams(handle, "nodot"), 0);
    EXPECT_NE(ringsBack.GetErrorBuffer(false).find("Error in scrinfo_get_concentric_properties()"),
              std::string::npos);
    scrinfo_close(handle);
}

// Applying an effect group to a tile: the order and pass of the effects' calls, the tile
// multiplier and level count, the merge of single-threshold results over their level ranges,
// the press curve and the Vindral entries.
#include "../src/effects/CellCenter_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <PressCurves/CorvaneCurve.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>

using EffectSupport::ClassicTile;
using EffectSupport::EmptyRecord;
using EffectSupport::Install;
using EffectSupport::RecordingEffect;

namespace {

unsigned crc(const CMultithresholdSsb& tile)
{
    const auto flips = FlipSupport::All(tile);
    return TileSupport::TileChecksum(tile, &flips);
}

std::string joined(const std::vector<std::string>& log)
{
    std::string s;
    for (const std::string& l : log)
        s += (s.empty() ? "" : " ") + l;
    return s;
}

// Prints at level L: an odd number of flips at most L.
bool prints(const std::vector<int>& flips, int L)
{
    int n = 0;
    for (int f : flips)
        n += f <= L;
    return n % 2 == 1;
}

scrparams applyCellCenterRecord()
{
    scrparams r = EmptyRecord();
    r.cellcenter = CCellCenter_Priv::Defaults();
    return r;
}

} // namespace

TEST(DottavelEffectApply, OrderAndPassOfTheCalls)
{
    struct Fake {
        int index;
        bool direct;
        int onLevel;
        bool valid;
    };
    struct Case {
        const char* name;
        bool tileHasFlips;
        std::vector<Fake> fakes;
        const char* log;
    };
    const Case cases[] = {
        {"merged now, direct last", false, {{2, false, -1, true}, {4, true, -1, true}},
         "calc2 calc4 set2 apply2:single set4 apply4:single"},
        {"flips made in pass 1 defer the next", false,
         {{1, false, 50, true}, {2, false, -1, true}, {4, true, -1, true}},
         "calc1 calc2 calc4 set1 apply1:single set2 set4 apply2:single apply4:flips"},
        {"tile with flips: all in pass 3", true, {{1, false, -1, true}, {3, false, -1, true}},
         "calc1 calc3 set1 set3 apply1:single apply3:single"},
        {"invalid effects are skipped", false, {{0, false, -1, false}, {1, false, -1, true}},
         "calc1 set1 apply1:single"},
    };
    for (const Case& c : cases) {
        auto tile = ClassicTile(0, 16, 0, 2, 255);
        ASSERT_TRUE(tile);
        if (c.tileHasFlips) {
            ASSERT_EQ(tile->ConvertToFlips(), 0);
        }
        CEffectGroup group(nullptr, nullptr);
        std::vector<std::string> log;
        for (const Fake& f : c.fakes) {
            auto fake = Install(group, log, {f.index})[0];
            fake->direct = f.direct;
            fake->onLevel = f.onLevel;
            fake->valid = f.valid;
            fake->rangeStart = 100;
            fake->rangeEnd = 200;
        }
        int m = 1, l = 0;
        ASSERT_EQ(group.ChangeRequiredTileProperties(tile.get(), 0, 0, 150.0, m, l), 0) << c.name;
        ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, m), 0) << c.name << group.GetErrorBuffer();
        EXPECT_EQ(joined(log), c.log) << c.name;
    }
}

TEST(DottavelEffectApply, TileMultiplierAndLevelCount)
{
    struct Case {
        const char* name;
        int groove, platecell;  // required multipliers, 0: effect absent
        int maxPixTimesP;       // MaxSuperSizeCell_pix as a multiple of the tile's pixels (0: default)
        int minPixTimesP;       // MinSuperSizeCell_pix likewise
        int maxDotTimesD;       // MaxSuperSizeCell_dot as a multiple of the tile's dots
        int outputMaxLevel;
        int levelsNeeded;
        int k;
        int levels;
    };
    const Case cases[] = {
        {"groove 3 under a limit of 2", 3, 0, 4, 0, 0, -1, 0, 2, 255},
        {"limit 8 P allows 2, not 3", 3, 0, 8, 0, 0, -1, 0, 2, 255},
        {"platecell 2 and groove 3 within 36 P", 3, 2, 36, 0, 0, -1, 0, 6, 255},
        {"platecell 2 and groove 3 within 35 P", 3, 2, 35, 0, 0, -1, 0, 3, 255},
        {"minimum pixels 4 P", 0, 0, 0, 4, 0, -1, 0, 2, 255},
        {"dot limit lowers k", 3, 0, 0, 0, 4, -1, 0, 2, 255},
        {"output maxlevel", 0, 0, 0, 0, 0, 1023, 0, 1, 1023},
        {"effects need more levels", 3, 0, 0, 0, 0, -1, 511, 3, 511},
        {"effects need fewer levels", 3, 0, 0, 0, 0, -1, 100, 3, 255},
    };
    for (const Case& c : cases) {
        auto tile = ClassicTile(3, 12, 1, 2, 255);
        ASSERT_TRUE(tile);
        const int64_t P = tile->getTileArea();
        const int64_t D = 1 * 1 + 2 * 2;
        const unsigned before = crc(*tile);
        scrparams r = EmptyRecord();
        r.advanced.max_super_size_cell_pix = static_cast<int>(c.maxPixTimesP * P);
        r.advanced.min_super_size_cell_pix = static_cast<int>(c.minPixTimesP * P);
        r.advanced.max_super_size_cell_dot = static_cast<int>(c.maxDotTimesD * D);
        r.advanced.output_max_level = c.outputMaxLevel;
        CEffectGroup group(&r, nullptr);
        std::vector<std::string> log;
        if (c.groove > 0) {
            auto g = Install(group, log, {kEffectWendrill})[0];
            g->multiplier = c.groove;
            g->levelsNeeded = c.levelsNeeded;
        }
        if (c.platecell > 0)
            Install(group, log, {kEffectPlateCell})[0]->multiplier = c.platecell;
        int m = 1, l = 0;
        ASSERT_EQ(group.ChangeRequiredTileProperties(tile.get(), 0, 0, 150.0, m, l), 0) << c.name;
        EXPECT_EQ(m, c.k) << c.name;
        EXPECT_EQ(l, c.levels) << c.name;
        EXPECT_EQ(tile->getA(), 3 * c.k) << c.name;
        EXPECT_EQ(tile->getB(), 12 * c.k) << c.name;
        EXPECT_EQ(tile->getMaxlevel(), c.levels) << c.name;
        EXPECT_LE(tile->getTileArea(), c.maxPixTimesP > 0 ? c.maxPixTimesP * P : 1000000) << c.name;
        if (c.k == 1 && c.levels == 255) {
            EXPECT_EQ(crc(*tile), before) << c.name;
        }
    }
}

TEST(DottavelEffectApply, MergeRangesAtBothEnds)
{
    struct Case {
        const char* name;
        int start, end; // level range of the effect; -1: the tile's maxlevel
        int newFrom, newTo; // levels at which the effect's own flips decide
    };
    const int F = 20; // the effect turns every pixel on at this level
    const Case cases[] = {
        {"from 0: merged up to its end", 0, 100, 0, 99},
        {"to the top: own flips above its start", 150, -1, 150, 254},
        {"inside the range only", 60, 180, 60, 180},
    };
    for (const Case& c : cases) {
        auto tile = ClassicTile(0, 16, 0, 2, 255);
        ASSERT_TRUE(tile);
        ASSERT_EQ(tile->ConvertToFlips(), 0);
        const auto original = FlipSupport::All(*tile);
        CEffectGroup group(nullptr, nullptr);
        std::vector<std::string> log;
        auto fake = Install(group, log, {kEffectCellCenter})[0];
        fake->onLevel = F;
        fake->rangeStart = c.start;
        fake->rangeEnd = c.end;
        ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0) << group.GetErrorBuffer();
        const auto merged = FlipSupport::All(*tile);
        ASSERT_EQ(merged.size(), original.size());
        int checked = 0;
        for (size_t i = 0; i < merged.size(); ++i) {
            if (original[i].empty())
                continue;
            for (int L : {5, 30, 50, 70, 90, 110, 140, 160, 170, 190, 200, 254}) {
                // Levels right at a range end are left to the merge's own rule.
                if (L == c.newFrom || L == c.newTo)
                    continue;
                const bool own = L >= c.newFrom && L <= c.newTo;
                EXPECT_EQ(prints(merged[i], L), own ? L >= F : prints(original[i], L))
                    << c.name << " pixel " << i << " level " << L;
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000) << c.name;
    }
}

TEST(DottavelEffectApply, FailingEffectGivesTheFlipsBack)
{
    auto tile = ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(tile->ConvertToFlips(), 0);
    const unsigned before = crc(*tile);
    CEffectGroup group(nullptr, nullptr);
    std::vector<std::string> log;
    group.SetErrorMessageDetail(1);
    Install(group, log, {kEffectTavernel})[0]->failWith = 77;
    EXPECT_NE(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0);
    const std::string text = group.GetErrorBuffer();
    EXPECT_NE(text.find("fake failure"), std::string::npos);
    EXPECT_NE(text.find("Error in pEffect->ApplyEffect(pass 3)"), std::string::npos);
    EXPECT_TRUE(tile->HasFlips());
    EXPECT_EQ(crc(*tile), before);
}

TEST(DottavelEffectApply, PressCurveAsTheTileAppliesIt)
{
    auto tile = ClassicTile(5, 12, 1, 2, 255);
    auto copy = ClassicTile(5, 12, 1, 2, 255);
    ASSERT_TRUE(tile && copy);
    const unsigned before = crc(*tile);
    scrparams r = EmptyRecord();
    std::strcpy(r.advanced.curve, "<D62>");
    CEffectGroup group(&r, nullptr);
    ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0) << group.GetErrorBuffer();

    CorvaneCurveParameters p(5.0, 85.0);
    ASSERT_EQ(p.SetCorvaneParameters("<D62>"), 0);
    CCorvaneCurve curve;
    ASSERT_EQ(curve.ConstructCurve(p), 0);
    ASSERT_EQ(copy->Ssb::ApplyCurve(&curve), 0);
    EXPECT_EQ(crc(*tile), crc(*copy));
    EXPECT_NE(crc(*tile), before);
}

TEST(DottavelEffectApply, InvalidCurveAndNoEffects)
{
    {
        auto tile = ClassicTile(5, 12, 1, 2, 255);
        const unsigned before = crc(*tile);
        scrparams r = EmptyRecord();
        std::strcpy(r.advanced.curve, "no curve");
        CEffectGroup group(&r, nullptr);
        EXPECT_NE(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0);
        EXPECT_NE(group.GetErrorBuffer().find("Invalid Curve no curve"), std::string::npos);
        EXPECT_EQ(crc(*tile), before);
    }
    {
        auto tile = ClassicTile(5, 12, 1, 2, 255);
        const unsigned before = crc(*tile);
        CEffectGroup group(nullptr, nullptr);
        EXPECT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0);
        EXPECT_EQ(crc(*tile), before);
        scrparams r = EmptyRecord();
        int m = 9, l = 9;
        EXPECT_EQ(tile->ApplyEffects(&r, 0, 0, &m, &l, 0.0), 0);
        EXPECT_EQ(m, 1);
        EXPECT_EQ(l, 255);
        EXPECT_EQ(crc(*tile), before);
        EXPECT_NE(tile->ApplyEffects(nullptr, 0, 0, &m, &l, 0.0), 0);
        EXPECT_NE(tile->GetErrorBuffer().find("Invalid Screen Parameters"), std::string::npos);
    }
}

TEST(DottavelEffectApply, CustomizedCsbEqualsTheAppliedTile)
{
    auto source = ClassicTile(5, 12, 1, 2, 255);
    ASSERT_TRUE(source);
    csbheader header{};
    int bytes = 0, samples = 0;
    ASSERT_EQ(source->MakeCsbHeader(&header, &bytes, &samples, "round", 0, -1, 0, 9999), 0);
    std::vector<unsigned char> data(static_cast<size_t>(header.dataLength));
    ASSERT_EQ(source->MakeCsbData(data.data(), &header, header.dataLength), 0);

    scrparams r = applyCellCenterRecord();
    CEffectGroup group(&r, nullptr);
    Vindral custom;
    csbheader out{};
    unsigned char* outData = nullptr;
    ASSERT_EQ(custom.CustomizeClassicScreen(group, &header, data.data(), 150.0, &out, &outData), 0)
        << custom.GetErrorBuffer();
    ASSERT_NE(outData, nullptr);
    EXPECT_STREQ(out.tileName, "round - Cust");
    EXPECT_EQ(out.tileKind, CSB_KIND_MULTI);

    auto direct = ClassicTile(5, 12, 1, 2, 255);
    int m = 0, l = 0;
    ASSERT_EQ(direct->ApplyEffects(&r, 0, 0, &m, &l, 150.0), 0) << direct->GetErrorBuffer();
    EXPECT_TRUE(direct->HasFlips());
    EXPECT_EQ(direct->getEffectFlag(), 1);
    Vindral reloaded;
    ASSERT_EQ(reloaded.LoadCsb(nullptr, out, -1, 1, outData), 0) << reloaded.GetErrorBuffer();
    EXPECT_EQ(FlipSupport::All(reloaded), FlipSupport::All(*direct));
    std::free(outData);
}

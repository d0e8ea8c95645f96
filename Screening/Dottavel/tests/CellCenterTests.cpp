// The CellCenter effect: parameters, level range, the per-pixel flip rule against hand-worked
// levels, the hole surface, texts, topic and sample keys, and a frozen table of CellCenter screens
// applied through the group (run on four threads and under a German locale).
#include "../src/effects/CellCenter_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/CellCenter.h>
#include <Rodaven/Rodaven.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

scrparams record(const cellcenter_properties_t& p)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.cellcenter = p;
    return r;
}

// A 4 x 4 tile (A 0, B 4, one dot) whose thresholds the test sets, at maxlevel 255.
void handTile(Ssb& tile, const int (&thr)[16])
{
    ASSERT_EQ(tile.Init(0, 4, 0, 1, 255, 1), 0);
    for (int i = 0; i < 16; ++i)
        tile.Pixel(i / 4, i % 4)->thr = thr[i];
    tile.setMaxlevel(255);
}

} // namespace

TEST(DottavelCellCenter, Validity)
{
    struct Case {
        const char* name;
        void (*change)(cellcenter_properties_t&);
        bool valid;
    };
    const Case cases[] = {
        {"defaults", [](cellcenter_properties_t&) {}, true},
        {"ruling_multi 0", [](cellcenter_properties_t& p) { p.ruling_multi = 0; }, false},
        {"start point above 1", [](cellcenter_properties_t& p) { p.start_point = 1.01; }, false},
        {"start size below 0", [](cellcenter_properties_t& p) { p.start_size = -0.01; }, false},
        {"end size 1", [](cellcenter_properties_t& p) { p.end_size = 1.0; }, true},
        {"quanta end NaN", [](cellcenter_properties_t& p) { p.quanta_end = std::nan(""); }, false},
    };
    for (const Case& c : cases) {
        cellcenter_properties_t p = CCellCenter_Priv::Defaults();
        c.change(p);
        scrparams r = record(p);
        CCellCenter_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        EXPECT_EQ(effect.HasValidParams(), c.valid) << c.name;
    }
    scrparams r = record(CCellCenter_Priv::Defaults());
    CCellCenter_Priv effect;
    effect.Init(&r);
    effect.Reset();
    EXPECT_FALSE(effect.HasValidParams());
    effect.SetDefaults();
    EXPECT_TRUE(effect.HasValidParams());
}

TEST(DottavelCellCenter, DefaultLevelRange)
{
    for (int solid : {0, 1}) {
        cellcenter_properties_t p = CCellCenter_Priv::Defaults();
        p.perforate_solid = solid;
        scrparams r = record(p);
        CCellCenter_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
        ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
        int start = 0, end = 0;
        effect.GetLevelRange(start, end);
        EXPECT_EQ(start, 178);
        EXPECT_EQ(end, solid ? 255 : 254);
    }
}

TEST(DottavelCellCenter, PixelRuleAgainstWorkedLevels)
{
    // Defaults at maxlevel 255: T0 = 179 (178.5 rounds up), T1 = 230, S0 = 3, S1 = 26, e = 254.
    //   t  10, s 30: never white (w = 256)              -> [10]
    //   t  10, s  0: white at T0                        -> [10 179 254]
    //   t 191, s 20: b = 179 + round(18) = 197, w = 179 + round(56.67) = 236 -> [197 236 254]
    //   t 200, s 10: b = 211 > w = 202                  -> [254]
    //   t 240, s  0: beyond T1, b = e                   -> [254]
    struct Pixel {
        int t, s;
        std::vector<int> flips, solidFlips;
    };
    const Pixel pixels[] = {{10, 30, {10}, {10}},
                            {10, 0, {10, 179, 254}, {10, 179, 255}},
                            {191, 20, {197, 236, 254}, {197, 236, 255}},
                            {200, 10, {254}, {255}},
                            {240, 0, {254}, {255}}};
    for (int solid : {0, 1}) {
        int o[16], s[16];
        for (int i = 0; i < 16; ++i) {
            const Pixel& p = pixels[i % 5];
            o[i] = p.t;
            s[i] = p.s;
        }
        Vindral original;
        Ssb perfo;
        handTile(original, o);
        handTile(perfo, s);
        cellcenter_properties_t props = CCellCenter_Priv::Defaults();
        props.perforate_solid = solid;
        scrparams r = record(props);
        CCellCenter_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        ASSERT_EQ(effect.setOriginalScreen(&original, 0, 0, 150.0, 1), 0);
        ASSERT_EQ(effect.Perforate_CellCenters(perfo), 0) << effect.GetErrorBuffer();
        for (int i = 0; i < 16; ++i) {
            const Pixel& p = pixels[i % 5];
            EXPECT_EQ(FlipSupport::Get(original, i / 4, i % 4), solid ? p.solidFlips : p.flips)
                << "t " << p.t << " s " << p.s << " solid " << solid;
        }
        // A second perforation is refused: the screen has flips now.
        EXPECT_NE(effect.Perforate_CellCenters(perfo), 0);
        EXPECT_NE(effect.GetErrorBuffer().find("Screen already using multi-threshold format"), std::string::npos);
    }
}

TEST(DottavelCellCenter, ScreenWithFlipsIsRefused)
{
    scrparams r = record(CCellCenter_Priv::Defaults());
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(tile->ConvertToFlips(), 0);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
    effect.SetErrorMessageDetail(1);
    EXPECT_NE(effect.ApplyEffect(), 0);
    const std::string text = effect.GetErrorBuffer();
    EXPECT_NE(text.find("Screen already using multi-threshold format"), std::string::npos);
    EXPECT_NE(text.find("Error in PerfoFlips2()"), std::string::npos);
}

TEST(DottavelCellCenter, SolidPerforationClosesEveryHoleAtMaxlevel)
{
    cellcenter_properties_t p = CCellCenter_Priv::Defaults();
    p.perforate_solid = 1;
    p.end_size = 0.4;
    p.start_point = 0.3;
    scrparams r = record(p);
    CEffectGroup group(&r, nullptr);
    auto tile = EffectSupport::ClassicTile(5, 12, 1, 2, 255);
    ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150.0, 1), 0) << group.GetErrorBuffer();
    int holes = 0;
    for (const auto& flips : FlipSupport::All(*tile)) {
        if (flips.empty())
            continue;
        EXPECT_EQ(flips.size() % 2, 1u); // black at maxlevel
        if (flips.size() == 3) {
            EXPECT_EQ(flips.back(), 255);
            ++holes;
        }
    }
    EXPECT_GT(holes, 0);
}

TEST(DottavelCellCenter, CellSurface)
{
    const double expected = 25400.0 * 25400.0 / (150.0 * 150.0 * 4) * 0.1;
    unsetenv("KOVATERM_CELLCENTER_MODE");
    EXPECT_NEAR(CCellCenter::GetCellSurface(150, 0.1, 2), 716.8, 0.05);
    EXPECT_DOUBLE_EQ(CCellCenter::GetCellSurface(150, 0.1, 2), expected);
    EXPECT_EQ(CCellCenter::GetCellSurface(0, 0.1, 2), 0.0);
    EXPECT_EQ(CCellCenter::GetCellSurface(-5, 0.1, 2), 0.0);
    setenv("KOVATERM_CELLCENTER_MODE", "1", 1);
    EXPECT_NEAR(CCellCenter::GetCellSurface(150, 0.1, 2), 2867.4, 0.05);
    setenv("KOVATERM_CELLCENTER_MODE", "0", 1);
    EXPECT_DOUBLE_EQ(CCellCenter::GetCellSurface(150, 0.1, 2), expected);
    unsetenv("KOVATERM_CELLCENTER_MODE");
}

TEST(DottavelCellCenter, InfoTexts)
{
    scrparams r = record(CCellCenter_Priv::Defaults());
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    std::string text;
    EXPECT_EQ(effect.GetEffectInfo("", 0, 4000, text), 0); // not active
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(effect.GetEffectInfo("> ", 512, 4000, text), 6);
    EXPECT_NE(text.find("> \t Frequency:\t x1.4 \n"), std::string::npos);
    EXPECT_NE(text.find("> \t Start point:\t70.0% \n"), std::string::npos);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 250.0, 1), 0);
    // Ruling at 4000 of B 16, N 2 is 500 lpi: the surface of 10 % of its cell.
    EXPECT_EQ(effect.GetEffectInfo("", 0, 4000, text), 1);
    EXPECT_EQ(text, "CellCenter Start at 70.0%, Cell Freq.:X1.4, Surf.:258um2, Cov.:10.0%");
    EXPECT_EQ(effect.GetEffectInfo("", 256, 4000, text), 1);
    EXPECT_EQ(text.rfind("CellCenter, ruling=X1.4, surface=258um2, start pt=70.0%", 0), 0u);
    EXPECT_EQ(effect.GetEffectInfo("\t", 4096, 4000, text), 4);
    EXPECT_EQ(text.rfind("\tScreen with CellCenter perforation in dots and solids:\n\t\tFrequency: X1.4, Surface: 258um2\n",
                         0),
              0u);
}

TEST(DottavelCellCenter, TopicAndSampleKeysRoundTrip)
{
    cellcenter_properties_t p{3, 0.55, 0.02, 0.95, 0.2, 0.75, 1};
    scrparams r = record(p);
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    rdb_db* db = rdb_open();
    ASSERT_EQ(effect.WriteSpecificEffectParams(db, 1), 0) << effect.GetErrorBuffer();
    ASSERT_EQ(effect.WriteSpecificEffectParams_FromSample(db, "Sample 1", 150.0), 0);
    char* text = rdb_to_text(db);
    const std::string written = text;
    std::free(text);
    EXPECT_NE(written.find("[CellCenter]\nruling_multi = 3\nstart_point = 0.550000\nstart_size = 0.020000\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("perfo_cellcenter_rulingmul = 3\n"), std::string::npos);

    scrparams back = EffectSupport::EmptyRecord();
    CCellCenter_Priv reader;
    ASSERT_EQ(reader.Init(&back), 0);
    ASSERT_EQ(reader.LoadSpecificEffectParams_FromSample(db, "Sample 1", 150.0), 0);
    EXPECT_EQ(back.cellcenter.ruling_multi, p.ruling_multi);
    EXPECT_EQ(back.cellcenter.start_point, p.start_point);
    EXPECT_EQ(back.cellcenter.start_size, p.start_size);
    EXPECT_EQ(back.cellcenter.end_point, p.end_point);
    EXPECT_EQ(back.cellcenter.end_size, p.end_size);
    EXPECT_EQ(back.cellcenter.quanta_end, p.quanta_end);
    EXPECT_EQ(back.cellcenter.perforate_solid, p.perforate_solid);
    ASSERT_EQ(reader.LoadSpecificEffectParams_FromSample(db, "No such topic", 150.0), 0);
    EXPECT_FALSE(reader.HasValidParams());
    rdb_close(db);

    // Invalid parameters write nothing.
    r.cellcenter.ruling_multi = 0;
    rdb_db* empty = rdb_open();
    EXPECT_EQ(effect.WriteSpecificEffectParams(empty, 1), 0);
    char* none = rdb_to_text(empty);
    EXPECT_EQ(std::string(none).find("CellCenter"), std::string::npos);
    std::free(none);
    rdb_close(empty);
}

TEST(DottavelCellCenter, GoldenTableLocale)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/CellCenter.txt");
    struct TileCase {
        const char* name;
        int A, B, M, N;
        double resolution;
    };
    const TileCase tiles[] = {{"0deg", 0, 24, 0, 3, 2400},
                              {"tilted", 5, 12, 1, 2, 2540},
                              {"45deg", 12, 12, 2, 2, 4000},
                              {"wide", 8, 36, 1, 4, 2400}};
    struct ParamCase {
        const char* name;
        cellcenter_properties_t p;
    };
    const ParamCase params[] = {{"defaults", CCellCenter_Priv::Defaults()},
                                {"x2", {2, 0.5, 0.02, 0.95, 0.15, 0.8, 0}},
                                {"x3solid", {3, 0.4, 0.05, 1.0, 0.3, 0.9, 1}}};
    for (const TileCase& t : tiles)
        for (const ParamCase& pc : params) {
            table.Add(std::string(t.name) + "_" + pc.name, [t, pc]() -> unsigned {
                scrparams r = record(pc.p);
                std::strcpy(r.advanced.curve, "");
                CEffectGroup group(&r, nullptr);
                Vindral tile;
                if (tile.Init(t.A, t.B, t.M, t.N, 0, 1) != 0 ||
                    tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255) != 0)
                    return 1;
                tile.setResolution(t.resolution);
                int m = 1, l = 0;
                if (group.ChangeRequiredTileProperties(&tile, 0, 0, 0.0, m, l) != 0 ||
                    group.ApplyEffectsOnScreen(&tile, 0, 0, 0.0, m) != 0)
                    return 2;
                const auto flips = FlipSupport::All(tile);
                return TileSupport::TileChecksum(tile, &flips);
            });
        }
    // With a press curve on top of the perforation.
    table.Add("tilted_x2_curve", []() -> unsigned {
        scrparams r = record({2, 0.5, 0.02, 0.95, 0.15, 0.8, 0});
        std::strcpy(r.advanced.curve, "<D58>");
        Vindral tile;
        if (tile.Init(5, 12, 1, 2, 0, 1) != 0 || tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255) != 0)
            return 1;
        int m = 0, l = 0;
        if (tile.ApplyEffects(&r, 0, 0, &m, &l, 0.0) != 0)
            return 2;
        const auto flips = FlipSupport::All(tile);
        return TileSupport::TileChecksum(tile, &flips);
    });
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

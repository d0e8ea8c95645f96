// Frozen tables of Concentric screens by both paths (a tile of a million pixels among them) and of
// PlateCell screens in pattern and replacement modes over classic screens: checksums of the
// thresholds and flips, run once and then on four threads at once, in the process locale the
// environment names.
#include "../src/effects/Concentric_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/Lattice.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct ConcentricParams {
    const char* name;
    double ring, space;
    int lin, rulingdep, grade;
};

const ConcentricParams kConcentric[] = {{"defaults", 1.5, 1.8, 1, 0, 0},
                                        {"dotarea", 2.0, 1.5, 0, 0, 0},
                                        {"linearised", 1.2, 1.0, 1, 1, 25}};

unsigned applyRecord(Vindral& tile, const scrparams& r)
{
    CEffectGroup group(&r, nullptr);
    int m = 1, l = 0;
    if (group.ChangeRequiredTileProperties(&tile, 0, 0, 0.0, m, l) != 0 ||
        group.ApplyEffectsOnScreen(&tile, 0, 0, 0.0, m) != 0)
        return 2;
    const auto flips = FlipSupport::All(tile);
    return TileSupport::TileChecksum(tile, &flips);
}

scrparams concentricRecord(const ConcentricParams& p)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.concentric = CConcentric_Priv::Defaults();
    r.concentric.ring_thickness_pix = p.ring;
    r.concentric.space_thickness_pix = p.space;
    r.concentric.pixel_area_lin = p.lin;
    r.concentric.rulingdep = p.rulingdep;
    r.concentric.grade = p.grade;
    return r;
}

// The process locale from the environment while the table runs.
struct EnvironmentLocale {
    EnvironmentLocale() : previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, ""); }
    ~EnvironmentLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

} // namespace

TEST(DottavelConcentricGolden, BothPaths)
{
    EnvironmentLocale locale;
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/Concentric.txt");
    struct TileCase {
        const char* name;
        int A, B, M, N;
    };
    const TileCase classic[] = {
        {"0deg", 0, 40, 0, 2}, {"tilted", 5, 12, 1, 2}, {"45deg", 12, 12, 2, 2}, {"wide", 8, 36, 1, 4}};
    for (const TileCase& t : classic)
        for (const ConcentricParams& p : kConcentric)
            table.Add(std::string("curves_") + t.name + "_" + p.name, [t, p]() -> unsigned {
                auto tile = EffectSupport::ClassicTile(t.A, t.B, t.M, t.N, 255, 2540);
                return tile ? applyRecord(*tile, concentricRecord(p)) : 1;
            });
    struct KlmCase {
        const char* name;
        int K, L, M;
    };
    const KlmCase klm[] = {{"k3l4", 3, 4, 50}, {"k0l4", 0, 4, 80}, {"k5l5", 5, 5, 60}};
    for (const KlmCase& k : klm)
        for (const ConcentricParams& p : kConcentric)
            table.Add(std::string("klm_") + k.name + "_" + p.name, [k, p]() -> unsigned {
                int A = 0, B = 0, M = 0, N = 0;
                KLM_to_ABMN(k.K, k.L, k.M, &A, &B, &M, &N);
                auto tile = EffectSupport::ClassicTile(A, B, M, N, 255, 2540);
                if (!tile)
                    return 1;
                tile->setKLMFlag(1);
                return applyRecord(*tile, concentricRecord(p));
            });
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

// A tile of a million pixels by the ring generator, run once.
TEST(DottavelConcentricGolden, MillionPixelTile)
{
    EnvironmentLocale locale;
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/ConcentricMillion.txt");
    table.Add("klm_million", []() -> unsigned {
        auto tile = EffectSupport::ClassicTile(0, 1000, 40, 30, 255, 2540);
        if (!tile)
            return 1;
        tile->setKLMFlag(1);
        return applyRecord(*tile, concentricRecord(kConcentric[1]));
    });
    const auto result = table.Run(0);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

TEST(DottavelPlateCellGolden, PatternAndReplacementModes)
{
    EnvironmentLocale locale;
    TestSupport::TempDir dir;
    struct Pattern {
        const char* name;
        int A, B, M, N;
    };
    const Pattern patterns[] = {{"PlateCell_0_7.csb", 0, 7, 0, 1}, {"PlateCell_45_5_5.csb", 5, 5, 1, 0},
                                {"PlateCell_3_4.csb", 3, 4, 1, 0}};
    for (const Pattern& p : patterns) {
        Ssb tile;
        ASSERT_EQ(tile.Init(p.A, p.B, p.M, p.N, 0, 1), 0);
        ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255), 0);
        ASSERT_EQ(tile.OutCsb((dir.path() / p.name).string().c_str(), "pattern", -1, 0), 0);
    }
    setenv("KOVATERM_PLATECELLPATTERNS", dir.path().string().c_str(), 1);
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/PlateCell.txt");
    struct TileCase {
        const char* name;
        int A, B, M, N;
    };
    const TileCase tiles[] = {{"0deg", 0, 20, 0, 2}, {"tilted", 5, 12, 1, 2}};
    for (const TileCase& t : tiles)
        for (const Pattern& p : patterns)
            for (int shift : {0, 1, 2})
                for (double threshold : {0.3, -0.5}) {
                    const std::string name = std::string(t.name) + "_" + p.name + "_s" + std::to_string(shift) +
                                             (threshold < 0 ? "_cells" : "_frac");
                    table.Add(name, [t, p, shift, threshold]() -> unsigned {
                        scrparams r = EffectSupport::EmptyRecord();
                        std::strcpy(r.platecell.pattern, p.name);
                        r.platecell.pattern_threshold = threshold;
                        r.platecell.pattern_shift = shift;
                        auto tile = EffectSupport::ClassicTile(t.A, t.B, t.M, t.N, 255, 2540);
                        return tile ? applyRecord(*tile, r) : 1;
                    });
                }
    const auto result = table.Run(4);
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

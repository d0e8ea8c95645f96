// Frozen table of groove screens through the effect group: the dot-shaped perforation screen in
// every pattern-scheme kind, microcell pattern files in the shadows and in the solid, and the QOR
// and QUELM modes with and without AM transition and minimum dot; checksums of thresholds and
// flips, run once and then on four threads at once, in the process locale the environment names.
#include "EffectSupport.h"
#include "FlipSupport.h"
#include "TileSupport.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct EnvironmentLocale {
    EnvironmentLocale() : previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, ""); }
    ~EnvironmentLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

struct Row {
    const char* name;
    int shape, scheme;
    double exc, shift, start, stop, solid, protection;
    double angle, ruling;
    int transition;
    int mindot; // the highlight effect's mindot, 0: no highlight effect
};

const Row kRows[] = {
    // Dot-shaped perforation screens over the scheme kinds.
    {"dots_3x", 0, 0, 0, 1, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"dots_45_3x", 2, 1, 20, 1, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"dots_45_4x", 0, 2, -1, 1, 0.8, 0.85, 0.25, 1, 0, 0, 1, 0},
    {"dots_approx", 0, 3, 10, 1, 0.9, 0.9, 0.25, 3, 30, 600, 1, 0},
    {"dots_same_angle", 0, 301, 0, 1, 0.9, 0.85, 0.25, 0, 0, 700, 1, 0},
    {"dots_approx_45", 0, 302, 0, 1, 0.9, 0.85, 0.25, 0, 0, 650, 1, 0},
    {"grooves_exact", 18, 4, -1, 1, 0.9, 0.85, 0.25, 2, 0, 400, 1, 0},
    {"grooves_lines", 18, 5, -1, 1, 0.9, 0.85, 0.25, 2, 0, 508, 1, 0},
    {"grooves_approx", 18, 3, -1, 1, 0.9, 0.85, 0.25, 2, 30, 600, 1, 0},
    {"solid_only", 18, 0, -1, 1, 1.0, 1.0, 0.25, 0, 0, 0, 0, 0},
    // Microcell pattern files in the shadows.
    {"micro_nonoise", 0, 0, 40, 1, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"micro_noise", 0, 0, 62, 1, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"micro_original", 0, 0, 44.5, 1, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"micro_inverted", 0, 0, -50, 1, 0.9, 0.85, -0.03, 2, 0, 0, 1, 0},
    {"micro_keeping", 0, 0, 80, 1, 0.90003, 0.85, 0.25, 1000, 0, 0, 1, 0},
    {"micro_resultvalue", 0, 0, 85, 1, 0.90002, 0.85, 0.25, 1200, 0, 0, 1, 0},
    // Microcells in the solid.
    {"solid_666", 0, 0, 0, 2, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"solid_multiple", 0, 0, 0, 103, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"solid_groove", 0, 0, 0, 202, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"solid_inverted", 0, 0, 0, 199, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    {"solid_400", 0, 0, 40, 417, 0.9, 0.85, 0.25, 2, 0, 0, 1, 0},
    // The stochastic-midtone modes.
    {"qor_basic", 0, 0, 95, 1, 0.9, 0.85, 0.25, 0, 0, 0, 1, 0},
    {"qor_plus", 0, 0, -95, 1, 0.9, 0.85, 0.25, 0, 0, 0, 1, 0},
    {"qor_am", 0, 0, -95, 1, 0.1203, 0.40, 0.0, 0, 0, 0, 1, 3},
    {"qor_am_mindot2", 0, 0, -95, 1, 0.1203, 0.40, -0.23, 1, 0, 0, 1, 3},
    {"qor_am_mindot1", 0, 0, -95, 1, 0.1203, 0.40, 0.32, 2, 0, 0, 1, 3},
    {"qor_mindot1", 0, 0, -95, 1, 0.9, 0.85, 0.34, 0, 0, 0, 1, 4},
    {"qor_mindot2", 0, 0, -95, 112, 0.9, 0.85, -0.23, 0, 0, 0, 1, 4},
    {"quelm_shifted", 0, 0, -99, 132, 0.1505, 0.40, 0.0, 3, 0, 0, 1, 2},
};

scrparams record(const Row& r)
{
    scrparams p = EffectSupport::EmptyRecord();
    wendrill_properties_t& w = p.wendrill;
    std::strcpy(w.original_dot, "Round");
    w.pattern_shape = r.shape;
    w.pattern_scheme = r.scheme;
    w.perfoexc = r.exc;
    w.perfoshift = r.shift;
    w.start_percentage = r.start;
    w.stop_original_screen = r.stop;
    w.solid_pattern_percentage = r.solid;
    w.protection_distance = r.protection;
    w.approximate_angle = r.angle;
    w.approximate_ruling = r.ruling;
    w.resolution = 2540;
    w.hastransition = r.transition;
    p.advanced.max_super_size_cell_pix = 40000;
    if (r.mindot > 0) {
        p.quillon.mindot = r.mindot;
        p.quillon.minhole = 0;
        p.quillon.progressive_h = 2;
        p.quillon.progressive_s = 2;
        // The highlight effect asks for a large tile: twice the side is enough here.
        p.advanced.max_super_size_cell_pix = 2400;
    }
    return p;
}

unsigned applyRow(const Row& row, bool view, std::string* errors = nullptr)
{
    auto tile = EffectSupport::ClassicTile(0, 24, 0, 2, 255, 2540);
    if (!tile)
        return 1;
    const scrparams r = record(row);
    CEffectGroup group(&r, nullptr);
    if (view && group.changeEffectsToViewVersion(0) != 0)
        return 2;
    int m = 1, l = 0;
    if (group.ChangeRequiredTileProperties(tile.get(), 0, 0, 0.0, m, l) != 0 ||
        group.ApplyEffectsOnScreen(tile.get(), 0, 0, 0.0, m) != 0) {
        if (errors != nullptr)
            *errors = group.GetErrorBuffer(false);
        return 3;
    }
    const auto flips = FlipSupport::All(*tile);
    return TileSupport::TileChecksum(*tile, &flips);
}

void writePattern(const TestSupport::TempDir& dir, const char* name, int A, int B, int M, int N)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(A, B, M, N, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 255), 0);
    ASSERT_EQ(tile.OutCsb((dir.path() / name).string().c_str(), "microcells", -1, 0), 0);
}

} // namespace

TEST(DottavelWendrillGolden, GrooveScreens)
{
    EnvironmentLocale locale;
    TestSupport::TempDir dir;
    writePattern(dir, "Platecell_patt4_s.csb", 0, 4, 0, 1);
    writePattern(dir, "Platecell_patt5_s.csb", 0, 5, 0, 1);
    writePattern(dir, "Platecell_patt6_s.csb", 0, 6, 0, 1);
    writePattern(dir, "Platecell_patt4_s_l.csb", 0, 8, 0, 2);
    writePattern(dir, "Platecell_patt6_s_l.csb", 3, 3, 1, 0);
    writePattern(dir, "Platecell_patt6_s_c.csb", 0, 6, 0, 1);
    writePattern(dir, "Platecell_patt8_s_c.csb", 0, 8, 0, 1);
    writePattern(dir, "Platecell_patt4_s_c.csb", 2, 2, 1, 0);
    setenv("KOVATERM_PLATECELLPATTERNS", dir.str().c_str(), 1);
    // Every row applies without an error.
    for (const Row& row : kRows) {
        std::string errors;
        EXPECT_GT(applyRow(row, false, &errors), 3u) << row.name << ": " << errors;
    }
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/Wendrill.txt");
    for (const Row& row : kRows)
        table.Add(row.name, [row]() { return applyRow(row, false); });
    for (const char* name : {"qor_plus", "qor_am", "qor_am_mindot2"})
        for (const Row& row : kRows)
            if (std::strcmp(row.name, name) == 0)
                table.Add(std::string("view_") + name, [row]() { return applyRow(row, true); });
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
    unsetenv("KOVATERM_PLATECELLPATTERNS");
}

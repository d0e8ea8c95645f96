// Golden table of the highlight effect: every transition type on the highlight and the shadow
// side, with and without flips, microlight dots and support dots, on an upright and a turned
// tile, frozen as checksums of thresholds and flips. Run once, again in the same process and on
// four threads at once.
#include "FlipSupport.h"
#include "TavernelSupport.h"
#include "TileSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using TavernelSupport::Bound;
using TavernelSupport::Params;

namespace {

struct TileCase {
    const char* name;
    int A, B, M, N, maxlevel;
};

struct Row {
    const char* name;
    std::function<void(quillon_properties_t&)> set;
};

// Applies the record to a fresh tile; the checksum, or the error number in the top byte.
unsigned run(const TileCase& t, const Row& r, std::string* error = nullptr)
{
    auto tile = TavernelSupport::Tile(t.A, t.B, t.M, t.N, t.maxlevel);
    if (tile == nullptr)
        return 0xFFFFFFFFu;
    quillon_properties_t p = Params(25, 2);
    r.set(p);
    Bound b;
    int rc = b.Activate(p, *tile);
    if (rc == 0)
        rc = b.effect.ApplyEffect();
    if (rc != 0) {
        if (error != nullptr)
            *error = b.effect.GetErrorBuffer();
        return 0xE0000000u | (static_cast<unsigned>(rc) & 0xFFFFu);
    }
    const auto flips = FlipSupport::All(*tile);
    return TileSupport::TileChecksum(*tile, tile->HasFlips() ? &flips : nullptr);
}

const TileCase kTiles[] = {{"upright", 0, 120, 0, 6, 4000}, {"turned", 24, 96, 1, 5, 3000}};

std::vector<Row> rows()
{
    return {
        {"hl_quillon", [](quillon_properties_t& p) { p.progressive_h = 0; }},
        {"hl_quillon_support", [](quillon_properties_t& p) { p.progressive_h = 0; p.scafpixels_h = 2; }},
        {"hl_verasoft", [](quillon_properties_t& p) { p.progressive_h = 1; }},
        {"hl_traditional", [](quillon_properties_t& p) { p.progressive_h = 2; }},
        {"hl_traditional_4", [](quillon_properties_t& p) { p.mindot = 4; }},
        {"hl_traditional_3_moved", [](quillon_properties_t& p) { p.mindot = 3; p.dist_h = -4.5; }},
        {"hl_traditional_support1", [](quillon_properties_t& p) { p.scafpixels_h = 1; }},
        {"hl_traditional_support4", [](quillon_properties_t& p) { p.scafpixels_h = 4; }},
        {"hl_traditional_dblruling", [](quillon_properties_t& p) { p.scafpixels_h = -2; }},
        {"hl_traditional_symmetric", [](quillon_properties_t& p) { p.reposition_nb = 1000; p.dist_h = -2.6; }},
        {"hl_flips_offset", [](quillon_properties_t& p) { p.dist_h = 2.0; }},
        {"hl_flips_microlight", [](quillon_properties_t& p) { p.microlight_size = 2; p.microlight_distance = 3; }},
        {"hl_flips_microlight4_offset",
         [](quillon_properties_t& p) { p.microlight_size = -3; p.dist_h = -3.3; p.reposition_nb = 1; }},
        {"hl_smooth", [](quillon_properties_t& p) { p.progressive_h = 3; }},
        {"hl_smooth_end_support",
         [](quillon_properties_t& p) { p.progressive_h = 3; p.microlight_size = 9; p.scafpixels_h = 2; }},
        {"hl_smooth_printable", [](quillon_properties_t& p) { p.progressive_h = 3; p.reposition_nb = 25; }},
        {"hl_smooth_linearized_bump",
         [](quillon_properties_t& p) { p.progressive_h = 3; p.microlight_distance = 5; p.sclevel = 20; }},
        {"hl_smooth_new", [](quillon_properties_t& p) { p.progressive_h = 3; p.reposition_nb = 1106; }},
        {"hl_smooth_dblruling", [](quillon_properties_t& p) { p.progressive_h = 3; p.scafpixels_h = -3; }},
        {"hl_smooth_symmetric",
         [](quillon_properties_t& p) { p.progressive_h = 3; p.microlight_distance = 1000; p.dist_h = 2.0; }},
        {"sh_quillon", [](quillon_properties_t& p) { p.mindot = -1; p.minhole = 16; p.progressive_s = 0; }},
        {"sh_verasoft", [](quillon_properties_t& p) { p.mindot = -1; p.minhole = 16; p.progressive_s = 1; }},
        {"sh_traditional", [](quillon_properties_t& p) { p.mindot = -1; p.minhole = 16; p.progressive_s = 2; }},
        {"sh_traditional_support",
         [](quillon_properties_t& p) { p.mindot = -1; p.minhole = 16; p.scafpixels_s = 2; }},
        {"sh_smooth", [](quillon_properties_t& p) { p.mindot = -1; p.minhole = 16; p.progressive_s = 3; }},
        {"both_traditional_smooth", [](quillon_properties_t& p) { p.minhole = 12; p.progressive_s = 3; }},
        {"both_flips", [](quillon_properties_t& p) { p.minhole = 12; p.microlight_size = 1; }},
    };
}

} // namespace

TEST(DottavelTavernelGolden, EveryRowApplies)
{
    for (const TileCase& t : kTiles)
        for (const Row& r : rows()) {
            std::string error;
            const unsigned crc = run(t, r, &error);
            EXPECT_NE(crc & 0xFFFF0000u, 0xE0000000u) << t.name << " " << r.name << ": " << error;
        }
}

TEST(DottavelTavernelGolden, Table)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/Tavernel.txt");
    for (const TileCase& t : kTiles)
        for (const Row& r : rows())
            table.Add(std::string(t.name) + "_" + r.name, [t, r]() { return run(t, r); });
    // One run, then four at once on threads of the same process: each is compared with the
    // frozen file (EveryRowApplies has run the table once before in this process as well).
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

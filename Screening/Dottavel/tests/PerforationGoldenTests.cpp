// Golden table of perforated classic tiles: standard fills perforated by a second classic fill
// (plain, compressed, inverse, groove records and QOR), frozen as checksums of thresholds and
// flips. Run once and then on four threads at once.
#include "FlipSupport.h"
#include "TileSupport.h"

#include <Dottavel/MultithresholdSsb.h>
#include <Nestovar/Nestovar.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>

namespace {

struct TileCase {
    int A, B, M, N;
};

bool fill(Ssb& tile, const TileCase& t, int shape)
{
    return tile.Init(t.A, t.B, t.M, t.N, 0, 1) == 0 &&
           tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, 0, 256) == 0;
}

unsigned checksum(const CMultithresholdSsb& tile)
{
    const auto flips = FlipSupport::All(tile);
    return TileSupport::TileChecksum(tile, &flips);
}

wendrill_properties_t goldenRecord(double startPct, double protDist, double solidPct, double perfoExc, int hasTrans)
{
    wendrill_properties_t p{};
    p.stop_original_screen = 0.95;
    p.start_percentage = startPct;
    p.solid_pattern_percentage = solidPct;
    p.protection_distance = protDist;
    p.perfoexc = perfoExc;
    p.hastransition = hasTrans;
    return p;
}

// Marks the pattern's pixels below 2 (the QOR pattern) on every third threshold.
void qorPattern(Ssb& pattern)
{
    const int side = pattern.getA() + pattern.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            Ssb::pixel* p = pattern.Pixel(v, h);
            if (p->thr != -3)
                p->thr = p->thr % 3 == 0 ? 1 : 5;
        }
}

} // namespace

TEST(DottavelPerforationGolden, Table)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/Perforation.txt");
    // QOR runs only on the tiles large enough for it (the small tilted ones: QorOnSmallTiltedTilesIsRefused).
    const TileCase tiles[] = {{0, 24, 0, 3}, {5, 12, 1, 2}, {12, 16, 1, 2}, {8, 36, 1, 4}};
    using Op = std::function<int(CMultithresholdSsb&, Ssb&)>;
    struct Row {
        const char* name;
        Op op;
    };
    const Row rows[] = {
        {"perfo_r1", [](CMultithresholdSsb& s, Ssb& p) {
             const int side = p.getA() + p.getB();
             for (int v = 0; v < side; ++v)
                 for (int h = 0; h < side; ++h)
                     if (p.Pixel(v, h)->thr >= 64)
                         p.Pixel(v, h)->thr = -1;
             return s.PerfoFlips(p, 1);
         }},
        {"perfo2", [](CMultithresholdSsb& s, Ssb& p) { return s.PerfoFlips2(p, 1.5, 0.3, 0.5, 0, 0.9); }},
        {"perfo2_sync", [](CMultithresholdSsb& s, Ssb& p) { return s.PerfoFlips2(p, 2.0, 0.2, -1, 1, 1.0); }},
        {"inverse", [](CMultithresholdSsb& s, Ssb& p) { return s.InversePerfoFlips(p, 1.5, 0.2, 0.1); }},
        {"groove_mode1", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.25, 2, 0.1, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_c2_20", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.2520, 2, 0.1, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_c2_31", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.2531, 0, 0.1, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_mode3", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.25, 1202, 0.1, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_mode10", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.25303, 1202, -0.05, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_mode11", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.25125, 1203, 0.1, 0, 1);
             return s.PerfoFlips_new(p, &r);
         }},
        {"groove_solid", [](CMultithresholdSsb& s, Ssb& p) {
             wendrill_properties_t r = goldenRecord(0.25, 2, 0.2, 0, 0);
             return s.PerfoFlips_new(p, &r);
         }},
        {"qor_mid", [](CMultithresholdSsb& s, Ssb& p) {
             qorPattern(p);
             wendrill_properties_t r = goldenRecord(0.3, 0, 0.15, 0.121, 1);
             double scale = 0;
             return s.PerfoFlips_QOR(&p, nullptr, &r, scale);
         }},
        {"qor_shadow", [](CMultithresholdSsb& s, Ssb& p) {
             qorPattern(p);
             wendrill_properties_t r = goldenRecord(0.6, 210, 0.15, 0.12, 1);
             r.stop_original_screen = 0.7;
             double scale = 0;
             return s.PerfoFlips_QOR(nullptr, &p, &r, scale);
         }},
    };
    for (const TileCase& t : tiles)
        for (const Row& row : rows) {
            if (t.M != 0 && t.B < 36 && std::string(row.name).rfind("qor_", 0) == 0)
                continue;
            const std::string name = "a" + std::to_string(t.A) + "_b" + std::to_string(t.B) + "_m" + std::to_string(t.M) +
                                     "_n" + std::to_string(t.N) + "_" + row.name;
            const Op op = row.op;
            table.Add(name, [t, op] {
                CMultithresholdSsb screen;
                Ssb pattern;
                if (!fill(screen, t, 0) || !fill(pattern, t, 3))
                    return 0u;
                if (op(screen, pattern) != 0)
                    return 1u; // never a checksum of the table: every row asserts a success
                return checksum(screen);
            });
        }
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
    std::printf("Perforation golden table: %.3f s per table\n", result.seconds);
}

// QOR on the two small tilted tiles of the table, whose square around a dot wraps onto itself:
// the second visit of a pixel fails on its flip, named, and ends the operation.
TEST(DottavelPerforationGolden, QorOnSmallTiltedTilesIsRefused)
{
    for (const TileCase& t : {TileCase{5, 12, 1, 2}, TileCase{12, 16, 1, 2}})
        for (int row = 0; row < 2; ++row) {
            CMultithresholdSsb screen;
            Ssb pattern;
            ASSERT_TRUE(fill(screen, t, 0) && fill(pattern, t, 3));
            qorPattern(pattern);
            const unsigned before = checksum(screen);
            wendrill_properties_t r = row == 0 ? goldenRecord(0.3, 0, 0.15, 0.121, 1) : goldenRecord(0.6, 210, 0.15, 0.12, 1);
            if (row == 1)
                r.stop_original_screen = 0.7;
            double scale = 0;
            screen.SetErrorMessageDetail(1);
            const int rc = row == 0 ? screen.PerfoFlips_QOR(&pattern, nullptr, &r, scale)
                                    : screen.PerfoFlips_QOR(nullptr, &pattern, &r, scale);
            EXPECT_EQ(rc, -1);
            const std::string errors = screen.GetErrorBuffer();
            EXPECT_TRUE(std::regex_search(errors, std::regex("CMultithresholdSsb::UpdateFlips.*\n?.*pixv \\d+ pixh "
                                                             "\\d+ step \\d+ nflips 1")))
                << errors;
            EXPECT_NE(errors.find("Error in UpdateFlips(10)"), std::string::npos) << errors;
            // The flips written before the second visit stay.
            EXPECT_NE(checksum(screen), before);
        }
}

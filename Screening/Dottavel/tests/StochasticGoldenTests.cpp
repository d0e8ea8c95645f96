// Frozen checksums of stochastic tiles: every placement and fill and the Velkor fill over
// resolutions, rulings, angles and seeds; run twice in one process, on four threads, and (through
// the test's name) under a German locale.
#include <Dottavel/Vindral.h>

#include "TileSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

unsigned placement(int seed, const std::function<int(Vindral&)>& steps)
{
    Vindral t(0);
    t.SetGlobalSeed(-seed);
    if (t.Init(3, 26, 2, 3, 0, 1) != 0 || steps(t) != 0)
        return 0;
    // The centres and the pixels both enter the checksum.
    Vindral marks(0);
    if (marks.Init(3, 26, 2, 3, 0, 1) != 0)
        return 0;
    for (int k = 0; k < t.getNclus(); ++k)
        marks.Pixel(t.Clusters()[k].v, t.Clusters()[k].h)->thr = k;
    return TileSupport::TileChecksum(t) ^ (TileSupport::TileChecksum(marks) * 2654435761u);
}

unsigned cellFill(int seed, const std::function<int(Vindral&, Ssb&)>& fill)
{
    Ssb cell;
    if (cell.Init(0, 7, 0, 1, 0, 1) != 0 || cell.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0) != 0)
        return 0;
    Vindral t(0);
    t.SetGlobalSeed(-seed);
    if (t.Init(3, 26, 2, 3, 0, 1) != 0 || fill(t, cell) != 0)
        return 0;
    return TileSupport::TileChecksum(t);
}

unsigned velkor(double res, double freq, double angle, int size, int seed)
{
    Ssb t;
    ShapeOptions options;
    options.xaa = seed;
    if (t.MakeVelkor(res, freq, angle, size, 0, seed > 0 ? &options : nullptr, nullptr, nullptr, nullptr) != 0)
        return 0;
    // The pattern's cells are ordered one by one, each a dot of the same size: the tone follows the
    // levels within one level.
    EXPECT_LE(TileSupport::ToneDeviationInLevels(t), 1.0) << res << " " << freq << " " << angle << " P" << size;
    return TileSupport::TileChecksum(t);
}

} // namespace

TEST(DottavelStochasticGolden, TableLocale)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/Stochastic.txt");
    for (int seed : {1234, 77, 5}) {
        const std::string s = "_seed" + std::to_string(seed);
        table.Add("StochCenters" + s, [seed] { return placement(seed, [](Vindral& t) { return t.StochCenters(30); }); });
        table.Add("Repos" + s, [seed] {
            return placement(seed, [](Vindral& t) { return t.StochCenters(30) != 0 ? 1 : t.Repos(2, 4); });
        });
        table.Add("PoissonDisc" + s, [seed] {
            return placement(seed, [](Vindral& t) { return t.StochCenters(30) != 0 ? 1 : t.Repos_PoissonDisc(3, 0); });
        });
        table.Add("FMClasCenters" + s,
                  [seed] { return placement(seed, [](Vindral& t) { return t.FMClasCenters(2.5, -1, 1); }); });
        table.Add("ReposQuillon" + s, [seed] {
            return placement(seed, [](Vindral& t) { return t.FMClasCenters(2.5, -1, 0) != 0 ? 1 : t.ReposQuillon(2, 50); });
        });
        table.Add("ReposQuillonAsym" + s, [seed] {
            return placement(seed,
                             [](Vindral& t) { return t.FMClasCenters(2.5, -1, 0) != 0 ? 1 : t.ReposQuillon_asym(2, 50); });
        });
        table.Add("FillAmMin4" + s, [seed] {
            return placement(seed, [](Vindral& t) {
                return t.FMClasCenters(2.5, -1, 0) != 0 ? 1 : t.FillAmMin(4, 0, 4000, 0, 0);
            });
        });
        table.Add("FillAmMinElliptic" + s, [seed] {
            return placement(seed, [](Vindral& t) {
                return t.FMClasCenters(2.5, -1, 0) != 0 ? 1 : t.FillAmMin(3, 1, -1, 0, 1);
            });
        });
        table.Add("CellNoise" + s,
                  [seed] { return cellFill(seed, [](Vindral& t, Ssb& c) { return t.FillWithCell_Noise(&c, 0.3, 0.8); }); });
        table.Add("CellNoiseRelaxed" + s,
                  [seed] { return cellFill(seed, [](Vindral& t, Ssb& c) { return t.FillWithCell_Noise(&c, 0.3, 2.0); }); });
        table.Add("CellNoNoise" + s,
                  [seed] { return cellFill(seed, [](Vindral& t, Ssb& c) { return t.FillWithCell_NoNoise(&c, -0.07); }); });
        table.Add("CellKeeping" + s,
                  [seed] { return cellFill(seed, [](Vindral& t, Ssb& c) { return t.FillWithCell_KeepingThresholds(&c); }); });
        table.Add("QorStoch" + s,
                  [seed] { return cellFill(seed, [](Vindral& t, Ssb&) { return t.FillWithQOR_Stoch(nullptr, 3, 2); }); });
    }
    struct V {
        double res, freq, angle;
        int size, seed;
    };
    const V rows[] = {{2400, 240, 15, 13, 0},  {2400, 240, 45, 13, 9},  {4000, 600, 75, 17, 0},
                      {1200, 200, 30, 11, 3},  {2540, 175, 82.5, 9, 0}, {4000, 900, 0, 31, 21}};
    for (const V& r : rows) {
        const std::string name = "Velkor_" + std::to_string(int(r.res)) + "_" + std::to_string(int(r.freq)) + "_" +
                                 std::to_string(int(r.angle * 10)) + "_P" + std::to_string(r.size) + "_seed" +
                                 std::to_string(r.seed);
        table.Add(name, [r] { return velkor(r.res, r.freq, r.angle, r.size, r.seed); });
    }
    testing::internal::CaptureStdout();
    const auto first = table.Run(4);
    const auto second = table.Run(4);
    testing::internal::GetCapturedStdout();
    for (const std::string& m : first.mismatches)
        ADD_FAILURE() << m;
    for (const std::string& m : second.mismatches)
        ADD_FAILURE() << "second run: " << m;
    std::printf("stochastic golden table: %.3f s per table\n", first.seconds);
}

// Highlight dot placement: the reservation of minimum-dot pixels and the shapes of the minimum
// dots, the Traditional levelling, the repositioning codes, the rank fractions, the print-value
// correction, the Quillon distance of a tile with flips, and forced tiles in both orders of their
// lattice vectors.
#include "TavernelSupport.h"
#include "TileSupport.h"

#include <NumberText/NumberText.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using TavernelSupport::Bound;
using TavernelSupport::Params;

namespace {

const double kPlacementPi = 3.14159265358979323846;

int roundAway(double x)
{
    return static_cast<int>(x >= 0 ? std::trunc(x + 0.5) : -std::trunc(-x + 0.5));
}

std::vector<int> thresholds(const Ssb& tile)
{
    const int side = tile.getA() + tile.getB();
    std::vector<int> t;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            t.push_back(tile.Pixel(v, h)->thr);
    return t;
}

} // namespace

TEST(DottavelTavernelPlacement, CellsTooSmallForMindot)
{
    // Cells of 3 x 3 pixels cannot hold 25 pixels; the limit check is switched off to get there.
    setenv("KOVATERM_NOLIMITS", "1", 1);
    auto tile = TavernelSupport::Tile(0, 18, 0, 6, 1000);
    ASSERT_NE(tile, nullptr);
    const std::vector<int> before = thresholds(*tile);
    Bound b;
    quillon_properties_t p = Params(25, 2);
    p.scafpixels_h = 1;
    const int rc = b.Activate(p, *tile);
    unsetenv("KOVATERM_NOLIMITS");
    ASSERT_EQ(rc, 0) << b.effect.GetErrorBuffer();
    EXPECT_NE(b.effect.ApplyEffect(), 0);
    EXPECT_NE(b.effect.GetErrorBuffer().find("Not enough pixels in cells to make mindot"), std::string::npos);
    EXPECT_EQ(thresholds(*tile), before); // the failed fill leaves the tile as it was
}

TEST(DottavelTavernelPlacement, MinimumDotShapes)
{
    // 20-pixel cells, ten levels per pixel; dist_h 0 gives a repositioning of 0.5.
    for (int mindot : {3, 4, 5, 9, 16}) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        ASSERT_NE(tile, nullptr);
        Bound b;
        ASSERT_EQ(b.Activate(Params(mindot, 2), *tile), 0);
        ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0) << b.effect.GetErrorBuffer();
        int limit = -1;
        ASSERT_EQ(b.effect.FillRepositionned(0, &limit), 0) << b.effect.GetErrorBuffer();
        EXPECT_GT(limit, 0);
        const int side = tile->getA() + tile->getB();
        std::map<int, std::vector<std::pair<int, int>>> lowest; // slot -> pixels at its lowest level
        std::map<int, int> level;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const Ssb::pixel* px = tile->Pixel(v, h);
                if (px->thr == -3)
                    continue;
                ASSERT_NE(px->thr, -4) << "reserved pixel left";
                auto it = level.find(px->clus);
                if (it == level.end() || px->thr < it->second) {
                    level[px->clus] = px->thr;
                    lowest[px->clus] = {{v, h}};
                } else if (px->thr == it->second) {
                    lowest[px->clus].push_back({v, h});
                }
            }
        std::map<int, int> levelByRank;
        for (const auto& [slot, pixels] : lowest) {
            EXPECT_EQ(int(pixels.size()), mindot) << "mindot " << mindot << " cluster " << slot;
            levelByRank[b.effect.clusters()[slot].rank] = level[slot];
            if (mindot <= 4) {
                // Offsets from the first pixel across the tile's periodic edges.
                int minV = 0, maxV = 0, minH = 0, maxH = 0;
                for (auto [v, h] : pixels) {
                    int dv = 0, dh = 0;
                    tile->ShortestVector(pixels[0].first, pixels[0].second, v, h, dv, dh);
                    minV = std::min(minV, dv);
                    maxV = std::max(maxV, dv);
                    minH = std::min(minH, dh);
                    maxH = std::max(maxH, dh);
                }
                EXPECT_EQ(maxV - minV, 1) << "a 2 x 2 square, mindot " << mindot;
                EXPECT_EQ(maxH - minH, 1);
            } else {
                std::set<std::pair<int, int>> in(pixels.begin(), pixels.end());
                const auto sizes =
                    TavernelSupport::ClusterSizes(*tile, [&](int v, int h) { return in.count({v, h}) > 0; });
                EXPECT_EQ(sizes, std::vector<int>{mindot}) << "one connected dot";
            }
        }
        // The dots switch on in rank order, all below the transition value.
        int previous = -1;
        for (const auto& [rank, l] : levelByRank) {
            EXPECT_GE(l, previous) << "rank " << rank;
            previous = l;
        }
        EXPECT_EQ(levelByRank.size(), 36u);
        EXPECT_LT(previous, b.effect.side(0).value);
        b.effect.FreeClusterDatabase();
    }
}

TEST(DottavelTavernelPlacement, SupportCodeZeroLevelsByRank)
{
    // 10-pixel cells: no room to reposition, no support dot: the reservation does nothing and
    // every pixel below the transition value takes round(transition value x rank / dots).
    auto tile = TavernelSupport::Tile(0, 60, 0, 6, 1000);
    ASSERT_NE(tile, nullptr);
    Bound b;
    ASSERT_EQ(b.Activate(Params(25, 2), *tile), 0);
    const CTavernel_Priv::Side& s = b.effect.side(0);
    ASSERT_EQ(s.repositioning, 0.0);
    ASSERT_EQ(s.value, 250);
    const std::vector<int> before = thresholds(*tile);
    ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
    int limit = -1;
    EXPECT_EQ(b.effect.FillRepositionned(0, &limit), 0);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(thresholds(*tile), before);
    std::map<int, int> rank;
    for (const auto& c : b.effect.clusters())
        if (c.rank >= 0)
            rank[c.slot] = c.rank;
    EXPECT_EQ(rank.size(), 36u);
    b.effect.FreeClusterDatabase();

    ASSERT_EQ(b.effect.CreateQuillonFMClassic_noflips(0), 0) << b.effect.GetErrorBuffer();
    const int side = tile->getA() + tile->getB();
    int changed = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int old = before[size_t(v) * side + h];
            const Ssb::pixel* px = tile->Pixel(v, h);
            if (old < 0)
                continue;
            if (old < 250) {
                ASSERT_TRUE(rank.count(px->clus));
                EXPECT_EQ(px->thr, roundAway(250.0 * rank[px->clus] / 36)) << v << "," << h;
                ++changed;
            } else {
                EXPECT_EQ(px->thr, old);
            }
        }
    EXPECT_GT(changed, 36 * 20);
}

TEST(DottavelTavernelPlacement, ShadowSideReservesNothing)
{
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    ASSERT_NE(tile, nullptr);
    Bound b;
    quillon_properties_t p = Params(25, 2);
    p.minhole = 16;
    p.scafpixels_s = 2;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    ASSERT_EQ(b.effect.SetupClusterDatabase(1), 0);
    int limit = 77;
    EXPECT_EQ(b.effect.FillRepositionned(1, &limit), 0);
    EXPECT_EQ(limit, 0);
    b.effect.FreeClusterDatabase();
}

TEST(DottavelTavernelPlacement, RepositioningCodes)
{
    // Cell radius 10, transition radius sqrt(25 / pi): room m+ = floor(20 / 3 - 2.82) = 3 and the
    // largest offset min(floor(R) - 1, floor(2R / 3)) = 6.
    struct Case {
        double dist;
        double offset, repositioning;
    };
    const Case cases[] = {{-3.4, 3.0, 3.0}, {-3.0, 4.0, 0.1},           {2.0, 2.0, 0.5},  {0.0, 0.0, 0.5},
                          {-1.2, 5.0, 2.5 * 8 / 6 + 0.5}, {-6.5, 0.0, 2.5 * 5 / 6 + 0.5}, {-7.0, 0.0, 0.5},
                          {3.7, 3.0, 0.5}};
    for (const Case& k : cases) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        ASSERT_NE(tile, nullptr);
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.dist_h = k.dist;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        const CTavernel_Priv::Side& s = b.effect.side(0);
        EXPECT_DOUBLE_EQ(s.offset, k.offset) << k.dist;
        EXPECT_NEAR(s.repositioning, k.repositioning, 1e-12) << k.dist;
        const double Rr = std::min(std::sqrt(25 / kPlacementPi) + k.repositioning, 10.0);
        EXPECT_NEAR(s.reposRadius, Rr, 1e-12);
        EXPECT_EQ(s.danceRange, std::min(std::max(int(std::ceil(Rr * Rr * kPlacementPi * 10)), 250), 2000));
    }
    // A direct effect on a tile that carries flips neither moves nor repositions.
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    ASSERT_EQ(tile->ConvertToFlips(), 0);
    Bound b;
    quillon_properties_t p = Params(25, 2);
    p.dist_h = -7.0;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    EXPECT_EQ(b.effect.side(0).offset, 0.0);
    EXPECT_EQ(b.effect.side(0).repositioning, 0.0);
}

TEST(DottavelTavernelPlacement, RankFraction)
{
    struct Case {
        int reposition;
        bool linear;
    };
    for (const Case& k : {Case{25, true}, Case{0, false}, Case{5, false}}) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, 3);
        p.reposition_nb = k.reposition;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        ASSERT_EQ(b.effect.SetupClusterDatabase(0), 0);
        int checked = 0;
        for (const auto& c : b.effect.clusters()) {
            if (c.rank < 0)
                continue;
            const double g = c.rank / 36.0;
            EXPECT_DOUBLE_EQ(c.f, k.linear ? g : (2 - g) * g) << k.reposition << " rank " << c.rank;
            ++checked;
        }
        EXPECT_EQ(checked, 36);
        b.effect.FreeClusterDatabase();
    }
}

TEST(DottavelTavernelPlacement, PrintValueCorrectionNeverLowers)
{
    struct Case {
        int type, reposition, minval;
        bool env;
        bool raisedSome;
    };
    // Smooth 905: printable dot 5 below the end dot 25, the correction raises early dots; the
    // switch on a Traditional side whose end value (minval) is below the print value changes nothing.
    for (const Case& k : {Case{3, 905, 0, false, true}, Case{3, 5, 0, true, true}, Case{3, 5, 0, false, false},
                          Case{2, 0, 100, true, false}}) {
        if (k.env)
            setenv("KOVATERM_UNDO_SQT_BUGFIX120", "1", 1);
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(25, k.type);
        p.reposition_nb = k.reposition;
        p.minval = k.minval;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        const int rc = b.effect.SetupClusterDatabase(0);
        unsetenv("KOVATERM_UNDO_SQT_BUGFIX120");
        ASSERT_EQ(rc, 0);
        const CTavernel_Priv::Side& s = b.effect.side(0);
        bool raised = false;
        for (const auto& c : b.effect.clusters()) {
            if (c.rank < 0)
                continue;
            EXPECT_GE(c.printValue, s.printValue);
            if (c.printValue > s.printValue) {
                const double g = c.rank / 36.0;
                EXPECT_EQ(c.printValue - s.printValue, roundAway((s.endValue - s.printValue) * (1 - (2 - g) * g)));
                raised = true;
            }
        }
        EXPECT_EQ(raised, k.raisedSome) << k.type << " " << k.reposition;
        b.effect.FreeClusterDatabase();
    }
}

TEST(DottavelTavernelPlacement, QuillonDistanceInAFlipTile)
{
    // A direct Quillon effect on a tile with flips has no repositioning: the distance is 1e-5.
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    ASSERT_EQ(tile->ConvertToFlips(), 0);
    Bound b;
    quillon_properties_t p = Params(25, 0);
    p.dist_h = -7.0;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    ASSERT_EQ(b.effect.side(0).repositioning, 0.0);
    b.effect.SetDebugLevel(1, 3);
    testing::internal::CaptureStdout();
    b.effect.CreateQuillonOriginal_noflips(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("QuillonFlex: mindot=25, minval=500, dist_highlight=0.0, Progressive=0"), std::string::npos)
        << out;

    // Without flips the same record repositions: the distance is the repositioning radius.
    auto plain = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound c;
    ASSERT_EQ(c.Activate(p, *plain), 0);
    ASSERT_GT(c.effect.side(0).repositioning, 0.0);
    c.effect.SetDebugLevel(1, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.effect.CreateQuillonOriginal_noflips(0), 0) << c.effect.GetErrorBuffer();
    const std::string out2 = testing::internal::GetCapturedStdout();
    const std::string expected = NumberText::format("dist_highlight=%.1f", c.effect.side(0).reposRadius);
    EXPECT_NE(out2.find(expected), std::string::npos) << out2;
}

namespace {

// A tile forced to A, B, M, N at 5080 ppi (as a caller's resource row forces it), filled in
// 255 levels, with the highlight of a transition type applied through the tile's own effect
// road; rc and the error buffer of that road.
struct ForcedHighlight {
    std::unique_ptr<Vindral> tile = std::make_unique<Vindral>();
    int rc = -1;
    std::string errors;

    ForcedHighlight(int A, int B, int M, int N, int type)
    {
        int ss = 0, sc = 0, mid = 0;
        if (tile->FindScreenParameters(0, 150, 5080, 2, 3, 0, 0, -(A + 1000 * B), M + 1000 * N, &ss, &sc, &mid) !=
                0 ||
            tile->FillWithStandardHeight(0, nullptr, nullptr, 0, 3, 255) != 0) {
            errors = "no forced tile: " + tile->GetErrorBuffer();
            return;
        }
        tile->setResolution(5080);
        scrparams record = EffectSupport::EmptyRecord();
        record.quillon = Params(25, type);
        record.advanced.min_super_size_cell_dot = 1; // the tile keeps its size
        rc = tile->ApplyEffects(&record, 0, 0, nullptr, nullptr, 0.0);
        errors = tile->GetErrorBuffer();
    }

    // The dots the effect's clusters meet: the owners of the pixels inside the tile.
    std::set<int> Owners() const
    {
        std::set<int> owners;
        const int side = tile->getA() + tile->getB();
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                if (tile->Pixel(v, h)->thr != -3 && tile->Pixel(v, h)->clus >= 0)
                    owners.insert(tile->Pixel(v, h)->clus);
        return owners;
    }

    // The pixels printed at each level 0 .. maxlevel (as TavernelSupport::Prints counts them: a
    // pixel turns at its threshold + 1, or at each of its flips), and the pixels inside the tile.
    std::vector<long> PrintedAtEveryLevel(long& inside) const
    {
        const int side = tile->getA() + tile->getB();
        const int top = tile->getMaxlevel();
        std::vector<long> turns(static_cast<size_t>(top) + 2, 0);
        auto turn = [&](int level, int by) { turns[static_cast<size_t>(std::clamp(level, 0, top + 1))] += by; };
        inside = 0;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const int t = tile->Pixel(v, h)->thr;
                if (t == -3)
                    continue;
                ++inside;
                if (const flippix* f = tile->Flips(v, h)) {
                    std::vector<int> flips(f->flips, f->flips + f->nflips);
                    std::sort(flips.begin(), flips.end());
                    for (size_t k = 0; k < flips.size(); ++k)
                        turn(flips[k], k % 2 == 0 ? 1 : -1);
                } else if (t >= 0) {
                    turn(t + 1, 1);
                }
            }
        std::vector<long> printed(static_cast<size_t>(top) + 1, 0);
        long now = 0;
        for (int L = 0; L <= top; ++L)
            printed[static_cast<size_t>(L)] = now += turns[static_cast<size_t>(L)];
        return printed;
    }
};

} // namespace

// A tile whose dot vector has N = 0 is the lattice of the same tile written with M and N
// exchanged, and the tile's walk meets its dots in both orders. The highlight effect's cluster
// table kept a walk of its own that missed the dots at j = 0 for N = 0: A 0 B 100 M 1 N 0 lost
// its only dot and the Traditional and Verasoft fills failed ("No pixels reserved for the minimum
// dots"), A 0 B 125 M 2 N 0 two of its four dots, printing 173 pixels at level 2 where the M = 0
// form prints 75. Every transition type now gives both forms the same outcome, meets every dot
// in both, and prints the same share within one level's share at every level. (The Quillon fill
// refuses a tile of one dot, "number of clusters<=1", in both forms alike.)
TEST(DottavelTavernelPlacement, ForcedTilesMeetEveryDotWhateverTheOrderOfTheirVectors)
{
    const struct {
        int A, B, M;
    } lattices[] = {{0, 100, 1}, {0, 125, 2}};
    for (const auto& l : lattices)
        for (const int type : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "A " << l.A << " B " << l.B << " M " << l.M << " N 0 against M 0 N "
                                            << l.M << ", transition type " << type);
            const ForcedHighlight first(l.A, l.B, l.M, 0, type);
            const ForcedHighlight swapped(l.A, l.B, 0, l.M, type);
            ASSERT_EQ(first.errors.rfind("no forced tile", 0), std::string::npos) << first.errors;
            ASSERT_EQ(swapped.errors.rfind("no forced tile", 0), std::string::npos) << swapped.errors;
            EXPECT_EQ(first.rc, swapped.rc) << first.errors << "\n" << swapped.errors;
            // The first line is the effect's own; the context line after it names each tile's angle.
            EXPECT_EQ(first.errors.substr(0, first.errors.find('\n')),
                      swapped.errors.substr(0, swapped.errors.find('\n')));
            if (swapped.rc != 0)
                continue;
            ASSERT_EQ(first.tile->getA() + first.tile->getB(), l.A + l.B);
            ASSERT_EQ(swapped.tile->getA() + swapped.tile->getB(), l.A + l.B);
            EXPECT_EQ(first.Owners().size(), static_cast<size_t>(l.M * l.M));
            EXPECT_EQ(swapped.Owners().size(), static_cast<size_t>(l.M * l.M));
            const int maxlevel = swapped.tile->getMaxlevel();
            ASSERT_EQ(first.tile->getMaxlevel(), maxlevel);
            long inside = 0, insideSwapped = 0;
            const std::vector<long> printed = first.PrintedAtEveryLevel(inside);
            const std::vector<long> printedSwapped = swapped.PrintedAtEveryLevel(insideSwapped);
            ASSERT_EQ(inside, insideSwapped);
            for (int L = 1; L <= maxlevel; ++L)
                EXPECT_LE(std::abs(printed[L] - printedSwapped[L]), inside / maxlevel)
                    << printed[L] << " against " << printedSwapped[L] << " pixels at level " << L;
        }
}

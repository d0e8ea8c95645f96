// The Concentric effect: parameters and texts, the level count and angle rules of the curve path,
// step flip lists from hand-made curves, both building paths on real tiles, and the ring widths
// measured from the pixels that print.
#include "../src/concentric/RingCurves.h"
#include "../src/effects/Concentric_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"
#include "../src/tiles/TileMemory.h"

#include <Dottavel/Lattice.h>
#include <Rodaven/Rodaven.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct EffectEnvScope {
    EffectEnvScope(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
    ~EffectEnvScope() { unsetenv(name); }
    const char* name;
};

scrparams record(double ring, double space, int pixelAreaLin = 1, int rulingdep = 0, int grade = 0)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.concentric = CConcentric_Priv::Defaults();
    r.concentric.ring_thickness_pix = ring;
    r.concentric.space_thickness_pix = space;
    r.concentric.pixel_area_lin = pixelAreaLin;
    r.concentric.rulingdep = rulingdep;
    r.concentric.grade = grade;
    return r;
}

// A K, L, M tile of the round-to-diamond dot as the screen manager builds it.
std::unique_ptr<Vindral> klmTile(int K, int L, int Mc)
{
    int A = 0, B = 0, M = 0, N = 0;
    if (KLM_to_ABMN(K, L, Mc, &A, &B, &M, &N) != 0)
        return nullptr;
    auto tile = EffectSupport::ClassicTile(A, B, M, N, 255, 2540);
    if (tile != nullptr)
        tile->setKLMFlag(1);
    return tile;
}

// Whether a pixel prints at a level: an odd number of its flips are at most the level.
bool prints(const CMultithresholdSsb& tile, int v, int h, int level)
{
    const flippix* c = tile.Flips(v, h);
    int n = 0;
    for (int k = 0; c != nullptr && k < c->nflips; ++k)
        n += c->flips[k] <= level;
    return n % 2 == 1;
}

} // namespace

TEST(DottavelConcentric, ParametersAndTexts)
{
    scrparams r = record(1.5, 1.8);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    EXPECT_TRUE(effect.HasValidParams());
    effect.Reset();
    EXPECT_EQ(r.concentric.ring_thickness_pix, -1.0);
    EXPECT_EQ(r.concentric.space_thickness_pix, 1.8);
    EXPECT_FALSE(effect.HasValidParams());
    r.concentric.ring_thickness_pix = 0;
    EXPECT_TRUE(effect.HasValidParams());
    r.concentric.space_thickness_pix = 0;
    EXPECT_FALSE(effect.HasValidParams());
    effect.SetDefaults();
    EXPECT_EQ(r.concentric.ring_thickness_pix, 1.5);
    EXPECT_EQ(r.concentric.pixel_area_lin, 1);

    std::string text;
    EXPECT_EQ(effect.GetEffectInfo(">", 4096, 2540, text), 5);
    EXPECT_EQ(text, ">Concentric screen:\n>\tRing thickness: 1.50pix, 15m \n>\tSpace thickness: 1.80pix, 18m \n"
                    ">\tGrade: 0\n>\tScreensteps storted by Pixel Area");
    r.concentric.pixel_area_lin = 0;
    EXPECT_EQ(effect.GetEffectInfo("", 512, 0, text), 5);
    EXPECT_NE(text.find("\tRing thickness: 1.50pix, 10m \n"), std::string::npos); // at 4000 ppi
    EXPECT_NE(text.find("Screensteps sorted by Dot Area"), std::string::npos);
    // Without a screen the short texts stay empty.
    EXPECT_EQ(effect.GetEffectInfo("", 3, 2540, text), 0);
    EXPECT_TRUE(text.empty());

    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150, 1), 0);
    ASSERT_TRUE(effect.IsActive());
    const struct {
        int flags;
        int lines;
        const char* text;
    } styles[] = {{0, 1, "Ring=1.5 Space=1.8 Grade=0"},
                  {7, 1, "Ring=1.5 Space=1.8 Grade=0"},
                  {3, 1, "Ring=1.5 Space=1.8 Grade=0"},
                  {2, 3, "1.5\n1.8\n0"},
                  {4, 3, "Ring\t= 1.5\nSpace\t= 1.8\nGrade\t= 0"},
                  {256 | 7, 1, "Concentric Screen, RingThickness=1.5pix, RingSpace=1.8pix, Grade=0"},
                  {256 | 4, 3, "Concentric Screen, RingThickness=1.5pix, RingSpace=1.8pix, Grade=0"},
                  {1, 1, "Concentric, Res=2540PPI, Ring Th=1.5pix (15m), Space=1.8pix (18m), Grade=0, PixArea=0, Lin=0"},
                  {256 | 1, 1,
                   "Concentric Screen, Resolution=2540PPI, RingThickness=1.5pix (15m), RingSpace=1.8pix (18m), "
                   "Grade=0, Pixel Area=0, Linearized=0"}};
    for (const auto& s : styles) {
        EXPECT_EQ(effect.GetEffectInfo("", s.flags, 2540, text), s.lines) << s.flags;
        EXPECT_EQ(text, s.text) << s.flags;
    }
    double ring = 0, space = 0;
    int grade = -1;
    EXPECT_EQ(effect.GetConcentricResults(ring, space, grade), 0);
    EXPECT_EQ(ring, 1.5);
    EXPECT_EQ(grade, 0);
    // A ring of 0 is valid but has no texts.
    r.concentric.ring_thickness_pix = 0;
    EXPECT_EQ(effect.GetEffectInfo("", 4096, 2540, text), 0);
    EXPECT_TRUE(text.empty());
}

TEST(DottavelConcentric, TopicAndSampleKeysRoundTrip)
{
    scrparams r = record(2.25, 1.75, 0, 1, 20);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    rdb_db* db = rdb_open();
    ASSERT_EQ(effect.WriteSpecificEffectParams(db, 1), 0) << effect.GetErrorBuffer(false);
    ASSERT_EQ(effect.WriteSpecificEffectParams_FromSample(db, "Sample", 150.0), 0);
    char* text = rdb_to_text(db);
    const std::string written = text;
    std::free(text);
    EXPECT_NE(written.find("[Concentric]\nRingThickness_pix = 2.250000\nSpaceThickness_pix = 1.750000\nGrade = 20\n"
                           "PixelAreaLin = 0\nRulingdep = 1\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("perfo_concentric_RingThickness_pix = 2.25\n"), std::string::npos) << written;
    scrparams back = EffectSupport::EmptyRecord();
    CConcentric_Priv reader;
    ASSERT_EQ(reader.Init(&back), 0);
    ASSERT_EQ(reader.LoadSpecificEffectParams_FromSample(db, "Sample", 0), 0);
    EXPECT_EQ(back.concentric.ring_thickness_pix, 2.25);
    EXPECT_EQ(back.concentric.space_thickness_pix, 1.75);
    EXPECT_EQ(back.concentric.grade, 20);
    EXPECT_EQ(back.concentric.pixel_area_lin, 0);
    EXPECT_EQ(back.concentric.rulingdep, 1);
    ASSERT_EQ(reader.LoadSpecificEffectParams_FromSample(db, "Other", 0), 0);
    EXPECT_FALSE(reader.HasValidParams());
    rdb_close(db);

    r.concentric.ring_thickness_pix = -1;
    rdb_db* empty = rdb_open();
    EXPECT_EQ(effect.WriteSpecificEffectParams(empty, 1), 0);
    char* none = rdb_to_text(empty);
    EXPECT_EQ(std::string(none).find("Concentric"), std::string::npos);
    std::free(none);
    rdb_close(empty);
}

TEST(DottavelConcentric, LevelCountAndOrthogonalAngles)
{
    EXPECT_EQ(CConcentric_Priv::CurveLevelCount(255), 255);
    EXPECT_EQ(CConcentric_Priv::CurveLevelCount(65535), 4095);
    {
        EffectEnvScope env("CONCENTRIC_MAX_NUMLEVELS", "5000");
        EXPECT_EQ(CConcentric_Priv::CurveLevelCount(255), 4095);
    }
    {
        EffectEnvScope env("CONCENTRIC_MAX_NUMLEVELS", "1000");
        EXPECT_EQ(CConcentric_Priv::CurveLevelCount(255), 1000);
    }
    const struct {
        double angle;
        bool orthogonal;
    } angles[] = {{89.7, false}, {90.3, true}, {-359.8, true}, {0, true}, {45, false}, {180.49, true}, {-0.2, false}};
    for (const auto& a : angles)
        EXPECT_EQ(CConcentric_Priv::IsOrthogonalAngle(a.angle), a.orthogonal) << a.angle;
}

TEST(DottavelConcentric, RingZeroOnlyChangesTheLevelCount)
{
    EffectEnvScope env("CONCENTRIC_MAX_NUMLEVELS", "1000");
    scrparams r = record(0.0, 1.8);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150, 1), 0);
    ASSERT_EQ(effect.ApplyEffect(), 0) << effect.GetErrorBuffer(false);
    EXPECT_EQ(tile->getMaxlevel(), 1000);
    EXPECT_FALSE(tile->HasFlips());
}

TEST(DottavelConcentric, StepFlipListsFromCurves)
{
    // One white curve rising from dot area 0.5: a step turns black at its own level and white
    // again once the white disc reaches it.
    RingCurveSet set;
    set.curves.emplace_back(std::make_unique<CompoundScreen::PiecewiseLinearFunction>(), RingCurveSet::kWhite);
    set.curves[0].first->addPoint(0, 0);
    set.curves[0].first->addPoint(0.5, 0);
    set.curves[0].first->addPoint(1, 0.5);
    const auto lists = CConcentric_Priv::StepFlipLists(10, set, 0);
    ASSERT_EQ(lists.size(), 10u);
    // Column c is the tone (c + 1) / 10; the white disc covers round(10 (x - 0.5)) steps.
    EXPECT_EQ(lists[0], (std::vector<int>{0, 5}));
    EXPECT_EQ(lists[2], (std::vector<int>{2, 7}));
    EXPECT_EQ(lists[4], (std::vector<int>{4, 9}));
    EXPECT_EQ(lists[5], (std::vector<int>{5}));
    EXPECT_EQ(lists[9], (std::vector<int>{9}));

    // A white disc of half the steps at every tone: the low steps never print.
    RingCurveSet flat;
    flat.curves.emplace_back(std::make_unique<CompoundScreen::PiecewiseLinearFunction>(), RingCurveSet::kWhite);
    flat.curves[0].first->addPoint(0, 0.5);
    flat.curves[0].first->addPoint(1, 0.5);
    const auto never = CConcentric_Priv::StepFlipLists(10, flat, 0);
    EXPECT_TRUE(never[0].empty());
    EXPECT_EQ(never[7], (std::vector<int>{7}));

    scrparams r = record(1.5, 1.8);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    Vindral tile;
    ASSERT_EQ(tile.Init(0, 4, 0, 1, 10, 1), 0);
    for (int i = 0; i < 16; ++i)
        tile.Pixel(i / 4, i % 4)->thr = 5 + i % 5;
    ASSERT_EQ(effect.setOriginalScreen(&tile, 0, 0, 150, 1), 0);
    ASSERT_EQ(effect.AssignStepFlips(never), 0);
    EXPECT_EQ(FlipSupport::Get(tile, 0, 2), (std::vector<int>{7}));
    tile.FreeFlips();
    tile.Pixel(1, 1)->thr = 0;
    EXPECT_NE(effect.AssignStepFlips(never), 0);
    EXPECT_NE(effect.GetErrorBuffer(false).find("Internal error: no th values for screenstep"), std::string::npos);
    EXPECT_FALSE(tile.HasFlips());
}

TEST(DottavelConcentric, CurvePathGivesRingedFlips)
{
    for (int lin : {0, 1}) {
        scrparams r = record(1.5, 1.8, lin);
        CConcentric_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255);
        ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 127, 1), 0);
        ASSERT_EQ(effect.ApplyEffect(), 0) << effect.GetErrorBuffer(false);
        EXPECT_EQ(tile->getMaxlevel(), 255);
        ASSERT_TRUE(tile->HasFlips());
        int ringed = 0;
        for (int v = 0; v < 40; ++v)
            for (int h = 0; h < 40; ++h) {
                const auto f = FlipSupport::Get(*tile, v, h);
                ASSERT_FALSE(f.empty());
                EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
                EXPECT_EQ(tile->Pixel(v, h)->thr, f[0]);
                ringed += f.size() > 1;
            }
        EXPECT_GT(ringed, 200) << lin;
    }
}

TEST(DottavelConcentric, GeneratorPathOnKLMTiles)
{
    scrparams r = record(1.5, 1.8, 1);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = klmTile(3, 4, 50);
    ASSERT_NE(tile, nullptr);
    std::vector<int> before;
    for (int v = 0; v < 50; ++v)
        for (int h = 0; h < 50; ++h)
            before.push_back(tile->Pixel(v, h)->thr);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150, 1), 0);
    ASSERT_EQ(effect.ApplyEffect(), 0) << effect.GetErrorBuffer(false);
    EXPECT_EQ(tile->getMaxlevel(), 4095);
    ASSERT_TRUE(tile->HasFlips());
    for (int v = 0; v < 50; ++v)
        for (int h = 0; h < 50; ++h) {
            const auto f = FlipSupport::Get(*tile, v, h);
            ASSERT_FALSE(f.empty()) << v << " " << h;
            // The single threshold is the first flip, except where the screen's was 0.
            EXPECT_EQ(tile->Pixel(v, h)->thr, before[static_cast<size_t>(v * 50 + h)] > 0 ? f[0] : 0);
        }
}

TEST(DottavelConcentric, GroupResults)
{
    scrparams r = record(1.25, 1.5, 1, 0, 10);
    CEffectGroup group(&r, nullptr);
    double ring = 0, space = 0;
    int grade = 0;
    EXPECT_NE(group.GetConcentricResults(ring, space, grade), 0);
    EXPECT_NE(group.GetErrorBuffer(false).find("Concentric not active"), std::string::npos);
    group.ClearErrors();
    auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255);
    int m = 1, l = 0;
    ASSERT_EQ(group.ChangeRequiredTileProperties(tile.get(), 0, 0, 0.0, m, l), 0);
    ASSERT_EQ(group.ApplyEffectsOnScreen(tile.get(), 0, 0, 0.0, m), 0) << group.GetErrorBuffer(false);
    ASSERT_EQ(group.GetConcentricResults(ring, space, grade), 0);
    EXPECT_EQ(ring, 1.25);
    EXPECT_EQ(space, 1.5);
    EXPECT_EQ(grade, 10);
    int first = 0, second = 0;
    double third = 0, fourth = 0;
    EXPECT_NE(group.GetPlateCellEffectResult(first, second, third, fourth), 0);
    EXPECT_EQ(group.calculateRequiredTileMultiplierForSeamless(), 1); // no surface pattern
}

TEST(DottavelConcentric, NotActiveAndCurveFailure)
{
    scrparams r = record(1.5, 1.8);
    CConcentric_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    EXPECT_NE(effect.ApplySpecificEffect(), 0);
    EXPECT_NE(effect.GetErrorBuffer(false).find("Concentric not active"), std::string::npos);
    double a = 0, b = 0;
    int g = 0;
    EXPECT_NE(effect.GetConcentricResults(a, b, g), 0);

    // A ring as wide as the cell leaves no curve.
    scrparams wide = record(30, 1.8);
    CConcentric_Priv big;
    ASSERT_EQ(big.Init(&wide), 0);
    auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255);
    ASSERT_EQ(big.setOriginalScreen(tile.get(), 0, 0, 127, 1), 0);
    EXPECT_NE(big.ApplyEffect(), 0);
    EXPECT_NE(big.GetErrorBuffer(false).find("No Concentric curves created"), std::string::npos);
    EXPECT_FALSE(tile->HasFlips());
}

// The rings as they print: for every cell the fraction of printing pixels by distance from the
// cell centre, found from the pixels that print first, changes between black and white in runs
// as wide as the ring and the space.
TEST(DottavelConcentric, RingWidthsMeasuredFromPrintedPixels)
{
    const double ring = 2.0, space = 2.0;
    struct Case {
        bool generator;
        double coverage;
    };
    for (const Case c : {Case{true, 0.4}, Case{true, 0.5}, Case{false, 0.4}, Case{false, 0.5}}) {
        SCOPED_TRACE(std::string(c.generator ? "generator " : "curves ") + std::to_string(c.coverage));
        scrparams r = record(ring, space, 0);
        CConcentric_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        // 0 degrees, cells of 20 x 20 pixels.
        auto tile = c.generator ? klmTile(0, 4, 80) : EffectSupport::ClassicTile(0, 80, 0, 4, 255, 2540);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 127, 1), 0);
        ASSERT_EQ(effect.ApplyEffect(), 0) << effect.GetErrorBuffer(false);
        const int side = 80, cell = 20;
        const int top = tile->getMaxlevel();
        // The cell centres: centroids of the pixels printing at a small tone, per cell.
        const int early = static_cast<int>(0.03 * top);
        std::map<std::pair<int, int>, std::pair<double, double>> sums;
        std::map<std::pair<int, int>, int> counts;
        int v0 = -1, h0 = -1, first = top + 1;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const auto f = FlipSupport::Get(*tile, v, h);
                if (!f.empty() && f[0] < first) {
                    first = f[0];
                    v0 = v;
                    h0 = h;
                }
            }
        ASSERT_GE(v0, 0);
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                if (!prints(*tile, v, h, early))
                    continue;
                // The cell of the pixel, relative to the first printing pixel (cells of `cell`).
                int dv = ((v - v0) % side + side + cell / 2) % side, dh = ((h - h0) % side + side + cell / 2) % side;
                const std::pair<int, int> key{dv / cell, dh / cell};
                double pv = v, ph = h;
                // Unwrap around the cell's own centre.
                const double cv = v0 + key.first * cell, ch = h0 + key.second * cell;
                while (pv - cv > side / 2)
                    pv -= side;
                while (pv - cv < -side / 2)
                    pv += side;
                while (ph - ch > side / 2)
                    ph -= side;
                while (ph - ch < -side / 2)
                    ph += side;
                sums[key].first += pv;
                sums[key].second += ph;
                ++counts[key];
            }
        ASSERT_EQ(counts.size(), 16u);
        const int level = static_cast<int>(c.coverage * top);
        for (const auto& [key, n] : counts) {
            const double cv = sums[key].first / n, ch = sums[key].second / n;
            // Black fraction in bins of half a pixel of radius.
            std::vector<double> black(40, 0), all(40, 0);
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h) {
                    double dv = v - cv, dh = h - ch;
                    dv -= side * std::round(dv / side);
                    dh -= side * std::round(dh / side);
                    const double rad = std::sqrt(dv * dv + dh * dh);
                    if (rad >= cell / 2.0 - 0.5)
                        continue;
                    const int bin = static_cast<int>(rad * 2);
                    all[static_cast<size_t>(bin)] += 1;
                    black[static_cast<size_t>(bin)] += prints(*tile, v, h, level);
                }
            // Runs of black and white from the centre outward (bins of half a pixel).
            std::vector<std::pair<bool, double>> runs;
            for (size_t b = 0; b < all.size(); ++b) {
                if (all[b] == 0)
                    continue;
                const bool isBlack = black[b] / all[b] >= 0.5;
                if (runs.empty() || runs.back().first != isBlack)
                    runs.emplace_back(isBlack, 0.0);
                runs.back().second += 0.5;
            }
            // The centre run and the run the cell edge cuts are not whole rings.
            ASSERT_GE(runs.size(), 4u);
            int measured = 0;
            for (size_t k = 1; k + 1 < runs.size(); ++k) {
                const double expected = runs[k].first ? ring : space;
                EXPECT_NEAR(runs[k].second, expected, 1.0) << "cell " << key.first << "," << key.second << " run " << k;
                ++measured;
            }
            EXPECT_GE(measured, 2);
        }
    }
}

TEST(DottavelConcentric, GeneratorFailuresLeaveTheTile)
{
    // Short of memory in the ring build, and a space so thin that a level would cross more ring
    // edges than its list holds: an error each, the screen as it was.
    scrparams r = record(1.5, 1.8, 1);
    scrparams thin = record(0.0, 0.001, 1);
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CConcentric_Priv effect;
        ASSERT_EQ(effect.Init(kind == 0 ? &r : &thin), 0);
        auto tile = klmTile(3, 4, 50);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150, 1), 0);
        if (kind == 0)
            TileMemory_FailAfter(1);
        const int rc = effect.ApplyEffect();
        TileMemory_FailAfter(-1);
        EXPECT_NE(rc, 0);
        EXPECT_NE(effect.GetErrorBuffer(false).find(kind == 0 ? "Not enough memory" : "Too many rings"),
                  std::string::npos)
            << effect.GetErrorBuffer(false);
        EXPECT_EQ(tile->getMaxlevel(), 255);
        EXPECT_FALSE(tile->HasFlips());
    }
}

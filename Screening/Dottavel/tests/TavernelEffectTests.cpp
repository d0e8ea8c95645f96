// The highlight effect's record and its derived values: defaults and reset, ruling dependency,
// transition points, support dot types, the limits that switch features off, the direct-effect
// rule, the description texts, the tile requirements and the topic and sample keys.
#include "EffectSupport.h"
#include "TavernelSupport.h"

#include <Dottavel/Tavernel.h>
#include <Rodaven/Rodaven.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using TavernelSupport::Bound;
using TavernelSupport::Params;

namespace {

const double kPi = 3.14159265358979323846;

// A tile whose cell radius a test sets.
class RadiusTile : public Vindral {
public:
    void setCellRadius(double r) { half_period = r; }
};

size_t lines(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

} // namespace

TEST(DottavelTavernel, DefaultsAndReset)
{
    Bound b;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    b.effect.SetDefaults();
    const quillon_properties_t& q = b.record.quillon;
    EXPECT_EQ(q.mindot, 25);
    EXPECT_EQ(q.minhole, 0);
    EXPECT_EQ(q.progressive_h, 3); // Smooth highlights
    EXPECT_EQ(q.progressive_s, 2); // Traditional shadows
    EXPECT_TRUE(b.effect.hasHighlightEffect());
    EXPECT_FALSE(b.effect.hasShadowEffect());
    EXPECT_TRUE(b.effect.HasValidParams());

    b.effect.Reset();
    EXPECT_EQ(q.mindot, -1);
    EXPECT_EQ(q.minhole, -1);
    EXPECT_FALSE(b.effect.HasValidParams());
    int px = 7;
    double d = 1, c = 1;
    EXPECT_EQ(b.effect.getHLTransitionPoint(150, 4000, px, d, c), -1);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(b.effect.getSHTransitionPoint(150, 4000, px, d, c), -1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(b.effect.getSmallestPrintableDot(150), 0);
}

TEST(DottavelTavernel, RulingDependency)
{
    struct Case {
        double ruling;
        int mode, pixels, expected;
    };
    const Case cases[] = {{189, 1, 25, 25}, {378, 1, 25, 12}, {378, 2, 25, 6},  {189, 2, 25, 25},
                          {94.5, 1, 25, 50}, {378, 0, 25, 25}, {378, 1, 0, 0}, {378, 3, 25, 25}};
    for (const Case& k : cases)
        EXPECT_EQ(CTavernel_Priv::RulingDependentPixels(k.ruling, k.mode, k.pixels), k.expected)
            << k.ruling << " " << k.mode << " " << k.pixels;

    Bound b;
    quillon_properties_t p = Params(25, 2);
    p.rulingdep = 1;
    b.record.quillon = p;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    EXPECT_EQ(b.effect.getSmallestPrintableDot(189), 25);
    EXPECT_EQ(b.effect.getSmallestPrintableDot(378), 12);
    // Smooth: the printable dot of reposition_nb, never negative.
    b.record.quillon.progressive_h = 3;
    b.record.quillon.reposition_nb = 907;
    EXPECT_EQ(b.effect.getSmallestPrintableDot(378), 7);
    b.record.quillon.reposition_nb = -5;
    EXPECT_EQ(b.effect.getSmallestPrintableDot(378), 0);
    // The group's transition query: 4000 / 2000 ppi doubles the ruling equivalent at 4000.
    b.record.quillon.progressive_h = 2;
    int px = 0;
    double d = 0, c = 0;
    EXPECT_EQ(b.effect.getHLTransitionPoint(189, 2000, px, d, c), 0);
    EXPECT_EQ(px, 12);
}

TEST(DottavelTavernel, CalculateTransitionPoint)
{
    double d = 5, c = 5;
    ASSERT_EQ(CTavernel::CalculateTransitionPoint(25, 150, 4000, d, c), 0);
    // Pixel 25400 / 4000 = 6.35 um; a round dot of 25 such pixels; 25 pixels of a 26.67-pixel cell.
    EXPECT_NEAR(d, 35.826038555, 1e-8);
    EXPECT_NEAR(c, 0.03515625, 1e-12);
    struct Bad {
        int pixels;
        double ruling, resolution;
    };
    for (const Bad& k : {Bad{25, 150, 1}, Bad{25, 1, 4000}, Bad{0, 150, 4000}, Bad{25, 150, 0.5}}) {
        d = c = 9;
        EXPECT_EQ(CTavernel::CalculateTransitionPoint(k.pixels, k.ruling, k.resolution, d, c), -1);
        EXPECT_EQ(d, 0.0);
        EXPECT_EQ(c, 0.0);
    }
}

TEST(DottavelTavernel, ShadowTransitionPointAndInfiniteValues)
{
    Bound b;
    quillon_properties_t p = Params(0, 2);
    p.minhole = 20;
    p.rulingdep_s = 2;
    p.rulingdep = 0;
    b.record.quillon = p;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    // 120 lpi at 2000 ppi is 240 at 4000: trunc(20 x (189 / 240)^2) = trunc(12.40) = 12 holes of
    // 12.7 um, 2 sqrt(12 x 12.7^2 / pi) = 49.642 um, coverage 12 / (2000 / 120)^2 = 0.0432.
    int px = 0;
    double d = 0, c = 0;
    ASSERT_EQ(b.effect.getSHTransitionPoint(120, 2000, px, d, c), 0);
    EXPECT_EQ(px, 12);
    EXPECT_NEAR(d, 49.642015209, 1e-6);
    EXPECT_NEAR(c, 0.0432, 1e-12);
    // No highlight side: its transition point is refused.
    EXPECT_EQ(b.effect.getHLTransitionPoint(120, 2000, px, d, c), -1);
    EXPECT_EQ(px, 0);
    // Infinite rulings and resolutions are refused with both outputs 0.
    const double inf = std::numeric_limits<double>::infinity();
    for (double ruling : {inf, 150.0})
        for (double resolution : {4000.0, inf}) {
            if (ruling == 150.0 && resolution == 4000.0)
                continue;
            d = c = 9;
            EXPECT_EQ(CTavernel::CalculateTransitionPoint(25, ruling, resolution, d, c), -1);
            EXPECT_EQ(d, 0.0);
            EXPECT_EQ(c, 0.0);
            d = c = 9;
            EXPECT_EQ(b.effect.getSHTransitionPoint(ruling, resolution, px, d, c), -1);
            EXPECT_EQ(d, 0.0);
            EXPECT_EQ(c, 0.0);
        }
}

TEST(DottavelTavernel, SideSettersRebindOrDoNothing)
{
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    ASSERT_NE(tile, nullptr);
    Bound b;
    quillon_properties_t p = Params(25, 2);
    p.minhole = 10;
    ASSERT_EQ(b.Activate(p, *tile), 0) << b.effect.GetErrorBuffer();
    ASSERT_TRUE(b.effect.IsActive());
    // Null: nothing copied, the screen kept.
    EXPECT_EQ(b.effect.setHighlightParameters(nullptr), 0);
    EXPECT_EQ(b.effect.setShadowParameters(nullptr), 0);
    EXPECT_TRUE(b.effect.IsActive());
    EXPECT_EQ(b.record.quillon.mindot, 25);
    // A block: its side copied and the effect rebound, without its screen.
    quillon_properties_t other = p;
    other.mindot = -1;
    other.minhole = 7;
    EXPECT_EQ(b.effect.setHighlightParameters(&other), 0);
    EXPECT_FALSE(b.effect.IsActive());
    EXPECT_FALSE(b.effect.hasHighlightEffect());
    EXPECT_TRUE(b.effect.hasShadowEffect());
    EXPECT_EQ(b.record.quillon.minhole, 10);
    EXPECT_EQ(b.effect.setShadowParameters(&other), 0);
    EXPECT_EQ(b.record.quillon.minhole, 7);
    EXPECT_EQ(b.record.quillon.mindot, -1);
    // The bound record itself: unchanged.
    EXPECT_EQ(b.effect.setHighlightParameters(&b.record.quillon), 0);
    EXPECT_EQ(b.effect.setShadowParameters(&b.record.quillon), 0);
    EXPECT_EQ(b.record.quillon.minhole, 7);
    EXPECT_EQ(b.record.quillon.progressive_h, 2);
}

TEST(DottavelTavernel, SupportDotTypesAndViewVersion)
{
    struct Case {
        int code, type, size, view;
    };
    for (const Case& k : {Case{-3, 2, 3, 0}, Case{203, 1, 3, 2}, Case{0, 0, 0, 0}, Case{5, 1, 5, 0},
                          Case{-150, 2, 50, 1}}) {
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.scafpixels_h = k.code;
        b.record.quillon = p;
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        int size = -1;
        EXPECT_EQ(b.effect.getSupportDot(size), k.type) << k.code;
        EXPECT_EQ(size, k.size) << k.code;
        EXPECT_EQ(b.effect.changeEffectToViewVersion(0), 0);
        EXPECT_EQ(b.record.quillon.scafpixels_h, k.view) << k.code;
    }
    // Smooth view version: the printable dot is kept above the old support pixels.
    Bound b;
    quillon_properties_t p = Params(25, 3);
    p.scafpixels_h = 6;
    p.reposition_nb = 904;
    b.record.quillon = p;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    b.effect.changeEffectToViewVersion(0);
    EXPECT_EQ(b.record.quillon.reposition_nb, 7 + 9);
}

TEST(DottavelTavernel, TransitionTooLargeWarnsAtEquality)
{
    const double r = std::sqrt(25 / kPi);
    struct Case {
        double R;
        bool nolimits, warned;
    };
    for (const Case& k : {Case{1.5 * r, false, true}, Case{std::nextafter(1.5 * r, 10.0), false, false},
                          Case{1.5 * r, true, false}, Case{1.0, true, false}}) {
        if (k.nolimits)
            setenv("KOVATERM_NOLIMITS", "1", 1);
        RadiusTile tile;
        ASSERT_EQ(tile.Init(0, 60, 0, 6, 0, 1), 0);
        ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 1000), 0);
        tile.setCellRadius(k.R);
        Bound b;
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        b.record.quillon = Params(25, 2);
        b.effect.BindParameters();
        ASSERT_EQ(b.effect.setOriginalScreen(&tile, 0, 0, 150.0, 1), 0);
        unsetenv("KOVATERM_NOLIMITS");
        EXPECT_EQ(b.effect.InWarning(), k.warned) << k.R;
        EXPECT_EQ(b.effect.side(0).pixels, k.warned ? 0 : 25);
        if (k.warned) {
            EXPECT_EQ(b.effect.GetWarningNr(), 13004);
            EXPECT_NE(b.effect.GetWarningBuffer().find("Transition point too large for screen ruling. TP:25pix"),
                      std::string::npos);
            EXPECT_FALSE(b.effect.HasValidParams());
        }
    }
}

TEST(DottavelTavernel, MicrolightValues)
{
    struct Case {
        int distanceCode, size;
        double distance;
        int neighbourhood;
        double radius;
        int pixels;
    };
    const Case cases[] = {{0, 2, 2.5, 8, 1.0, 2},  {7, 2, 4.5, 8, 1.0, 2},  {0, -2, 2.5, 4, 1.0, 2},
                          {107, 1, 4.5, 8, 0.5, 1}, {0, 3, 2.5, 8, 0.5, 3}, {0, 5, 2.5, 8, std::sqrt(5 / kPi), 5},
                          {0, 30, -1.0, 8, std::sqrt(30 / kPi), 0}}; // larger than the minimum dot: off
    for (const Case& k : cases) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        ASSERT_NE(tile, nullptr);
        Bound b;
        quillon_properties_t p = Params(25, 2);
        p.microlight_distance = k.distanceCode;
        p.microlight_size = k.size;
        ASSERT_EQ(b.Activate(p, *tile), 0);
        const CTavernel_Priv::Side& s = b.effect.side(0);
        EXPECT_EQ(s.mlPixels, k.pixels) << k.size;
        EXPECT_DOUBLE_EQ(s.mlDistance, k.distance) << k.distanceCode;
        EXPECT_EQ(s.mlNeighbourhood, k.neighbourhood);
        EXPECT_DOUBLE_EQ(s.mlRadius, k.radius);
        if (k.pixels > 0)
            EXPECT_DOUBLE_EQ(s.offsetSum, std::sqrt(25 / kPi) + k.radius + k.distance);
        else
            EXPECT_EQ(b.effect.GetWarningNr(), 13004);
    }
}

TEST(DottavelTavernel, DirectEffectRule)
{
    struct Case {
        double dist;
        int type, mlSize, rn;
        bool direct;
    };
    const Case cases[] = {{-7.0, 2, 0, 0, true},      {-6.9, 2, 0, 0, false},   {-7.0, 2, 1, 0, false},
                          {-7.0, 3, 5, 999, true},    {-7.0, 3, 0, 1000, false}, {-7.5, 3, 0, -999, true},
                          {-6.9, 3, 0, 10, false},    {-8.0, 0, 0, 0, true}};
    for (const Case& k : cases) {
        Bound b;
        quillon_properties_t p = Params(25, k.type);
        p.dist_h = k.dist;
        p.microlight_size = k.mlSize;
        p.reposition_nb = k.rn;
        b.record.quillon = p;
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        EXPECT_EQ(b.effect.IsDirectEffect(), k.direct) << k.dist << " " << k.type << " " << k.rn;
    }
}

TEST(DottavelTavernel, ParameterListTexts)
{
    struct Case {
        int type;
        int expected;
        const char* title;
    };
    for (const Case& k : {Case{3, 18, " Smooth Tavernel Screen:\n"}, Case{2, 18, " Traditional Tavernel Screen:\n"},
                          Case{7, 18, " Traditional Tavernel Screen:\n"}, Case{1, 3, " Verasoft Screen:\n"}}) {
        Bound b;
        b.record.quillon = Params(25, k.type);
        std::strcpy(b.record.quillon.original_dot, "Round");
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        std::string text;
        EXPECT_EQ(b.effect.GetEffectInfo(">", 512, 2540.4, text), k.expected);
        EXPECT_EQ(lines(text), size_t(k.expected));
        EXPECT_EQ(text.rfind(std::string(">") + k.title, 0), 0u) << text;
        EXPECT_NE(text.find(">\t Original Dot:\tRound \n"), std::string::npos);
        if (k.type == 1)
            EXPECT_NE(text.find(">\t Minimum Dot:\t25pix (at2540ppi)\n"), std::string::npos);
        else
            EXPECT_NE(text.find(">\t Screen Start At:\t0.0% \n"), std::string::npos);
    }
    // Short texts: three or four lines and two more with a shadow effect.
    Bound b;
    b.record.quillon = Params(25, 3);
    b.record.quillon.reposition_nb = 10;
    b.record.quillon.minhole = 5;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    std::string text;
    EXPECT_EQ(b.effect.GetEffectInfo("", 4096, 4000, text), 6);
    EXPECT_EQ(text, "Screen with effects in highlights:\n\tSmooth Tavernel transition: 25|0pix\n\tPrintable dot: 10pix\n"
                    "\tSmallest dot: 0pix\nScreen with effect in shadows:\n\tMinimum Hole: 5pix");
    b.record.quillon.progressive_h = 2;
    b.record.quillon.minhole = 0;
    EXPECT_EQ(b.effect.GetEffectInfo("", 4096, 4000, text), 3);
    EXPECT_EQ(text, "Screen with effects in highlights:\n\tTraditional Tavernel transition: 25pix\n\tSmallest dot: 0pix");
    b.effect.Reset();
    EXPECT_EQ(b.effect.GetEffectInfo("", 4096, 4000, text), 0);
    EXPECT_EQ(b.effect.GetEffectInfo("", 512, 4000, text), 0);
    EXPECT_TRUE(text.empty());
}

TEST(DottavelTavernel, SummaryLines)
{
    // Cells of 10 pixels: 400 lpi at 4000 ppi; 25 pixels are a quarter of a cell.
    auto tile = TavernelSupport::Tile(0, 60, 0, 6, 1000);
    ASSERT_NE(tile, nullptr);
    Bound b;
    std::string text;
    quillon_properties_t p = Params(25, 2);
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    EXPECT_EQ(b.effect.GetEffectInfo("", 1, 4000, text), 0); // not active
    p.minhole = 9;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    EXPECT_EQ(b.effect.GetEffectInfo("", 0x101, 4000, text), 2);
    EXPECT_EQ(text, "Tavernels (Traditional),TP=25pix(36\xC2\xB5m 25.0%),Support=0pix,Dance/Repos=0.0,Neighbors=0,"
                    "Microlight distance=0pix,size=0pix\n"
                    "FM Shadows (Traditional),TP=9pix(21\xC2\xB5m 9.0%),Smallest Dot=0pix,Dance=0.0");
    EXPECT_EQ(b.effect.GetEffectInfo("", 2, 4000, text), 2);
    EXPECT_EQ(text, "T.QT,TP=25 (36\xC2\xB5m 25.0%),DAN=0.0\nT.FMShadows,TP=9 (21\xC2\xB5m 9.0%)");
    // Level 0 counts as 3; Verasoft takes the resolution given.
    b.record.quillon.progressive_h = 1;
    b.record.quillon.minhole = 0;
    EXPECT_EQ(b.effect.GetEffectInfo("", 0x100, 2000, text), 2);
    EXPECT_EQ(text.rfind("Verasoft, Dot=36\xC2\xB5m (25pix@2000ppi, 25.0%@200lpi)", 0), 0u) << text;
    int hl = 0, sh = 0;
    EXPECT_EQ(b.effect.GetTavernelResults(&hl, &sh), 0);
    EXPECT_EQ(hl, 25);
    EXPECT_EQ(sh, 9);
    b.effect.InvalidateScreen();
    EXPECT_EQ(b.effect.GetTavernelResults(&hl, &sh), -1);
    EXPECT_NE(b.effect.GetErrorBuffer().find("No Tavernel active"), std::string::npos);
}

TEST(DottavelTavernel, RequiredTileChanges)
{
    auto tile = TavernelSupport::Tile(0, 60, 0, 6, 1000); // 36 dots of 100 pixels
    ASSERT_NE(tile, nullptr);
    struct Case {
        int minDots, multiplier, levelsIn, levels;
    };
    for (const Case& k : {Case{0, 4, 0, 100}, Case{36, 1, 0, 100}, Case{37, 2, 500, 500}, Case{400, 4, 99, 100}}) {
        Bound b;
        b.record.quillon = Params(25, 2);
        b.record.advanced.min_super_size_cell_dot = k.minDots;
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        int multiplier = 1, levels = k.levelsIn;
        EXPECT_EQ(b.effect.CalcRequiredTileChanges(tile.get(), 0, 0, 150, multiplier, levels), 0);
        EXPECT_EQ(multiplier, k.multiplier) << k.minDots;
        EXPECT_EQ(b.effect.getRequiredTileMultiplier(), k.multiplier);
        EXPECT_EQ(levels, k.levels);
    }
    Bound b;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    int multiplier = 1, levels = 0;
    EXPECT_EQ(b.effect.CalcRequiredTileChanges(nullptr, 0, 0, 150, multiplier, levels), -1);
    EXPECT_NE(b.effect.GetErrorBuffer().find("Invalid Original Screen handle"), std::string::npos);
}

TEST(DottavelTavernel, TopicAndSampleKeys)
{
    Bound b;
    quillon_properties_t p = Params(25, 2);
    std::strcpy(p.dot, "Round_Q");
    std::strcpy(p.original_dot, "Round");
    p.minhole = 7;
    p.dist_h = -3.4;
    p.dist_s = 1.25;
    p.scafpixels_h = -2;
    p.reposition_nb = 1103;
    p.microlight_size = -2;
    p.microlight_distance = 7;
    p.sclevel = 15;
    b.record.quillon = p;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    rdb_db* db = rdb_open();
    ASSERT_EQ(b.effect.WriteSpecificEffectParams(db, 1), 0) << b.effect.GetErrorBuffer();
    ASSERT_EQ(b.effect.WriteSpecificEffectParams_FromSample(db, "Sample 1", 150.0), 0);
    char* raw = rdb_to_text(db);
    const std::string written = raw;
    std::free(raw);
    EXPECT_NE(written.find("[Tavernel]\norigdot = Round\nmindot = 25\nminhole = 7\nrulingdep = 0\nrulingdep_s = 0\n"
                           "minval = 0\nminvalholes = 0\nsclevel = 15\ndist_h = -3.400000\nscafpixels_h = -2\n"
                           "progressive_h = 2\nmicrolight_size = -2\nmicrolight_distance = 7\nreposition_nb = 1103\n"
                           "dist_s = 1.250000\nscafpixels_s = 0\nprogressive_s = 2\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("perfo_quillon_dotshape = Round_Q\nperfo_quillon_originaldot = Round\n"
                           "perfo_quillon_mindot = 25\n"),
              std::string::npos)
        << written;

    Bound back;
    ASSERT_EQ(back.effect.Init(&back.record), 0);
    ASSERT_EQ(back.effect.LoadSpecificEffectParams_FromSample(db, "Sample 1", 150.0), 0);
    EXPECT_EQ(std::memcmp(&back.record.quillon, &p, sizeof p), 0);
    // Without keys the reset record stays.
    ASSERT_EQ(back.effect.LoadSpecificEffectParams_FromSample(db, "No such topic", 150.0), 0);
    EXPECT_EQ(back.record.quillon.mindot, -1);
    EXPECT_FALSE(back.effect.HasValidParams());
    rdb_close(db);

    // Invalid parameters write no topic.
    b.effect.Reset();
    rdb_db* empty = rdb_open();
    EXPECT_EQ(b.effect.WriteSpecificEffectParams(empty, 1), 0);
    char* none = rdb_to_text(empty);
    EXPECT_EQ(std::string(none).find("Tavernel"), std::string::npos);
    std::free(none);
    rdb_close(empty);
}

TEST(DottavelTavernel, SupportDotLimitAndInactiveApplication)
{
    // A support dot as large as the minimum dot is switched off with a warning.
    auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
    Bound b;
    quillon_properties_t p = Params(9, 2);
    p.scafpixels_h = 109;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    EXPECT_EQ(b.effect.GetWarningNr(), 13004);
    EXPECT_NE(b.effect.GetWarningBuffer().find("Support dot (109 pix) too large for mindot"), std::string::npos);
    EXPECT_EQ(b.effect.side(0).supportCode, 0);
    EXPECT_EQ(b.effect.side(0).supportValue, 0);
    EXPECT_EQ(b.effect.side(0).pixels, 9);
    p.scafpixels_h = 8;
    ASSERT_EQ(b.Activate(p, *tile), 0);
    EXPECT_EQ(b.effect.side(0).supportValue, 80);
    // The level range of the effect: from 0 to the highlight dance range.
    int start = -1, end = -1;
    b.effect.GetLevelRange(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, b.effect.side(0).danceRange);

    b.effect.InvalidateScreen();
    EXPECT_NE(b.effect.ApplySpecificEffect(), 0);
    EXPECT_NE(b.effect.GetErrorBuffer().find("Tavernels not active"), std::string::npos);
}

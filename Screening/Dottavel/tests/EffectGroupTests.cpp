// The effect group: construction from a record, access, constraints, texts and merge, and the
// highlight queries of the screen manager (support dot, smallest printable dot, transition points)
// with the side-by-side highlight changes.
#include "../src/effects/CellCenter_Priv.h"
#include "../src/effects/Tavernel_Priv.h"
#include "../src/effects/Wendrill_Priv.h"
#include "EffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

scrparams groupCellCenterRecord()
{
    scrparams r = EffectSupport::EmptyRecord();
    r.cellcenter = CCellCenter_Priv::Defaults();
    return r;
}

// A highlight of mindot pixels of a transition type, no shadow effect.
scrparams highlightRecord(int mindot, int type)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.quillon = CTavernel_Priv::Defaults();
    r.quillon.mindot = mindot;
    r.quillon.progressive_h = type;
    return r;
}

// A valid groove record in its QOR plus form (perfo excentricity -95) without AM transition and
// without mindot mode.
wendrill_properties_t qorPlusGroove()
{
    wendrill_properties_t p{};
    std::strcpy(p.dot, "Round_W");
    std::strcpy(p.original_dot, "Round");
    p.pattern_shape = 18;
    p.pattern_scheme = 4;
    p.stop_original_screen = 0.40;
    p.perfoexc = -95;
    p.resolution = 2540;
    return p;
}

// Every field of a highlight record, in order, as text: a failed comparison names the field.
std::string fields(const quillon_properties_t& q)
{
    return std::string("dot=") + q.dot + " orig=" + q.original_dot + " mindot=" + std::to_string(q.mindot) +
           " minhole=" + std::to_string(q.minhole) + " minval=" + std::to_string(q.minval) +
           " minvalholes=" + std::to_string(q.minvalholes) + " sclevel=" + std::to_string(q.sclevel) +
           " rulingdep=" + std::to_string(q.rulingdep) + " dist_h=" + std::to_string(q.dist_h) +
           " scaf_h=" + std::to_string(q.scafpixels_h) + " prog_h=" + std::to_string(q.progressive_h) +
           " ml_size=" + std::to_string(q.microlight_size) + " ml_dist=" + std::to_string(q.microlight_distance) +
           " repos=" + std::to_string(q.reposition_nb) + " rulingdep_s=" + std::to_string(q.rulingdep_s) +
           " dist_s=" + std::to_string(q.dist_s) + " scaf_s=" + std::to_string(q.scafpixels_s) +
           " prog_s=" + std::to_string(q.progressive_s);
}

size_t countLines(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

} // namespace

TEST(DottavelEffectGroup, NullRecordSwitchesEverythingOff)
{
    CEffectGroup group(nullptr, nullptr);
    advanced_parameters_t defaults{};
    scrinfo_get_default_advanced_parameters(&defaults);
    EXPECT_EQ(std::memcmp(&group.GetAdvancedParameter(), &defaults, sizeof defaults), 0);
    for (int i = 0; i < CEffectGroup::numEffects(); ++i) {
        ASSERT_NE(group.getEffect(i), nullptr);
        EXPECT_FALSE(group.HasValidParams(i)) << i;
    }
    EXPECT_EQ(group.GetCellCenterEffectParameter().ruling_multi, 0); // CellCenter's Reset
    EXPECT_FALSE(group.HasAnEffect());
    EXPECT_FALSE(group.InError());
}

TEST(DottavelEffectGroup, IndexesAreRangeChecked)
{
    CEffectGroup group(nullptr, nullptr);
    for (int bad : {-1, 5, 1000}) {
        group.ClearErrors();
        EXPECT_EQ(group.getEffect(bad), nullptr);
        EXPECT_TRUE(group.InError());
        EXPECT_FALSE(group.HasValidParams(bad));
        EXPECT_FALSE(group.hasEffect(bad));
        group.InvalidateEffect(bad);
        std::string text;
        EXPECT_EQ(group.getEffectInfo("", bad, 0, 2540, text), 0);
        std::string message;
        EXPECT_TRUE(group.HasConstrains(bad, message));
        EXPECT_EQ(message, "Invalid Effect Index");
        const CEffectGroup& constGroup = group;
        EXPECT_EQ(constGroup.getEffect(bad), nullptr);
    }
}

TEST(DottavelEffectGroup, CurveNameCountsAsAnEffect)
{
    struct Case {
        const char* curve;
        bool effect;
    };
    const Case cases[] = {{"", false}, {"D", false}, {"D5", true}, {"<D50>", true}};
    for (const Case& c : cases) {
        scrparams r = EffectSupport::EmptyRecord();
        std::strncpy(r.advanced.curve, c.curve, sizeof r.advanced.curve - 1);
        CEffectGroup group(&r, nullptr);
        EXPECT_EQ(group.HasAnEffect(), c.effect) << c.curve;
    }
    scrparams r = groupCellCenterRecord();
    CEffectGroup group(&r, nullptr);
    EXPECT_TRUE(group.HasAnEffect());
    EXPECT_TRUE(group.hasSurfaceEffect());
    EXPECT_TRUE(group.hasEffect(kEffectCellCenter));
    EXPECT_EQ(group.getFennimaxScreenMode(), CEffectGroup::kFennimaxAM);
    CEffectGroup none(nullptr, nullptr);
    EXPECT_EQ(none.getFennimaxScreenMode(), CEffectGroup::kFennimaxNone);
}

TEST(DottavelEffectGroup, ConstraintsOfConcentricWithCellCenter)
{
    scrparams r = groupCellCenterRecord();
    CEffectGroup group(&r, nullptr);
    std::vector<std::string> log;
    auto fakes = EffectSupport::Install(group, log, {kEffectConcentric});
    std::string message;
    EXPECT_TRUE(group.HasConstrains(kEffectConcentric, message));
    EXPECT_EQ(message, "Concentric screen can not be combined with CellCenter screening ");
    EXPECT_TRUE(group.HasConstrains(kEffectCellCenter, message));
    EXPECT_EQ(message, "CellCentered screening con not be combined with Concentric Screening");
    EXPECT_FALSE(group.HasConstrains(kEffectTavernel, message));
    EXPECT_TRUE(message.empty());
    fakes[0]->valid = false;
    EXPECT_FALSE(group.HasConstrains(kEffectCellCenter, message));
}

TEST(DottavelEffectGroup, ConstraintsOfGrooveWithPlateCell)
{
    CEffectGroup group(nullptr, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(group, log, {kEffectWendrill, kEffectPlateCell});
    std::string message;
    EXPECT_TRUE(group.HasConstrains(kEffectWendrill, message));
    EXPECT_EQ(message, "Wendrill screen can not be combined with PlateCell Patterning");
    EXPECT_TRUE(group.HasConstrains(kEffectPlateCell, message));
    EXPECT_EQ(message, "PlateCell can not be combined with Wendrill screen");
}

TEST(DottavelEffectGroup, MergeOfAGrooveOnly)
{
    scrparams mine = groupCellCenterRecord();
    mine.wendrill.pattern_shape = 7;
    CEffectGroup group(&mine, nullptr);
    // A group without effects changes nothing.
    CEffectGroup none(nullptr, nullptr);
    EXPECT_EQ(group.MergeEffects(none), 0);
    EXPECT_EQ(std::memcmp(&group.getScreenEffectParams(), &mine, sizeof mine), 0);

    scrparams theirs = EffectSupport::EmptyRecord();
    theirs.wendrill.pattern_shape = 42;
    theirs.wendrill.hastransition = 1;
    theirs.cellcenter.ruling_multi = 3; // not valid there: sizes outside 0 to 1
    theirs.cellcenter.end_size = 2.0;
    theirs.advanced.max_angle_fault_deg = 9.0;
    CEffectGroup other(&theirs, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(other, log, {kEffectWendrill});
    ASSERT_EQ(group.MergeEffects(other), 0);
    scrparams expected = mine;
    expected.wendrill = theirs.wendrill;
    EXPECT_EQ(std::memcmp(&group.getScreenEffectParams(), &expected, sizeof expected), 0);
}

TEST(DottavelEffectGroup, ScreenEffectsInfoCountsTwoLinesPerLine)
{
    scrparams r = EffectSupport::EmptyRecord();
    std::strcpy(r.advanced.curve, "<D60>");
    CEffectGroup group(&r, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(group, log, {kEffectTavernel});
    std::string text;
    EXPECT_EQ(group.GetScreenEffectsInfo("  ", 2540, 0, text), 7);
    EXPECT_EQ(text, "fake line 1\nfake line 2\nfake line 3\n  Screen curve: <D60>");
}

TEST(DottavelEffectGroup, AdvancedParametersInfo)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.advanced.output_max_level = 1023;
    r.advanced.distance_from_45_deg = 2.25;
    std::strcpy(r.advanced.curve, "<C45>");
    CEffectGroup group(&r, nullptr);
    std::string text;
    EXPECT_EQ(group.getAdvancedParamsInfo(0, text), 13);
    EXPECT_EQ(countLines(text), 15u);
    EXPECT_NE(text.find("\t output maxlevel:\t1023 \n"), std::string::npos);
    EXPECT_NE(text.find("\t Distance from 0/45/90 angle:\t2.2 \n"), std::string::npos);
    EXPECT_NE(text.find("\t Curve:\t<C45> \n"), std::string::npos);
}

TEST(DottavelEffectGroup, ChangeAdvancedParameterNullRestoresDefaults)
{
    scrparams r = groupCellCenterRecord();
    r.advanced.max_super_size_cell_pix = 77;
    CEffectGroup group(&r, nullptr);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    CEffect* cc = group.getEffect(kEffectCellCenter);
    ASSERT_EQ(cc->setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
    ASSERT_TRUE(cc->IsActive());
    group.ChangeAdvancedParameter(nullptr);
    advanced_parameters_t defaults{};
    scrinfo_get_default_advanced_parameters(&defaults);
    EXPECT_EQ(std::memcmp(&group.GetAdvancedParameter(), &defaults, sizeof defaults), 0);
    EXPECT_FALSE(cc->IsActive());
    EXPECT_TRUE(group.hasEffect(kEffectCellCenter)); // parameters kept
}

TEST(DottavelEffectGroup, ChangingABlockRebindsTheEffect)
{
    CEffectGroup group(nullptr, nullptr);
    cellcenter_properties_t p = CCellCenter_Priv::Defaults();
    EXPECT_TRUE(group.ChangeCellCenterEffectParameter(&p));
    p.start_point = 1.5;
    EXPECT_FALSE(group.ChangeCellCenterEffectParameter(&p));
    EXPECT_FALSE(group.ChangeCellCenterEffectParameter(nullptr));
    // Copies share no effect objects: assignment copies the record only.
    CEffectGroup other(nullptr, nullptr);
    p.start_point = 0.5;
    group.ChangeCellCenterEffectParameter(&p);
    other = group;
    EXPECT_TRUE(other.hasEffect(kEffectCellCenter));
    EXPECT_EQ(other.GetCellCenterEffectParameter().start_point, 0.5);
    EXPECT_NE(other.getEffect(kEffectCellCenter), group.getEffect(kEffectCellCenter));
}

TEST(DottavelEffectGroup, GrooveAndHighlightResultsNeedTheirEffectGivenAScreen)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.quillon.mindot = 3;
    CEffectGroup group(&r, nullptr);
    ASSERT_TRUE(group.HasValidParams(kEffectTavernel));
    int highlight = -5, shadow = -5, copy = -5;
    double angle = -5, ruling = -5;
    // Valid parameters alone are not enough: the effect has no screen yet.
    EXPECT_EQ(group.GetTavernelResults(highlight, shadow), -1);
    EXPECT_NE(group.GetErrorBuffer(true).find("Tavernel not active"), std::string::npos);
    EXPECT_EQ(group.GetWendrillResults(copy, angle, ruling), -1);
    EXPECT_NE(group.GetErrorBuffer(true).find("Wendrill not active"), std::string::npos);
    EXPECT_EQ(highlight, -5);
    EXPECT_EQ(angle, -5);

    auto tile = EffectSupport::ClassicTile(0, 20, 0, 2, 255, 2540);
    ASSERT_EQ(group.SetEffectParamsForSimulatedScreen(tile.get(), 0, 0, 127), 0) << group.GetErrorBuffer();
    EXPECT_EQ(group.GetTavernelResults(highlight, shadow), 0) << group.GetErrorBuffer();
    EXPECT_GE(highlight, 0);
    EXPECT_GE(shadow, 0);
    group.InvalidateScreenAllEffects();
}

TEST(DottavelEffectGroup, SupportDotOfTheHighlightBySign)
{
    // c = scafpixels_h mod 100 with the remainder truncated: c > 0 support dots, c < 0
    // double-ruling support dots, size |c|.
    struct Case {
        int code;
        CEffectGroup::SupportDotTypes type;
        int size;
    };
    const Case cases[] = {{7, CEffectGroup::kSupportDot, 7},
                          {-7, CEffectGroup::kSupportDotDoubleRuling, 7},
                          {205, CEffectGroup::kSupportDot, 5},
                          {-305, CEffectGroup::kSupportDotDoubleRuling, 5},
                          {-199, CEffectGroup::kSupportDotDoubleRuling, 99},
                          {0, CEffectGroup::kSupportDotNone, 0},
                          {400, CEffectGroup::kSupportDotNone, 0},
                          {-100, CEffectGroup::kSupportDotNone, 0}};
    for (const Case& k : cases) {
        scrparams r = highlightRecord(25, 2);
        r.quillon.scafpixels_h = k.code;
        r.quillon.scafpixels_s = 9; // the shadow's support code plays no part
        CEffectGroup group(&r, nullptr);
        int size = -1;
        EXPECT_EQ(group.getSupportDot(size), k.type) << k.code;
        EXPECT_EQ(size, k.size) << k.code;
    }
    // A shadow-only effect still has valid parameters: the highlight's code is read.
    scrparams r = highlightRecord(0, 2);
    r.quillon.minhole = 4;
    r.quillon.scafpixels_h = -3;
    CEffectGroup shadowOnly(&r, nullptr);
    int size = -1;
    EXPECT_EQ(shadowOnly.getSupportDot(size), CEffectGroup::kSupportDotDoubleRuling);
    EXPECT_EQ(size, 3);
    // Switched off (mindot and minhole below 1): none, whatever the code.
    r.quillon.minhole = -1;
    CEffectGroup off(&r, nullptr);
    size = -1;
    EXPECT_EQ(off.getSupportDot(size), CEffectGroup::kSupportDotNone);
    EXPECT_EQ(size, 0);
    // No highlight effect at all.
    r = highlightRecord(25, 2);
    r.quillon.scafpixels_h = 7;
    CEffectGroup absent(&r, nullptr);
    ASSERT_EQ(absent.ReplaceEffect(kEffectTavernel, nullptr), 0);
    size = -1;
    EXPECT_EQ(absent.getSupportDot(size), CEffectGroup::kSupportDotNone);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(absent.InError());
}

TEST(DottavelEffectGroup, SupportDotOfAQorPlusGrooveIsItsMindotMode)
{
    // v = trunc(solid pattern percentage x 100): mode 1 for v > 0, 2 for v < 0, cells |v mod 10|.
    struct Case {
        double solid;
        int mindot;
        CEffectGroup::SupportDotTypes type;
        int cells;
    };
    const Case cases[] = {{0.03, 25, CEffectGroup::kSupportDot, 3},
                          {-0.02, 25, CEffectGroup::kSupportDotDoubleRuling, 2},
                          {0.14, 25, CEffectGroup::kSupportDot, 4},
                          {0.0, 25, CEffectGroup::kSupportDotNone, 0},
                          // Without a highlight mindot there is no mindot mode.
                          {0.03, 0, CEffectGroup::kSupportDotNone, 0}};
    for (const Case& k : cases) {
        scrparams r = highlightRecord(k.mindot, 2);
        r.quillon.minhole = 5; // keeps the highlight effect valid without mindot
        r.quillon.scafpixels_h = 7; // the highlight's own support dot is not asked in this mode
        r.wendrill = qorPlusGroove();
        r.wendrill.solid_pattern_percentage = k.solid;
        CEffectGroup group(&r, nullptr);
        ASSERT_TRUE(group.hasEffect(kEffectWendrill));
        int size = -1;
        EXPECT_EQ(group.getSupportDot(size), k.type) << k.solid << " " << k.mindot;
        EXPECT_EQ(size, k.cells) << k.solid << " " << k.mindot;
    }
    // Outside the plus form (-90) the highlight answers again.
    scrparams r = highlightRecord(25, 2);
    r.quillon.scafpixels_h = 7;
    r.wendrill = qorPlusGroove();
    r.wendrill.perfoexc = -90;
    r.wendrill.solid_pattern_percentage = 0.03;
    CEffectGroup group(&r, nullptr);
    int size = -1;
    EXPECT_EQ(group.getSupportDot(size), CEffectGroup::kSupportDot);
    EXPECT_EQ(size, 7);
}

TEST(DottavelEffectGroup, SmallestPrintableDot)
{
    struct Case {
        int type, mindot, rulingdep, reposition;
        double ruling;
        int expected;
    };
    const Case cases[] = {
        {2, 25, 0, 0, 250, 25},
        {2, 25, 1, 0, 378, 12},    // 189 / 378 x 25 = 12.5
        {2, 25, 2, 0, 250, 14},    // 25 x (189 / 250)^2 = 14.29
        {1, 25, 2, 0, 94.5, 100},  // 25 x 2^2
        {0, 25, 1, 0, 189, 25},
        {3, 25, 1, 1207, 378, 7},  // Smooth: the printable dot of reposition_nb
        {3, 25, 0, 12, 150, 12},
        {3, 25, 0, 300, 150, 0},
        {3, 25, 0, -1207, 150, 0}, // a negative remainder counts as 0
    };
    for (const Case& k : cases) {
        scrparams r = highlightRecord(k.mindot, k.type);
        r.quillon.rulingdep = k.rulingdep;
        r.quillon.reposition_nb = k.reposition;
        CEffectGroup group(&r, nullptr);
        EXPECT_EQ(group.getSmallestPrintableDot(k.ruling), k.expected) << k.type << " " << k.ruling;
    }
    // Shadow only: valid parameters, but no highlight mindot.
    scrparams r = highlightRecord(0, 2);
    r.quillon.minhole = 4;
    CEffectGroup shadowOnly(&r, nullptr);
    EXPECT_EQ(shadowOnly.getSmallestPrintableDot(150), 0);
    // Switched off and absent.
    r.quillon.minhole = -1;
    r.quillon.progressive_h = 3;
    r.quillon.reposition_nb = 12;
    CEffectGroup off(&r, nullptr);
    EXPECT_EQ(off.getSmallestPrintableDot(150), 0);
    CEffectGroup absent(nullptr, nullptr);
    ASSERT_EQ(absent.ReplaceEffect(kEffectTavernel, nullptr), 0);
    EXPECT_EQ(absent.getSmallestPrintableDot(150), 0);
}

TEST(DottavelEffectGroup, TransitionPointsByHand)
{
    // Pixel q = 25400 / resolution um; diameter 2 sqrt(p q^2 / pi); coverage p / (resolution / ruling)^2.
    // The pixels depend on the ruling's equivalent at 4000 ppi, ruling x 4000 / resolution.
    struct Case {
        bool shadow;
        int pixels, mode;
        double ruling, resolution;
        int expectedPixels;
        double diameter, coverage;
    };
    const Case cases[] = {
        // 25 pixels of 6.35 um; 25 / 26.67^2.
        {false, 25, 0, 150, 4000, 25, 35.826038555, 0.03515625},
        // L' = 300: trunc(189 / 300 x 25) = 15 pixels of 12.7 um; 15 / 13.33^2.
        {false, 25, 1, 150, 2000, 15, 55.501460274, 0.084375},
        // L' = 157.48: trunc(25 x 1.20015^2) = 36 pixels of 10 um; 36 / 25.4^2.
        {false, 25, 2, 100, 2540, 36, 67.702750026, 0.0558001116},
        // Holes: L' = 378, trunc(189 / 378 x 12) = 6 pixels of 6.35 um; 6 / 10.582^2.
        {true, 12, 1, 378, 4000, 6, 17.551102793, 0.0535815},
    };
    for (const Case& k : cases) {
        scrparams r = highlightRecord(k.shadow ? 0 : k.pixels, 2);
        if (k.shadow) {
            r.quillon.minhole = k.pixels;
            r.quillon.rulingdep_s = k.mode;
            r.quillon.rulingdep = 2; // the highlight's mode plays no part
        } else {
            r.quillon.rulingdep = k.mode;
            r.quillon.rulingdep_s = 2;
            r.quillon.minhole = 40;
        }
        CEffectGroup group(&r, nullptr);
        int n = -1;
        double size = -1, coverage = -1;
        const bool found = k.shadow ? group.getSHTransitionPoint(k.ruling, k.resolution, n, size, coverage)
                                    : group.getHLTransitionPoint(k.ruling, k.resolution, n, size, coverage);
        ASSERT_TRUE(found) << k.ruling << " " << k.resolution;
        EXPECT_EQ(n, k.expectedPixels);
        EXPECT_NEAR(size, k.diameter, 1e-6);
        EXPECT_NEAR(coverage, k.coverage, 1e-9);
    }
}

TEST(DottavelEffectGroup, TransitionPointsAbsentOrOutOfRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double ruling, resolution;
    };
    scrparams r = highlightRecord(25, 2);
    r.quillon.minhole = 25;
    CEffectGroup group(&r, nullptr);
    for (const Case& k : {Case{1, 4000}, Case{150, 1}, Case{150, 0.5}, Case{0, 4000}, Case{-150, 4000},
                          Case{inf, 4000}, Case{150, inf}, Case{nan, 4000}, Case{150, nan}}) {
        int n = 0;
        double size = 0, coverage = -1;
        EXPECT_FALSE(group.getHLTransitionPoint(k.ruling, k.resolution, n, size, coverage)) << k.ruling << " "
                                                                                            << k.resolution;
        EXPECT_EQ(coverage, 0.0);
        EXPECT_TRUE(std::isfinite(size));
        coverage = -1;
        EXPECT_FALSE(group.getSHTransitionPoint(k.ruling, k.resolution, n, size, coverage));
        EXPECT_EQ(coverage, 0.0);
    }
    // One side switched off: only the other has a transition point.
    scrparams one = highlightRecord(0, 2);
    one.quillon.minhole = 9;
    CEffectGroup shadowOnly(&one, nullptr);
    int n = -1;
    double size = 0, coverage = -1;
    EXPECT_FALSE(shadowOnly.getHLTransitionPoint(150, 4000, n, size, coverage));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shadowOnly.getSHTransitionPoint(150, 4000, n, size, coverage));
    EXPECT_EQ(n, 9);
    // Switched off, and no highlight effect: n and coverage cleared, false.
    one.quillon.minhole = -1;
    CEffectGroup off(&one, nullptr);
    n = 5;
    coverage = 5;
    EXPECT_FALSE(off.getSHTransitionPoint(150, 4000, n, size, coverage));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(coverage, 0.0);
    CEffectGroup absent(&r, nullptr);
    ASSERT_EQ(absent.ReplaceEffect(kEffectTavernel, nullptr), 0);
    n = 5;
    coverage = 5;
    EXPECT_FALSE(absent.getHLTransitionPoint(150, 4000, n, size, coverage));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(coverage, 0.0);
    EXPECT_FALSE(absent.getSHTransitionPoint(150, 4000, n, size, coverage));
    EXPECT_FALSE(absent.InError());
}

TEST(DottavelEffectGroup, HighlightTransitionPointOfAQorPlusGroove)
{
    // 25 pixels at 150 lpi and 4000 ppi: 35.83 um, coverage 25 / 26.67^2 = 0.03515625.
    scrparams r = highlightRecord(25, 2);
    r.quillon.minhole = 12;
    r.wendrill = qorPlusGroove();
    // AM transition: start 0.1203 gives a = 12, b = 3; stop 0.40 gives c = 40; d = 40 / 24.
    r.wendrill.start_percentage = 0.1203;
    {
        CEffectGroup group(&r, nullptr);
        int n = 0;
        double size = 0, coverage = 0;
        ASSERT_TRUE(group.getHLTransitionPoint(150, 4000, n, size, coverage));
        EXPECT_EQ(n, 25);
        EXPECT_NEAR(size, 35.826038555, 1e-6);
        EXPECT_NEAR(coverage, 0.03515625 * 24 / 40, 1e-12); // 0.02109375
        // The shadow side keeps its own values: 12 pixels, 2 sqrt(12 x 6.35^2 / pi), 12 / 26.67^2.
        ASSERT_TRUE(group.getSHTransitionPoint(150, 4000, n, size, coverage));
        EXPECT_EQ(n, 12);
        EXPECT_NEAR(size, 24.821007605, 1e-6);
        EXPECT_NEAR(coverage, 0.016875, 1e-12);
    }
    // No AM transition (start 0): a round dot of 8 x 25 = 200 pixels, 2 sqrt(200 x 6.35^2 / pi)
    // = 101.33 um, coverage 200 / 26.67^2 = 0.28125; the pixels stay 25.
    r.wendrill.start_percentage = 0.0;
    {
        CEffectGroup group(&r, nullptr);
        int n = 0;
        double size = 0, coverage = 0;
        ASSERT_TRUE(group.getHLTransitionPoint(150, 4000, n, size, coverage));
        EXPECT_EQ(n, 25);
        EXPECT_NEAR(size, 101.331339222, 1e-6);
        EXPECT_NEAR(coverage, 0.28125, 1e-12);
    }
    // The plain QOR form (-90) changes nothing.
    r.wendrill.perfoexc = -90;
    {
        CEffectGroup group(&r, nullptr);
        int n = 0;
        double size = 0, coverage = 0;
        ASSERT_TRUE(group.getHLTransitionPoint(150, 4000, n, size, coverage));
        EXPECT_NEAR(size, 35.826038555, 1e-6);
        EXPECT_NEAR(coverage, 0.03515625, 1e-12);
    }
}

TEST(DottavelEffectGroup, HighlightAndShadowChangesCopyOnlyTheirSide)
{
    scrparams mine = highlightRecord(25, 3);
    quillon_properties_t& q = mine.quillon;
    std::strcpy(q.dot, "MyDot_Q");
    std::strcpy(q.original_dot, "MyDot");
    q.minhole = 30;
    q.minval = 1;
    q.minvalholes = 2;
    q.sclevel = 3;
    q.rulingdep = 1;
    q.dist_h = 0.25;
    q.scafpixels_h = 4;
    q.microlight_size = 5;
    q.microlight_distance = 6;
    q.reposition_nb = 907;
    q.rulingdep_s = 2;
    q.dist_s = 0.5;
    q.scafpixels_s = 8;
    q.progressive_s = 0;

    quillon_properties_t theirs{};
    std::strcpy(theirs.dot, "Other_Q");
    std::strcpy(theirs.original_dot, "Other");
    theirs.mindot = 11;
    theirs.minhole = 12;
    theirs.minval = 13;
    theirs.minvalholes = 14;
    theirs.sclevel = 15;
    theirs.rulingdep = 2;
    theirs.dist_h = -7.5;
    theirs.scafpixels_h = -16;
    theirs.progressive_h = 1;
    theirs.microlight_size = 17;
    theirs.microlight_distance = 18;
    theirs.reposition_nb = 19;
    theirs.rulingdep_s = 0;
    theirs.dist_s = 2.5;
    theirs.scafpixels_s = 20;
    theirs.progressive_s = 3;

    {
        CEffectGroup group(&mine, nullptr);
        EXPECT_TRUE(group.ChangeTavernelEffectParameter_Highlights(&theirs));
        quillon_properties_t expected = mine.quillon;
        std::strcpy(expected.original_dot, "Other");
        expected.mindot = 11;
        expected.rulingdep = 2;
        expected.minval = 13;
        expected.dist_h = -7.5;
        expected.sclevel = 15;
        expected.scafpixels_h = -16;
        expected.progressive_h = 1;
        expected.microlight_size = 17;
        expected.microlight_distance = 18;
        expected.reposition_nb = 19;
        EXPECT_EQ(fields(group.GetTavernelEffectParameter()), fields(expected));
        // The effect reads the new values at once.
        int size = 0;
        EXPECT_EQ(group.getSupportDot(size), CEffectGroup::kSupportDotDoubleRuling);
        EXPECT_EQ(size, 16);
        EXPECT_EQ(group.getSmallestPrintableDot(378), 2); // 11 x (189 / 378)^2 = 2.75
    }
    {
        CEffectGroup group(&mine, nullptr);
        EXPECT_TRUE(group.ChangeTavernelEffectParameter_Shadows(&theirs));
        quillon_properties_t expected = mine.quillon;
        std::strcpy(expected.original_dot, "Other");
        expected.minhole = 12;
        expected.rulingdep_s = 0;
        expected.minvalholes = 14;
        expected.dist_s = 2.5;
        expected.scafpixels_s = 20;
        expected.progressive_s = 3;
        EXPECT_EQ(fields(group.GetTavernelEffectParameter()), fields(expected));
        int n = 0;
        double size = 0, coverage = 0;
        ASSERT_TRUE(group.getSHTransitionPoint(378, 4000, n, size, coverage));
        EXPECT_EQ(n, 12); // rulingdep_s 0 now
    }
}

TEST(DottavelEffectGroup, HighlightAndShadowChangesResultsAndRebinding)
{
    scrparams mine = highlightRecord(25, 2);
    mine.quillon.minhole = 30;
    CEffectGroup group(&mine, nullptr);
    // A side switched off in the block switches off that side only.
    quillon_properties_t off = mine.quillon;
    off.mindot = -1;
    off.minhole = -1;
    EXPECT_FALSE(group.ChangeTavernelEffectParameter_Highlights(&off));
    EXPECT_TRUE(group.hasEffect(kEffectTavernel));
    EXPECT_EQ(group.GetTavernelEffectParameter().minhole, 30);
    EXPECT_FALSE(group.ChangeTavernelEffectParameter_Shadows(&off));
    EXPECT_FALSE(group.hasEffect(kEffectTavernel));
    // Null changes nothing and reports the side as it is.
    quillon_properties_t on = mine.quillon;
    EXPECT_TRUE(group.ChangeTavernelEffectParameter_Highlights(&on));
    const std::string before = fields(group.GetTavernelEffectParameter());
    EXPECT_TRUE(group.ChangeTavernelEffectParameter_Highlights(nullptr));
    EXPECT_FALSE(group.ChangeTavernelEffectParameter_Shadows(nullptr));
    EXPECT_EQ(fields(group.GetTavernelEffectParameter()), before);
    // The group's own block handed back leaves it as it is.
    EXPECT_TRUE(group.ChangeTavernelEffectParameter_Highlights(&group.GetTavernelEffectParameter()));
    EXPECT_EQ(fields(group.GetTavernelEffectParameter()), before);

    // A change drops the effect's screen.
    auto tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255, 4000);
    ASSERT_NE(tile, nullptr);
    CEffect* effect = group.getEffect(kEffectTavernel);
    ASSERT_EQ(effect->setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0) << effect->GetErrorBuffer();
    ASSERT_TRUE(effect->IsActive());
    on.minhole = 9;
    EXPECT_TRUE(group.ChangeTavernelEffectParameter_Shadows(&on));
    EXPECT_FALSE(effect->IsActive());
    EXPECT_EQ(group.GetTavernelEffectParameter().minhole, 9);

    // No highlight effect: false and the record untouched.
    ASSERT_EQ(group.ReplaceEffect(kEffectTavernel, nullptr), 0);
    EXPECT_FALSE(group.ChangeTavernelEffectParameter_Highlights(&off));
    EXPECT_FALSE(group.ChangeTavernelEffectParameter_Shadows(&off));
    EXPECT_EQ(group.GetTavernelEffectParameter().mindot, 25);
    EXPECT_EQ(group.GetTavernelEffectParameter().minhole, 9);
    EXPECT_FALSE(group.InError());
}

// The groove effect: pattern schemes, the record through its topic, sample keys and the dot file,
// the description texts, the shadow treatment chosen by the perfo excentricity, the solid step,
// the quarter turn of a pattern and the stochastic-midtone mode values.
#include "../src/effects/Wendrill_Priv.h"
#include "EffectSupport.h"
#include "FlipSupport.h"

#include <Nestovar/Nestovar.h>
#include <Rodaven/Rodaven.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Bound {
    scrparams record = EffectSupport::EmptyRecord();
    CWendrill_Priv effect;
};

wendrill_properties_t sampleRecord()
{
    wendrill_properties_t p{};
    std::strcpy(p.dot, "Round_W");
    std::strcpy(p.original_dot, "Round");
    p.pattern_shape = 18;
    p.pattern_scheme = 4;
    p.stop_original_screen = 0.85;
    p.start_percentage = 0.9;
    p.solid_pattern_percentage = 0.25;
    p.protection_distance = 250;
    p.perfoshift = 1;
    p.perfoexc = -1;
    p.approximate_ruling = 600;
    p.approximate_angle = 15;
    p.resolution = 2540;
    p.hastransition = 1;
    return p;
}

// A groove record on a classic tile, the search run and the screen taken (multiplier 1).
struct Applied {
    scrparams record = EffectSupport::EmptyRecord();
    CWendrill_Priv effect;
    std::unique_ptr<Vindral> tile = EffectSupport::ClassicTile(0, 40, 0, 2, 255, 2540);

    explicit Applied(const wendrill_properties_t& p)
    {
        record.wendrill = p;
        record.advanced.follow_chain = 1;
    }
    int prepare()
    {
        if (effect.Init(&record) != 0)
            return -100;
        int k = 1, levels = 0;
        if (effect.CalcRequiredTileChanges(tile.get(), 0, 0, 0.0, k, levels) != 0)
            return -101;
        return effect.setOriginalScreen(tile.get(), 0, 0, 0.0, k);
    }
};

} // namespace

TEST(DottavelWendrillRecord, PatternSchemeCodes)
{
    struct Case {
        int code, rc, kind, parameter;
    };
    const Case cases[] = {{0, 0, 1, 3},   {1, 0, 2, 3},   {2, 0, 2, 4},   {3, 0, 3, 0},    {4, 0, 4, 0},
                          {5, 0, 5, 0},   {6, -1, 9, 9},  {50, -1, 9, 9}, {99, -1, 9, 9},  {100, 0, 1, 0},
                          {203, 0, 2, 3}, {302, 0, 3, 2}, {-1, -1, 9, 9}, {-300, -1, 9, 9}};
    for (const Case& c : cases) {
        int kind = 9, parameter = 9;
        EXPECT_EQ(DecodePatternScheme(c.code, kind, parameter), c.rc) << c.code;
        EXPECT_EQ(kind, c.kind) << c.code;
        EXPECT_EQ(parameter, c.parameter) << c.code;
    }
    EXPECT_EQ(GetMicrocellPatternName(-1, 40), "Platecell_patt4_s.csb");
    EXPECT_EQ(GetMicrocellPatternName(-1, 45), "Platecell_patt5_s.csb");
    EXPECT_EQ(GetMicrocellPatternName(-1, 85.9), "Platecell_patt8_s_c.csb");
    EXPECT_EQ(GetMicrocellPatternName(-1, 96), "");
    EXPECT_EQ(GetMicrocellPatternName(7, -1), "Platecell_patt4_s_c.csb");
    EXPECT_EQ(GetMicrocellPatternName(5, 35), "Platecell_patt5_s.csb");
    EXPECT_EQ(GetMicrocellPatternName(8, -1), "");
}

TEST(DottavelWendrillRecord, SampleKeysAndTopic)
{
    Bound b;
    b.record.wendrill = sampleRecord();
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    EXPECT_TRUE(b.effect.HasValidParams());
    EXPECT_FALSE(b.effect.IsDirectEffect());
    EXPECT_TRUE(b.effect.HasConstrains());
    rdb_db* db = rdb_open();
    ASSERT_EQ(b.effect.WriteSpecificEffectParams(db, 1), 0) << b.effect.GetErrorBuffer();
    ASSERT_EQ(b.effect.WriteSpecificEffectParams_FromSample(db, "Sample 1", 0.0), 0);
    char* raw = rdb_to_text(db);
    const std::string written = raw;
    std::free(raw);
    EXPECT_NE(
        written.find("[WendrillScreen]\noriginal dot = Round\npattern shape = 18\nperfoexc = -1.000000\n"
                     "perfoshift = 1.000000\npattern scheme = 4\napproximate ruling = 600.000000\n"
                     "approximate angle = 15.000000\nresolution = 2540.000000\n"
                     "stop original screen = 0.850000\nstart percentage = 0.900000\n"
                     "solid pattern percentage = 0.250000\nprotection distance = 250.000000\n"
                     "hastransition = 1\n"),
        std::string::npos)
        << written;
    // The shape key once only.
    const size_t first = written.find("perfo_wendrill_perfoshape = 18");
    ASSERT_NE(first, std::string::npos) << written;
    EXPECT_EQ(written.find("perfo_wendrill_perfoshape", first + 1), std::string::npos);

    Bound back;
    ASSERT_EQ(back.effect.Init(&back.record), 0);
    ASSERT_EQ(back.effect.LoadSpecificEffectParams_FromSample(db, "Sample 1", 2540.0), 0);
    const wendrill_properties_t expected = sampleRecord();
    EXPECT_EQ(std::memcmp(&back.record.wendrill, &expected, sizeof expected), 0);
    EXPECT_EQ(back.effect.schemeKind(), 4);
    // Without keys: the reset record, invalid.
    ASSERT_EQ(back.effect.LoadSpecificEffectParams_FromSample(db, "No such sample", 2540.0), 0);
    EXPECT_EQ(back.record.wendrill.pattern_scheme, -1);
    EXPECT_FALSE(back.effect.HasValidParams());
    rdb_close(db);

    // Invalid codes leave the scheme at -1; 203 decodes; the transition rule for an absent key.
    struct Case {
        const char* scheme;
        const char* stop;
        const char* start;
        int expectedScheme, expectedTransition;
    };
    const Case cases[] = {{"6", "1.0", "1.0", -1, 0},     {"99", "0.5", "1.0", -1, 1},
                          {"-2", "1.0", "0.5", -1, 1},    {"203", "0.99999", "1.0", 203, 1},
                          {"3", "1.0", "0.999995", 3, 0}, {"x", "1", "1", 0, 0}};
    for (const Case& c : cases) {
        rdb_db* s = rdb_open();
        ASSERT_NE(rdb_add_topic(s, 1, "S", nullptr), 0);
        rdb_add_item(s, "S", "perfo_wendrill_perfoshape", "0", nullptr);
        rdb_add_item(s, "S", "perfo_wendrill_perfoscheme", c.scheme, nullptr);
        rdb_add_item(s, "S", "perfo_wendrill_newrange", c.stop, nullptr);
        rdb_add_item(s, "S", "perfo_wendrill_perfomin", c.start, nullptr);
        Bound l;
        ASSERT_EQ(l.effect.Init(&l.record), 0);
        ASSERT_EQ(l.effect.LoadSpecificEffectParams_FromSample(s, "S", 1200.0), 0);
        EXPECT_EQ(l.record.wendrill.pattern_scheme, c.expectedScheme) << c.scheme;
        EXPECT_EQ(l.record.wendrill.hastransition, c.expectedTransition) << c.scheme;
        EXPECT_EQ(l.record.wendrill.resolution, 1200.0);
        if (c.expectedScheme == 203) {
            EXPECT_EQ(l.effect.schemeKind(), 2);
            EXPECT_EQ(l.effect.schemeParameter(), 3);
        }
        rdb_close(s);
    }
}

TEST(DottavelWendrillRecord, DotFileStatus)
{
    TestSupport::TempDir dir;
    int file = 0;
    rdb_db* db = rdb_open_create((dir / "scrinfo_testdot.dat").string().c_str(), &file);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(rdb_add_topic(db, file, "dotname", nullptr), 0);
    ASSERT_NE(rdb_add_item(db, "dotname", "name", "Test dot", nullptr), 0);
    ASSERT_NE(rdb_flush(db), 0);
    rdb_close(db);
    scrinfo_handle* handle = scrinfo_open(dir.str().c_str());
    ASSERT_NE(handle, nullptr);
    Bound b;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    // No groove topic (status 15): no error, no parameters.
    EXPECT_EQ(b.effect.LoadSpecificEffectParams(handle, "testdot"), 0) << b.effect.GetErrorBuffer(false);
    EXPECT_FALSE(b.effect.HasValidParams());
    // A dot without a file fails with the reader's reason.
    EXPECT_NE(b.effect.LoadSpecificEffectParams(handle, "nodot"), 0);
    EXPECT_NE(b.effect.GetErrorBuffer(false).find("Error in scrinfo_get_wendrill_properties()"),
              std::string::npos);
    scrinfo_close(handle);
}

TEST(DottavelWendrillRecord, DescriptionTexts)
{
    Applied a(sampleRecord());
    wendrill_properties_t& p = a.record.wendrill;
    p.pattern_scheme = 3;
    ASSERT_EQ(a.effect.Init(&a.record), 0);
    std::string text;
    EXPECT_EQ(a.effect.GetEffectInfo(">", 4096, 0, text), 4);
    EXPECT_EQ(text, ">Screen with perforation in dots and solids:\n>\tPerforation starts at: 90.00%\n"
                    ">\tProtection distance: 50 pix\n>\tProtection mode: 2");
    p.protection_distance = 7.9;
    EXPECT_EQ(a.effect.GetEffectInfo(">", 4096, 0, text), 3);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), ">\tProtection distance: 7 pix");
    // A distance beyond the integers is described by the same division into hundreds.
    p.protection_distance = 3e9;
    EXPECT_EQ(a.effect.GetEffectInfo(">", 4096, 0, text), 4);
    EXPECT_EQ(text.substr(text.find(">\tProtection")),
              ">\tProtection distance: 0 pix\n>\tProtection mode: 30000000");
    p.protection_distance = -3e9;
    EXPECT_EQ(a.effect.GetEffectInfo(">", 4096, 0, text), 3);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), ">\tProtection distance: -3000000000 pix");
    p.protection_distance = 7.9;
    EXPECT_EQ(a.effect.GetEffectInfo("", 512, 0, text), 9 + 4);
    EXPECT_NE(text.find("\t Perfo Scheme:\tApproximate ruling and angle\n"), std::string::npos) << text;
    p.hastransition = 0;
    EXPECT_EQ(a.effect.GetEffectInfo("", 4096, 0, text), 1);
    EXPECT_EQ(text, "Screen with Perforations in solids only");
    EXPECT_EQ(a.effect.GetEffectInfo("", 512, 0, text), 5 + 4);
    EXPECT_NE(text.find("\t Transition:\tOnly 100% solid \n"), std::string::npos);
    // The short code needs an active effect.
    EXPECT_EQ(a.effect.GetEffectInfo("", 0, 0, text), 0);
    ASSERT_EQ(a.prepare(), 0) << a.effect.GetErrorBuffer(false);
    EXPECT_EQ(a.effect.GetEffectInfo("", 0, 0, text), 1);
    EXPECT_EQ(text, "Solid=Wendrill, No Transition, solid=25.00%,SC=App 15\xC2\xB0-600lpi");
    p.pattern_shape = 2;
    a.effect.GetEffectInfo("", 0, 0, text);
    EXPECT_EQ(text, "Solid=Wendrill,SH=2,No Transition, PR=8,SH=1.00,ECC=-1.00,SC=App 15\xC2\xB0-600lpi");
    p.hastransition = 1;
    a.effect.GetEffectInfo("", 0, 0, text);
    EXPECT_EQ(
        text,
        "Solid=Wendrill,SH=2,OE=85.00,GS=90.00,GE=25.00,PR=7.90,SH=1.00,ECC=-1.00,SC=App 15\xC2\xB0-600lpi");
    p.pattern_scheme = 1;
    p.pattern_shape = 18;
    ASSERT_EQ(a.prepare(), 0);
    a.effect.GetEffectInfo("", 0, 0, text);
    EXPECT_EQ(text,
              "Solid=Wendrill, Transition: OrigEnd=85.00%,WdrStart=90.00%,solid=25.00%,PR=7.90,SC=45\xC2\xB0-3X");
    EXPECT_EQ(a.effect.GetEffectInfo("", 512, 0, text), 10);
    EXPECT_NE(text.find("\t Perfo Scheme:\t3X ruling - angle close to 45\xC2\xB0\n "), std::string::npos);
    // Invalid: no lines.
    p.pattern_shape = -1;
    EXPECT_EQ(a.effect.GetEffectInfo("", 4096, 0, text), 0);
    EXPECT_EQ(a.effect.GetEffectInfo("", 512, 0, text), 0);
}

TEST(DottavelWendrillApply, ExcentricityChoosesTheShadowTreatment)
{
    // An empty pattern folder: the microcell paths fail on their pattern file, which shows the path.
    TestSupport::TempDir dir;
    setenv("KOVATERM_PLATECELLPATTERNS", dir.str().c_str(), 1);
    struct Case {
        double exc, shift;
        const char* failure; // null: applied
        int expectedB;       // the tile's B afterwards
    };
    const Case cases[] = {
        {39.99, 1.0, nullptr, 40},                              // dot-shaped perforation screen
        {40.0, 1.0, "Error in perfoSsb.perfoSsb_solids()", 40}, // uniform microcells
        {-94.99, 1.0, "Error in perfoSsb.perfoSsb_solids()", 40},
        {-90.0, 1.0, "Error in perfoSsb.perfoSsb_solids()", 40}, // QOR mode, uniform microcells
        {95.0, 1.0, nullptr, 80},                              // QOR basic tile: (0, 40) -> (80, 80)
        {39.99, 1.5, nullptr, 40},                             // whole part 1: no solid step
        {39.99, 199, "Error in pattern_solids.LoadCsb()", 40}, // u = 99: index 7
        {39.99, 4, "Error in pattern_solids.LoadCsb()", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.exc) + " " + std::to_string(c.shift));
        wendrill_properties_t p = sampleRecord();
        p.pattern_shape = 0;
        p.pattern_scheme = 0;
        p.perfoexc = c.exc;
        p.perfoshift = c.shift;
        Applied a(p);
        a.effect.SetDebugLevel(1, 3);
        ASSERT_EQ(a.prepare(), 0) << a.effect.GetErrorBuffer(false);
        testing::internal::CaptureStdout();
        const int rc = a.effect.ApplyEffect();
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.failure == nullptr) {
            EXPECT_EQ(rc, 0) << a.effect.GetErrorBuffer(false);
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_NE(a.effect.GetErrorBuffer(false).find(c.failure), std::string::npos)
                << a.effect.GetErrorBuffer(false);
        }
        EXPECT_EQ(a.tile->getEffectFlag(), 1);
        EXPECT_EQ(a.tile->getB(), c.expectedB);
        if (c.shift == 199) { // the u = 99 row searches 1000 lpi at angle 0
            EXPECT_NE(out.find("Ruling=1000.0 at 2540 PPI"), std::string::npos) << out;
        }
    }
    unsetenv("KOVATERM_PLATECELLPATTERNS");
}

TEST(DottavelWendrillApply, QuarterTurnOfAPattern)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 6, 0, 1, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 36), 0);
    std::vector<int> before;
    for (int v = 0; v < 6; ++v)
        for (int h = 0; h < 6; ++h)
            before.push_back(tile.Pixel(v, h)->thr);
    ASSERT_EQ(RotatePattern90(tile), 0);
    // An even side: (i, j) goes to (j, -i - 1), that is column 5 - i.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(tile.Pixel(j, 5 - i)->thr, before[i * 6 + j]);
    for (int t = 0; t < 3; ++t)
        ASSERT_EQ(RotatePattern90(tile), 0);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(tile.Pixel(i, j)->thr, before[i * 6 + j]);
    Ssb empty;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RotatePattern90(empty), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in RotatePattern90: Cannot rotate Ssb with arrp = NULL \n\n");
}

TEST(DottavelWendrillQor, ModeValues)
{
    struct Case {
        double exc;
        bool qor, plus;
    };
    const Case modes[] = {
        {-95, true, true}, {-90, true, false}, {-86, false, false}, {95, false, false}, {-120, true, true}};
    for (const Case& c : modes) {
        Bound b;
        b.record.wendrill = sampleRecord();
        b.record.wendrill.perfoexc = c.exc;
        ASSERT_EQ(b.effect.Init(&b.record), 0);
        EXPECT_EQ(b.effect.IsQORMode(), c.qor) << c.exc;
        EXPECT_EQ(b.effect.IsQORPlusMode(), c.plus) << c.exc;
    }
    Bound b;
    b.record.wendrill = sampleRecord();
    wendrill_properties_t& p = b.record.wendrill;
    p.perfoexc = -95;
    p.start_percentage = 0.1203;
    p.stop_original_screen = 0.40;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    int a = 0, bb = 0, c = 0;
    double d = 1;
    ASSERT_TRUE(b.effect.GetAMTransitionParams(a, bb, c, d));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(bb, 3);
    EXPECT_EQ(c, 40);
    EXPECT_DOUBLE_EQ(d, 40.0 / 24);
    EXPECT_TRUE(b.effect.HasAMTransition());
    // A stop below 1 %: no AM transition (a and b are written all the same).
    p.stop_original_screen = 0.005;
    c = 7;
    EXPECT_FALSE(b.effect.GetAMTransitionParams(a, bb, c, d));
    EXPECT_EQ(c, 7);
    EXPECT_EQ(a, 12);
    p.stop_original_screen = 0.40;
    p.start_percentage = 0.12;
    EXPECT_FALSE(b.effect.HasAMTransition());
    // Mindot modes need the highlight's mindot.
    int n = -1;
    p.solid_pattern_percentage = -0.23;
    b.record.quillon.mindot = 0;
    EXPECT_EQ(b.effect.GetAMMindotMode(n), 0);
    EXPECT_EQ(n, 0);
    b.record.quillon.mindot = 4;
    EXPECT_EQ(b.effect.GetAMMindotMode(n), 2);
    EXPECT_EQ(n, 3);
    p.solid_pattern_percentage = 0.30;
    EXPECT_EQ(b.effect.GetAMMindotMode(n), 1);
    EXPECT_EQ(n, 0);
    p.perfoexc = -90;
    EXPECT_EQ(b.effect.GetAMMindotMode(n), 0);
}

TEST(DottavelWendrillQor, MindotCells)
{
    // n cells from the centre, turned by the order q.
    EXPECT_TRUE(IsMindotCell(0, 0, 0, 1, 0));
    EXPECT_FALSE(IsMindotCell(4.0, 0, 0, 4, 0));
    EXPECT_TRUE(IsMindotCell(1, 1, 0, 2, 0));
    EXPECT_FALSE(IsMindotCell(1, 1, 0, 1, 0));
    EXPECT_TRUE(IsMindotCell(1, 0, 1, 2, 1));
    EXPECT_TRUE(IsMindotCell(1, 0, -1, 3, 2));
    EXPECT_FALSE(IsMindotCell(1, 0, -1, 2, 2));
    EXPECT_TRUE(IsMindotCell(2, 1, -1, 4, 3));
    EXPECT_FALSE(IsMindotCell(2, 1, -1, 3, 3));
    EXPECT_FALSE(IsMindotCell(1, 1, 0, 4, -1));
    EXPECT_TRUE(IsMindotCell(0, 0, 0, 4, -1));
}

TEST(DottavelWendrillQor, BasicTileAndViewVersion)
{
    struct Case {
        int A, B, M, N;
        int newA, newB;
    };
    // A < B: (2(B - A), 2(A + B)); else (2(A + B), 2(A - B)); a second side 0 gives (0, 2(A + B)).
    const Case cases[] = {
        {10, 10, 2, 2, 0, 40}, {5, 12, 1, 2, 14, 34}, {12, 5, 2, 1, 34, 14}, {0, 20, 0, 2, 40, 40}};
    for (const Case& c : cases) {
        wendrill_properties_t p = sampleRecord();
        p.pattern_shape = 0;
        p.pattern_scheme = 0;
        p.perfoexc = 95;
        Applied a(p);
        a.tile = EffectSupport::ClassicTile(c.A, c.B, c.M, c.N, 255, 2540);
        ASSERT_EQ(a.prepare(), 0);
        ASSERT_EQ(a.effect.ApplyEffect(), 0) << a.effect.GetErrorBuffer(false);
        EXPECT_EQ(a.tile->getA(), c.newA);
        EXPECT_EQ(a.tile->getB(), c.newB);
        EXPECT_EQ(a.tile->getM(), c.M);
        EXPECT_EQ(a.tile->getN(), c.N);
        // Every original threshold is kept once, the added cells hold the maxlevel.
        int kept = 0, added = 0;
        const int side = c.newA + c.newB;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const int t = a.tile->Pixel(v, h)->thr;
                if (t == -3)
                    continue;
                (t == 255 ? added : kept)++;
            }
        const int oldArea = c.A * c.A + c.B * c.B;
        EXPECT_EQ(kept + added, 8 * oldArea);
        EXPECT_LE(kept, oldArea);
    }
    // The view version: only in the plus mode; otherwise the effect resets.
    wendrill_properties_t p = sampleRecord();
    p.perfoexc = 95;
    Bound b;
    b.record.wendrill = p;
    ASSERT_EQ(b.effect.Init(&b.record), 0);
    EXPECT_EQ(b.effect.changeEffectToViewVersion(0), 0);
    EXPECT_FALSE(b.effect.HasValidParams());
    b.record.wendrill = p;
    b.record.wendrill.perfoexc = -95;
    EXPECT_EQ(b.effect.changeEffectToViewVersion(0), 0);
    EXPECT_TRUE(b.effect.HasValidParams());
    EXPECT_TRUE(b.effect.isViewVersion());
}

TEST(DottavelWendrillQor, TransitionChecks)
{
    // Tile (0, 24) with 4 dots: cells of 12 pixels, cell radius 6.
    struct Case {
        double start, stop;
        int mindot;
        const char* error; // null: verified
    };
    const Case cases[] = {{0.9901, 0.40, 3, "AM to QOR transition too large for screen ruling"},
                          {0.5001, 0.40, 3, nullptr},
                          {0.5001, 0.40, 40, "AM mindot too large for AM to QOR transition"},
                          {0.5001, 0.40, 39, nullptr},
                          {0.5000, 0.40, 40, nullptr}}; // b = 0: no AM transition, nothing to check
    for (const Case& c : cases) {
        wendrill_properties_t p = sampleRecord();
        p.pattern_shape = 0;
        p.pattern_scheme = 0;
        p.perfoexc = -95;
        p.start_percentage = c.start;
        p.stop_original_screen = c.stop;
        Applied a(p);
        a.tile = EffectSupport::ClassicTile(0, 24, 0, 2, 255, 2540);
        a.record.quillon.mindot = c.mindot;
        ASSERT_EQ(a.prepare(), 0);
        int copy = 0;
        double angle = 0, ruling = 0;
        const int rc = a.effect.GetWendrillResults(copy, angle, ruling);
        if (c.error == nullptr) {
            EXPECT_EQ(rc, 0) << a.effect.GetErrorBuffer(false);
            EXPECT_EQ(ruling, a.effect.resultRuling());
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_NE(a.effect.GetErrorBuffer(false).find(c.error), std::string::npos)
                << a.effect.GetErrorBuffer(false);
        }
    }
    CWendrill_Priv idle;
    int copy = 0;
    double angle = 0, ruling = 0;
    EXPECT_NE(idle.GetWendrillResults(copy, angle, ruling), 0);
    EXPECT_NE(idle.GetErrorBuffer(false).find("No Wendrill active"), std::string::npos);
}

TEST(DottavelWendrillQor, MindotAndAmFlips)
{
    // Without AM transition, mindot mode 1 with 4 cells: every dot prints 1 to 4 cells from level 0.
    wendrill_properties_t p = sampleRecord();
    p.pattern_shape = 0;
    p.pattern_scheme = 0;
    p.perfoexc = -95;
    p.solid_pattern_percentage = 0.34;
    Applied a(p);
    a.tile = EffectSupport::ClassicTile(0, 24, 0, 2, 255, 2540);
    a.record.quillon.mindot = 4;
    ASSERT_EQ(a.prepare(), 0);
    ASSERT_EQ(a.effect.ApplyEffect(), 0) << a.effect.GetErrorBuffer(false);
    ASSERT_TRUE(a.tile->HasFlips());
    const int side = a.tile->getA() + a.tile->getB();
    auto fromZero = [&](Vindral& t) {
        int n = 0;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const auto f = FlipSupport::Get(t, v, h);
                if (!f.empty() && f[0] == 0)
                    ++n;
            }
        return n;
    };
    const int dots = 4;
    EXPECT_GE(fromZero(*a.tile), dots);
    EXPECT_LE(fromZero(*a.tile), 4 * dots);

    // With AM transition (dots of 12 down to 3 pixels of the original): the lowest levels print
    // small AM dots, at most 8 * 12 cells per dot below the top of the transition.
    p.solid_pattern_percentage = 0.0;
    p.start_percentage = 0.1203;
    p.stop_original_screen = 0.40;
    Applied am(p);
    am.tile = EffectSupport::ClassicTile(0, 24, 0, 2, 255, 2540);
    am.record.quillon.mindot = 0;
    ASSERT_EQ(am.prepare(), 0);
    ASSERT_TRUE(am.effect.HasAMTransition());
    ASSERT_EQ(am.effect.ApplyEffect(), 0) << am.effect.GetErrorBuffer(false);
    ASSERT_TRUE(am.tile->HasFlips());
    const int S = am.tile->getMaxlevel();
    const double lpp = am.tile->getLevelsPerPixel();
    const int lo = static_cast<int>(std::lround(3 * lpp * 8));
    auto printing = [&](int level) {
        int n = 0;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const auto f = FlipSupport::Get(*am.tile, v, h);
                int on = 0;
                for (int x : f)
                    on += x <= level ? 1 : 0;
                n += on % 2;
            }
        return n;
    };
    EXPECT_GT(printing(lo), 0);
    EXPECT_LE(printing(lo), dots * 8 * 12);
    EXPECT_EQ(printing(S), am.tile->getTileArea());
}

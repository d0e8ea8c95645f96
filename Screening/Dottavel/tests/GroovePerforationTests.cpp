// Groove perforation: the decimal codes of the groove record, the solid forms and the level range.
#include "FlipSupport.h"

#include <Dottavel/MultithresholdSsb.h>
#include <Nestovar/Nestovar.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using FlipSupport::Get;
using FlipSupport::Set;
using List = std::vector<int>;

namespace {

constexpr int kGrooveML = 256;

// A 0/16 tile of four dots (64 pixels per dot) with thresholds spread over the levels.
void screenTile(Ssb& tile, int maxlevel)
{
    ASSERT_EQ(tile.Init(0, 16, 0, 2, maxlevel, 1), 0);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            tile.Pixel(v, h)->thr = ((v * 16 + h) * 7) % maxlevel;
}

wendrill_properties_t record(double startPct, double protDist, double solidPct)
{
    wendrill_properties_t p{};
    p.stop_original_screen = 1.0;
    p.start_percentage = startPct;
    p.solid_pattern_percentage = solidPct;
    p.protection_distance = protDist;
    p.hastransition = 1;
    return p;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST(DottavelGroove, DecodingTable)
{
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb pattern;
    screenTile(pattern, kGrooveML);
    CMultithresholdSsb::GrooveSettings s;

    wendrill_properties_t p = record(0.25, 2, 0.1);
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.startLevel, static_cast<int>((kGrooveML - 1) * 0.25 + 0.5));
    EXPECT_EQ(s.solidLevel, static_cast<int>(kGrooveML * 0.1 + 0.5));
    EXPECT_TRUE(s.openByPattern);
    EXPECT_EQ(s.protShrink, 0);

    p = record(0.2520, 2, 0.1); // c2 = 20: never opened by the pattern, holes up to ML
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.mode, 1);
    EXPECT_FALSE(s.openByPattern);
    EXPECT_EQ(s.holeLevel, kGrooveML);
    EXPECT_DOUBLE_EQ(s.startPct, 0.2520 - 20 / 10000.0);
    p = record(0.2520, 0, 0.1);
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.protShrink, 1);

    p = record(0.25003, 1203, 0.1); // hundreds 12, distance 3; sub-code 3 with f = 0
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.hc, 12);
    EXPECT_DOUBLE_EQ(s.protDist, 3);
    EXPECT_EQ(s.k, 3);
    EXPECT_EQ(s.mode, 10);
    EXPECT_TRUE(s.clusterMode);
    EXPECT_EQ(s.smallHoles, 0);
    EXPECT_EQ(s.clusterRange, 0 - s.startLevel); // round(ML * 0) - start

    p = record(0.25125, 1203, 0.1); // f = 0.12, sub-code 5
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.k, 5);
    EXPECT_EQ(s.mode, 11);
    EXPECT_DOUBLE_EQ(s.belowScale, 0.2);
    EXPECT_EQ(s.startLevel, static_cast<int>((kGrooveML - 1) * 0.25 + 0.5));
    // The density bound (1 - 2 * 1.6^2 pi / 64) lies above 0.12, so the range runs to 12 %.
    EXPECT_EQ(s.clusterRange, static_cast<int>(std::round(kGrooveML * 0.12)) - s.startLevel);
    EXPECT_EQ(s.closeLevel, static_cast<int>(std::round(kGrooveML * (1 - 2 * 1.6 * 1.6 * M_PI / 64))));

    p = record(0.25, 2, 0.1);
    p.perfoshift = 1.253; // sync, density fraction 0.25, exponent 0.3
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_TRUE(s.sync);
    EXPECT_DOUBLE_EQ(s.densityFraction, 0.25);
    EXPECT_DOUBLE_EQ(s.exponent, 0.3);

    p = record(0.25, 502, 0.1); // hundreds 5 below 10: small-holes setting 4
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.smallHoles, 4);
    EXPECT_DOUBLE_EQ(s.protDist, 2);

    {
        ScopedEnv env("KOVATERM_STOPPROTSMALLHOLES", "0");
        p = record(0.25, 2, 0.1);
        ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
        EXPECT_EQ(s.smallHoles, 0);
    }
    ASSERT_EQ(screen.DecodeGroove(pattern, &p, s), 0);
    EXPECT_EQ(s.smallHoles, 1);
}

TEST(DottavelGroove, ModeOneHoles)
{
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb pattern;
    screenTile(pattern, kGrooveML);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            pattern.Pixel(v, h)->thr = (v + h) % 2 == 0 ? 0 : 200; // holes on the even squares
    wendrill_properties_t p = record(0.25, 2, 0.1);
    ASSERT_EQ(screen.PerfoFlips_new(pattern, &p), 0) << screen.GetErrorBuffer();
    const int start = static_cast<int>((kGrooveML - 1) * 0.25 + 0.5);
    int holes = 0;
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h) {
            const int t = screen.Pixel(v, h)->thr;
            const List l = Get(screen, v, h);
            if ((v + h) % 2 != 0) {
                EXPECT_EQ(l, List{t});
                continue;
            }
            // A hole opens at the start level at the earliest and never before the pixel prints.
            if (l.size() == 1) {
                EXPECT_EQ(l[0], kGrooveML);
                continue;
            }
            ASSERT_EQ(l.size(), 3u);
            EXPECT_EQ(l[0], t);
            EXPECT_GE(l[1], start);
            EXPECT_GT(l[1], t);
            EXPECT_EQ(l[2], kGrooveML);
            ++holes;
        }
    EXPECT_GT(holes, 0);
}

TEST(DottavelGroove, PatternGeometry)
{
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb other;
    ASSERT_EQ(other.Init(3, 4, 0, 1, kGrooveML, 1), 0);
    wendrill_properties_t p = record(0.25, 2, 0.1);
    EXPECT_EQ(screen.PerfoFlips_new(other, &p), -1);
    EXPECT_NE(screen.GetErrorBuffer(true).find("Difference in getA() values for perforation"), std::string::npos);
    EXPECT_FALSE(screen.HasFlips());
    p.perfoexc = -40; // read in its own geometry
    EXPECT_EQ(screen.PerfoFlips_new(other, &p), 0);
    EXPECT_TRUE(screen.HasFlips());
}

TEST(DottavelGroove, SolidOnly)
{
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb pattern;
    ASSERT_EQ(pattern.Init(0, 16, 0, 2, 128, 1), 0); // 64 pixels per dot: 2 levels per pixel
    ASSERT_DOUBLE_EQ(pattern.getLevelsPerPixel(), 2.0);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            pattern.Pixel(v, h)->thr = 50;
    pattern.Pixel(2, 2)->thr = 3;
    screen.Pixel(2, 2)->thr = 120;
    wendrill_properties_t p = record(0.25, 2, -0.05);
    p.hastransition = 0; // only the solid is patterned
    ASSERT_EQ(screen.PerfoFlips_new(pattern, &p), 0);
    EXPECT_EQ(Get(screen, 2, 2), (List{120, kGrooveML - 1, kGrooveML}));
    EXPECT_EQ(Get(screen, 2, 3), List{screen.Pixel(2, 3)->thr});
    Set(screen, 2, 3, {10, kGrooveML});
    ASSERT_EQ(screen.PerforateSolid(-0.05, 0, &pattern), 0);
    EXPECT_EQ(Get(screen, 2, 3), (List{10, kGrooveML - 1})); // no hole: prints from ML - 1
    EXPECT_EQ(Get(screen, 2, 2), (List{120, kGrooveML - 1, kGrooveML}));
}

TEST(DottavelGroove, UpdateFlipsPerforateSolid)
{
    struct Case {
        List in;
        int on;
        int level;
        List out;
    };
    const Case cases[] = {
        {{10, 40, 255}, 1, 256, {10, 40, 255, 255, 256}},
        {{10, 254, 255}, 0, 255, {10}},
        {{10, 200, 255}, 0, 255, {10, 200, 254}},
        {{255}, 0, 255, {254}},
        {{10, 40, 255}, 0, 256, {10, 40, 255}},
        {{256}, 1, 256, {256}},
    };
    for (const Case& c : cases) {
        CMultithresholdSsb tile;
        ASSERT_EQ(tile.Init(0, 1, 0, 1, kGrooveML, 1), 0);
        ASSERT_EQ(tile.AllocateFlips(), 0);
        Set(tile, 0, 0, c.in);
        ASSERT_EQ(tile.UpdateFlips_PerforateSolid(0, 0, c.on, c.level), 0);
        EXPECT_EQ(Get(tile, 0, 0), c.out);
    }
    CMultithresholdSsb tile;
    ASSERT_EQ(tile.Init(0, 1, 0, 1, kGrooveML, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    Set(tile, 0, 0, {10, 20});
    EXPECT_EQ(tile.UpdateFlips_PerforateSolid(0, 0, 1, 256), -1);
    EXPECT_NE(tile.GetErrorBuffer(true).find("nflips even"), std::string::npos);
}

TEST(DottavelGroove, PerforationRange)
{
    CMultithresholdSsb tile;
    screenTile(tile, kGrooveML);
    struct Case {
        double start;
        double prot;
        int startLevel, endLevel, stopLevel;
    };
    const double hp = tile.getHalfPeriod();
    const double lpp = tile.getLevelsPerPixel();
    const Case cases[] = {
        {0.4, 0, static_cast<int>(255 * 0.4 + 0.5), kGrooveML + 10, 0},
        // 0.8530 * 100 is 85.29999...: the second pair of places reads 29.
        {-0.8530, 2, -1, static_cast<int>(std::round(255 * 29 / 100.0)), static_cast<int>(std::round(255 * 85 / 100.0))},
        {-0.3070, 2, -1, static_cast<int>(std::round(255 * 69 / 100.0)), kGrooveML + 1}, // 30.7: 69
        {-0.99995, 2, -1, kGrooveML + 10, 0},
        {-0.0050, 2, -1, static_cast<int>(std::round((hp - 0.5 * 2) * (hp - 0.5 * 2) * M_PI * lpp)), kGrooveML + 1},
        {-0.0100, 2, -1, kGrooveML + 10, 0},
    };
    for (const Case& c : cases) {
        wendrill_properties_t p = record(c.start, c.prot, 0.1);
        int s = 0, e = 0, st = 0;
        ASSERT_EQ(tile.CalculatePerforantionRange(&p, s, e, st), 0);
        EXPECT_EQ(s, c.startLevel) << c.start;
        EXPECT_EQ(e, c.endLevel) << c.start;
        EXPECT_EQ(st, c.stopLevel) << c.start;
    }
}

TEST(DottavelQor, Settings)
{
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb mid;
    screenTile(mid, kGrooveML);
    Ssb shadow;
    screenTile(shadow, kGrooveML);
    CMultithresholdSsb::QorSettings s;

    wendrill_properties_t p = record(0.6, 0, 0.1);
    screen.DecodeQor(&mid, &shadow, &p, s);
    EXPECT_FALSE(s.midtones);
    EXPECT_TRUE(s.shadows);
    p.perfoexc = 98;
    screen.DecodeQor(&mid, &shadow, &p, s);
    EXPECT_FALSE(s.shadows);
    p.perfoexc = -96;
    screen.DecodeQor(&mid, &shadow, &p, s);
    EXPECT_TRUE(s.helio);

    p = record(0.303, 0, 0.1);
    screen.DecodeQor(&mid, nullptr, &p, s);
    EXPECT_TRUE(s.midtones);
    EXPECT_EQ(s.syncM, 3);
    EXPECT_EQ(s.startM, static_cast<int>(0.3 * (kGrooveML - 1) + 0.5));

    p = record(0.45, 0, 0.1);
    p.stop_original_screen = 0.4; // the shadows would start before the midtones
    screen.DecodeQor(&mid, &shadow, &p, s);
    EXPECT_FALSE(s.midtones);
    EXPECT_TRUE(s.shadows);

    p = record(0.3, 0, 0.1);
    p.perfoexc = 0.123;
    screen.DecodeQor(&mid, nullptr, &p, s);
    EXPECT_NEAR(s.protection, 12.3, 1e-9);
    EXPECT_EQ(s.protMode, 3);
    p.perfoshift = 2.015;
    screen.DecodeQor(&mid, nullptr, &p, s);
    EXPECT_EQ(s.passes, 2);
    EXPECT_DOUBLE_EQ(s.protection, 1.0);
    EXPECT_EQ(s.relax, 15);

    p = record(0.2, 0, 0.1);
    screen.DecodeQor(&mid, nullptr, &p, s);
    EXPECT_DOUBLE_EQ(s.scale, 2.0);
}

TEST(DottavelQor, Flips)
{
    // No patterns: every pixel keeps its own threshold.
    CMultithresholdSsb plain;
    screenTile(plain, kGrooveML);
    wendrill_properties_t p = record(0.2, 0, 0.1);
    double scale = 0;
    ASSERT_EQ(plain.PerfoFlips_QOR(nullptr, nullptr, &p, scale), 0);
    EXPECT_DOUBLE_EQ(scale, -1.0);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            EXPECT_EQ(Get(plain, v, h), List{plain.Pixel(v, h)->thr});

    // A midtone pattern that takes every pixel: above the start a pixel prints only at ML; below
    // it the threshold is scaled by 2 (0.3 / 0.15) and the pixel closes at the start.
    p = record(0.3, 0, 0.15);
    CMultithresholdSsb screen;
    screenTile(screen, kGrooveML);
    Ssb mid;
    screenTile(mid, kGrooveML);
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            mid.Pixel(v, h)->thr = 1;
    screen.Pixel(2, 3)->thr = 30;
    ASSERT_EQ(screen.PerfoFlips_QOR(&mid, nullptr, &p, scale), 0);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    const int startM = static_cast<int>(0.3 * (kGrooveML - 1) + 0.5);
    EXPECT_EQ(Get(screen, 2, 3), (List{60, startM, kGrooveML}));
    for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h)
            if (screen.Pixel(v, h)->thr >= startM) {
                EXPECT_EQ(Get(screen, v, h), List{kGrooveML}) << v << "," << h;
            }
}

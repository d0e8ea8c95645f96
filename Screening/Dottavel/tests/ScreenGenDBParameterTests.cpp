// The parameter vector of catalogue records: sections written from screen parameters and read
// back, extended sections, the skip mask, the 64-value limit, PlateCell positions and the texts.
#include <Dottavel/EffectParameters.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <PressCurves/CorvaneCurveParameters.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A record with every effect off, as decoding a vector of zeros gives it.
scrparams plainParams()
{
    scrparams p;
    std::memset(&p, 0, sizeof p);
    p.wendrill.pattern_shape = -1;
    scrinfo_get_default_advanced_parameters(&p.advanced);
    p.quillon.progressive_h = 3;
    p.quillon.dist_h = -7.0;
    p.quillon.progressive_s = 2;
    return p;
}

std::vector<double> head(const screengendatarecord& r, int n)
{
    return std::vector<double>(r.parameters, r.parameters + n);
}

screengendatarecord vectorOf(const std::vector<double>& values)
{
    screengendatarecord r;
    for (size_t i = 0; i < values.size(); ++i)
        r.parameters[i] = values[i];
    return r;
}

} // namespace

TEST(ScreenGenDBParameters, HighlightSectionAndBack)
{
    scrparams p = plainParams();
    p.quillon.mindot = 25;
    p.quillon.microlight_size = 4;
    p.quillon.scafpixels_h = 2;
    p.quillon.sclevel = 500;
    std::strcpy(p.quillon.original_dot, "E");
    screengendatarecord r;
    int tags[64];
    ASSERT_EQ(CScreenGenDB::ScreenParams2ScreenGenDBParameters(&p, CFilter(), &r, tags), 5);
    EXPECT_EQ(head(r, 6), (std::vector<double>{2, 25, 4, 2, 0.5, 0}));
    EXPECT_EQ(std::vector<int>(tags, tags + 6), (std::vector<int>{3, 1, 1, 1, 2, 0}));
    EXPECT_STREQ(r.basicDotCode, "E");

    scrparams back;
    CFilter filter;
    ASSERT_EQ(CScreenGenDB::ScreenGenDBParameters2ScreenParams(&r, &back, filter, 0, 0), 0);
    EXPECT_EQ(back.quillon.mindot, 25);
    EXPECT_EQ(back.quillon.microlight_size, 4);
    EXPECT_EQ(back.quillon.scafpixels_h, 2);
    EXPECT_EQ(back.quillon.sclevel, 500);
    EXPECT_EQ(back.quillon.progressive_h, 3);
    EXPECT_EQ(back.quillon.dist_h, -7.0);
    EXPECT_STREQ(back.quillon.original_dot, "E");
    EXPECT_EQ(back.wendrill.pattern_shape, -1);
    EXPECT_TRUE(filter.IsFilterOff());

    // dist_h 0.0 is not the vector's default -7.0: the section is extended.
    p.quillon.dist_h = 0.0;
    ASSERT_EQ(CScreenGenDB::ScreenParams2ScreenGenDBParameters(&p, CFilter(), &r, nullptr), 10);
    EXPECT_EQ(head(r, 10), (std::vector<double>{102, 25, 4, 2, 0.5, 3, 0.0, 0, 0, 0}));
    ASSERT_EQ(CScreenGenDB::ScreenGenDBParameters2ScreenParams(&r, &back, filter, 0, 0), 0);
    EXPECT_EQ(back.quillon.dist_h, 0.0);
}

TEST(ScreenGenDBParameters, GrooveCellCenterFilterAndSkipMask)
{
    scrparams p = plainParams();
    wendrill_properties_t& w = p.wendrill;
    w.pattern_shape = 1;
    w.pattern_scheme = 0;
    w.start_percentage = 0.5;
    w.solid_pattern_percentage = 0.9;
    w.protection_distance = 3;
    w.approximate_ruling = 150;
    w.approximate_angle = 45;
    w.hastransition = 1;
    w.stop_original_screen = 1.0;
    w.perfoshift = 1.0;
    w.perfoexc = -0.01;
    w.resolution = 4000.0;
    p.cellcenter.ruling_multi = 2;
    p.cellcenter.start_point = 0.25;
    p.cellcenter.end_size = 0.5;
    p.cellcenter.perforate_solid = 1;
    p.cellcenter.end_point = 1.0;
    p.quillon.minhole = 3;
    screengendatarecord r;
    const int n =
        CScreenGenDB::ScreenParams2ScreenGenDBParameters(&p, CFilter(true, false, 100, 200), &r, nullptr);
    ASSERT_EQ(n, 2 + 5 + 9 + 5);
    EXPECT_EQ(head(r, n), (std::vector<double>{51,  3, 3,   2,  0.25, 0.5, 1, 4, 1,   0,  0.5,
                                               0.9, 3, 150, 45, 1,    12,  1, 0, 100, 200}));

    scrparams back;
    CFilter filter;
    ASSERT_EQ(CScreenGenDB::ScreenGenDBParameters2ScreenParams(&r, &back, filter, 0, 0), 0);
    EXPECT_EQ(back.wendrill.perfoexc, -1.0); // stored without extension
    EXPECT_EQ(back.wendrill.resolution, 4000.0);
    EXPECT_EQ(back.wendrill.hastransition, 1);
    EXPECT_EQ(back.cellcenter.start_point, 0.25);
    EXPECT_EQ(back.cellcenter.end_point, 1.0);
    EXPECT_EQ(back.quillon.minhole, 3);
    EXPECT_EQ(back.quillon.progressive_s, 2);
    EXPECT_FALSE(filter.IsFilterOff());
    EXPECT_TRUE(filter.OffsetAngleAllowed());
    EXPECT_FALSE(filter.FlexoAngleAllowed());
    EXPECT_EQ(filter.GetMinRuling(), 100);
    EXPECT_EQ(filter.GetMaxRuling(), 200);

    // Skip mask 2 passes over the highlight sections only.
    const screengendatarecord mixed = vectorOf({2, 25, 4, 2, 0.5, 3, 2, 0.25, 0.5, 1});
    scrparams kept = plainParams();
    kept.quillon.minval = 9;
    kept.quillon.minvalholes = 8;
    ASSERT_EQ(CScreenGenDB::ScreenGenDBParameters2ScreenParams(&mixed, &kept, filter, 2u, 1), 0);
    EXPECT_EQ(kept.quillon.mindot, 0);
    EXPECT_EQ(kept.quillon.minval, 0);
    EXPECT_EQ(kept.quillon.minvalholes, 8);
    EXPECT_EQ(kept.cellcenter.ruling_multi, 2);
}

TEST(ScreenGenDBParameters, EverySectionExtendedIsCutAtASectionBoundary)
{
    scrparams p = plainParams();
    p.quillon.mindot = 1;
    p.quillon.rulingdep = 1;
    p.quillon.minhole = 1;
    p.quillon.rulingdep_s = 1;
    p.cellcenter.ruling_multi = 1;
    p.cellcenter.quanta_end = 0.5;
    p.wendrill.pattern_shape = 0;
    p.wendrill.resolution = 2400;
    p.concentric.ring_thickness_pix = 2;
    p.advanced.output_max_level = 255;
    std::strcpy(p.advanced.curve, "<D50>");
    screengendatarecord r;
    int tags[64];
    testing::internal::CaptureStdout();
    const int n =
        CScreenGenDB::ScreenParams2ScreenGenDBParameters(&p, CFilter(true, true, 90, 200), &r, tags);
    const std::string out = testing::internal::GetCapturedStdout();
    // 102 (10), 151 (6), 103 (8), 104 (13), 1 (5), 11 (14) = 56; the curve section (5) fits, the
    // filter (5) would end at 66.
    EXPECT_EQ(n, 61);
    EXPECT_NE(out.find("WARNING"), std::string::npos) << out;
    EXPECT_EQ(r.parameters[56], 13);
    EXPECT_EQ(tags[56], 3);
    EXPECT_EQ(r.parameters[57], 'D');
    EXPECT_EQ(r.parameters[58], 50);
    EXPECT_EQ(r.parameters[61], 0.0);

    scrparams back;
    CFilter filter;
    ASSERT_EQ(CScreenGenDB::ScreenGenDBParameters2ScreenParams(&r, &back, filter, 0, 0), 0);
    CorvaneCurveParameters curve(5.0, 85.0);
    ASSERT_EQ(curve.ParseName("<D50>"), 0);
    EXPECT_EQ(std::string(back.advanced.curve), curve.toString());
    EXPECT_EQ(back.advanced.output_max_level, 255);
    EXPECT_EQ(back.wendrill.resolution, 2400);
    EXPECT_EQ(back.cellcenter.quanta_end, 0.5);
    EXPECT_EQ(back.concentric.ring_thickness_pix, 2);
    EXPECT_TRUE(filter.IsFilterOff());
}

TEST(ScreenGenDBParameters, PlateCellPositionsFollowTheSortedListing)
{
    TestSupport::TempDir patterns;
    for (const char* name : {"platecell_A.csb", "PlateCell_b.csb"})
        TestSupport::writeFile(patterns / name, "x");
    setenv("KOVATERM_PLATECELLPATTERNS", patterns.path().string().c_str(), 1);
    scrparams p = plainParams();
    std::strcpy(p.platecell.pattern, "PLATECELL_A.CSB");
    p.platecell.pattern_shift = 2;
    p.platecell.pattern_threshold = 0.75;
    screengendatarecord r;
    ASSERT_EQ(CScreenGenDB::ScreenParams2ScreenGenDBParameters(&p, CFilter(), &r, nullptr), 4);
    EXPECT_EQ(head(r, 4), (std::vector<double>{5, 1, 2, 0.75})); // "PlateCell_b.csb" sorts first
    scrparams back;
    CFilter filter;
    CScreenGenDB::ScreenGenDBParameters2ScreenParams(&r, &back, filter, 0, 0);
    EXPECT_STREQ(back.platecell.pattern, "platecell_A.csb");
    EXPECT_EQ(back.platecell.pattern_shift, 2);

    const screengendatarecord missing = vectorOf({5, 7, 0, 0.5});
    testing::internal::CaptureStdout();
    CScreenGenDB::ScreenGenDBParameters2ScreenParams(&missing, &back, filter, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: No PlateCell pattern at position 7\n");
    EXPECT_STREQ(back.platecell.pattern, "");
    unsetenv("KOVATERM_PLATECELLPATTERNS");
}

TEST(ScreenGenDBParameters, Texts)
{
    const struct {
        std::vector<double> values;
        const char* brief;
        const char* detailed;
    } cases[] = {
        {{2, 25, 4, 2, 0.5, 3, 2, 0.25, 0.5, 1, 12, 1, 0, 100, 200},
         "Enhanced Highlights\nEnhanced Shadows and Solids\nUses screen range filter\n",
         "(QT) TP=25, EP=4, SD=2, Bump=50.0\n(CC) FREQ=2, SP=25.0%, ES=0.500, SOLID=1\n"
         "(Filter) Angles Offset=1 Flexo=0, Ruling Range = 100.0 ... 200.0 (LPI at 4000PPI)\n"},
        {{104, 1, 0, 0.5, 0.9, 3, 150, 45, 0, 0.8, 1.5, -1, 2400},
         "Enhanced Solids\n",
         "(WDV) DOT=1, SCH=0, SP=50.0%, ES=0.900,\n\t PROT=3.0, RUL=150, ANG=45, TRAN=0\n"
         "(WDV) Extra: EP=80.0%, SH=1.5%, EXC=-1.0, RES=2400.0\n"},
        {{151, 4, 3, -2.5, 1, 6, 1, 2.5, 1.5, 7, 1, 13, 68, 50, 0.05, 0.95},
         "Enhanced Highlights\nConcentric Screen\nUses Curve: Family=D, Midpoint=50, Minimum=0.05000, "
         "Maximum=0.95000\n",
         "(CV) TP=4\n(QT) Extra: TransType=3, Repos=-2.5, RulingDep.=1, Support=6\n"
         "(Concentric) R=2.5, S=1.5, G=7, PA=1\nUses Curve: Family=D, Midpoint=50, Minimum=0.05000, "
         "Maximum=0.95000\n"},
        {{11, 1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 1, 5, -1},
         "Uses advanced parameters\n",
         "(Advanced) C45=1, D45=2.0, chain=0, copyCompl=(0,1),\n\t PHa=0, tileSizeLmts=(0,0,0,0), "
         "arfault(1.0, 5.0), "
         "maxlvl=-1\n"},
    };
    for (const auto& c : cases) {
        const screengendatarecord r = vectorOf(c.values);
        CFilter filter;
        std::string text;
        CScreenGenDB::ScreenGenDBParametersInfo(r, filter, 0, text);
        EXPECT_EQ(text, c.brief);
        CScreenGenDB::ScreenGenDBParametersInfo(r, filter, 1, text);
        EXPECT_EQ(text, c.detailed);
    }
    // A code outside the table is reported and the walk goes on with the next value.
    const screengendatarecord odd = vectorOf({77, 2, 25, 4, 2, 0.5});
    CFilter filter;
    std::string text;
    testing::internal::CaptureStdout();
    CScreenGenDB::ScreenGenDBParametersInfo(odd, filter, 0, text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INVALID Parameter Type\n");
    EXPECT_EQ(text, "Enhanced Highlights\n");
}

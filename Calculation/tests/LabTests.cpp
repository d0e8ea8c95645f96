// Lab values: equality, texts, XYZ on D50, frame shifts, DeltaE against LittleCMS and SCTV.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CLab.h>

using namespace CorvaneCalculator;

namespace {

TEST(BrimtalLab, ToleranceEquality)
{
    EXPECT_EQ(CVCALC_CLab(50, 10, -5), CVCALC_CLab(50.005, 10.005, -5.005));
    EXPECT_NE(CVCALC_CLab(50, 10, -5), CVCALC_CLab(50.0, 10.0, -4.98));
    EXPECT_NE(CVCALC_CLab(50, 10, -5), CVCALC_CLab(50.02, 10, -5));
    EXPECT_TRUE(CVCALC_CLab(0.009, -0.009, 0).IsEmpty());
    EXPECT_FALSE(CVCALC_CLab(0.01, 0, 0).IsEmpty());
    EXPECT_TRUE(CVCALC_CLab().IsEmpty());
}

struct TextCase {
    const char* text;
    double L, a, b;
    int setResult;
    double setL, setA, setB; // after SetLab on (1, 2, 3)
};

TEST(BrimtalLab, FromTextLocale)
{
    const TextCase cases[] = {
        {"50 10", 50, 10, 0, -1, 50, 10, 3},
        {"50.5 -10.25 3e1", 50.5, -10.25, 30, 0, 50.5, -10.25, 30},
        {"  7\t8\n9 extra", 7, 8, 9, 0, 7, 8, 9},
        {"50,5 1 2", 50, 0, 0, -1, 50, 2, 3},
        {"", 0, 0, 0, -1, 1, 2, 3},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CVCALC_CLab lab(c.text);
        EXPECT_DOUBLE_EQ(lab.L, c.L);
        EXPECT_DOUBLE_EQ(lab.a, c.a);
        EXPECT_DOUBLE_EQ(lab.b, c.b);
        CVCALC_CLab set(1, 2, 3);
        EXPECT_EQ(set.SetLab(c.text), c.setResult);
        EXPECT_DOUBLE_EQ(set.L, c.setL);
        EXPECT_DOUBLE_EQ(set.a, c.setA);
        EXPECT_DOUBLE_EQ(set.b, c.setB);
    }
}

TEST(BrimtalLab, ToStringLocale)
{
    EXPECT_EQ(CVCALC_CLab(50.25, -10.04, 3.06).toString(), "50.2 -10.0 3.1");
    // At most 38 characters.
    EXPECT_EQ(CVCALC_CLab(1e30, 1e30, 1e30).toString().size(), 38u);
}

TEST(BrimtalLab, ToXYZOnD50)
{
    const double* white = CVCALC_CLab(100, 0, 0).toXYZ();
    EXPECT_NEAR(white[0], 96.422, 1e-9);
    EXPECT_NEAR(white[1], 100.0, 1e-9);
    EXPECT_NEAR(white[2], 82.52, 1e-9);
    const double* black = CVCALC_CLab(0, 0, 0).toXYZ();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(black[i], 0.0, 1e-12);

    // Against LittleCMS on the same white, both branches of the cube root.
    const cmsCIEXYZ d50 = {0.96422, 1.0, 0.8252};
    const double labs[][3] = {{50, 20, -30}, {5, 3, -2}, {95, -1, 2}, {20, 60, 80}, {2, -10, 10}};
    for (const auto& l : labs) {
        const cmsCIELab in = {l[0], l[1], l[2]};
        cmsCIEXYZ expected;
        cmsLab2XYZ(&d50, &expected, &in);
        const double* xyz = CVCALC_CLab(l[0], l[1], l[2]).toXYZ();
        EXPECT_NEAR(xyz[0], expected.X * 100, 1e-9);
        EXPECT_NEAR(xyz[1], expected.Y * 100, 1e-9);
        EXPECT_NEAR(xyz[2], expected.Z * 100, 1e-9);
    }
    const double custom[3] = {95.047, 100.0, 108.883};
    EXPECT_NEAR(CVCALC_CLab(100, 0, 0).toXYZ(custom)[2], 108.883, 1e-9);
}

TEST(BrimtalLab, ScaleLab)
{
    const CVCALC_CLab a0(10, 1, 2), a1(30, 5, 6), b0(20, -1, 0), b1(60, 3, 10);
    CVCALC_CLab v(15, 2, 3);
    v.scaleLab(0.0, a0, a1, b0, b1);
    EXPECT_DOUBLE_EQ(v.L, 15 - 10 + 20);
    EXPECT_DOUBLE_EQ(v.a, 2 - 1 - 1);
    CVCALC_CLab w(15, 2, 3);
    w.scaleLab(0.5, a0, a1, a0, a1);
    EXPECT_DOUBLE_EQ(w.L, 15);
    EXPECT_DOUBLE_EQ(w.b, 3);
    CVCALC_CLab u(0, 0, 0);
    u.scaleLab(0.5, a0, a1, b0, b1);
    EXPECT_DOUBLE_EQ(u.L, -(10 + 10) + (20 + 20));
    EXPECT_DOUBLE_EQ(u.b, -(2 + 2) + (0 + 5));
}

double lcmsDeltaE(int function, const cmsCIELab& x, const cmsCIELab& y)
{
    switch (function) {
    case 0:
        return cmsDeltaE(&x, &y);
    case 1: {
        // LittleCMS's cmsCIE94DeltaE weighs by the geometric mean of both chromas with its own
        // constants; CIE 1994 with graphic-arts weights takes the first colour as reference.
        const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
        const double dL = x.L - y.L, dC = c1 - c2;
        const double dH2 = std::max(0.0, (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b) - dC * dC);
        const double sc = 1.0 + 0.045 * c1, sh = 1.0 + 0.015 * c1;
        return std::sqrt(dL * dL + dC * dC / (sc * sc) + dH2 / (sh * sh));
    }
    case 2:
        return cmsCIE2000DeltaE(&x, &y, 1, 1, 1);
    case 3:
        return cmsCMCdeltaE(&x, &y, 1, 1);
    default:
        return cmsCMCdeltaE(&x, &y, 2, 1);
    }
}

TEST(BrimtalLab, DeltaEAgainstLittleCMS)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> lightness(0.0, 100.0);
    std::uniform_real_distribution<double> chroma(-100.0, 100.0);
    for (int i = 0; i < 2000; ++i) {
        const CVCALC_CLab x(lightness(random), chroma(random), chroma(random));
        // Half the pairs close together, where the formulas differ most from CIE 1976.
        const double spread = i % 2 ? 1.0 : 0.05;
        const CVCALC_CLab y(std::clamp(x.L + spread * chroma(random) * 0.3, 0.0, 100.0),
                            x.a + spread * chroma(random), x.b + spread * chroma(random));
        const cmsCIELab lx = {x.L, x.a, x.b};
        const cmsCIELab ly = {y.L, y.a, y.b};
        for (int f = 0; f < 5; ++f) {
            const double ours =
                CMSWrapper::calcDeltaE(static_cast<CMSWrapper::DeltaEDifferenceFunction>(f), x, y);
            const double theirs = lcmsDeltaE(f, lx, ly);
            ASSERT_NEAR(ours, theirs, 1e-6 + 1e-6 * theirs)
                << "function " << f << " pair " << i << ": " << x.toString() << " / " << y.toString();
        }
        ASSERT_NEAR(x.CalcDeltaE(y), cmsDeltaE(&lx, &ly), 1e-9);
        ASSERT_NEAR(x.CalcDeltaE(CVCALC_CLab::eDeltaE_2000, y), cmsCIE2000DeltaE(&lx, &ly, 1, 1, 1), 1e-6);
    }
}

TEST(BrimtalLab, DeltaEEdgeCases)
{
    const CVCALC_CLab x(50, 10, 10), y(60, -5, 3);
    EXPECT_EQ(CMSWrapper::calcDeltaE(static_cast<CMSWrapper::DeltaEDifferenceFunction>(5), x, y), 0.0);
    EXPECT_EQ(CMSWrapper::calcDeltaE(static_cast<CMSWrapper::DeltaEDifferenceFunction>(-1), x, y), 0.0);
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(CMSWrapper::calcDeltaE(static_cast<CMSWrapper::DeltaEDifferenceFunction>(f), x, x), 0.0);
}

TEST(BrimtalLab, SCTVAgainstHandComputedExample)
{
    // Paper, solid and the 50 % tint of the demo cyan. ISO 20654's coordinates V = 116 f - 16 of
    // the CIELAB f-values are (L + 116 a / 500, L, L - 116 b / 200): paper (95, 95, 96.16),
    // solid (46.416, 55, 84), tint (71.79664, 75.62, 91.106). The distances to paper are
    // 30.651643 (tint) and 64.095793 (solid), so the SCTV fraction is 0.478216.
    const CVCALC_CLab paper(95, 0, -2), solid(55, -37, -50), tint(75.62, -16.48, -26.7);
    const double ofTint = tint.CalcCTV(paper);
    const double ofSolid = solid.CalcCTV(paper);
    ASSERT_GT(ofSolid, 0.0);
    EXPECT_NEAR(ofTint / ofSolid, 0.478216149, 1e-6);
    EXPECT_EQ(paper.CalcCTV(paper), 0.0);
    EXPECT_GE(CMSWrapper::calcCTV(CVCALC_CLab(40, 30, 20), paper), 0.0);
    // Grows with the difference.
    EXPECT_LT(CVCALC_CLab(90, -4, -8).CalcCTV(paper), tint.CalcCTV(paper));
}

} // namespace

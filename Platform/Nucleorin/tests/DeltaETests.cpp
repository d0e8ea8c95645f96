// Colour differences: the published CIEDE2000 test pairs of Sharma, Wu and Dalal (2005), and
// the other formulas against LittleCMS.
#include <gtest/gtest.h>

#include <Nucleorin/TLabSpace.h>

#include <lcms2.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Pair {
    double a[3], b[3], de2000;
};

const Pair kSharma[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

class NucleorinCiede2000Test : public ::testing::TestWithParam<Pair> {};

TEST_P(NucleorinCiede2000Test, ReproducesPublishedValue)
{
    const Pair& p = GetParam();
    EXPECT_NEAR(TLabSpace::CalcDeltaE(p.a, p.b, kDeltaE2000), p.de2000, 1e-4);
    EXPECT_NEAR(TLabSpace::CalcDeltaE(p.b, p.a, kDeltaE2000), p.de2000, 1e-4); // symmetric
    const double s = TLabSpace::CalcSquareDeltaEConvertedStatic(p.a, p.b, kDeltaE2000);
    EXPECT_NEAR(std::sqrt(s), p.de2000, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Sharma, NucleorinCiede2000Test, ::testing::ValuesIn(kSharma));

cmsCIELab lab(const double* v)
{
    return cmsCIELab{v[0], v[1], v[2]};
}

TEST(NucleorinDeltaE, OtherFormulasAgreeWithLittleCms)
{
    for (const Pair& p : kSharma) {
        const cmsCIELab a = lab(p.a), b = lab(p.b);
        EXPECT_NEAR(TLabSpace::CalcDeltaE(p.a, p.b, kDeltaE76), cmsDeltaE(&a, &b), 1e-9);
        EXPECT_NEAR(TLabSpace::CalcDeltaE(p.a, p.b, kDeltaECMC11), cmsCMCdeltaE(&a, &b, 1.0, 1.0), 1e-9);
        EXPECT_NEAR(TLabSpace::CalcDeltaE(p.a, p.b, kDeltaECMC21), cmsCMCdeltaE(&a, &b, 2.0, 1.0), 1e-9);
        EXPECT_NEAR(TLabSpace::CalcDeltaE(p.a, p.b, kDeltaE2000), cmsCIE2000DeltaE(&a, &b, 1, 1, 1), 1e-4);
    }
}

TEST(NucleorinDeltaE, Cie94ByHand)
{
    // Reference (50, 30, 40): C1 = 50, SC = 1 + 0.045 * 50 = 3.25, SH = 1 + 0.015 * 50 = 1.75.
    const double a[3] = {50, 30, 40}, b[3] = {52, 30, 36};
    const double dc = 50.0 - std::hypot(30.0, 36.0);
    const double dh2 = 16.0 - dc * dc;
    const double expected = 4.0 + (dc / 3.25) * (dc / 3.25) + dh2 / (1.75 * 1.75);
    EXPECT_NEAR(TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, kDeltaE94), expected, 1e-12);
}

TEST(NucleorinDeltaE, UnknownFunctionAndIdentity)
{
    const double a[3] = {50, 10, -10};
    EXPECT_EQ(TLabSpace::CalcSquareDeltaEConvertedStatic(a, a, 5), 0.0);
    EXPECT_EQ(TLabSpace::CalcSquareDeltaEConvertedStatic(a, a, -1), 0.0);
    for (int f = 0; f < kDeltaEFunctionCount; ++f)
        EXPECT_EQ(TLabSpace::CalcSquareDeltaEConvertedStatic(a, a, f), 0.0) << f;
    int count = 0;
    EXPECT_STREQ(TLabSpace::GetDifferenceFunctionList(&count)[2], "CIEDE2000");
    EXPECT_EQ(count, 5);
}

TEST(NucleorinSctv, ToneValueFractions)
{
    const double paper[3] = {95, 0, -2}, solid[3] = {55, -37, -50};
    EXPECT_DOUBLE_EQ(TLabSpace::CalcSCTV(paper, paper, solid), 0.0);
    EXPECT_DOUBLE_EQ(TLabSpace::CalcSCTV(solid, paper, solid), 1.0);
    // The tint distance over the solid distance is the fraction.
    const double tint[3] = {75, -18, -26};
    const double fraction = TLabSpace::CalcSCTV(tint, paper, solid);
    EXPECT_GT(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    EXPECT_NEAR(TLabSpace::CalcSCTV(tint, paper, nullptr) / TLabSpace::CalcSCTV(solid, paper, nullptr),
                fraction, 1e-12);
    // Grows with the difference.
    const double nearer[3] = {85, -9, -13};
    EXPECT_LT(TLabSpace::CalcSCTV(nearer, paper, solid), fraction);
    EXPECT_EQ(TLabSpace::CalcSCTV(tint, paper, paper), 0.0);
    EXPECT_EQ(TLabSpace::CalcSCTV(nullptr, paper, solid), 0.0);
}

// ISO 20654 from its own definition: V = 116 f(T/Tn) - 16 for each tristimulus value, and the
// tone value as the distance of tint to paper over the distance of solid to paper.
double StandardSctvDistance(const double* xyz, const double* paperXyz, const double* white)
{
    auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double v = 116.0 * f(xyz[c] / white[c]) - 16.0;
        const double vp = 116.0 * f(paperXyz[c] / white[c]) - 16.0;
        sum += (v - vp) * (v - vp);
    }
    return std::sqrt(sum);
}

TEST(NucleorinSctv, HandWorkedBlackTint)
{
    // Paper, 60 % and solid black of FOGRA39L. V = (L* + 116 a*/500, L*, L* - 116 b*/200):
    // paper (95, 95, 96.16), tint (54.14, 54.14, 54.7026), solid (16, 16, 16); the distances
    // are sqrt(40.86^2 + 40.86^2 + 41.4574^2) = 71.1182 and sqrt(79^2 + 79^2 + 80.16^2) = 137.5050.
    const double paper[3] = {95.00, 0.00, -2.00}, tint[3] = {54.14, 0.00, -0.97}, solid[3] = {16.00, 0.00, 0.00};
    EXPECT_NEAR(TLabSpace::CalcSCTV(tint, paper, nullptr), 71.1182, 1e-4);
    EXPECT_NEAR(TLabSpace::CalcSCTV(solid, paper, nullptr), 137.5050, 1e-4);
    EXPECT_NEAR(100.0 * TLabSpace::CalcSCTV(tint, paper, solid), 51.7204, 1e-4);
}

TEST(NucleorinSctv, RampsOfFogra39FollowTheStandard)
{
    const char* path = "/usr/share/color/icc/FOGRA39L.ti3";
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path);
    ASSERT_NE(it8, nullptr) << path;
    const double white[3] = {96.42, 100.0, 82.49};
    cmsCIEXYZ d50 = {white[0] / 100.0, white[1] / 100.0, white[2] / 100.0};
    auto xyzOf = [&](int set, double* xyz) {
        xyz[0] = cmsIT8GetDataRowColDbl(it8, set, 5);
        xyz[1] = cmsIT8GetDataRowColDbl(it8, set, 6);
        xyz[2] = cmsIT8GetDataRowColDbl(it8, set, 7);
    };
    auto labOf = [&](const double* xyz, double* lab) {
        cmsCIEXYZ scaled = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
        cmsCIELab out;
        cmsXYZ2Lab(&d50, &out, &scaled);
        lab[0] = out.L;
        lab[1] = out.a;
        lab[2] = out.b;
    };
    const int sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS") > 0
                         ? static_cast<int>(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS")) : 0;
    double paperXyz[3] = {0, 0, 0};
    xyzOf(0, paperXyz);
    double paperLab[3];
    labOf(paperXyz, paperLab);
    int checked = 0;
    // Each single-ink ramp against its own solid.
    for (int ink = 1; ink <= 4; ++ink) {
        double solidXyz[3] = {0, 0, 0};
        std::vector<std::pair<double, std::array<double, 3>>> ramp;
        for (int set = 0; set < sets; ++set) {
            bool single = true;
            for (int other = 1; other <= 4; ++other)
                if (other != ink && cmsIT8GetDataRowColDbl(it8, set, other) != 0.0)
                    single = false;
            const double tone = cmsIT8GetDataRowColDbl(it8, set, ink);
            if (!single || tone == 0.0)
                continue;
            std::array<double, 3> xyz;
            xyzOf(set, xyz.data());
            if (tone == 100.0)
                std::copy(xyz.begin(), xyz.end(), solidXyz);
            ramp.emplace_back(tone, xyz);
        }
        ASSERT_GT(solidXyz[1], 0.0) << ink;
        double solidLab[3];
        labOf(solidXyz, solidLab);
        const double solidDistance = StandardSctvDistance(solidXyz, paperXyz, white);
        for (const auto& [tone, xyz] : ramp) {
            double lab[3];
            labOf(xyz.data(), lab);
            const double expected = StandardSctvDistance(xyz.data(), paperXyz, white) / solidDistance;
            EXPECT_NEAR(TLabSpace::CalcSCTV(lab, paperLab, solidLab), expected, 1e-9) << ink << " " << tone;
            EXPECT_NEAR(TLabSpace::CalcSCTV(lab, paperLab, nullptr),
                        StandardSctvDistance(xyz.data(), paperXyz, white), 1e-9) << ink << " " << tone;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
    cmsIT8Free(it8);
}

TEST(NucleorinLabSpace, XyzLabRoundTripAndD50Default)
{
    const TLabSpace d50;
    double xyz[3], lab[3];
    const double white[3] = {100, 0, 0};
    ASSERT_EQ(d50.LabToXYZ(white, xyz), 0);
    EXPECT_NEAR(xyz[0], 96.422, 1e-9);
    EXPECT_NEAR(xyz[2], 82.521, 1e-9);
    for (const double* v : {kSharma[16].b, kSharma[32].a, kSharma[33].b}) {
        ASSERT_EQ(d50.LabToXYZ(v, xyz), 0);
        ASSERT_EQ(d50.XYZToLab(xyz, lab), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lab[c], v[c], 1e-9);
        cmsCIEXYZ x{xyz[0] / 100, xyz[1] / 100, xyz[2] / 100};
        cmsCIEXYZ w{0.96422, 1.0, 0.82521};
        cmsCIELab l;
        cmsXYZ2Lab(&w, &l, &x);
        EXPECT_NEAR(l.L, v[0], 1e-6);
        EXPECT_NEAR(l.b, v[2], 1e-6);
    }
    const double badWhite[3] = {0, 100, 100};
    EXPECT_NE(TLabSpace(badWhite).GetError(), 0);
}

} // namespace

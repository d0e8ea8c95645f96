// Colour samples: validity, dot area rules, averaging and texts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CColorSample.h>

using namespace CorvaneCalculator;

namespace {

using Sample = CVCALC_CColorSample;

// A sample with one density channel set on all four densities' positions.
Sample withDensities(const CVCALC_CLab& lab, int channel, double density, bool spectral = true, int count = 1)
{
    const double xyz[3] = {lab.toXYZ()[0], lab.toXYZ()[1], lab.toXYZ()[2]};
    const double densities[4] = {density, density, density, density};
    Sample s;
    s.setSampleWithNoPaperInfo(lab, xyz, channel, densities, spectral, count);
    return s;
}

Sample withXYZ(const double* xyz, int channel)
{
    const CVCALC_CLab lab(50, 0, 0);
    const double densities[4] = {0.5, 0.5, 0.5, 0.5};
    Sample s;
    s.setSampleWithNoPaperInfo(lab, xyz, channel, densities, false, 1);
    return s;
}

TEST(BrimtalColorSample, NewSampleIsInvalid)
{
    Sample s;
    EXPECT_EQ(s.getNumMeasurements(), 0);
    EXPECT_EQ(s.getDensityFilterIndex(), -1);
    EXPECT_EQ(s.getDotArea(), -1.0);
    EXPECT_EQ(s.getDensity(-1), -1.0);
    EXPECT_EQ(s.getDensity(7), -1.0);
    EXPECT_EQ(s.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), &s, &s), -1);
    EXPECT_EQ(s.toStringTable(Sample::kFormatMaskDotArea), "Invalid sample<td>--</td>");
}

TEST(BrimtalColorSample, PaperWithoutSolid)
{
    const Sample paper = withDensities(CVCALC_CLab(95, 0, -2), 1, 0.0);
    Sample tint = withDensities(CVCALC_CLab(70, 30, -5), 1, 0.4);
    EXPECT_EQ(tint.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), &paper, nullptr), 0);
    EXPECT_NEAR(tint.getDeltaE_P(), std::sqrt(25.0 * 25 + 30 * 30 + 3 * 3), 1e-9);
    EXPECT_GT(tint.getCTV_P(), 0.0);
    EXPECT_EQ(tint.getDotArea(), -1.0);
    EXPECT_EQ(tint.getDeltaE_PS(), -1.0);
    EXPECT_EQ(tint.getCTV_PS(), -1.0);
    EXPECT_EQ(tint.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), nullptr, nullptr), 0);
    EXPECT_EQ(tint.getDeltaE_P(), -1.0);
}

struct DotAreaCase {
    const char* name;
    double paper;
    double tint;
    double solid;
    int solidChannel;
    bool sameSpectral;
    double expected;
};

TEST(BrimtalColorSample, MurrayDaviesDotArea)
{
    const double md = (1 - std::pow(10, -0.4)) / (1 - std::pow(10, -1.0));
    const DotAreaCase cases[] = {
        {"worked example", 0.10, 0.50, 1.10, 1, true, md},
        {"solid not denser", 0.50, 0.50, 0.50, 1, true, -1.0},
        {"solid lighter", 0.50, 0.40, 0.30, 1, true, -1.0},
        {"solid without channel", 0.10, 0.50, 1.10, -1, true, -1.0},
        {"spectral flags differ", 0.10, 0.50, 1.10, 1, false, -1.0},
    };
    for (const DotAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Sample paper = withDensities(CVCALC_CLab(95, 0, -2), 1, c.paper);
        const Sample solid = withDensities(CVCALC_CLab(48, 74, -3), c.solidChannel, c.solid);
        Sample tint = withDensities(CVCALC_CLab(70, 30, -5), 2, c.tint, c.sameSpectral);
        EXPECT_EQ(tint.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), &paper, &solid), 0);
        EXPECT_NEAR(tint.getDotArea(), c.expected, 1e-4);
        EXPECT_EQ(tint.getDensityFilterIndex(), c.sameSpectral ? c.solidChannel : 2);
        // The DeltaE values do not depend on the densities.
        EXPECT_GT(tint.getDeltaE_P(), 0.0);
        EXPECT_GT(tint.getDeltaE_PS(), 0.0);
        EXPECT_LT(tint.getDeltaE_PS(), 1.0);
        EXPECT_GT(tint.getCTV_PS(), 0.0);
    }
    EXPECT_NEAR(md, 0.6688, 1e-4);
}

TEST(BrimtalColorSample, CyanWithoutSpectrumUsesXMinusZ)
{
    const double paperXYZ[3] = {84.48, 87.62, 74.57};
    const double tintXYZ[3] = {41.81, 49.28, 64.94};
    const double solidXYZ[3] = {15.02, 22.93, 52.85};
    const Sample paper = withXYZ(paperXYZ, 0);
    const Sample solid = withXYZ(solidXYZ, 0);
    Sample tint = withXYZ(tintXYZ, 0);
    ASSERT_EQ(tint.calculateRelativeToPaperAndSolid(CVCALC_CInk::CyanInk(), &paper, &solid), 0);
    const double qp = 84.48 - 0.55 * 74.57, qt = 41.81 - 0.55 * 64.94, qs = 15.02 - 0.55 * 52.85;
    EXPECT_NEAR(tint.getDotArea(), (qt - qp) / (qs - qp), 1e-12);
    EXPECT_DOUBLE_EQ(CMSWrapper::kZ_Corr_For_XDensityConversion, 0.55);

    // Magenta without a spectrum: Murray-Davies on the solid's channel, densities as given.
    Sample magenta = withXYZ(tintXYZ, 0);
    ASSERT_EQ(magenta.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), &paper, &solid), 0);
    EXPECT_EQ(magenta.getDotArea(), -1.0); // all three densities 0.5: solid not denser than paper

    // Paper and solid of the same X - 0.55 Z give no dot area.
    Sample flat = withXYZ(tintXYZ, 0);
    ASSERT_EQ(flat.calculateRelativeToPaperAndSolid(CVCALC_CInk::CyanInk(), &paper, &paper), 0);
    EXPECT_EQ(flat.getDotArea(), -1.0);
}

TEST(BrimtalColorSample, MagentaWithoutSpectrumUsesYDensity)
{
    const CVCALC_CLab lab(60, 40, 0);
    const double xyz[3] = {40, 30, 30};
    const double paperD[4] = {0.0, 0.0, 0.0, 0.0};
    const double tintD[4] = {0.2, 0.45, 0.1, 0.45};
    const double solidD[4] = {0.3, 1.4, 0.2, 1.4};
    Sample paper, tint, solid;
    paper.setSampleWithNoPaperInfo(CVCALC_CLab(95, 0, -2), xyz, 3, paperD, false, 1);
    tint.setSampleWithNoPaperInfo(lab, xyz, 1, tintD, false, 1);
    solid.setSampleWithNoPaperInfo(CVCALC_CLab(48, 74, -3), xyz, 1, solidD, false, 1);
    ASSERT_EQ(tint.calculateRelativeToPaperAndSolid(CVCALC_CInk::MagentaInk(), &paper, &solid), 0);
    EXPECT_NEAR(tint.getDotArea(), (1 - std::pow(10, -0.45)) / (1 - std::pow(10, -1.4)), 1e-12);
}

TEST(BrimtalColorSample, AveragingMeasurements)
{
    const double xyz1[3] = {30, 30, 30};
    const double xyz2[3] = {60, 60, 60};
    const double d1[4] = {0.3, 0.3, 0.3, 0.3};
    const double d2[4] = {0.6, 0.6, 0.6, 0.6};
    Sample one;
    one.setFullSample(CVCALC_CLab(60, 3, 3), xyz1, 1, d1, 0.60, 6.0, 0.6, 3.0, 0.3, false, 1);
    Sample two;
    two.setFullSample(CVCALC_CLab(30, 0, 0), xyz2, 2, d2, 0.30, 3.0, -1.0, 6.0, 0.6, true, 2);
    Sample sum = one;
    sum.addSample(two);
    EXPECT_EQ(sum.getNumMeasurements(), 3);
    EXPECT_NEAR(sum.getDotArea(), 0.40, 1e-12);
    EXPECT_NEAR(sum.getDeltaE_P(), 4.0, 1e-12);
    EXPECT_EQ(sum.getDeltaE_PS(), -1.0);
    EXPECT_NEAR(sum.getCTV_PS(), 0.5, 1e-12);
    EXPECT_NEAR(sum.getLab().L, 40.0, 1e-12);
    EXPECT_NEAR(sum.getXYZ()[0], 50.0, 1e-12);
    // The densities are the spectral reading's alone: one is tristimulus (the table below).
    EXPECT_NEAR(sum.getDensity(1), 0.6, 1e-12);
    EXPECT_EQ(sum.getDensityFilterIndex(), 2);
    EXPECT_TRUE(sum.hasSpectralData());
    EXPECT_EQ(sum.toStringLabel(Sample::kFormatMaskRelative).substr(sum.toStringLabel(0x400).size() - 8),
              " (sam:3)");

    // An empty sample becomes the other one; an invalid other changes nothing.
    Sample empty;
    empty.addSample(two);
    EXPECT_EQ(empty.getNumMeasurements(), 2);
    EXPECT_EQ(empty.getDensityFilterIndex(), 2);
    EXPECT_DOUBLE_EQ(empty.getDotArea(), 0.30);
    empty.addSample(Sample());
    EXPECT_EQ(empty.getNumMeasurements(), 2);

    // Two samples without a density channel give none.
    Sample noChannel;
    noChannel.setSampleWithNoPaperInfo(CVCALC_CLab(60, 3, 3), xyz1, -1, d1, false, 1);
    const Sample alsoNoChannel = noChannel;
    noChannel.addSample(alsoNoChannel);
    EXPECT_EQ(noChannel.getDensityFilterIndex(), -1);
    EXPECT_EQ(noChannel.getDensity(0), -1.0);
    EXPECT_EQ(noChannel.getNumMeasurements(), 2);
}

// Readings of one patch added in every order: the densities are the count-weighted mean over
// the readings of one kind only, the spectral ones where any reading is spectral, else the
// tristimulus ones; readings of the other kind or without a density channel add their colour
// and count but no density, and a density marked unknown (-1) leaves the mean unknown. The mean
// and the kind are worked out here from the readings.
TEST(BrimtalColorSample, DensitiesAveragedOverReadingsOfOneKind)
{
    struct Reading {
        char name;
        int channel; // -1: no density channel
        bool spectral;
        double density;
        int count;
        double L;
    };
    const Reading statusT{'T', 0, true, 1.6102, 1, 55.0};
    const Reading statusT2{'U', 0, true, 1.5, 2, 56.0};
    const Reading tristimulus{'X', 0, false, 0.9108, 1, 54.0};
    const Reading tristimulus2{'Y', 3, false, 0.8, 3, 57.0};
    const Reading none{'N', -1, false, 0.3, 1, 58.0};
    const Reading unknown{'Z', 0, false, -1.0, 1, 20.0};
    const std::vector<std::vector<Reading>> sets{
        {statusT, tristimulus},         {statusT, statusT2, tristimulus},
        {tristimulus, tristimulus2},    {none, tristimulus},
        {none, statusT, tristimulus2},  {statusT, statusT2, tristimulus, none},
        {tristimulus2, statusT2, none}, {tristimulus, unknown},
        {statusT, unknown, none},
    };
    for (std::vector<Reading> set : sets) {
        std::sort(set.begin(), set.end(), [](const Reading& a, const Reading& b) { return a.name < b.name; });
        do {
            std::string order;
            for (const Reading& r : set)
                order += r.name;
            SCOPED_TRACE(order);
            const bool anySpectral = std::any_of(
                set.begin(), set.end(), [](const Reading& r) { return r.spectral && r.channel >= 0; });
            double sum = 0.0, L = 0.0;
            int count = 0, all = 0;
            int channel = -1;
            bool marked = false;
            for (const Reading& r : set) {
                all += r.count;
                L += r.L * r.count;
                if (r.channel >= 0 && r.spectral == anySpectral) {
                    sum += r.density * r.count;
                    count += r.count;
                    marked = marked || r.density == -1.0;
                    if (channel < 0)
                        channel = r.channel;
                }
            }
            Sample mean;
            for (const Reading& r : set)
                mean.addSample(
                    withDensities(CVCALC_CLab(r.L, 0, 0), r.channel, r.density, r.spectral, r.count));
            EXPECT_EQ(mean.getNumMeasurements(), all);
            EXPECT_NEAR(mean.getLab().L, L / all, 1e-12);
            EXPECT_EQ(mean.hasSpectralData(), anySpectral);
            EXPECT_EQ(mean.getDensityFilterIndex(), channel);
            EXPECT_NEAR(mean.getDensity(0), marked ? -1.0 : sum / count, 1e-12);
        } while (std::next_permutation(set.begin(), set.end(),
                                       [](const Reading& a, const Reading& b) { return a.name < b.name; }));
    }
}

TEST(BrimtalColorSample, CountBelowOneInvalidates)
{
    const double xyz[3] = {30, 30, 30};
    const double d[4] = {0.3, 0.3, 0.3, 0.3};
    Sample s;
    s.setSampleWithNoPaperInfo(CVCALC_CLab(60, 3, 3), xyz, 1, d, true, 0);
    EXPECT_EQ(s.getNumMeasurements(), 0);
    EXPECT_EQ(s.getDensityFilterIndex(), -1);
    EXPECT_TRUE(s.getLab().IsEmpty());
    EXPECT_FALSE(s.hasSpectralData());
    // A null density pointer keeps the densities.
    Sample k;
    k.setSampleWithNoPaperInfo(CVCALC_CLab(60, 3, 3), xyz, 1, d, true, 1);
    k.setSampleWithNoPaperInfo(CVCALC_CLab(50, 3, 3), xyz, 2, nullptr, true, 1);
    EXPECT_DOUBLE_EQ(k.getDensity(2), 0.3);
}

TEST(BrimtalColorSample, TextsLocale)
{
    const double xyz[3] = {12.345, 20.5, 30.25};
    const double d[4] = {0.1234, 1.25, 0.5, 0.75};
    Sample s;
    s.setFullSample(CVCALC_CLab(50.25, -10.04, 3.06), xyz, 1, d, 0.4567, 12.3456, 0.5, 20.25, 0.625, false,
                    3);
    EXPECT_EQ(s.getDotAreaString(), "45.67%");
    EXPECT_EQ(s.getDeltaE_PString(), "12.35");
    EXPECT_EQ(s.getDeltaE_PSString(), "50.00%");
    EXPECT_EQ(s.getXYZString(), "12.35 20.50 30.25");
    EXPECT_EQ(s.getDensityFilterString(0), "[Y]");
    EXPECT_EQ(s.getDensityFilterString(1), "[Y](XYZ)");
    EXPECT_EQ(s.getDensityString(0), "1.2500");
    EXPECT_EQ(s.getDensityString(1), "1.250 [Y](XYZ)");
    EXPECT_EQ(s.getDensityString(2), "1.250[Y]");
    EXPECT_EQ(s.getDensityString(10), "[0.1234|1.2500|0.5000|0.7500]");
    EXPECT_EQ(
        s.toStringTable(Sample::kFormatMaskAllMetrics),
        "<td>50.2 -10.0 3.1</td><td> 12.3, 20.5, 30.2</td><td>1.250[Y]</td><td> 45.7%</td><td>12.35</td>"
        "<td> 50.0%</td><td>20.25</td><td> 62.5%</td><td>3</td>");
    EXPECT_EQ(s.toStringTable(Sample::kFormatMaskDefaultForGrayPatches),
              "<td>50.2 -10.0 3.1</td><td> 12.3, 20.5, 30.2</td><td>1.250[Y]</td><td> 50.0%</td>"
              "<td> 62.5%</td><td>3</td>");
    EXPECT_EQ(s.toStringLabel(Sample::kFormatMaskAbsolute | Sample::kFormatMaskRelative),
              "Lab:(50.2 -10.0 3.1) XYZ:(12.35,20.50,30.25)  __DeltaChar__E_P: 12.3 CTV: 20.2 "
              "%DotArea(XYZ): 45.7% [G] %__DeltaChar__E_PS: 50.0% SCTV: 62.5% (sam:3)");

    Sample unknown;
    const double d2[4] = {-1, -1, -1, -1};
    unknown.setSampleWithNoPaperInfo(CVCALC_CLab(50, 0, 0), xyz, -1, d2, false, 1);
    EXPECT_EQ(unknown.getDensityFilterString(1), "-");
    EXPECT_EQ(unknown.getDensityString(1), "-");
    EXPECT_EQ(unknown.toStringTable(Sample::kFormatMaskDensity | Sample::kFormatMaskDeltaEP | 0x100),
              "<td>-</td><td>--</td><td>1</td>");
    EXPECT_EQ(unknown.toStringLabel(0x600), "Lab:(50.0 0.0 0.0) XYZ:(12.35,20.50,30.25)      ");
}

TEST(BrimtalColorSample, SpectralDensityChannelNames)
{
    const double xyz[3] = {12, 20, 30};
    const double d[4] = {0.1, 0.2, 0.3, 0.4};
    Sample s;
    s.setSampleWithNoPaperInfo(CVCALC_CLab(50, 0, 0), xyz, 3, d, true, 1);
    const std::string name = CMSWrapper::getCMSWrapper()->getDensityFilterStandardName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(s.getDensityFilterString(0), "[K]");
    EXPECT_EQ(s.getDensityFilterString(1), "[K](" + name + ")");
    EXPECT_EQ(s.toStringLabel(Sample::kFormatMaskAbsolute),
              "Lab:(50.0 0.0 0.0) XYZ:(12.00,20.00,30.00) Density:0.400 [K](" + name + ")  ");
}

} // namespace

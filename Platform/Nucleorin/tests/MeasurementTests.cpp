// Measurements from charts: spectra, Lab and XYZ forms, copies, device values, spectral upgrade.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>

#include <memory>

namespace {

std::vector<double> measurementGrid()
{
    std::vector<double> g;
    for (int i = 0; i < 36; ++i)
        g.push_back(380 + 10 * i);
    return g;
}

TEST(NucleorinMeasurement, FromChartKinds)
{
    std::vector<double> ramp;
    for (int i = 0; i < 36; ++i)
        ramp.push_back(0.05 + 0.02 * i);
    const TCgats spectral(100, 0, {{10, 20, 30, 40}}, {}, {}, {ramp}, measurementGrid(), {}, {}, 0, 0, 0, false);
    const TCgats lab(100, 0, {{10, 20, 30, 40}}, {{50, 10, -20}}, {}, {}, {}, {}, {}, 0, 0, 0, false);
    const TCgats xyz(100, 0, {{10, 20, 30, 40}}, {}, {{20, 21, 22}}, {}, {}, {}, {}, 0, 0, 0, false);
    const TIlluminant d50(kIlluminantD50);
    const TObserver two(kObserver2Degree);
    const TMeasGeom emission(11);

    auto m = spectral.GetMeasurement(0, 0, &d50, &two, nullptr);
    ASSERT_TRUE(m);
    ASSERT_NE(m->GetSpectrum(), nullptr);
    EXPECT_EQ(m->GetCoord(), (std::vector<double>{10, 20, 30, 40}));
    double start, step;
    int count;
    const std::vector<double> u = m->GetUniformSpectrum(&start, &step, &count);
    ASSERT_EQ(count, 36);
    EXPECT_DOUBLE_EQ(u[5], ramp[5]);
    auto e = spectral.GetMeasurement(0, 0, &d50, &two, &emission);
    ASSERT_TRUE(e);
    EXPECT_NE(dynamic_cast<TEmissionSpectrum*>(e.get()), nullptr);

    auto l = lab.GetMeasurement(0, 0, &d50, &two, nullptr);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->GetSpectrum(), nullptr);
    double v[3];
    ASSERT_EQ(l->GetLAB(&d50, &two, nullptr, v), 0);
    EXPECT_NEAR(v[0], 50, 1e-9);
    EXPECT_NEAR(v[2], -20, 1e-9);

    auto x = xyz.GetMeasurement(0, 0, &d50, &two, nullptr);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->GetXYZ(&d50, &two, v), 0);
    EXPECT_NEAR(v[0], 20, 1e-9);
    EXPECT_NEAR(v[1], 21, 1e-9);

    EXPECT_FALSE(lab.GetMeasurement(0, 1, &d50, &two, nullptr));
    EXPECT_FALSE(lab.GetMeasurement(1, 0, &d50, &two, nullptr));
    const std::unique_ptr<TOneMeasurement> copy(m->Copy());
    ASSERT_EQ(copy->GetXYZ(nullptr, nullptr, v), 0);
    double w[3];
    m->GetXYZ(nullptr, nullptr, w);
    EXPECT_EQ(v[0], w[0]);
}

TEST(NucleorinMeasurement, SpectralUpgradeKeepsColour)
{
    std::vector<double> paper(36, 0.85);
    const TReflectionSpectrum reference(TSpectrum(measurementGrid(), paper), nullptr);
    const TLABMeasurement lab(60, 25, -30, nullptr, nullptr, nullptr, nullptr);
    const std::unique_ptr<TOneMeasurement> spectral(lab.CreateSpectralMeasurement(&reference));
    ASSERT_TRUE(spectral);
    EXPECT_EQ(spectral->GetStatus(), 0);
    ASSERT_NE(spectral->GetSpectrum(), nullptr);
    double a[3], b[3];
    ASSERT_EQ(spectral->GetLAB(nullptr, nullptr, nullptr, a), 0);
    ASSERT_EQ(lab.GetLAB(nullptr, nullptr, nullptr, b), 0);
    EXPECT_LT(TLabSpace::CalcDeltaE(a, b, kDeltaE76), 0.01);
    EXPECT_EQ(lab.CreateSpectralMeasurement(&lab), nullptr);
}

TEST(NucleorinMeasurement, EmissionIsAbsolute)
{
    const TEmissionSpectrum light(TSpectrum(measurementGrid(), std::vector<double>(36, 0.01)), nullptr);
    double xyz[3], lab[3];
    ASSERT_EQ(light.GetXYZ(nullptr, nullptr, xyz), 0);
    EXPECT_GT(xyz[1], 1.0);
    ASSERT_EQ(light.GetLAB(nullptr, nullptr, nullptr, lab), 0);
    EXPECT_NEAR(lab[0], 100.0, 1e-9);
    EXPECT_TRUE(TMeasGeom(11).IsEmission());
    EXPECT_FALSE(TMeasGeom(0).IsEmission());
    EXPECT_STREQ(TMeasGeom(99).GetName(), "unknown");
}

} // namespace

// Dot gain curves from samples in each tone metric.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

using namespace CorvaneCalculator;

namespace {

using Sample = CVCALC_CColorSample;

// A sample whose density channel 1 holds density and whose relative values are given.
// Spectral densities unless spectral is false.
Sample sample(double density, double deltaE, double deltaE_PS, double ctv, double ctv_PS, double dotArea,
              int channel = 1, bool spectral = true)
{
    const double xyz[3] = {40, 40, 40};
    const double d[4] = {density, density, density, density};
    Sample s;
    s.setFullSample(CVCALC_CLab(60, 10, 0), xyz, channel, d, dotArea, deltaE, deltaE_PS, ctv, ctv_PS,
                    spectral, 1);
    return s;
}

struct Curve {
    int result;
    double paper, solid, maximum, maxTint;
    std::vector<SarnithPoint> points;
};

Curve run(EMetric metric, const Sample& paper, const Sample& solid, const std::map<double, Sample>& tints,
          CErrorHandler* handler = nullptr)
{
    Curve c;
    c.result = CMSWrapper::CreateDotGainCurve(CVCALC_CInk::MagentaInk(), paper, solid, metric, tints, c.paper,
                                              c.solid, c.maximum, c.maxTint, c.points, handler);
    return c;
}

void expectPoints(const std::vector<SarnithPoint>& points,
                  const std::vector<std::pair<double, double>>& expected)
{
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].x, expected[i].first, 1e-12);
        EXPECT_NEAR(points[i].y, expected[i].second, 1e-9);
        EXPECT_EQ(points[i].z, 0.0);
    }
}

double md(double p, double d, double m)
{
    return (1 - std::pow(10, p - d)) / (1 - std::pow(10, p - m));
}

TEST(BrimtalDotGainCurve, DensityWorkedExample)
{
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1);
    const std::map<double, Sample> tints = {{0.0, sample(0.0, 0, 0, 0, 0, 0)},
                                            {0.5, sample(0.60, 30, 0.5, 40, 0.5, 0.7)},
                                            {1.0, sample(9, 9, 9, 9, 9, 9)}};
    const Curve c = run(eMetricDensity, paper, solid, tints);
    EXPECT_EQ(c.result, 0);
    expectPoints(c.points, {{0, 0}, {0.5, 0.50}, {1, 1.10}});
    EXPECT_DOUBLE_EQ(c.paper, 0.10);
    EXPECT_DOUBLE_EQ(c.solid, 1.20);
    EXPECT_DOUBLE_EQ(c.maximum, 1.20);
    EXPECT_DOUBLE_EQ(c.maxTint, 1.0);
}

struct MetricCase {
    const char* name;
    EMetric metric;
    std::vector<std::pair<double, double>> points;
    double paper, solid, maximum, maxTint;
};

TEST(BrimtalDotGainCurve, EachMetric)
{
    // Paper, a 40 % and a 90 % patch, solid; the 90 % patch is denser than the solid.
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1);
    const std::map<double, Sample> tints = {{0.4, sample(0.50, 30, 0.5, 40, 0.5, 0.6)},
                                            {0.9, sample(1.30, 64, 1.07, 84, 1.05, 1.02)}};
    const MetricCase cases[] = {
        {"density", eMetricDensity, {{0, 0}, {0.4, 0.40}, {0.9, 1.20}, {1, 1.10}}, 0.10, 1.20, 1.30, 0.9},
        {"dot area against the maximum",
         eMetricDotArea,
         {{0, 0}, {0.4, md(0.1, 0.5, 1.3)}, {0.9, 1.0}, {1, md(0.1, 1.2, 1.3)}},
         0.10,
         1.20,
         1.30,
         0.9},
        {"DeltaE", eMetricDeltaE, {{0, 0}, {0.4, 30}, {0.9, 64}, {1, 60}}, 0, 60, 64, 0.9},
        {"DeltaE against the maximum",
         eMetricRelativeDeltaE,
         {{0, 0}, {0.4, 30.0 / 64}, {0.9, 1}, {1, 60.0 / 64}},
         0,
         60,
         64,
         0.9},
        {"SCTV", eMetricSCTV, {{0, 0}, {0.4, 40}, {0.9, 84}, {1, 80}}, 0, 80, 84, 0.9},
        {"SCTV against the maximum",
         eMetricRelativeSCTV,
         {{0, 0}, {0.4, 40.0 / 84}, {0.9, 1}, {1, 80.0 / 84}},
         0,
         80,
         84,
         0.9},
    };
    for (const MetricCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Curve curve = run(c.metric, paper, solid, tints);
        EXPECT_EQ(curve.result, 0);
        expectPoints(curve.points, c.points);
        EXPECT_NEAR(curve.paper, c.paper, 1e-12);
        EXPECT_NEAR(curve.solid, c.solid, 1e-12);
        EXPECT_NEAR(curve.maximum, c.maximum, 1e-12);
        EXPECT_DOUBLE_EQ(curve.maxTint, c.maxTint);
    }
    EXPECT_LT(md(0.1, 1.2, 1.3), 1.0);
}

TEST(BrimtalDotGainCurve, RelativeMetricsWithTheSolidAsMaximum)
{
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1);
    const std::map<double, Sample> tints = {{0.5, sample(0.60, 30, 0.45, 40, 0.55, 0.65)},
                                            {0.8, sample(1.00, 50, -1, 70, -1, -1)}};
    expectPoints(run(eMetricRelativeSCTV, paper, solid, tints).points,
                 {{0, 0}, {0.5, 0.55}, {0.8, -1}, {1, 1}});
    expectPoints(run(eMetricRelativeDeltaE, paper, solid, tints).points,
                 {{0, 0}, {0.5, 0.45}, {0.8, -1}, {1, 1}});
    expectPoints(run(eMetricDotArea, paper, solid, tints).points, {{0, 0}, {0.5, 0.65}, {0.8, -1}, {1, 1}});
}

TEST(BrimtalDotGainCurve, DensityWithoutChannelFails)
{
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1, -1);
    const std::map<double, Sample> tints = {{0.5, sample(0.60, 30, 0.5, 40, 0.5, 0.7)}};
    for (EMetric metric : {eMetricDensity, eMetricDotArea}) {
        CErrorHandler handler;
        const Curve c = run(metric, paper, solid, tints, &handler);
        EXPECT_EQ(c.result, -1005);
        EXPECT_TRUE(c.points.empty());
        EXPECT_STREQ(
            handler.GetEventString(),
            "Ink magenta (process) : Cannot create density curve from measurement because there is no "
            "spectral data available. Change metric in your setup or use spectral data\n");
    }
    // The other metrics do not need a density channel.
    EXPECT_EQ(run(eMetricDeltaE, paper, solid, tints).result, 0);
    CErrorHandler handler;
    EXPECT_EQ(run(static_cast<EMetric>(9), paper, solid, tints, &handler).result, -1);
    EXPECT_TRUE(handler.hasError());
}

// A tint whose densities are tristimulus beside a spectral solid has no density: a tristimulus
// density denser than the solid's Status T one neither becomes the maximum nor gives a value.
TEST(BrimtalDotGainCurve, DensitiesOfAnotherKindGiveNoValue)
{
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1);
    const std::map<double, Sample> tints = {{0.5, sample(0.60, 30, 0.5, 40, 0.5, 0.6)},
                                            {0.9, sample(1.50, 50, 0.8, 70, 0.9, -1, 1, false)}};
    const Curve c = run(eMetricDensity, paper, solid, tints);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.maximum, 1.20);
    EXPECT_EQ(c.maxTint, 1.0);
    expectPoints(c.points, {{0, 0}, {0.5, 0.5}, {0.9, -1}, {1, 1.1}});
}

TEST(BrimtalDotGainCurve, UnknownValuesStayUnknown)
{
    const Sample paper = sample(0.10, 0, -1, 0, -1, -1);
    const Sample solid = sample(1.20, 60, 1, 80, 1, 1);
    const std::map<double, Sample> tints = {{0.5, sample(0.60, -1, -1, -1, -1, -1)}};
    expectPoints(run(eMetricDeltaE, paper, solid, tints).points, {{0, 0}, {0.5, -1}, {1, 60}});
    expectPoints(run(eMetricSCTV, paper, solid, tints).points, {{0, 0}, {0.5, -1}, {1, 80}});
}

} // namespace

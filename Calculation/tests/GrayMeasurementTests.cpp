// Gray measurements: merging measured grays, gray-finder patches, the sample grid around the
// desired grays and the search of the composition that prints the desired gray.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CVCALC_CGraySetup_i.h"
#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::labSample;
using BrimtalTest::MeasurementFixture;

namespace {

CVCALC_CColorComposition cmy(double c, double m, double y)
{
    return CVCALC_CColorComposition(std::vector<double>{c, m, y});
}

class BrimtalGrayMeasurement : public ::testing::Test, public MeasurementFixture {
protected:
    BrimtalGrayMeasurement() : MeasurementFixture({CVCALC_CInk::CyanInk()}) {}

    // A user-defined gray target whose tint 0.5 is printed by (0.4, 0.3, 0.3), set up for the
    // test chart and the control strip.
    void userTarget()
    {
        CVCALC_CGraySetup_i& gray = setup.GetGraySetup_i();
        std::vector<CVCALC_CColorComposition> solids;
        std::vector<CVCALC_CColorSample> samples;
        for (unsigned int i = 0; i < 3; ++i) {
            solids.emplace_back(3, i, 1.0);
            samples.push_back(labSample(50.0, 0.0, 0.0));
        }
        ASSERT_EQ(gray.mGrayTarget.SetGrayProfileToUserDefined(BrimtalTest::cmyInks(), labSample(95.0, 0.0, -2.0),
                                                               labSample(20.0, 0.0, 0.0), solids, samples, "cond",
                                                               "std", "paper"),
                  0)
            << handler.GetEventString();
        const CVCALC_GrayDesiredValues patches{
            {CVCALC_CGray_element(0.5, cmy(0.4, 0.3, 0.3)), labSample(60.0, 0.5, -0.5)}};
        ASSERT_EQ(gray.mGrayTarget.UpdateGrayTargetWithUserDefinedGrayPatches(patches, nullptr, nullptr), 0)
            << handler.GetEventString();
        gray.mDesiredGrayValues[eMeasurementTestChart] = patches;
        gray.mDesiredGrayValues[eMeasurementControlStrip] = patches;
    }
};

TEST_F(BrimtalGrayMeasurement, GrayFinderPatchesNeedAFullChart)
{
    auto m = make(eMeasurementTestChart);
    CVCALC_GrayFinderPatches patches;
    for (int i = 0; i < 174; ++i)
        patches.emplace(cmy(i / 1000.0, 0.0, 0.0), CVCALC_CLab(90.0 - i * 0.1, 0.0, 0.0));
    EXPECT_EQ(m->setGrayFinderMeasurements(patches), 0);
    EXPECT_FALSE(m->HasGrayFinderMeasurements());
    patches.emplace(cmy(0.9, 0.0, 0.0), CVCALC_CLab(20.0, 0.0, 0.0));
    EXPECT_EQ(m->setGrayFinderMeasurements(patches), 175);
    EXPECT_TRUE(m->HasGrayFinderMeasurements());
    EXPECT_EQ(m->GetGraySampleMap().size(), 175u);
}

TEST_F(BrimtalGrayMeasurement, SampleGridAroundTheDesiredGray)
{
    userTarget();
    auto m = make(eMeasurementTestChart);
    std::vector<CVCALC_CColorComposition> grid;
    std::vector<CVCALC_CLab> labs;
    ASSERT_EQ(m->GetSampleMeasurementsForGrayTint(0.5, grid, labs), 0);
    ASSERT_EQ(grid.size(), 9u);
    ASSERT_EQ(labs.size(), 9u);
    const double steps[] = {0.225, 0.3, 0.375};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const CVCALC_CColorComposition& c = grid[static_cast<std::size_t>(3 * i + j)];
            EXPECT_NEAR(c[0], 0.4, 1e-12);
            EXPECT_NEAR(c[1], steps[j], 1e-12) << i << " " << j;
            EXPECT_NEAR(c[2], steps[i], 1e-12) << i << " " << j;
            EXPECT_TRUE(labs[static_cast<std::size_t>(3 * i + j)].IsEmpty());
        }
    EXPECT_TRUE(grid[0] == cmy(0.4, 0.225, 0.225));
    EXPECT_TRUE(grid[1] == cmy(0.4, 0.3, 0.225));
    // A tint read back from a "%.5f" text finds the same grid.
    std::vector<CVCALC_CColorComposition> again;
    ASSERT_EQ(m->GetSampleMeasurementsForGrayTint(0.500004, again, labs), 0);
    EXPECT_EQ(again.size(), 9u);

    // Grid size 1 gives no compositions, and neither does a tint of 0 (here of the G7 target).
    CVCALC_CGrayMeasurement_i& gray = m->GetGrayMeasurement();
    std::vector<CVCALC_CColorComposition> none{cmy(1, 1, 1)};
    EXPECT_EQ(gray.CalcSampleCompositionsForGrayTint(0.5, 1, none), 0);
    EXPECT_TRUE(none.empty());
    MeasurementFixture g7({CVCALC_CInk::CyanInk()});
    auto plain = g7.make(eMeasurementTestChart);
    none.push_back(cmy(1, 1, 1));
    EXPECT_EQ(plain->GetGrayMeasurement().CalcSampleCompositionsForGrayTint(0.0, 3, none), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(g7.handler.hasEvent());
}

TEST_F(BrimtalGrayMeasurement, MeasuredSampleLabs)
{
    userTarget();
    auto m = make(eMeasurementTestChart);
    const std::vector<CVCALC_CLab> eight(8, CVCALC_CLab(50.0, 1.0, 1.0));
    std::vector<CVCALC_CLab> nine(9, CVCALC_CLab(50.0, 1.0, 1.0));
    struct Case {
        double tint;
        const std::vector<CVCALC_CLab>* labs;
        int result;
        bool changed;
    };
    const Case cases[] = {
        {0.5, &eight, -1, false},
        {0.7, &nine, 0, false}, // no grid for that tint
        {0.5, &nine, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m->SetSampleLabMeasurementsForGrayTint(c.tint, *c.labs), c.result);
        std::vector<CVCALC_CColorComposition> grid;
        std::vector<CVCALC_CLab> labs;
        m->GetSampleMeasurementsForGrayTint(0.5, grid, labs);
        ASSERT_EQ(labs.size(), 9u);
        EXPECT_EQ(!labs[0].IsEmpty(), c.changed);
    }
    std::vector<CVCALC_CColorComposition> grid{cmy(1, 1, 1)};
    std::vector<CVCALC_CLab> labs{CVCALC_CLab(1, 1, 1)};
    EXPECT_EQ(m->GetSampleMeasurementsForGrayTint(0.7, grid, labs), 0);
    EXPECT_TRUE(grid.empty() && labs.empty());
}

// Lab values that follow Lab = paper + A·c exactly: the regression's linear form recovers
// c = A⁻¹·(target − paper) for the desired Lab of the tint.
TEST_F(BrimtalGrayMeasurement, SearchFindsTheCompositionOfALinearModel)
{
    userTarget();
    auto m = make(eMeasurementTestChart);
    CVCALC_CColorComposition untouched = cmy(0.1, 0.2, 0.3);
    ASSERT_EQ(m->SearchGrayCompositionFromSamples(0.5, untouched, 1, 1.0), 0);
    EXPECT_TRUE(untouched == cmy(0.1, 0.2, 0.3)); // nothing measured yet

    const CVCALC_CColorSample paper = labSample(94.0, 0.5, -3.0);
    ASSERT_EQ(m->SetGrayMeasuredPaperAndSolidValue(paper, labSample(21.0, 1.0, 0.5)), 0);
    const double A[3][3] = {{-40.0, -30.0, -20.0}, {-25.0, 45.0, 5.0}, {-20.0, -5.0, 60.0}};
    std::vector<CVCALC_CColorComposition> grid;
    std::vector<CVCALC_CLab> labs;
    ASSERT_EQ(m->GetSampleMeasurementsForGrayTint(0.5, grid, labs), 0);
    labs.clear();
    for (const CVCALC_CColorComposition& c : grid) {
        double d[3];
        for (int r = 0; r < 3; ++r)
            d[r] = A[r][0] * c[0] + A[r][1] * c[1] + A[r][2] * c[2];
        labs.emplace_back(paper.getLab().L + d[0], paper.getLab().a + d[1], paper.getLab().b + d[2]);
    }
    ASSERT_EQ(m->SetSampleLabMeasurementsForGrayTint(0.5, labs), 0);

    // The desired Lab as the gray setup gives it for the measured paper and solid.
    CVCALC_CGray_element element;
    CVCALC_CColorSample desired;
    ASSERT_EQ(setup.GetGraySetup_i().GetGrayDesiredValue(1.0, 0.5, &paper, &m->GetGrayMeasurement().GetMeasuredSolid(),
                                                         element, desired),
              0);
    const double t[3] = {desired.getLab().L - paper.getLab().L, desired.getLab().a - paper.getLab().a,
                         desired.getLab().b - paper.getLab().b};
    // Cramer's rule for A·c = t.
    const auto det = [](const double q[3][3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    double expected[3];
    for (int k = 0; k < 3; ++k) {
        double Ak[3][3];
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                Ak[r][col] = col == k ? t[r] : A[r][col];
        expected[k] = det(Ak) / det(A);
    }
    for (const double factor : {1.0, 5.0}) {
        CVCALC_CColorComposition found;
        ASSERT_EQ(m->SearchGrayCompositionFromSamples(0.5, found, 1, factor), 0) << handler.GetEventString();
        ASSERT_EQ(found.GetNumComponents(), 3u);
        // The measurement keeps Lab values to one decimal, as the curve-set file does: the
        // samples are off the model by up to 0.05, which moves the solution by at most 0.0016
        // (0.05 times the row sums of A's inverse).
        for (unsigned int k = 0; k < 3; ++k)
            EXPECT_NEAR(found[k], expected[k], 0.0016) << "factor " << factor << " component " << k;
    }
    // The mode reaches the regression: an order of 0 has no terms.
    CVCALC_CColorComposition none;
    EXPECT_EQ(m->SearchGrayCompositionFromSamples(0.5, none, 0, 1.0), -709);
}

TEST_F(BrimtalGrayMeasurement, MeasuredGrayValues)
{
    auto strip = make(eMeasurementControlStrip);
    ASSERT_EQ(strip->GetNumGrayPatches(), 3);
    CVCALC_GrayDesiredValues desired;
    ASSERT_GE(setup.GetGraySetup_i().GetGrayDesiredValues(1.0, eMeasurementControlStrip, desired), 0);
    std::vector<double> tints;
    for (const auto& entry : desired)
        tints.push_back(entry.first.getGrayTint());
    ASSERT_EQ(tints.size(), 3u);

    // One tint measured twice, once 0.00005 off: one entry, the mean kept as one measurement (as
    // the curve-set file stores it).
    ASSERT_EQ(strip->SetGrayMeasuredValues({tints[0], tints[0] + 0.00005},
                                           {labSample(70, 1, 1), labSample(72, 1, 1)}),
              0);
    CVCALC_CColorSample paper, solid;
    CVCALC_GrayMeasurementMap grays;
    strip->GetGrayMeasurements(paper, solid, grays);
    ASSERT_EQ(grays.size(), 1u);
    EXPECT_EQ(grays.begin()->second.second.getNumMeasurements(), 1);
    EXPECT_NEAR(grays.begin()->second.second.getLab().L, 71.0, 1e-9);
    EXPECT_FALSE(strip->IsGrayMeasurementComplete());
    ASSERT_EQ(strip->SetGrayMeasuredValues({tints[1], tints[2]}, {labSample(55, 1, 1), labSample(40, 1, 1)}), 0);
    EXPECT_TRUE(strip->IsGrayMeasurementComplete());

    // A tint the setup lacks.
    EXPECT_EQ(strip->SetGrayMeasuredValues({0.123}, {labSample(60, 0, 0)}), -301);
    EXPECT_EQ(handler.GetEventNr(), -301);
    handler.ClearEvent();

    // Values from CGATS files are complete with one tint, whatever the setup lists.
    auto cgats = make(eMeasurementFromCGATS);
    ASSERT_EQ(cgats->SetGrayMeasuredValues({0.123}, {labSample(60, 0, 0)}), 0);
    EXPECT_TRUE(cgats->IsGrayMeasurementComplete());

    // Searched compositions of a test chart: a tint the setup lacks is refused.
    auto chart = make(eMeasurementTestChart);
    EXPECT_EQ(chart->SetGrayMeasuredCompositions({0.123}, {cmy(0.1, 0.1, 0.1)}), -301);
    CVCALC_GrayDesiredValues chartDesired;
    setup.GetGraySetup_i().GetGrayDesiredValues(1.0, eMeasurementTestChart, chartDesired);
    std::vector<double> chartTints;
    std::vector<CVCALC_CColorComposition> found;
    for (const auto& entry : chartDesired) {
        chartTints.push_back(entry.first.getGrayTint());
        found.push_back(entry.first.getGrayComposition());
    }
    ASSERT_EQ(chart->SetGrayMeasuredCompositions(chartTints, found), 0);
    EXPECT_TRUE(chart->IsGrayMeasurementComplete());
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(BrimtalGrayMeasurement, GrayTableWithoutMeasurements)
{
    auto m = make(eMeasurementTestChart);
    const CVCALC_CGrayMeasurement_i& gray = m->GetGrayMeasurement();
    EXPECT_EQ(gray.toString(0, *m, "Gray Measurement:"), "");
    const std::string text = gray.toString(1, *m, "Gray Measurement:");
    const std::string tail = "<p>No gray measurements</p>\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

} // namespace

#include <Glinthar/Glintharr.h>

#include <Nucleorin/TOneMeasurement.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Glinthar;
using namespace Lumidra;

namespace {

// A reading with the given visual density.
class DensityReading : public TOneMeasurement {
public:
    explicit DensityReading(double density) : TOneMeasurement(nullptr), m_density(density) {}
    TOneMeasurement* Copy() const override { return new DensityReading(*this); }
    int GetDensity(int, double* densities, int* channel) const override
    {
        densities[0] = densities[1] = densities[2] = 0.0;
        densities[3] = m_density;
        *channel = 3;
        return 0;
    }
    int GetXYZ(const TIlluminant*, const TObserver*, double* xyz) const override
    {
        xyz[0] = xyz[1] = xyz[2] = 50.0;
        return 0;
    }

private:
    double m_density;
};

std::shared_ptr<MeasurementsTable> chartWithDensities(double paper, double solid, const double* stochasticSolid)
{
    std::vector<std::shared_ptr<Patch>> patches;
    std::vector<std::shared_ptr<TOneMeasurement>> readings;
    auto add = [&](PatchType type, double density) {
        auto patch = std::make_shared<Patch>();
        patch->patchType = type;
        patches.push_back(patch);
        readings.push_back(std::make_shared<DensityReading>(density));
    };
    add(Paper, paper);
    add(Solid, solid);
    if (stochasticSolid)
        add(SolidQOR, *stochasticSolid);
    return std::make_shared<MeasurementsTable>(patches, readings, nullptr, 2540, 127, 0);
}

Glintharr emptyAnalyser()
{
    const double solidQor = 1.6;
    return Glintharr(chartWithDensities(0.1, 1.5, &solidQor));
}

SelectedPatch selected(DotTechnology technology, std::uint32_t s, std::uint32_t r, std::uint32_t minDot,
                       double toneValue)
{
    SelectedPatch patch;
    patch.screenTechnology = {technology, s, r};
    patch.dotPopulation = Population50;
    patch.minDot = minDot;
    patch.toneValue = toneValue;
    return patch;
}

TEST(BestOverallPatch, SameDotTechnologyByTenPercent)
{
    struct Case {
        double first, second;
        std::uint32_t expectedS;
    };
    for (const Case c : {Case{0.100, 0.095, 4}, Case{0.100, 0.090, 7}, Case{0.100, 0.0910, 4}}) {
        SCOPED_TRACE(c.second);
        // Given out of order: sorted by S and R before comparing.
        const std::vector<SelectedPatch> patches = {selected(Prismel, 7, 3, 5, c.second),
                                                    selected(Prismel, 4, 2, 4, c.first)};
        EXPECT_EQ(emptyAnalyser().selectBestOverallPatch(patches).screenTechnology.sNumber, c.expectedS);
    }
}

TEST(BestOverallPatch, AcrossDotTechnologiesSmallestWinsFirstOnTies)
{
    const Glintharr analyser = emptyAnalyser();
    const std::vector<SelectedPatch> lower = {selected(Prismel, 0, 1, 4, 0.10), selected(PrismelC, 0, 1, 9, 0.08)};
    EXPECT_EQ(analyser.selectBestOverallPatch(lower).screenTechnology.dotTechnology, PrismelC);
    const std::vector<SelectedPatch> equal = {selected(PrismelC, 0, 1, 9, 0.08), selected(Prismel, 0, 1, 4, 0.08)};
    EXPECT_EQ(analyser.selectBestOverallPatch(equal).screenTechnology.dotTechnology, Prismel);
    // Other dot technologies take no part, unless alone.
    const std::vector<SelectedPatch> other = {selected(NoDotTechnology, 0, 1, 3, 0.01),
                                              selected(NoDotTechnology, 0, 1, 4, 0.02)};
    EXPECT_EQ(analyser.selectBestOverallPatch(other).minDot, 0u);
    const std::vector<SelectedPatch> single = {selected(NoDotTechnology, 0, 1, 3, 0.01),
                                               selected(Prismel, 0, 1, 0, 0.0)};
    EXPECT_EQ(analyser.selectBestOverallPatch(single).minDot, 3u);
}

TEST(BestOverallPatch, EmptySelection)
{
    const Glintharr analyser = emptyAnalyser();
    for (const auto& patches : {std::vector<SelectedPatch>{}, std::vector<SelectedPatch>{selected(Prismel, 4, 2, 0, 0.0)}}) {
        const SelectedPatch best = analyser.selectBestOverallPatch(patches);
        EXPECT_EQ(best.screenTechnology.dotTechnology, NoDotTechnology);
        EXPECT_EQ(best.screenTechnology.sNumber, 0u);
        EXPECT_EQ(best.screenTechnology.rNumber, 1u);
        EXPECT_EQ(best.dotPopulation, Population100);
        EXPECT_EQ(best.minDot, 0u);
        EXPECT_EQ(best.toneValue, 0.0);
    }
    EXPECT_EQ(analyser.selectBestOverallPatch(Density).minDot, 0u);
    EXPECT_TRUE(analyser.analyseTechnologies(Density).empty());
}

TEST(DotDiameter, CircleOfThePixelCount)
{
    EXPECT_NEAR(calculateDotDiameterMicron(1, Prismel, 2540), 31.915, 5e-4);
    EXPECT_NEAR(calculateDotDiameterMicron(1, Prismel, 2540), 2.0 * std::sqrt(8.0 / M_PI) * 10.0, 1e-9);
    EXPECT_NEAR(calculateDotDiameterMicron(4, PrismelC, 5080), 2.0 * std::sqrt(4.0 / M_PI) * 5.0, 1e-9);
    EXPECT_EQ(calculateDotDiameterMicron(3, Prismel, 0.0), 0.0);
    EXPECT_EQ(calculateDotDiameterMicron(3, Prismel, -2400.0), 0.0);
}

TEST(ChartCheck, StatusOfPaperSolidAndStochasticSolid)
{
    struct Case {
        double paper, solid, stochasticSolid;
        ChartStatus expected;
    };
    const Case cases[] = {
        {0.1, 1.5, 1.6, ChartOk},
        {0.1, 1.5, 1.5, ChartOk},
        {0.1, 1.5, 1.4, SolidQORWeakerThanSolid},
        {1.6, 1.5, 1.4, PaperDenserThanSolid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Glintharr(chartWithDensities(c.paper, c.solid, &c.stochasticSolid)).analyseChart(), c.expected)
            << c.paper << " " << c.solid << " " << c.stochasticSolid;
    }
    // Without stochastic solids the paper and the solid still decide.
    EXPECT_EQ(Glintharr(chartWithDensities(0.1, 1.5, nullptr)).analyseChart(), ChartOk);
    EXPECT_EQ(Glintharr(chartWithDensities(1.6, 1.5, nullptr)).analyseChart(), PaperDenserThanSolid);
}

TEST(ChartCheck, Failures)
{
    try {
        Glintharr analyser(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const GlintharException& e) {
        EXPECT_EQ(e.GetDescriptionString(), "No measurement table to analyse");
        EXPECT_STREQ(e.GetSourceModule(), "Glinthar");
    }
}

} // namespace

namespace {

// A PrismelC base technology, min dots 3 to 10, whose tone values grow linearly with the
// nominal tone value (dot gain 1.6); the finer populations at the given ratios to the 1.0 one.
std::shared_ptr<MeasurementsTable> linearChart(double ratio50, double ratio25)
{
    std::vector<std::shared_ptr<Patch>> patches;
    std::vector<std::shared_ptr<TOneMeasurement>> readings;
    const double solid = 1.5;
    auto add = [&](PatchType type, std::uint32_t minDot, DotPopulation population, double toneValue) {
        auto patch = std::make_shared<Patch>();
        patch->patchType = type;
        patch->minDot = minDot;
        patch->dotPopulation = population;
        if (type == Screened)
            patch->screenTechnology = {PrismelC, 0, 1};
        patches.push_back(patch);
        // Murray-Davies solved for the density of the tone value.
        readings.push_back(
            std::make_shared<DensityReading>(-std::log10(1.0 - toneValue * (1.0 - std::pow(10.0, -solid)))));
    };
    add(Paper, 0, Population100, 0.0);
    add(Solid, 0, Population100, 1.0);
    add(SolidQOR, 0, Population100, 1.0);
    for (std::uint32_t minDot = 3; minDot <= 10; ++minDot) {
        const double coarse = 1.6 * minDot / 400.0;
        add(Screened, minDot, Population100, coarse);
        add(Screened, minDot, Population50, coarse * ratio50);
        add(Screened, minDot, Population25, coarse * ratio25);
    }
    return std::make_shared<MeasurementsTable>(patches, readings, nullptr, 2540, 127, 0);
}

TEST(BestMinDot, FinerPopulationOnlyWhenClearlyLighter)
{
    struct Case {
        double ratio50, ratio25;
        DotPopulation expected;
        std::uint32_t bestMinDot;
    };
    // Half the tone value replaces the 1.0 population (1.0 > 1.2 x 0.5); 0.9 of it does not.
    // At half, min dot 4 falls below the smallest tone value, so the 0.5 population's best is
    // 5, one place after the 1.0 population's 4. The 0.25 population at a quarter prints
    // stably only from min dot 9 on, more than one place further, so the 0.5 population stays.
    const Case cases[] = {{0.5, 0.25, Population50, 5}, {0.9, 0.85, Population100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio50);
        const std::vector<GlintharrResults> results = Glintharr(linearChart(c.ratio50, c.ratio25)).analyseTechnologies(Density);
        ASSERT_EQ(results.size(), 1u);
        const GlintharrResults& result = results.front();
        EXPECT_EQ(result.getBestDotPopulation(), c.expected);
        ASSERT_TRUE(result.bestMinDotFound());
        // The smallest min dot has no lower neighbour to confirm it.
        EXPECT_FALSE(result.acceptPatch(3, Population100));
        EXPECT_EQ(result.getBestMinDot(), c.bestMinDot);
        EXPECT_TRUE(result.acceptPatch(c.bestMinDot, c.expected));
        if (c.ratio25 == 0.25) {
            EXPECT_TRUE(result.acceptPatch(9, Population25));
            EXPECT_FALSE(result.acceptPatch(8, Population25));
        }
    }
}

} // namespace

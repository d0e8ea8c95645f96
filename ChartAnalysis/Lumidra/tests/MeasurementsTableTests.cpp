#include "FakeMeasurement.h"

#include <Lumidra/MeasurementsTable.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace Lumidra;

namespace {

// CIELAB of xyz relative to white, the CIE 1976 formula.
std::array<double, 3> cielab(const std::array<double, 3>& xyz, const std::array<double, 3>& white)
{
    auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

const std::array<double, 3> kPaperXYZ{80.0, 85.0, 70.0};
const std::array<double, 3> kSolidXYZ{20.0, 15.0, 10.0};

// A small chart: entries of patch and measurement.
struct ChartBuilder {
    std::vector<std::shared_ptr<Patch>> patches;
    std::vector<std::shared_ptr<TOneMeasurement>> measurements;

    ChartBuilder& add(PatchType type, bool protection, std::shared_ptr<TOneMeasurement> reading)
    {
        auto patch = std::make_shared<Patch>();
        patch->patchType = type;
        patch->protection = protection;
        patches.push_back(patch);
        measurements.push_back(std::move(reading));
        return *this;
    }
    ChartBuilder& screened(ScreenTechnology technology, std::uint32_t minDot, DotPopulation population,
                           bool protection, std::shared_ptr<TOneMeasurement> reading)
    {
        auto patch = std::make_shared<Patch>();
        patch->patchType = Screened;
        patch->screenTechnology = technology;
        patch->minDot = minDot;
        patch->dotPopulation = population;
        patch->protection = protection;
        patches.push_back(patch);
        measurements.push_back(std::move(reading));
        return *this;
    }
    ChartBuilder& paperAndSolid(double paperDensity = 0.1, double solidDensity = 1.5)
    {
        add(Paper, false, fakeReading(paperDensity, kPaperXYZ));
        return add(Solid, false, fakeReading(solidDensity, kSolidXYZ));
    }
    MeasurementsTable table(int resolution = 2540, int ruling = 127) const
    {
        return MeasurementsTable(patches, measurements, nullptr, resolution, ruling, 0);
    }
};

const ScreenTechnology kBase{Prismel, 0, 1};
const ScreenTechnology kVariant{Prismel, 4, 2};
const ScreenTechnology kCBase{PrismelC, 0, 1};

TEST(MeasurementsTable, ListingsSortAndDropRepeats)
{
    ChartBuilder chart;
    chart.paperAndSolid()
        .screened(kVariant, 5, Population50, false, fakeReading(0.2))
        .screened(kBase, 7, Population25, false, fakeReading(0.2))
        .screened(kBase, 3, Population100, false, fakeReading(0.2))
        .screened(kBase, 7, Population100, false, fakeReading(0.2))
        .screened(kBase, 4, Population100, true, fakeReading(0.2))
        .screened({PrismelC, 0, 9}, 3, Population100, false, fakeReading(0.2))
        .screened(kCBase, 3, Population50, false, fakeReading(0.2));
    const MeasurementsTable table = chart.table();
    const std::vector<ScreenTechnology> technologies = table.getAllTechnologies();
    ASSERT_EQ(technologies.size(), 3u);
    EXPECT_EQ(technologies[0], kBase);
    EXPECT_EQ(technologies[1], kVariant);
    EXPECT_EQ(technologies[2], kCBase);
    EXPECT_EQ(table.getAllMindots(kBase, false), (std::vector<std::uint32_t>{3, 7}));
    EXPECT_EQ(table.getAllMindots(kBase, true), (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(table.getAllDotPopulations(kBase, false), (std::vector<DotPopulation>{Population100, Population25}));
    const MinDotStrip strip = table.getMinDotStrip(kBase, Population100, false);
    EXPECT_EQ(strip.minDots, (std::vector<std::uint32_t>{3, 7}));
    EXPECT_EQ(strip.screenTechnology, kBase);
    EXPECT_EQ(table.getOutputResolution(), 2540);
    EXPECT_EQ(table.getScreenRuling(), 127);
}

TEST(MeasurementsTable, ToneValueOfMissingMinDotIsMinusOne)
{
    ChartBuilder chart;
    chart.paperAndSolid().screened(kBase, 3, Population100, false, fakeReading(0.4));
    const MeasurementsTable table = chart.table();
    EXPECT_EQ(table.getToneValue(kBase, Population100, false, 4, Density), -1.0);
    EXPECT_EQ(table.getToneValue(kBase, Population100, true, 3, Density), -1.0);
    EXPECT_EQ(table.getToneValue(kVariant, Population100, false, 3, Density), -1.0);
}

TEST(MeasurementsTable, DensityToneValueIsMurrayDaviesLocale)
{
    struct Case {
        double paper, solid, patch, expected;
    };
    auto murrayDavies = [](double dp, double ds, double d) {
        return (1.0 - std::pow(10.0, -(d - dp))) / (1.0 - std::pow(10.0, -(ds - dp)));
    };
    const Case cases[] = {
        {0.1, 1.5, 0.4, murrayDavies(0.1, 1.5, 0.4)},
        {0.1, 1.5, 1.5, 1.0},
        {0.1, 1.5, 0.05, 0.0}, // below the paper: not negative
        {0.1, 1.5, 2.0, murrayDavies(0.1, 1.5, 2.0)}, // beyond the solid: no upper clamp
        {0.3, 0.3, 0.5, 0.0},                          // paper and solid equal: no range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch);
        ChartBuilder chart;
        chart.paperAndSolid(c.paper, c.solid).screened(kBase, 3, Population100, false, fakeReading(c.patch));
        const double value = chart.table().getToneValue(kBase, Population100, false, 3, Density);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.expected, 1e-12);
    }
    EXPECT_GT(murrayDavies(0.1, 1.5, 2.0), 1.0);
}

TEST(MeasurementsTable, AveragesOverTypeAndProtection)
{
    ChartBuilder chart;
    chart.add(Paper, false, fakeReading(0.1, {80, 80, 80}))
        .add(Paper, false, fakeReading(0.3, {90, 70, 60}))
        .add(Paper, true, fakeReading(0.9, {10, 10, 10}))
        .add(Solid, false, fakeReading(1.5, kSolidXYZ));
    const MeasurementsTable table = chart.table();
    EXPECT_NEAR(table.getAverageDensity(Paper, false), 0.2, 1e-12);
    EXPECT_NEAR(table.getAverageDensity(Paper, true), 0.9, 1e-12);
    const XYZValue xyz = table.getAverageXYZ(Paper, false);
    EXPECT_NEAR(xyz.X, 85.0, 1e-12);
    EXPECT_NEAR(xyz.Y, 75.0, 1e-12);
    EXPECT_NEAR(xyz.Z, 70.0, 1e-12);
    // The paper's own Lab on its average white.
    const LabValue lab = table.getAverageLab(Paper, false);
    const auto a = cielab({80, 80, 80}, {85, 75, 70});
    const auto b = cielab({90, 70, 60}, {85, 75, 70});
    EXPECT_NEAR(lab.L, (a[0] + b[0]) / 2, 1e-6);
    EXPECT_NEAR(lab.a, (a[1] + b[1]) / 2, 1e-6);
    EXPECT_NEAR(lab.b, (a[2] + b[2]) / 2, 1e-6);
}

TEST(MeasurementsTable, ColourToneValuesAgainstCielabLocale)
{
    const std::array<double, 3> tint{55.0, 52.0, 40.0};
    ChartBuilder chart;
    chart.paperAndSolid().screened(kBase, 3, Population100, false, fakeReading(0.4, tint));
    const MeasurementsTable table = chart.table();
    const auto paper = cielab(kPaperXYZ, kPaperXYZ);
    const auto solid = cielab(kSolidXYZ, kPaperXYZ);
    const auto sample = cielab(tint, kPaperXYZ);
    EXPECT_NEAR(table.getToneValue(kBase, Population100, false, 3, SqrtDeltaE),
                distance(sample, paper) / distance(solid, paper), 1e-6);
    const double sctv = table.getToneValue(kBase, Population100, false, 3, SCTV);
    EXPECT_GT(sctv, 0.0);
    EXPECT_LT(sctv, 1.0);
    EXPECT_EQ(table.getToneValue(kBase, Population100, false, 3, static_cast<ToneValueFormula>(7)), 0.0);
}

TEST(MeasurementsTable, SqrtDeltaEWithoutRangeIsZero)
{
    ChartBuilder chart;
    chart.add(Paper, false, fakeReading(0.1, kPaperXYZ))
        .add(Solid, false, fakeReading(1.5, kPaperXYZ))
        .screened(kBase, 3, Population100, false, fakeReading(0.4, {40, 40, 40}))
        .screened(kBase, 4, Population100, false, fakeReading(0.4, kPaperXYZ));
    const MeasurementsTable table = chart.table();
    EXPECT_EQ(table.getToneValue(kBase, Population100, false, 3, SqrtDeltaE), 0.0);
    EXPECT_EQ(table.getToneValue(kBase, Population100, false, 4, SqrtDeltaE), 0.0);
}

TEST(MeasurementsTable, DensityChannelByMajorityLowerOnTies)
{
    struct Case {
        std::vector<int> channels;
        int expectedChannel;
    };
    const Case cases[] = {{{1, 2}, 1}, {{2, 2, 0}, 2}, {{3, 0}, 0}, {{}, 0}, {{2, 3, 3}, 3}};
    for (const auto& c : cases) {
        ChartBuilder chart;
        chart.add(Paper, false, fakeReading(0.1, kPaperXYZ, 0));
        // Each solid reports density 1 + channel in its dominant channel only.
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            std::array<double, 4> densities{0.0, 0.0, 0.0, 0.0};
            densities[static_cast<std::size_t>(c.channels[i])] = 1.0;
            chart.add(i % 2 ? SolidQOR : Solid, false,
                      std::make_shared<FakeMeasurement>(densities, c.channels[i], kSolidXYZ));
        }
        // A probe patch whose density in channel k is k.
        chart.add(Screened, true, std::make_shared<FakeMeasurement>(std::array<double, 4>{0.0, 1.0, 2.0, 3.0}, 0,
                                                                    kSolidXYZ));
        const MeasurementsTable table = chart.table();
        EXPECT_NEAR(table.getAverageDensity(Screened, true), c.expectedChannel, 1e-12);
    }
}

TEST(MeasurementsTable, FailuresNameTheirOperation)
{
    auto failingDensity = fakeReading(0.4);
    failingDensity->failDensity = true;
    auto failingXYZ = fakeReading(0.4);
    failingXYZ->failXYZ = true;

    ChartBuilder good;
    good.paperAndSolid()
        .screened(kBase, 3, Population100, false, failingDensity)
        .screened(kBase, 4, Population100, false, failingXYZ)
        .screened(kBase, 5, Population100, false, fakeReading(0.4))
        .screened(kBase, 5, Population100, false, fakeReading(0.4));
    const MeasurementsTable table = good.table();
    ChartBuilder noSolid;
    noSolid.add(Paper, false, fakeReading(0.1)).screened(kBase, 3, Population100, false, fakeReading(0.4));
    const MeasurementsTable withoutSolid = noSolid.table();

    struct Case {
        const char* operation;
        std::function<void()> call;
        const char* description;
    };
    const Case cases[] = {
        {"average without patches", [&] { table.getAverageDensity(SolidQOR, false); },
         "Could not find any matching patches"},
        {"average XYZ without patches", [&] { table.getAverageXYZ(Paper, true); },
         "Could not find any matching patches"},
        {"average Lab without patches", [&] { table.getAverageLab(Solid, true); },
         "Could not find any matching patches"},
        {"density tone value without solid", [&] { withoutSolid.getToneValue(kBase, Population100, false, 3, Density); },
         "Could not find any matching patches"},
        {"density", [&] { table.getToneValue(kBase, Population100, false, 3, Density); },
         "Failed to read density measurement"},
        {"Lab of a patch", [&] { table.getToneValue(kBase, Population100, false, 4, SqrtDeltaE); },
         "Failed to read Lab measurement"},
        {"XYZ of a patch", [&] { table.getAverageXYZ(Screened, false); }, "Failed to read XYZ measurement"},
        {"strip with repeated min dot", [&] { table.getMinDotStrip(kBase, Population100, false); },
         "Found multiple patches with the same min dot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const LumidraException& e) {
            EXPECT_EQ(e.GetDescriptionString(), c.description);
        }
    }
}

TEST(MeasurementsTable, BuildingFailures)
{
    auto failing = fakeReading(1.5);
    failing->failDensity = true;
    ChartBuilder badSolid;
    badSolid.add(Solid, false, failing);
    try {
        badSolid.table();
        ADD_FAILURE() << "no exception";
    } catch (const LumidraException& e) {
        EXPECT_EQ(e.GetDescriptionString(), "Failed to read density measurement");
    }
    ChartBuilder missingReading;
    missingReading.add(Paper, false, nullptr).add(Solid, false, fakeReading(1.5));
    const MeasurementsTable table = missingReading.table();
    EXPECT_THROW(table.getAverageDensity(Paper, false), LumidraException);
    EXPECT_THROW(table.getAverageXYZ(Paper, false), LumidraException);

    ChartBuilder uneven;
    uneven.paperAndSolid();
    uneven.measurements.pop_back();
    EXPECT_THROW(uneven.table(), LumidraException);
}

TEST(MeasurementsTable, CopySharesPatches)
{
    ChartBuilder chart;
    chart.paperAndSolid().screened(kBase, 3, Population100, false, fakeReading(0.4));
    auto table = std::make_unique<MeasurementsTable>(chart.table());
    const MeasurementsTable copy(*table);
    table.reset();
    EXPECT_EQ(copy.getAllMindots(kBase, false), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(chart.patches[0].use_count(), 2);
}

} // namespace

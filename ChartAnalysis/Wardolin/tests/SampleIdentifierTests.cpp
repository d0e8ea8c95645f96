#include "MinDotChart.h"

#include <Wardolin/CurveMeasurements.h>

#include <TestSupport/TempDir.h>
#include <TestSupport/Files.h>

#include <gtest/gtest.h>

using namespace Lumidra;

namespace {

// Loads a chart of paper, solid and the one identifier under test and answers its patch.
struct Loaded {
    std::shared_ptr<MeasurementsTable> table;
};

std::shared_ptr<MeasurementsTable> loadWith(const std::string& identifier)
{
    TestSupport::TempDir dir;
    const std::vector<MinDotChart::Sample> samples = {
        {"Paper_false", MinDotChart::paperSpectrum()},
        {"Solid_false", MinDotChart::solidSpectrum()},
        {identifier, MinDotChart::mixedSpectrum(0.3)},
    };
    TestSupport::writeFile(dir / "chart.it8", MinDotChart::write(samples));
    Wardolin::CurveMeasurements chart(nullptr, (dir / "chart.it8").string(), Preferences());
    return chart.makeMeasurementTable();
}

TEST(SampleIdentifier, AcceptedIdentifiers)
{
    struct Case {
        const char* identifier;
        ScreenTechnology technology;
        std::uint32_t minDot;
        DotPopulation population;
        bool protection;
    };
    const Case cases[] = {
        {"PrismelC_0_12_0.5_true", {PrismelC, 0, 1}, 12, Population50, true},
        {"Prismel_4_2_12_1_false", {Prismel, 4, 2}, 12, Population100, false},
        {"Prismel_0_12_1_TRUE", {Prismel, 0, 1}, 12, Population100, true},
        {"Prismel_0_12_0.500001_false", {Prismel, 0, 1}, 12, Population50, false},
        {"Prismel_0_3_0.25_false_extra", {Prismel, 0, 1}, 3, Population25, false},
        {"Prismel_ 0_ 5x_+1_False", {Prismel, 0, 1}, 5, Population100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const auto table = loadWith(c.identifier);
        const auto technologies = table->getAllTechnologies();
        ASSERT_EQ(technologies.size(), 1u);
        EXPECT_EQ(technologies[0], c.technology);
        EXPECT_EQ(technologies[0].rNumber, c.technology.rNumber);
        EXPECT_EQ(table->getAllMindots(c.technology, c.protection), (std::vector<std::uint32_t>{c.minDot}));
        EXPECT_EQ(table->getAllDotPopulations(c.technology, c.protection),
                  (std::vector<DotPopulation>{c.population}));
    }
}

TEST(SampleIdentifier, PaperSolidAndStochasticSolid)
{
    for (const char* identifier : {"Solid_false", "SolidQOR_false", "Paper_TRUE"}) {
        SCOPED_TRACE(identifier);
        const auto table = loadWith(identifier);
        EXPECT_TRUE(table->getAllTechnologies().empty());
    }
    const auto table = loadWith("Paper_true");
    EXPECT_NO_THROW(table->getAverageXYZ(Paper, true));
    EXPECT_NO_THROW(loadWith("SolidQOR_false")->getAverageDensity(SolidQOR, false));
}

TEST(SampleIdentifier, RefusedIdentifiers)
{
    struct Case {
        const char* identifier;
        std::string description;
    };
    const Case cases[] = {
        {"Paper", "Unexpected boolean representation in label"},
        {"Solid_yes", "Unexpected boolean representation in label"},
        {"prismel_0_12_1_true", "Unknown dot technology in label"},
        {"Prismel_0_12_0.75_true", "Invalid dot population value"},
        {"Prismel_0_12_1", "Unexpected boolean representation in label"},
        {"Prismel_0_12", "Invalid number in label: Prismel_0_12"},
        {"Prismel_3_12_1_true", "Invalid number in label: Prismel_3_12_1_true"},
        {"Prismel_x_12_1_true", "Invalid number in label: Prismel_x_12_1_true"},
        {"Prismel_0_4294967296_1_true", "Invalid number in label: Prismel_0_4294967296_1_true"},
        {"Prismel_0_-1_1_true", "Invalid number in label: Prismel_0_-1_1_true"},
        {"Prismel_0_99999999999999999999_1_true", "Invalid number in label: Prismel_0_99999999999999999999_1_true"},
        {"Prismel_0_3_1e999_true", "Invalid number in label: Prismel_0_3_1e999_true"},
        {"Prismel_0_3_nan_true", "Invalid number in label: Prismel_0_3_nan_true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        try {
            loadWith(c.identifier);
            ADD_FAILURE() << "accepted";
        } catch (const Wardolin::WardolinException& e) {
            EXPECT_EQ(e.GetDescriptionString(), c.description);
            EXPECT_STREQ(e.GetSourceModule(), "Wardolin");
        }
    }
}

} // namespace

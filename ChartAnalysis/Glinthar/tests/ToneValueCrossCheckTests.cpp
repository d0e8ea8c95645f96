// The tone values of the committed full chart against python3-colormath: Murray-Davies with
// status T densities and the CIELAB (D50, 2 degrees) colour-difference ratio, computed by
// tools/colormath_tone_values.py in one python run from the chart's spectra.
#include <Lumidra/MeasurementsTable.h>
#include <Wardolin/CurveMeasurements.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Lumidra;

namespace {

constexpr double kTolerance = 0.002;
const char* const kPython = "/usr/bin/python3";

struct Reference {
    ScreenTechnology technology;
    std::uint32_t minDot = 0;
    DotPopulation population = Population100;
    double density = 0.0;
    double sqrtDeltaE = 0.0;
};

bool pythonHasColormath()
{
    if (!std::filesystem::exists(kPython))
        return false;
    const std::string probe = std::string(kPython) +
                              " -c 'import colormath.density, colormath.color_diff, colormath.color_conversions'"
                              " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// One line per patch: technology, S, R, min dot, population, then the two tone values.
std::vector<Reference> readReferences(const std::string& text)
{
    std::vector<Reference> references;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line);
        std::vector<double> values;
        std::string token;
        while (tokens >> token) {
            double value = 0.0;
            values.push_back(NumberText::parseDouble(token, value) ? value : std::nan(""));
        }
        if (values.empty())
            continue;
        if (values.size() != 7)
            return {};
        Reference r;
        r.technology = {static_cast<DotTechnology>(values[0]), static_cast<std::uint32_t>(values[1]),
                        static_cast<std::uint32_t>(values[2])};
        r.minDot = static_cast<std::uint32_t>(values[3]);
        r.population = static_cast<DotPopulation>(values[4]);
        r.density = values[5];
        r.sqrtDeltaE = values[6];
        references.push_back(r);
    }
    return references;
}

TEST(ToneValueCrossCheck, FullChartAgreesWithColormathInAnyLocale)
{
    const auto chart = TestSupport::sourceDir() / "ChartAnalysis/Glinthar/fuzz/corpus/full-chart.it8";
    const auto script = TestSupport::sourceDir() / "ChartAnalysis/Glinthar/tests/tools/colormath_tone_values.py";
    ASSERT_TRUE(std::filesystem::exists(chart)) << chart;
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    if (!pythonHasColormath())
        GTEST_SKIP() << kPython << " with python3-colormath is not installed";

    TestSupport::TempDir dir;
    const std::string out = (dir / "tone-values.txt").string();
    const std::string command =
        std::string(kPython) + " '" + script.string() + "' '" + chart.string() + "' '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<Reference> references = readReferences(TestSupport::readFile(out));
    // Two technologies, each base plus two S/R variants, 20 min dots, 3 populations.
    ASSERT_EQ(references.size(), 360u);

    const auto table = Wardolin::CurveMeasurements(nullptr, chart.string(), Preferences()).makeMeasurementTable();
    ASSERT_TRUE(table);
    double worstDensity = 0.0, worstSqrtDeltaE = 0.0, largest = 0.0;
    for (const Reference& r : references) {
        SCOPED_TRACE(ScreenTechnologyToTechnologyName(r.technology) + " min dot " + std::to_string(r.minDot) +
                     " population " + std::to_string(r.population));
        ASSERT_TRUE(std::isfinite(r.density) && std::isfinite(r.sqrtDeltaE));
        const double density = table->getToneValue(r.technology, r.population, false, r.minDot, Density);
        const double sqrtDeltaE = table->getToneValue(r.technology, r.population, false, r.minDot, SqrtDeltaE);
        EXPECT_NEAR(density, r.density, kTolerance);
        EXPECT_NEAR(sqrtDeltaE, r.sqrtDeltaE, kTolerance);
        worstDensity = std::max(worstDensity, std::fabs(density - r.density));
        worstSqrtDeltaE = std::max(worstSqrtDeltaE, std::fabs(sqrtDeltaE - r.sqrtDeltaE));
        largest = std::max(largest, r.density);
    }
    // The chart reaches well beyond the min dots' small tone values.
    EXPECT_GT(largest, 0.1);
    std::cout << "[ largest  ] Density " << NumberText::format("%.3g", worstDensity) << ", SqrtDeltaE "
              << NumberText::format("%.3g", worstSqrtDeltaE) << "\n";
}

} // namespace

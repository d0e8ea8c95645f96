#include "MinDotChart.h"

#include <Glinthar/Glintharr.h>
#include <Wardolin/CurveMeasurements.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Glinthar;
using namespace Lumidra;

namespace {

std::shared_ptr<MeasurementsTable> load(const std::vector<MinDotChart::Sample>& samples,
                                        MinDotChart::Options options)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "chart.it8", MinDotChart::write(samples, options));
    return Wardolin::CurveMeasurements(nullptr, (dir / "chart.it8").string(), Preferences()).makeMeasurementTable();
}

// The rules every analysis keeps, whatever the chart.
void expectSoundResults(const std::vector<GlintharrResults>& results)
{
    for (const GlintharrResults& result : results) {
        SCOPED_TRACE(ScreenTechnologyToTechnologyName(result.getScreenTechnology()));
        long long firstCoarser = -1;
        for (const auto& entry : result.getAllAnalysedPatches()) {
            const auto& patches = entry.second.patches;
            long long firstAccepted = -1;
            for (std::size_t i = 0; i < patches.size(); ++i) {
                if (patches[i].minDot < 3) {
                    EXPECT_NE(patches[i].status, Accepted);
                    EXPECT_FALSE(patches[i].enabled);
                }
                if (patches[i].status == Accepted && firstAccepted < 0)
                    firstAccepted = static_cast<long long>(i);
                if (entry.first == Population100 && result.getScreenTechnology().sNumber != 0) {
                    EXPECT_FALSE(patches[i].enabled);
                }
            }
            if (firstAccepted >= 0 && firstCoarser >= 0) {
                EXPECT_GE(firstAccepted, firstCoarser) << "population " << entry.first;
            }
            if (firstAccepted >= 0)
                firstCoarser = std::max(firstCoarser, firstAccepted);
        }
        if (result.bestMinDotFound()) {
            EXPECT_GE(result.getBestMinDot(), 3u);
            EXPECT_TRUE(result.acceptPatch(result.getBestMinDot(), result.getBestDotPopulation()));
        }
    }
}

TEST(FullChart, AnalysisKeepsItsRulesInAnyLocale)
{
    const auto table = load(MinDotChart::fullChartSamples(), MinDotChart::fullChartOptions());
    const Glintharr analyser(table);
    EXPECT_EQ(analyser.analyseChart(), ChartOk);
    for (const ToneValueFormula formula : {Density, SqrtDeltaE, SCTV}) {
        SCOPED_TRACE(formula);
        const std::vector<GlintharrResults> results = analyser.analyseTechnologies(formula);
        ASSERT_EQ(results.size(), 6u);
        expectSoundResults(results);
        const std::vector<SelectedPatch> selected = analyser.selectTechnologyPatches(formula);
        ASSERT_EQ(selected.size(), 6u);
        const SelectedPatch best = analyser.selectBestOverallPatch(selected);
        if (best.minDot != 0) {
            EXPECT_GE(best.minDot, 3u);
        }
    }
    const auto results = analyser.analyseTechnologies(Density);
    EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                            [](const GlintharrResults& r) { return r.bestMinDotFound(); }));
}

TEST(FullChart, VariantWithoutBaseAndMissingMinDot)
{
    std::vector<MinDotChart::Sample> samples;
    for (const auto& sample : MinDotChart::fullChartSamples()) {
        // No PrismelC base technology; Prismel S4R2 lacks min dot 9.
        if (sample.identifier.rfind("PrismelC_0_", 0) == 0)
            continue;
        if (sample.identifier.rfind("Prismel_4_2_9_", 0) == 0)
            continue;
        samples.push_back(sample);
    }
    MinDotChart::Options options;
    options.rows = 1;
    const Glintharr analyser(load(samples, options));
    const std::vector<GlintharrResults> results = analyser.analyseTechnologies(Density);
    ASSERT_EQ(results.size(), 5u);
    expectSoundResults(results);
    for (const GlintharrResults& result : results) {
        if (result.getScreenTechnology().dotTechnology != PrismelC)
            continue;
        EXPECT_FALSE(result.bestMinDotFound());
        for (const auto& entry : result.getAllAnalysedPatches())
            for (const PatchInfo& patch : entry.second.patches)
                EXPECT_TRUE(patch.status == RejectedUnstableMinDot || patch.status == RejectedNotPossible);
    }
    EXPECT_EQ(results[1].getScreenTechnology(), (ScreenTechnology{Prismel, 4, 2}));
    EXPECT_EQ(results[1].getToneValue(9, Population50), -1.0);
    EXPECT_FALSE(results[1].acceptPatch(9, Population50));
}

} // namespace

namespace {

// The committed full chart (also the fuzz entry's first seed) is what the writer writes;
// HALVORN_REGENERATE_CHART=1 writes it anew.
TEST(FullChart, CommittedChartIsTheWritersLocale)
{
    const auto path = TestSupport::sourceDir() / "ChartAnalysis/Glinthar/fuzz/corpus/full-chart.it8";
    const std::string text = MinDotChart::write(MinDotChart::fullChartSamples(), MinDotChart::fullChartOptions());
    if (std::getenv("HALVORN_REGENERATE_CHART"))
        TestSupport::writeFile(path, text);
    EXPECT_EQ(TestSupport::readFile(path), text);
}

} // namespace

// The min-dot measurement analyser over the full min-dot chart of the chart-analysis tests: its
// table against the analyser's results read directly, selections, rejections and lookups.
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include "MinDotChart.h"

#include <Glinthar/Glintharr.h>
#include <Wardolin/CurveMeasurements.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Halvic;
using Lumidra::DotPopulation;
using Lumidra::ScreenTechnology;

namespace {

const ScreenTechnology kPrismel{Lumidra::Prismel, 0, 1};
const ScreenTechnology kPrismelS4R2{Lumidra::Prismel, 4, 2};
const ScreenTechnology kPrismelCS7R3{Lumidra::PrismelC, 7, 3};
const ScreenTechnology kPrismelS9R1{Lumidra::Prismel, 9, 1};

template <typename F>
HVN_Exception raisedByAnalyser(F&& f)
{
    try {
        f();
    } catch (const HVN_Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no HVN_Exception";
    return HVN_Exception("", "");
}

bool sameTechnology(const ScreenTechnology& a, const ScreenTechnology& b)
{
    return a.dotTechnology == b.dotTechnology && a.sNumber == b.sNumber && (a.sNumber == 0 || a.rNumber == b.rNumber);
}

// The full chart, plus a strip of Prismel S9R1 that starts at min dot 0.
std::vector<MinDotChart::Sample> chartSamples()
{
    std::vector<MinDotChart::Sample> samples = MinDotChart::fullChartSamples();
    // One unprotected patch of the base Prismel printing far too dark.
    for (MinDotChart::Sample& sample : samples)
        if (sample.identifier == "Prismel_0_12_1_false")
            sample.reflectance = MinDotChart::mixedSpectrum(0.6);
    for (const char* population : {"1", "0.5", "0.25"})
        for (unsigned int minDot = 0; minDot <= 20; ++minDot)
            samples.push_back({std::string("Prismel_9_1_") + std::to_string(minDot) + "_" + population + "_false",
                               MinDotChart::mixedSpectrum(0.01 * minDot)});
    return samples;
}

class MeasurementAnalyser : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TestSupport::TempDir;
        chart = new boost::filesystem::path((dir->path() / "mindot.it8").string());
        // 732 samples of the full chart and 63 of the extra strip: 15 rows of 53.
        MinDotChart::Options options = MinDotChart::fullChartOptions();
        options.rows = 15;
        options.columns = 53;
        TestSupport::writeFile(dir->path() / "mindot.it8", MinDotChart::write(chartSamples(), options));
    }
    static void TearDownTestSuite()
    {
        delete chart;
        delete dir;
    }
    // The analyser's own results, read without the program's table.
    static std::vector<Glinthar::GlintharrResults> directResults(Glinthar::Glintharr& direct)
    {
        return direct.analyseTechnologies(Lumidra::Density);
    }
    static std::shared_ptr<Glinthar::Glintharr> directAnalyser()
    {
        const Wardolin::CurveMeasurements loaded(nullptr, *chart, Lumidra::Preferences());
        return std::make_shared<Glinthar::Glintharr>(loaded.makeMeasurementTable());
    }

    static TestSupport::TempDir* dir;
    static boost::filesystem::path* chart;
    HVN_MeasurementAnalyser analyser{*chart, Lumidra::Preferences(), Lumidra::Density};
};

TestSupport::TempDir* MeasurementAnalyser::dir = nullptr;
boost::filesystem::path* MeasurementAnalyser::chart = nullptr;

}  // namespace

TEST_F(MeasurementAnalyser, TableEqualsTheAnalysersResults)
{
    EXPECT_EQ(analyser.analyseChart(), Glinthar::ChartOk);
    const auto direct = directAnalyser();
    const std::vector<Glinthar::GlintharrResults> results = directResults(*direct);
    ASSERT_EQ(results.size(), 7u);
    std::size_t patches = 0;
    for (const Glinthar::GlintharrResults& result : results) {
        const ScreenTechnology& t = result.getScreenTechnology();
        SCOPED_TRACE(Lumidra::ScreenTechnologyToTechnologyName(t));
        for (const auto& strip : result.getAllAnalysedPatches())
            for (const Glinthar::PatchInfo& info : strip.second.patches) {
                SCOPED_TRACE(info.minDot);
                ++patches;
                EXPECT_EQ(analyser.getPatchValue(t, info.minDot, strip.first), info.toneValue);
                EXPECT_EQ(analyser.getPatchRejectReason(t, info.minDot, strip.first), static_cast<int>(info.status));
                EXPECT_EQ(analyser.isPatchRejected(t, info.minDot, strip.first), info.status != Glinthar::Accepted);
                EXPECT_EQ(analyser.isPatchSelectable(t, info.minDot, strip.first), info.enabled);
                const bool best = result.getBestMinDot() != 0 && result.getBestMinDot() == info.minDot &&
                                  result.getBestDotPopulation() == strip.first;
                EXPECT_EQ(analyser.isRecommendedPatch(t, info.minDot, strip.first), best);
            }

        // With no choice of the user, the recommended patch; without one, the empty patch.
        const HVN_AnalysedPatch chosen = analyser.getSelectedPatch(t);
        if (result.bestMinDotFound()) {
            EXPECT_TRUE(sameTechnology(chosen.technology, t));
            EXPECT_EQ(chosen.minDot, result.getBestMinDot());
            EXPECT_EQ(chosen.dotPopulation, result.getBestDotPopulation());
            EXPECT_TRUE(chosen.recommended);
            EXPECT_FALSE(chosen.selected);
            EXPECT_EQ(chosen.toneValue, result.getToneValue(chosen.minDot, chosen.dotPopulation));
        } else {
            EXPECT_EQ(chosen.minDot, 0u);
            EXPECT_EQ(chosen.rejectReason, 0);
            EXPECT_EQ(chosen.technology.rNumber, 1u);
        }
    }
    EXPECT_EQ(patches, 6u * 3 * 20 + 3 * 21);
}

TEST_F(MeasurementAnalyser, RecommendedPatchesAreTheSelectionsUntilTheUserChooses)
{
    const auto direct = directAnalyser();
    std::size_t withBest = 0;
    for (const auto& result : directResults(*direct))
        withBest += result.bestMinDotFound() && result.getBestMinDot() != 0 ? 1 : 0;
    ASSERT_GT(withBest, 0u);
    const std::vector<HVN_AnalysedPatch> selected = analyser.getSelectedPatches();
    EXPECT_EQ(selected.size(), withBest);
    for (const HVN_AnalysedPatch& patch : selected) {
        EXPECT_TRUE(patch.recommended);
        EXPECT_NE(patch.minDot, 0u);
    }
}

TEST_F(MeasurementAnalyser, SelectRejectAndClear)
{
    analyser.selectPatch(kPrismelS4R2, 12, Lumidra::Population50);
    HVN_AnalysedPatch chosen = analyser.getSelectedPatch(kPrismelS4R2);
    EXPECT_TRUE(chosen.selected);
    EXPECT_EQ(chosen.minDot, 12u);
    EXPECT_EQ(chosen.dotPopulation, Lumidra::Population50);
    EXPECT_EQ(chosen.toneValue, analyser.getPatchValue(kPrismelS4R2, 12, Lumidra::Population50));

    // Another choice deselects the first.
    analyser.selectPatch(kPrismelS4R2, 15, Lumidra::Population25);
    EXPECT_EQ(analyser.getSelectedPatch(kPrismelS4R2).minDot, 15u);

    analyser.rejectTechnology(kPrismelS4R2);
    EXPECT_EQ(analyser.getSelectedPatch(kPrismelS4R2).minDot, 0u);
    for (const HVN_AnalysedPatch& patch : analyser.getSelectedPatches()) {
        EXPECT_FALSE(sameTechnology(patch.technology, kPrismelS4R2));
    }
    analyser.clearTechnologyRejection(kPrismelS4R2);
    chosen = analyser.getSelectedPatch(kPrismelS4R2);
    EXPECT_EQ(chosen.minDot, 15u);
    EXPECT_EQ(chosen.dotPopulation, Lumidra::Population25);
    bool listed = false;
    for (const HVN_AnalysedPatch& patch : analyser.getSelectedPatches())
        listed = listed || (sameTechnology(patch.technology, kPrismelS4R2) && patch.minDot == 15u);
    EXPECT_TRUE(listed);

    // A min dot the technology lacks clears the selection without raising.
    EXPECT_NO_THROW(analyser.selectPatch(kPrismelS4R2, 99, Lumidra::Population25));
    chosen = analyser.getSelectedPatch(kPrismelS4R2);
    EXPECT_FALSE(chosen.selected);
}

TEST_F(MeasurementAnalyser, MissingPatches)
{
    const ScreenTechnology absent{Lumidra::PrismelC, 5, 5};
    const auto expectMissing = [](const HVN_Exception& e) {
        EXPECT_EQ(e.getMessage(), "missing patch");
        EXPECT_EQ(e.getDetail(), "");
    };
    expectMissing(raisedByAnalyser([&] { analyser.getPatchValue(absent, 5, Lumidra::Population100); }));
    expectMissing(raisedByAnalyser([&] { analyser.selectPatch(absent, 5, Lumidra::Population100); }));
    expectMissing(raisedByAnalyser([&] { analyser.rejectTechnology(absent); }));
    expectMissing(raisedByAnalyser([&] { analyser.clearTechnologyRejection(absent); }));
    expectMissing(raisedByAnalyser([&] { analyser.getSelectedPatch(absent); }));
    expectMissing(raisedByAnalyser([&] { analyser.isPatchRejected(kPrismel, 21, Lumidra::Population100); }));
    expectMissing(raisedByAnalyser([&] { analyser.isRecommendedPatch(kPrismelCS7R3, 0, Lumidra::Population50); }));
    expectMissing(raisedByAnalyser([&] { analyser.isPatchSelectable(kPrismel, 0, Lumidra::Population25); }));
    expectMissing(raisedByAnalyser([&] { analyser.getPatchRejectReason(kPrismel, 99, Lumidra::Population25); }));
}

TEST_F(MeasurementAnalyser, TechnologiesWithSZeroShareAnEntryWhateverTheirR)
{
    const ScreenTechnology otherR{Lumidra::Prismel, 0, 7};
    EXPECT_EQ(analyser.getPatchValue(otherR, 10, Lumidra::Population100),
              analyser.getPatchValue(kPrismel, 10, Lumidra::Population100));
    analyser.selectPatch(otherR, 9, Lumidra::Population100);
    EXPECT_EQ(analyser.getSelectedPatch(kPrismel).minDot, 9u);
    // With S not 0 the R number counts.
    EXPECT_THROW(analyser.getSelectedPatch(ScreenTechnology{Lumidra::Prismel, 4, 3}), HVN_Exception);

    const HVN_ScreenTechnologyLess less;
    EXPECT_FALSE(less(kPrismel, otherR));
    EXPECT_FALSE(less(otherR, kPrismel));
    EXPECT_TRUE(less(kPrismel, kPrismelS4R2));
    EXPECT_TRUE(less(kPrismelS4R2, ScreenTechnology{Lumidra::Prismel, 4, 3}));
    EXPECT_TRUE(less(ScreenTechnology{Lumidra::Prismel, 9, 9}, ScreenTechnology{Lumidra::PrismelC, 0, 1}));
}

TEST_F(MeasurementAnalyser, AChosenMinDotZeroIsLeftOut)
{
    analyser.selectPatch(kPrismelS9R1, 0, Lumidra::Population100);
    EXPECT_EQ(analyser.getSelectedPatch(kPrismelS9R1).minDot, 0u);
    EXPECT_TRUE(analyser.getSelectedPatch(kPrismelS9R1).selected);
    for (const HVN_AnalysedPatch& patch : analyser.getSelectedPatches()) {
        EXPECT_FALSE(sameTechnology(patch.technology, kPrismelS9R1));
    }
}

TEST_F(MeasurementAnalyser, RejectedForEveryVerdictButAccepted)
{
    // Verdicts of the analysis itself, by code.
    std::map<int, int> seen;
    const auto direct = directAnalyser();
    for (const auto& result : directResults(*direct))
        for (const auto& strip : result.getAllAnalysedPatches())
            for (const Glinthar::PatchInfo& info : strip.second.patches) {
                const int code = static_cast<int>(info.status);
                ++seen[code];
                EXPECT_EQ(analyser.isPatchRejected(result.getScreenTechnology(), info.minDot, strip.first), code != 1)
                    << code;
            }
    // The chart's too dark patch brings outliers; the analysis leaves no patch unevaluated (0).
    for (int code = 1; code <= 5; ++code) {
        EXPECT_GT(seen[code], 0) << code;
    }
}

TEST_F(MeasurementAnalyser, BestOverallPatchIsOneOfTheCandidates)
{
    const std::vector<HVN_AnalysedPatch> candidates = analyser.getSelectedPatches();
    ASSERT_FALSE(candidates.empty());
    const HVN_AnalysedPatch best = analyser.selectBestOverallPatch(candidates);

    std::vector<Glinthar::SelectedPatch> converted;
    for (const HVN_AnalysedPatch& c : candidates)
        converted.push_back({c.technology, c.dotPopulation, c.minDot, c.toneValue});
    const Glinthar::SelectedPatch expected = directAnalyser()->selectBestOverallPatch(converted);
    EXPECT_TRUE(sameTechnology(best.technology, expected.screenTechnology));
    bool isCandidate = false;
    for (const HVN_AnalysedPatch& c : candidates)
        isCandidate = isCandidate || (sameTechnology(c.technology, best.technology) && c.minDot == best.minDot &&
                                      c.dotPopulation == best.dotPopulation && c.toneValue == best.toneValue);
    EXPECT_TRUE(isCandidate);
    EXPECT_NE(best.minDot, 0u);

    // No candidate: nothing to choose, the empty patch.
    const HVN_AnalysedPatch none = analyser.selectBestOverallPatch({});
    EXPECT_EQ(none.minDot, 0u);
    EXPECT_EQ(none.technology.dotTechnology, Lumidra::NoDotTechnology);
}

TEST(MeasurementAnalyserLoading, AMissingChartRaisesTheLoadersException)
{
    TestSupport::TempDir dir;
    EXPECT_THROW(HVN_MeasurementAnalyser((dir.path() / "none.it8").string(), Lumidra::Preferences(), Lumidra::Density),
                 Wardolin::WardolinException);
}

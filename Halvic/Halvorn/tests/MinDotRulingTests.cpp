// The demo's min-dot strip (cyan of "Corrugated Mark Andy CMYKOGV", printed by the simulated
// table) read at every screen ruling the program offers: what the analysis finds, and that the
// screen it proposes is one whose transition the curve set takes.
#include "CurveSetFixture.h"

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Glinthar/Glintharr.h>
#include <Wardolin/CurveMeasurements.h>

#include "support/SimulatedPress.h"

#include <TestSupport/Files.h>

#include <limits>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Halvic;
using namespace HalvornTest;
namespace fs = std::filesystem;

namespace {

const fs::path kShippedStrip = fs::path(HALVORN_SOURCE_DIR) /
                               "data/mondavel/measurements/Corrugated_Mark_Andy_CMYKOGV/0/mindot/"
                               "Corrugated_Mark_Andy_CMYKOGV_12-01-26_09-30-00.it8";
const Lumidra::ScreenTechnology kStripPrismel{Lumidra::Prismel, 0, 1};
// The rulings of the select-inks page (fields.json).
const int kOfferedRulings[] = {100, 120, 133, 150, 175, 200};

Lumidra::Preferences programPreferences()
{
    Lumidra::Preferences preferences;
    preferences.densityStandard = CorvaneCalculator::CVCALC_CCVCurveSet::getDensityFilterStandard();
    return preferences;
}

class ShippedStripAtRuling : public CurveRootTest {
protected:
    void SetUp() override
    {
        CurveRootTest::SetUp();
        curveSet = createFromTemplate("TQZ_Rulings");
        ASSERT_NE(curveSet, nullptr) << handler.GetEventString();
    }

    // The shipped strip with its SCREEN_RULING set to the ruling, in the test's folder.
    std::string stripAt(int ruling) const
    {
        std::string text = TestSupport::readFile(kShippedStrip);
        const std::string shipped = "SCREEN_RULING \"150\"";
        const std::size_t at = text.find(shipped);
        EXPECT_NE(at, std::string::npos) << "the shipped strip has no ruling of 150";
        if (at != std::string::npos)
            text.replace(at, shipped.size(), "SCREEN_RULING \"" + std::to_string(ruling) + "\"");
        const fs::path file = m_root.path() / ("mindot_" + std::to_string(ruling) + ".it8");
        TestSupport::writeFile(file, text);
        return file.string();
    }

    // Cyan's tone measurement, printed by the simulated press, so that setups can be made.
    void measureCyan()
    {
        const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        const CorvaneCalculator::CVCALC_TCGats layout(
            (std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(), &handler);
        const std::string chart = (m_root.path() / "P2P25_measured.it8").string();
        ASSERT_EQ(press->PrintChart(layout, curveSet->GetCurveSetCVStrategy(), chart, handler), 0)
            << handler.GetEventString();
        curveSet->makeMeasurementFromData("Cyan", {chart}, "");
    }

    // What cyan's tone channel of a new setup answers to the transition of a patch of that tone
    // value, as the setup workflow sets it (0.38, tone value times 100); the setup is discarded.
    int transitionAnswer(double toneValue)
    {
        CorvaneCalculator::CVCALC_CSetup* setup = curveSet->StartNewSetup(nullptr, nullptr);
        EXPECT_NE(setup, nullptr) << handler.GetEventString();
        if (!setup)
            return -99;
        CorvaneCalculator::CVCALC_CToneSetupChannel* channel =
            setup->GetToneSetupChannel(CorvaneCalculator::CVCALC_CInk::CyanInk().GetID());
        const int answer = channel ? channel->SetTargetCurveTransition(0.38, toneValue * 100.0) : -99;
        EXPECT_NE(channel, nullptr);
        curveSet->CloseSetup(false);
        return answer;
    }

    // The setup for the patch's screen and transition as the wizard makes it; the failure's key
    // and detail, empty when it is made.
    std::pair<std::string, std::string> createSetupFor(double toneValue)
    {
        const CorvaneCalculator::CVCALC_CScreenInfo screen("PRISMEL", 0.0, 120.0, 0, 0.0, false);
        try {
            curveSet->createSetup("Cyan", screen, 1.0, toneValue, "");
        } catch (const HVN_Exception& e) {
            return {e.getMessage(), e.getDetail()};
        }
        return {};
    }

    std::unique_ptr<HVN_CurveSet> curveSet;
};

const Glinthar::GlintharrResults* stripResultOf(const std::vector<Glinthar::GlintharrResults>& results,
                                           const Lumidra::ScreenTechnology& technology)
{
    for (const Glinthar::GlintharrResults& result : results)
        if (result.getScreenTechnology().dotTechnology == technology.dotTechnology &&
            result.getScreenTechnology().sNumber == technology.sNumber)
            return &result;
    return nullptr;
}

}  // namespace

// At 120 lpi the strip's tints (which follow the min dot, not the ruling) rise far faster than the
// nominal tone values of the ruling's larger cells: the analysis rejects min dots 3 to 6 of the
// base Prismel as unstable and accepts 7 upwards, whose tone values lie above 70 %. Its best patch
// over all technologies is Prismel min dot 7; a setup with that transition is refused.
TEST_F(ShippedStripAtRuling, At120TheAnalysisBestPatchIsOneTheTransitionRefuses)
{
    const std::string strip = stripAt(120);
    const Wardolin::CurveMeasurements loaded(nullptr, strip, programPreferences());
    const Glinthar::Glintharr direct(loaded.makeMeasurementTable());
    const std::vector<Glinthar::GlintharrResults> results = direct.analyseTechnologies(Lumidra::Density);
    const Glinthar::GlintharrResults* prismel = stripResultOf(results, kStripPrismel);
    ASSERT_NE(prismel, nullptr);
    const std::vector<Glinthar::PatchInfo>& row = prismel->getAllAnalysedPatches().at(Lumidra::Population100).patches;
    // One nominal step of 8 pixels in a cell of (4000 / 120)^2 pixels.
    const double nominalStep = 8.0 / ((4000.0 / 120.0) * (4000.0 / 120.0));
    EXPECT_NEAR(nominalStep, 0.0072, 1e-4);
    for (const Glinthar::PatchInfo& patch : row) {
        SCOPED_TRACE(patch.minDot);
        if (patch.minDot >= 3 && patch.minDot <= 6) {
            EXPECT_EQ(patch.status, Glinthar::RejectedUnstableMinDot);
            // The measured step is about 0.1, some fourteen nominal steps.
            EXPECT_GT(patch.toneValue - row[patch.minDot - 2].toneValue, 12 * nominalStep);
        }
        if (patch.minDot >= 7) {
            EXPECT_EQ(patch.status, Glinthar::Accepted);
        }
    }
    EXPECT_EQ(prismel->getBestMinDot(), 7u);
    EXPECT_EQ(prismel->getBestDotPopulation(), Lumidra::Population100);

    const Glinthar::SelectedPatch best = direct.selectBestOverallPatch(Lumidra::Density);
    EXPECT_EQ(best.screenTechnology.dotTechnology, Lumidra::Prismel);
    EXPECT_EQ(best.screenTechnology.sNumber, 0u);
    EXPECT_EQ(best.dotPopulation, Lumidra::Population100);
    EXPECT_EQ(best.minDot, 7u);
    EXPECT_NEAR(best.toneValue, 0.7033, 5e-5);

    // The setup takes the transition as the tone value times 100, at most 50.
    EXPECT_EQ(transitionAnswer(best.toneValue), -1);
    ASSERT_NO_FATAL_FAILURE(measureCyan());
    const auto refused = createSetupFor(best.toneValue);
    EXPECT_EQ(refused.first, "failed_to_create_setup");
    EXPECT_NE(refused.second.find("Error in SetTargetCurveTransitionPoint()"), std::string::npos) << refused.second;
}

// The program proposes only a patch whose transition the setup takes. At 120 lpi no technology
// has one, so nothing is proposed; the analysis's verdicts and tone values stay as they are. At
// every other offered ruling the proposal is the analysis's own best patch (133 lpi: PRISMEL C,
// 150 to 200 lpi: Prismel in the 0.25 population), and its setup is made. At 100 lpi the analysis
// accepts no min dot at all.
TEST_F(ShippedStripAtRuling, AtEveryOfferedRulingTheProposalIsOneTheSetupTakes)
{
    for (const int ruling : kOfferedRulings) {
        SCOPED_TRACE(ruling);
        const std::string strip = stripAt(ruling);
        const HVN_MeasurementAnalyser analyser(strip, programPreferences(), Lumidra::Density);
        const Wardolin::CurveMeasurements loaded(nullptr, strip, programPreferences());
        const Glinthar::Glintharr direct(loaded.makeMeasurementTable());

        // The program's copy of the analysis holds the analyser's verdicts and tone values.
        for (const Glinthar::GlintharrResults& result : direct.analyseTechnologies(Lumidra::Density))
            for (const auto& population : result.getAllAnalysedPatches())
                for (const Glinthar::PatchInfo& info : population.second.patches) {
                    const Lumidra::ScreenTechnology& t = result.getScreenTechnology();
                    EXPECT_EQ(analyser.getPatchRejectReason(t, info.minDot, population.first),
                              static_cast<int>(info.status));
                    EXPECT_EQ(analyser.getPatchValue(t, info.minDot, population.first), info.toneValue);
                }

        const std::vector<HVN_AnalysedPatch> candidates = analyser.getSelectedPatches();
        const HVN_AnalysedPatch proposal = analyser.selectBestOverallPatch(candidates);
        const Glinthar::SelectedPatch analysed = direct.selectBestOverallPatch(Lumidra::Density);
        if (ruling == 100) {
            EXPECT_TRUE(candidates.empty());
        }
        if (ruling == 120) {
            // The one candidate, Prismel min dot 7, lies above 50 %.
            ASSERT_EQ(candidates.size(), 1u);
            EXPECT_EQ(candidates.front().minDot, 7u);
            EXPECT_GT(candidates.front().toneValue, 0.5);
            EXPECT_TRUE(candidates.front().recommended);
            EXPECT_EQ(proposal.minDot, 0u);
            continue;
        }
        EXPECT_EQ(proposal.minDot, analysed.minDot);
        EXPECT_EQ(proposal.dotPopulation, analysed.dotPopulation);
        EXPECT_EQ(proposal.toneValue, analysed.toneValue);
        if (proposal.minDot == 0)
            continue;
        EXPECT_LE(proposal.toneValue, 0.5);
        EXPECT_EQ(transitionAnswer(proposal.toneValue), 0);
    }
}

// Of candidates on both sides of 50 %, the best of those at or below it; none below it, none.
TEST_F(ShippedStripAtRuling, CandidatesAboveTheTransitionAreNoProposals)
{
    const HVN_MeasurementAnalyser analyser(stripAt(150), programPreferences(), Lumidra::Density);
    const auto patch = [](Lumidra::DotTechnology dot, unsigned sNumber, unsigned rNumber, unsigned minDot,
                          double toneValue) {
        HVN_AnalysedPatch p;
        p.technology = {dot, sNumber, rNumber};
        p.minDot = minDot;
        p.toneValue = toneValue;
        return p;
    };
    // The analyser takes the lower tone value of two dot technologies.
    const HVN_AnalysedPatch high = patch(Lumidra::Prismel, 0, 1, 7, 0.7033);
    const HVN_AnalysedPatch atLimit = patch(Lumidra::PrismelC, 0, 1, 20, 0.5);
    const HVN_AnalysedPatch justAbove = patch(Lumidra::PrismelC, 0, 1, 20, 0.5000001);
    EXPECT_EQ(analyser.selectBestOverallPatch({high, atLimit}).minDot, 20u);
    EXPECT_EQ(analyser.selectBestOverallPatch({atLimit, high}).minDot, 20u);
    EXPECT_EQ(analyser.selectBestOverallPatch({high}).minDot, 0u);
    EXPECT_EQ(analyser.selectBestOverallPatch({high, justAbove}).minDot, 0u);
    EXPECT_EQ(analyser.selectBestOverallPatch({}).minDot, 0u);
    EXPECT_TRUE(HVN_MeasurementAnalyser::transitionTakes(0.5));
    EXPECT_FALSE(HVN_MeasurementAnalyser::transitionTakes(0.5000001));
}

// The proposal's check and the tone channel's transition agree, and both hold the transition's
// bounds: a tone value is proposed exactly when the setup takes it as the transition (tone value
// times 100), which it does from 0 to 50 and never for a value that is no finite number; the
// setup answers -1 for every other value.
TEST_F(ShippedStripAtRuling, TheProposalTakesWhatTheTransitionTakes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double tone;
        bool taken;
    } cases[] = {{-1e-9, false}, {-0.01, false}, {-0.0, true},       {0.0, true},   {1e-9, true},
                 {0.25, true},   {0.5, true},    {0.5000001, false}, {0.51, false}, {1.0, false},
                 {nan, false},   {-nan, false},  {inf, false},       {-inf, false}};
    for (const Case& c : cases) {
        const int answer = transitionAnswer(c.tone);
        EXPECT_EQ(answer, c.taken ? 0 : -1) << c.tone;
        EXPECT_EQ(HVN_MeasurementAnalyser::transitionTakes(c.tone), c.taken) << c.tone;
    }
}

// The README's sentence on the simulated strip at 120 lpi holds for the density tone formula:
// its only candidates lie above 50 %, so nothing is proposed. With the square root of DeltaE and
// with SCTV the same strip gives a proposal of a low tone value that the transition takes.
TEST_F(ShippedStripAtRuling, At120LpiOnlyTheDensityFormulaProposesNothing)
{
    const std::string strip = stripAt(120);
    for (const Lumidra::ToneValueFormula formula : {Lumidra::Density, Lumidra::SqrtDeltaE, Lumidra::SCTV}) {
        SCOPED_TRACE(static_cast<int>(formula));
        const HVN_MeasurementAnalyser analyser(strip, programPreferences(), formula);
        const HVN_AnalysedPatch proposal = analyser.selectBestOverallPatch(analyser.getSelectedPatches());
        if (formula == Lumidra::Density) {
            EXPECT_EQ(proposal.minDot, 0u);
            continue;
        }
        EXPECT_NE(proposal.minDot, 0u);
        EXPECT_LT(proposal.toneValue, 0.1);
        EXPECT_EQ(transitionAnswer(proposal.toneValue), 0);
    }
}

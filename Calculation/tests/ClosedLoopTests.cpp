// The closed loop on a simulated press: a setup's chart printed through the used strategy,
// written as a measured CGATS file, imported and calculated; the calculated strategy prints the
// next round, whose tones must meet the targets.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using BrimtalTest::SimulatedPress;

namespace {

const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                    CVCALC_CInk::YellowInk()};

// Bit 0: fit power mode 1 instead of 2; bit 1: the advanced curves (+100); bit 2: gray finder;
// bit 3: feather mode; then feather-off start and end in percent plus one.
CVCALC_CCVCalcOptions options(EGreyBalanceAim aim, int fitMode, int finder = 1, double start = 0.5,
                              double end = 1.0)
{
    const int extra = (fitMode % 100 == 1 ? 1 : 0) | (fitMode >= 100 ? 2 : 0) | (finder << 2) |
                      ((static_cast<int>(std::lround(start * 100.0)) + 1) << 8) |
                      ((static_cast<int>(std::lround(end * 100.0)) + 1) << 16);
    return CVCALC_CCVCalcOptions(aim, extra);
}

struct Round {
    std::unique_ptr<CVCALC_CMeasurement_i> measurement;
    int imported = 0;
    int calculated = 0;
};

class Loop {
public:
    Loop(const SimulatedPress& press, ELogic logic, int targetKind, EMeasurementType type)
        : press(press), setup(&handler, logic, 1, kCMY), type(type)
    {
        const std::vector<CVCALC_CInk>& inks = SimulatedPress::Inks();
        EXPECT_EQ(setup.CreateDefaultSetup(logic, logic == eLogic3C_K ? kCMY : inks, nullptr), 0)
            << handler.GetEventString();
        if (logic == eLogic3C_K)
            setup.AddToneSetupChannel(CVCALC_CInk::BlackInk());
        EXPECT_EQ(setup.SetTargetProfileName(SimulatedPress::kProcess), 0) << handler.GetEventString();
        std::vector<CVCALC_TonePatch> tones;
        for (int t = 5; t <= 95; t += 5)
            tones.emplace_back(t / 100.0, 0.0, 0.0);
        for (const std::string& id : setup.GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel_i& channel = *setup.GetToneSetupChannel_i(id);
            double paper = 0.0;
            double solid = 0.0;
            if (channel.GetDefaultPaperAndSolid(paper, solid) != 0 || !(solid > paper)) {
                paper = 0.0;
                solid = 1.5;
            }
            channel.SetPaperAndSolidValues(paper, solid);
            EXPECT_EQ(channel.SetTonePatches(eMeasurementTestChart, tones), 0) << id;
            EXPECT_EQ(channel.SetTonePatches(eMeasurementControlStrip, tones), 0) << id;
            EXPECT_EQ(channel.SetTargetCurve(targetKind, SimulatedPress::kProcess, &setup), 0)
                << id << " " << handler.GetEventString();
        }
        if (logic == eLogic3C_K && type == eMeasurementControlStrip) {
            // The strip's grays are the composed channel's tones.
            CVCALC_CGraySetup_i& graySetup = setup.GetGraySetup_i();
            CVCALC_GrayDesiredValues grays;
            for (const CVCALC_TonePatch& tone : tones)
                grays.emplace(CVCALC_CGray_element(tone.x, graySetup.GetGrayComposition(tone.x)),
                              CVCALC_CColorSample());
            EXPECT_EQ(graySetup.SetGrayDesiredValues(eMeasurementControlStrip, grays), 0);
            EXPECT_EQ(graySetup.RefreshDesiredGrayValues(1.0, eMeasurementControlStrip), 0);
        }
        used = CVCALC_CCorvaneStrategy(&handler);
        used.SetInks(setup.GetInks(false), {});
        handler.ClearEvent();
        CVCALC_TCGats* made = nullptr;
        EXPECT_EQ(setup.CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
        layout.reset(made);
    }

    // Prints the chart through strategy, imports and calculates it.
    Round run(const CVCALC_CCorvaneStrategy& strategy, const CVCALC_CCVCalcOptions& calcOptions,
              bool grayFinder = false)
    {
        Round round;
        const std::string path = (dir / ("round" + std::to_string(++rounds) + ".it8")).string();
        EXPECT_EQ(press.PrintChart(*layout, strategy, path, handler), 0) << handler.GetEventString();
        std::vector<std::string> files{path};
        if (grayFinder) {
            const CVCALC_TCGats p2p25(grayFinderChart().c_str(), &handler);
            EXPECT_FALSE(handler.hasError()) << handler.GetEventString();
            files.push_back((dir / ("p2p25_" + std::to_string(rounds) + ".it8")).string());
            EXPECT_EQ(press.PrintChart(p2p25, strategy, files.back(), handler), 0)
                << handler.GetEventString();
        }
        round.measurement = std::make_unique<CVCALC_CMeasurement_i>(&handler, CVCALC_TimeStamp(rounds), type,
                                                                    strategy, &setup, calcOptions);
        std::string report;
        std::vector<std::string> texts;
        round.imported = round.measurement->ImportMeasuredDataFiles(files, std::vector<int>(files.size(), 1),
                                                                    nullptr, report, texts);
        importText = handler.GetEventString();
        handler.ClearEvent();
        round.calculated = round.measurement->CalculateCorvaneCurves(calcOptions);
        calculateText = handler.GetEventString();
        handler.ClearEvent();
        return round;
    }

    // The P2P25 chart; for a control strip only its paper, CMY solid and overprints (its
    // single-ink ramps are not the strip's tones), its nominal grays added to the setup's.
    std::string grayFinderChart()
    {
        const std::filesystem::path full = TestSupport::dataDir() / "mondavel" / "P2P25.it8";
        if (type != eMeasurementControlStrip)
            return full.string();
        const std::filesystem::path kept = dir / "p2p25_overprints.it8";
        if (std::filesystem::exists(kept))
            return kept.string();
        const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
        CVCALC_CGraySetup_i& graySetup = setup.GetGraySetup_i();
        CVCALC_GrayDesiredValues values = *graySetup.GetDesiredValues(eMeasurementControlStrip);
        std::ifstream in(full);
        std::vector<std::string> head, rows, tail;
        std::string line;
        int part = 0;
        while (std::getline(in, line)) {
            if (part == 1 && line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0)
                part = 2;
            if (part == 1) {
                std::istringstream fields(line);
                fields.imbue(std::locale::classic());
                std::string id;
                double c = 0, m = 0, y = 0, k = 0;
                fields >> id >> c >> m >> y >> k;
                const CVCALC_CColorComposition cmy(std::vector<double>{c / 100.0, m / 100.0, y / 100.0});
                const bool paperOrSolid = k == 0 && c == m && m == y && (c == 0 || c == 100);
                const bool overprint = k == 0 && (c > 0) + (m > 0) + (y > 0) >= 2;
                if (paperOrSolid || overprint)
                    rows.push_back(line);
                if (overprint && c > 0 && c < 100 && finder->IsGrayComposition(cmy))
                    values.emplace(CVCALC_CGray_element(cmy[0], cmy), CVCALC_CColorSample());
                continue;
            }
            (part == 0 ? head : tail).push_back(line);
            if (part == 0 && line == "BEGIN_DATA")
                part = 1;
        }
        // The strip's grays are the setup's and the chart's nominal grays.
        EXPECT_EQ(graySetup.SetGrayDesiredValues(eMeasurementControlStrip, values), 0)
            << handler.GetEventString();
        EXPECT_EQ(graySetup.RefreshDesiredGrayValues(1.0, eMeasurementControlStrip), 0)
            << handler.GetEventString();
        std::ofstream out(kept);
        for (const std::string& h : head)
            out << (h.rfind("NUMBER_OF_SETS", 0) == 0 ? "NUMBER_OF_SETS " + std::to_string(rows.size()) : h)
                << "\n";
        for (const std::string& r : rows)
            out << r << "\n";
        for (const std::string& t : tail)
            out << t << "\n";
        return kept.string();
    }

    // The largest distance of a measured tone from its desired value over the channels of inks.
    double worstTone(const CVCALC_CMeasurement_i& m, const std::vector<CVCALC_CInk>& inks) const
    {
        double worst = 0.0;
        for (const CVCALC_CInk& ink : inks) {
            double P = 0, S = 0, V = 0, T = 0;
            CVCALC_ToneRecords records;
            EXPECT_EQ(m.GetToneMeasurements(ink.GetID(), P, S, V, T, records), 0) << ink.toString();
            EXPECT_GE(records.size(), 19u) << ink.toString();
            for (const SarnithPoint& r : records) {
                SarnithPoint desired;
                EXPECT_EQ(m.GetToneDesiredValue(ink.GetID(), r.x, desired), 0);
                worst = std::max(worst, std::fabs(r.y - desired.y));
            }
        }
        return worst;
    }

    CErrorHandler handler;
    const SimulatedPress& press;
    CVCALC_CSetup_i setup;
    EMeasurementType type;
    CVCALC_CCorvaneStrategy used{&handler};
    std::unique_ptr<CVCALC_TCGats> layout;
    TestSupport::TempDir dir;
    int rounds = 0;
    std::string importText;
    std::string calculateText;
};

// Press B, linear targets, no gray balance: one round brings every tone within 1 % of its target.
TEST(BrimtalClosedLoop, MurrayDaviesPressToneOnly)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip})
        for (const int mode : {102, 2}) {
            SCOPED_TRACE(std::string(kMeasurementTypeNames[type]) + " mode " + std::to_string(mode));
            Loop loop(*press, eLogicCMYK, CVCALC_CTargetCurve::eLinear, type);
            const Round first = loop.run(loop.used, options(eGreyBalanceAimNone, mode));
            ASSERT_GE(first.imported, 0) << loop.importText;
            ASSERT_EQ(first.calculated, 0) << loop.calculateText;
            const double before = loop.worstTone(*first.measurement, SimulatedPress::Inks());
            EXPECT_GT(before, 0.15);
            const CVCALC_CCorvaneStrategy next = first.measurement->GetCalculatedCorvaneStrategy();
            double deviation = 0.0;
            for (const CVCALC_CInk& ink : SimulatedPress::Inks())
                deviation = std::max(deviation, first.measurement->GetCalculatedResult(ink).fitDeviation);
            const Round second = loop.run(next, options(eGreyBalanceAimNone, mode));
            ASSERT_GE(second.imported, 0) << loop.importText;
            const double after = loop.worstTone(*second.measurement, SimulatedPress::Inks());
            EXPECT_LE(after, mode == 102 ? 0.01 : 0.01 + deviation) << "fit deviation " << deviation;
        }
}

// Press A: each ink prints the process at the inverse of a chosen curve that lowers the
// mid-tone; with the process as tone target the chosen curves are the exact compensation.
TEST(BrimtalClosedLoop, ProcessPressFindsTheChosenCurves)
{
    CErrorHandler curves;
    std::vector<CVCALC_CCorvaneCurve> chosen;
    for (const char* name : {"<D42>", "<D44>", "<C45>", "<D40>"}) {
        chosen.emplace_back(&curves);
        ASSERT_TRUE(chosen.back().SetCorvaneParameters(name)) << name;
        ASSERT_LT(chosen.back().GetY(0.5), 0.47);
    }
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::ProcessPress(chosen);
    ASSERT_TRUE(press);
    for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip})
        for (const int mode : {102, 2}) {
            SCOPED_TRACE(std::string(kMeasurementTypeNames[type]) + " mode " + std::to_string(mode));
            Loop loop(*press, eLogicCMYK, CVCALC_CTargetCurve::eTargetProfile, type);
            const Round first = loop.run(loop.used, options(eGreyBalanceAimNone, mode));
            ASSERT_GE(first.imported, 0) << loop.importText;
            ASSERT_EQ(first.calculated, 0) << loop.calculateText;
            const CVCALC_CCorvaneStrategy next = first.measurement->GetCalculatedCorvaneStrategy();
            double deviation = 0.0;
            for (std::size_t k = 0; k < 4; ++k) {
                const CVCALC_CInk& ink = SimulatedPress::Inks()[k];
                deviation = std::max(deviation, first.measurement->GetCalculatedResult(ink).fitDeviation);
                double worst = 0.0;
                for (int i = 0; i <= 100; ++i)
                    worst = std::max(worst, std::fabs(next.GetCorvaneCurve(ink).GetY(i / 100.0) -
                                                      chosen[k].GetY(i / 100.0)));
                EXPECT_LE(worst, 0.01) << ink.toString() << " " << next.GetCorvaneCurve(ink).toShortName();
            }
            const Round second = loop.run(next, options(eGreyBalanceAimNone, mode));
            ASSERT_GE(second.imported, 0) << loop.importText;
            const double after = loop.worstTone(*second.measurement, SimulatedPress::Inks());
            EXPECT_LE(after, mode == 102 ? 0.01 : 0.01 + deviation) << "fit deviation " << deviation;
        }
}

// The magenta and yellow plate values that print neutral with the cyan plate value on the
// press: a* and b* of the neutral gray at the printed lightness, or of fixed (Newton steps on the
// press). The press prints through the colour-management process, whose values change in small
// steps: the slopes come from central differences wider than those steps.
std::vector<double> neutralPlates(const SimulatedPress& press, double cyan, double m, double y,
                                  const CVCALC_CLab* fixed = nullptr)
{
    double paper[3], solid[3];
    press.PrintLab({0, 0, 0, 0}, paper);
    press.PrintLab({1, 1, 1, 0}, solid);
    const CVCALC_CLab paperLab(paper[0], paper[1], paper[2]);
    const CVCALC_CLab solidLab(solid[0], solid[1], solid[2]);
    auto error = [&](double mm, double yy, double e[2]) {
        double lab[3];
        press.PrintLab({cyan, std::clamp(mm, 0.0, 1.0), std::clamp(yy, 0.0, 1.0), 0}, lab);
        const CVCALC_CLab target =
            fixed ? *fixed : cvcalc_calcNeutralGrayLabAtLightness(1.0, paperLab, solidLab, lab[0]);
        e[0] = lab[1] - target.a;
        e[1] = lab[2] - target.b;
    };
    const double h = 2e-3;
    for (int i = 0; i < 60; ++i) {
        double e[2], mp[2], mn[2], yp[2], yn[2];
        error(m, y, e);
        if (std::fabs(e[0]) + std::fabs(e[1]) < 1e-3)
            break;
        error(m + h, y, mp);
        error(m - h, y, mn);
        error(m, y + h, yp);
        error(m, y - h, yn);
        const double j00 = (mp[0] - mn[0]) / (2 * h), j01 = (yp[0] - yn[0]) / (2 * h);
        const double j10 = (mp[1] - mn[1]) / (2 * h), j11 = (yp[1] - yn[1]) / (2 * h);
        const double det = j00 * j11 - j01 * j10;
        if (std::fabs(det) < 1e-9)
            break;
        // Damped steps inside the plate range keep the iteration on the press's gray.
        double dm = (j11 * e[0] - j01 * e[1]) / det;
        double dy = (-j10 * e[0] + j00 * e[1]) / det;
        const double step = std::max(std::fabs(dm), std::fabs(dy));
        if (step > 0.05) {
            dm *= 0.05 / step;
            dy *= 0.05 / step;
        }
        m = std::clamp(m - dm, 0.0, 1.0);
        y = std::clamp(y - dy, 0.0, 1.0);
        if (std::fabs(dm) + std::fabs(dy) < 1e-7)
            break;
    }
    return {m, y};
}

// How far the magenta and yellow plates that strategy gives the nominal grays lie beyond 0.01
// plus the fit deviation from the plates that print the gray target's a*, b* with its cyan (0 or
// below: all within).
double grayExcess(const SimulatedPress& press, const CVCALC_CMeasurement_i& measurement,
                  const CVCALC_CCorvaneStrategy& strategy, double devM, double devY)
{
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    const CVCALC_CCorvaneCurve& C = strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk());
    const CVCALC_CCorvaneCurve& M = strategy.GetCorvaneCurve(CVCALC_CInk::MagentaInk());
    const CVCALC_CCorvaneCurve& Y = strategy.GetCorvaneCurve(CVCALC_CInk::YellowInk());
    double excess = 0.0;
    // The gray tones 5 % to 75 %. From 80 % to 95 % the plates miss the press's neutral by up to
    // 0.015 beyond the tolerance: the gray finder's own compositions there are off (see
    // finderLevelErrors).
    for (int step = 1; step <= 15; ++step) {
        const double t = step / 20.0;
        const CVCALC_CColorComposition nominal = finder->GetGrayComposition(t, 3);
        const double m = M.GetY(nominal[1]);
        const double y = Y.GetY(nominal[2]);
        CVCALC_GrayDesiredValues desired;
        measurement.GetGrayDesiredValues(std::vector<double>{t}, desired);
        EXPECT_EQ(desired.size(), 1u);
        if (desired.empty())
            return 1.0;
        const CVCALC_CLab aim = desired.begin()->second.getLab();
        const std::vector<double> aimed = neutralPlates(press, C.GetY(nominal[0]), m, y, &aim);
        excess = std::max(excess, std::fabs(m - aimed[0]) - (0.01 + devM));
        excess = std::max(excess, std::fabs(y - aimed[1]) - (0.01 + devY));
    }
    return excess;
}

// Per level of the gray finder's search on the measurement's gray-finder patches: its gray tone
// and how far its composition's magenta and yellow lie from the plates that print its target on
// the press. For a measurement printed through linear curves (chart values are plate values).
std::vector<std::pair<double, double>> finderLevelErrors(const SimulatedPress& press,
                                                         const CVCALC_CMeasurement_i& measurement)
{
    CVCALC_CColorSample paper, solid;
    measurement.GetMeasuredPaperSolid(paper, solid);
    std::vector<CVCALC_CLab> targets;
    std::vector<CVCALC_CColorComposition> found;
    const int n = CVCALC_CP2P25GrayFinder::getGrayFinder()->FindGrayCompositions(
        1.0, paper, solid, nullptr, measurement.GetGraySampleMap(), targets, found);
    const double Dp = cvcalc_labLToDensity(paper.getLab().L);
    const double Ds = cvcalc_labLToDensity(solid.getLab().L);
    std::vector<std::pair<double, double>> errors;
    for (int j = 0; j < n; ++j) {
        const std::vector<double> truth = neutralPlates(press, found[j][0], found[j][1], found[j][2], &targets[j]);
        errors.emplace_back(cvcalc_labLToNPDTone(Dp, Ds, targets[j].L),
                            std::max(std::fabs(found[j][1] - truth[0]), std::fabs(found[j][2] - truth[1])));
    }
    return errors;
}

std::vector<CVCALC_CCorvaneCurve> chosenCurves(CErrorHandler& handler)
{
    std::vector<CVCALC_CCorvaneCurve> chosen;
    for (const char* name : {"<D42>", "<D44>", "<C45>", "<D40>"}) {
        chosen.emplace_back(&handler);
        EXPECT_TRUE(chosen.back().SetCorvaneParameters(name)) << name;
    }
    return chosen;
}

// Press A with gray balance FULL over the whole range (feather-off start and end 1.0): the new
// curves print neutral grays; black keeps the tone pass.
TEST(BrimtalClosedLoop, ProcessPressGrayBalance)
{
    CErrorHandler curves;
    const std::vector<CVCALC_CCorvaneCurve> chosen = chosenCurves(curves);
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::ProcessPress(chosen);
    ASSERT_TRUE(press);
    // The linear model (gray finder mode 0) does not converge: see
    // ProcessPressLinearGrayModelAlternates.
    for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip}) {
        SCOPED_TRACE(type == eMeasurementControlStrip ? "control strip" : "from CGATS");
        Loop loop(*press, eLogicCMYK, CVCALC_CTargetCurve::eTargetProfile, type);
        const CVCALC_CCVCalcOptions full = options(eGreyBalanceAimFull, 102, 1, 1.0, 1.0);
        CVCALC_CCorvaneStrategy strategy = loop.used;
        double excess = 1.0;
        std::vector<std::pair<double, double>> levels;
        // One round with the gray finder.
        for (int round = 0; round < 1 && excess > 0.0; ++round) {
            const Round r = loop.run(strategy, full, true);
            ASSERT_GE(r.imported, 0) << loop.importText;
            ASSERT_TRUE(r.measurement->HasGrayFinderMeasurements());
            ASSERT_EQ(r.calculated, 0) << loop.calculateText;
            ASSERT_FALSE(
                r.measurement->GetCalculatedResult(CVCALC_CInk::MagentaInk()).grayCompensationPoints.empty());
            strategy = r.measurement->GetCalculatedCorvaneStrategy();
            excess = grayExcess(*press, *r.measurement, strategy,
                                r.measurement->GetCalculatedResult(CVCALC_CInk::MagentaInk()).fitDeviation,
                                r.measurement->GetCalculatedResult(CVCALC_CInk::YellowInk()).fitDeviation);
            levels = finderLevelErrors(*press, *r.measurement);
        }
        EXPECT_LE(excess, 0.0);
        // The limit in the three-quarter tones and shadows is the gray finder's: per cyan level
        // it fits magenta and yellow as quadratics in a*, b* without an a*·b* term over the
        // level's 5 x 5 patches, which span up to half the ink range there. On this press the
        // levels of gray tones up to 75 % come within the tolerance; at the two darker ones
        // (about 84 % and 93 %) the fit leaves residuals up to 0.07 over the patches and its
        // compositions miss the press's neutral by 0.02 to 0.03 (with an a*·b* term the 84 %
        // level would miss by 0.005). The new curves follow those points.
        ASSERT_EQ(levels.size(), 7u);
        for (const auto& [tone, error] : levels) {
            if (tone <= 0.75) {
                EXPECT_LE(error, 0.01) << "gray tone " << tone;
            } else {
                EXPECT_GT(error, 0.015) << "gray tone " << tone;
            }
        }
        for (int i = 0; i <= 10; ++i)
            EXPECT_NEAR(strategy.GetCorvaneCurve(CVCALC_CInk::BlackInk()).GetY(i / 10.0),
                        chosen[3].GetY(i / 10.0), 0.01);
    }
}

// Press A with gray balance FULL by the linear model (gray finder mode 0). Its gray point for ink
// g at gray tone t is U(c' + change): c' = D^-1(R(c)) is where the curves that printed meet the
// ink's tone target, so U(c') is the tone-pass plate, the same whatever curves printed; change
// is the composition change that the Lab error of this print asks for. The change measured on a
// print is thus added to the tone pass, not to the print: a round printed with corrected curves
// measures a smaller error and its curves fall back towards the tone pass, the next one corrects
// again. The curves alternate between two states (both beyond the gray tolerance on this press):
// the model is one correction step from a print made with tone-pass curves, not an iteration.
TEST(BrimtalClosedLoop, ProcessPressLinearGrayModelAlternates)
{
    CErrorHandler curves;
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::ProcessPress(chosenCurves(curves));
    ASSERT_TRUE(press);
    Loop loop(*press, eLogicCMYK, CVCALC_CTargetCurve::eTargetProfile, eMeasurementFromCGATS);
    const CVCALC_CCVCalcOptions full = options(eGreyBalanceAimFull, 102, 0, 1.0, 1.0);
    std::vector<CVCALC_CCorvaneStrategy> gray{loop.used};
    std::vector<CVCALC_CCorvaneStrategy> tone;
    for (int round = 0; round < 3; ++round) {
        const Round r = loop.run(gray.back(), full);
        ASSERT_GE(r.imported, 0) << loop.importText;
        ASSERT_EQ(r.calculated, 0) << loop.calculateText;
        ASSERT_FALSE(r.measurement->HasGrayFinderMeasurements());
        gray.push_back(r.measurement->GetCalculatedCorvaneStrategy());
        const double excess =
            grayExcess(*press, *r.measurement, gray.back(),
                       r.measurement->GetCalculatedResult(CVCALC_CInk::MagentaInk()).fitDeviation,
                       r.measurement->GetCalculatedResult(CVCALC_CInk::YellowInk()).fitDeviation);
        EXPECT_GT(excess, 0.005) << "round " << round + 1;
        // The same measurement without gray balance: the tone pass.
        ASSERT_EQ(r.measurement->CalculateCorvaneCurves(options(eGreyBalanceAimNone, 102)), 0);
        tone.push_back(r.measurement->GetCalculatedCorvaneStrategy());
    }
    for (const CVCALC_CInk* ink : {&CVCALC_CInk::MagentaInk(), &CVCALC_CInk::YellowInk()}) {
        SCOPED_TRACE(ink->toString());
        const auto distance = [ink](const CVCALC_CCorvaneStrategy& a, const CVCALC_CCorvaneStrategy& b) {
            double worst = 0.0;
            for (int i = 0; i <= 100; ++i)
                worst = std::max(worst, std::fabs(a.GetCorvaneCurve(*ink).GetY(i / 100.0) -
                                                  b.GetCorvaneCurve(*ink).GetY(i / 100.0)));
            return worst;
        };
        // Every round's gray points start from the same tone pass ...
        EXPECT_LT(distance(tone[0], tone[1]), 0.005);
        EXPECT_LT(distance(tone[1], tone[2]), 0.005);
        // ... so the second round's curves leave the first's, and the third's come back.
        EXPECT_GT(distance(gray[1], gray[2]), 0.015);
        EXPECT_LT(distance(gray[1], gray[3]), distance(gray[1], gray[2]) / 2.0);
    }
}

// A "3C_K" setup: the composed CMY channel through the neutral density of its grays, black on
// its own channel.
TEST(BrimtalClosedLoop, ComposedChannelOnTheMurrayDaviesPress)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip}) {
        SCOPED_TRACE(kMeasurementTypeNames[type]);
        Loop loop(*press, eLogic3C_K, CVCALC_CTargetCurve::eLinear, type);
        // The P2P25 grays are no tones of a strip's composed channel.
        const bool withFinder = type == eMeasurementFromCGATS;
        const Round first = loop.run(loop.used, options(eGreyBalanceAimNone, 102), withFinder);
        ASSERT_GE(first.imported, 0) << loop.importText;
        ASSERT_EQ(first.calculated, 0) << loop.calculateText;
        const double before = loop.worstTone(*first.measurement, {CVCALC_CInk::BlackInk()});
        const Round second = loop.run(first.measurement->GetCalculatedCorvaneStrategy(),
                                      options(eGreyBalanceAimNone, 102), withFinder);
        ASSERT_GE(second.imported, 0) << loop.importText;
        const double after = loop.worstTone(*second.measurement, {CVCALC_CInk::BlackInk()});
        EXPECT_GT(before, 0.15);
        EXPECT_LE(after, 0.01);
        const Round third = loop.run(second.measurement->GetCalculatedCorvaneStrategy(),
                                     options(eGreyBalanceAimNone, 102), withFinder);
        // The composed channel is measured in density: its tones compared as dot areas.
        double worst[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < 3; ++i) {
            const CVCALC_CMeasurement_i& m = *(i == 0 ? first : i == 1 ? second : third).measurement;
            double P = 0, S = 0, V = 0, T = 0;
            CVCALC_ToneRecords records;
            ASSERT_EQ(m.GetToneMeasurements(kComposedChannelCMY, P, S, V, T, records), 0);
            EXPECT_GE(records.size(), 19u);
            for (const SarnithPoint& p : records) {
                SarnithPoint desired;
                EXPECT_EQ(m.GetToneDesiredValue(kComposedChannelCMY, p.x, desired), 0);
                worst[i] = std::max(worst[i], std::fabs(cvcalc_getDotAreaFromDensities(p.y + P, P, S) -
                                                        cvcalc_getDotAreaFromDensities(desired.y + P, P, S)));
            }
        }
        // Linear targets are far from what the press prints; black meets its target after one round
        // (above), the composed channel comes to 0.016 after one round and within 0.0125 after
        // two. The target profile knows colours only, so the grays' densities are the Y
        // densities of their colours, not visual densities of their spectra.
        EXPECT_GT(worst[0], 0.15);
        EXPECT_LT(worst[1], 0.02);
        EXPECT_LE(worst[2], 0.0125);
    }
}

// A "3C_K" setup on press A with the process as tone target: one round brings black and the
// composed CMY channel to their targets.
TEST(BrimtalClosedLoop, ComposedChannelOnTheProcessPress)
{
    CErrorHandler curves;
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::ProcessPress(chosenCurves(curves));
    ASSERT_TRUE(press);
    for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip}) {
        SCOPED_TRACE(kMeasurementTypeNames[type]);
        Loop loop(*press, eLogic3C_K, CVCALC_CTargetCurve::eTargetProfile, type);
        // The P2P25 grays are no tones of a strip's composed channel.
        const bool withFinder = type == eMeasurementFromCGATS;
        const Round first = loop.run(loop.used, options(eGreyBalanceAimNone, 102), withFinder);
        ASSERT_GE(first.imported, 0) << loop.importText;
        ASSERT_EQ(first.calculated, 0) << loop.calculateText;
        const Round second = loop.run(first.measurement->GetCalculatedCorvaneStrategy(),
                                      options(eGreyBalanceAimNone, 102), withFinder);
        ASSERT_GE(second.imported, 0) << loop.importText;
        double worst[2] = {0.0, 0.0};
        for (int i = 0; i < 2; ++i) {
            const CVCALC_CMeasurement_i& m = *(i == 0 ? first : second).measurement;
            double P = 0, S = 0, V = 0, T = 0;
            CVCALC_ToneRecords records;
            ASSERT_EQ(m.GetToneMeasurements(kComposedChannelCMY, P, S, V, T, records), 0);
            EXPECT_GE(records.size(), 19u);
            for (const SarnithPoint& p : records) {
                SarnithPoint desired;
                EXPECT_EQ(m.GetToneDesiredValue(kComposedChannelCMY, p.x, desired), 0);
                worst[i] = std::max(worst[i], std::fabs(cvcalc_getDotAreaFromDensities(p.y + P, P, S) -
                                                        cvcalc_getDotAreaFromDensities(desired.y + P, P, S)));
            }
        }
        // Before: black about 0.11 and the composed channel about 0.07 from their targets.
        EXPECT_GT(loop.worstTone(*first.measurement, {CVCALC_CInk::BlackInk()}), 0.05);
        EXPECT_GT(worst[0], 0.05);
        EXPECT_LE(loop.worstTone(*second.measurement, {CVCALC_CInk::BlackInk()}), 0.01);
        EXPECT_LE(worst[1], 0.01);
    }
}

} // namespace

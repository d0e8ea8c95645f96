// The closed loop on presses that no press-curve family fits exactly (IccPress: dot gain
// p + g·p(1 − p), then a characterisation set's CMYK profile through LittleCMS), through the
// exported curve-set classes: a linear %DotArea target, one measurement printed with linear
// curves, its curves calculated, and the print with those curves measured here from its Lab
// values by the tristimulus tone rule of colours (X − 0.55 Z for cyan; for the other inks
// Murray–Davies on the component in which the solid is densest, Y for a neutral solid). A
// second round prints with the first round's curves and calculates again from that print. Each
// printed error is held to the bound that the README's closed-loop tables give, so that a change
// for the worse fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/Brimtal.h>
#include <TestSupport/TempDir.h>

#include "TestEnvironment.h"
#include "support/CurveSetFolders.h"
#include "support/IccPress.h"
#include "support/IccPressLoop.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

// The D50 white of the 2 degree observer.
const double kWhite[3] = {96.422, 100.0, 82.521};

// D50 XYZ of a Lab colour (CIE 1976 inverse).
void labToXyz(const double lab[3], double xyz[3])
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double f[3] = {fy + lab[1] / 500.0, fy, fy - lab[2] / 200.0};
    for (int i = 0; i < 3; ++i) {
        const double c = f[i] * f[i] * f[i];
        xyz[i] = kWhite[i] * (c > 216.0 / 24389.0 ? c : (116.0 * f[i] - 16.0) * 27.0 / 24389.0);
    }
}

// The component of a solid's tone rule: the first of X, Y, Z with the largest density against
// the white; Y when the smallest density is above 0.7 of the largest (a neutral solid).
int solidAxis(const double solid[3])
{
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = std::log10(kWhite[i] / solid[i]);
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (d[i] > d[best])
            best = i;
    const double smallest = std::min({d[0], d[1], d[2]});
    return smallest / d[best] > 0.7 ? 1 : best;
}

// The tone that ink k (0 cyan .. 3 black) prints at nominal tint t through the curves.
double printedTone(const IccPress& press, const CVCALC_CCorvaneStrategy& curves, int k, double t)
{
    const CVCALC_CInk& ink = SimulatedPress::Inks()[static_cast<std::size_t>(k)];
    auto xyzAt = [&](double tint, double xyz[3]) {
        std::vector<double> plate(4, 0.0);
        plate[static_cast<std::size_t>(k)] = curves.GetCorvaneCurve(ink).GetY(tint);
        double lab[3];
        press.PrintLab(plate, lab);
        labToXyz(lab, xyz);
    };
    double paper[3], solid[3], tone[3];
    xyzAt(0.0, paper);
    xyzAt(1.0, solid);
    xyzAt(t, tone);
    if (k == 0) {
        auto q = [](const double* v) { return v[0] - 0.55 * v[2]; };
        return (q(tone) - q(paper)) / (q(solid) - q(paper));
    }
    const int axis = solidAxis(solid);
    const double dt = std::log10(paper[axis] / tone[axis]);
    const double ds = std::log10(paper[axis] / solid[axis]);
    return (1.0 - std::pow(10.0, -dt)) / (1.0 - std::pow(10.0, -ds));
}

// The worst printed tone error over the chart's tones 5 % to 95 % and the four inks.
double printedError(const IccPress& press, const CVCALC_CCorvaneStrategy& curves)
{
    double worst = 0.0;
    for (int k = 0; k < 4; ++k)
        for (int t = 5; t <= 95; t += 5)
            worst = std::max(worst, std::fabs(printedTone(press, curves, k, t / 100.0) - t / 100.0));
    return worst;
}

// The largest difference of two strategies' curves over 5 % to 95 % and the four inks.
double curveChange(const CVCALC_CCorvaneStrategy& a, const CVCALC_CCorvaneStrategy& b)
{
    double worst = 0.0;
    for (const CVCALC_CInk& ink : SimulatedPress::Inks())
        for (int t = 5; t <= 95; t += 5)
            worst = std::max(worst, std::fabs(a.GetCorvaneCurve(ink).GetY(t / 100.0) -
                                              b.GetCorvaneCurve(ink).GetY(t / 100.0)));
    return worst;
}

struct Option {
    const char* name;
    int extra;             // the extra-options word; negative: CVCALC_FITPOWERMODE decides
    const char* powerMode; // CVCALC_FITPOWERMODE for a negative word
};

const Option kOptions[] = {
    {"mode 1", 1, nullptr}, {"mode 2", 0, nullptr}, {"mode 101", 3, nullptr}, {"mode 102", 2, nullptr},
    {"mode 12", -1, "12"},  {"mode 22", -1, "22"},  {"mode 52", -1, "52"},
};

// One round's curves with the option, on top of the curves in use (null: the linear print).
bool calculate(IccPressLoop& loop, const Option& o, const CVCALC_CCorvaneStrategy* inUse,
               CVCALC_CCorvaneStrategy& curves, double& deviation)
{
    const BrimtalTest::ScopedEnv mode("CVCALC_FITPOWERMODE",
                                      o.powerMode ? std::optional<std::string>(o.powerMode) : std::nullopt);
    const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, o.extra);
    return inUse ? loop.CalculateAfter(*inUse, options, curves, deviation)
                 : loop.Calculate(options, curves, deviation);
}

// The printed error (percent) on FOGRA39L per press gain and option after one round, as the
// README's first table gives it; the test holds each within 0.1 % above. One test per gain.
const std::map<double, std::vector<double>> kErrors = {
    {0.0, {1.46, 1.46, 0.80, 0.80, 0.96, 0.80, 0.80}},
    {0.3, {2.03, 2.03, 1.10, 0.93, 1.10, 0.93, 0.93}},
    {0.6, {3.75, 4.05, 2.06, 2.06, 1.45, 2.06, 2.06}},
    {0.8, {5.33, 6.46, 2.20, 2.20, 2.00, 2.20, 2.20}},
};

class BrimtalIccPressLoop : public ::testing::TestWithParam<double> {
protected:
    CurveSetFolders folders;
};

TEST_P(BrimtalIccPressLoop, PrintedErrorAfterOneRoundPerOption)
{
    const double gain = GetParam();
    const std::vector<double>& errors = kErrors.at(gain);
    const std::unique_ptr<IccPress> press = IccPress::Open(gain);
    ASSERT_TRUE(press);
    TestSupport::TempDir dir;
    IccPressLoop loop(*press, dir.str());
    ASSERT_TRUE(loop.Ready()) << loop.handler.GetEventString();
    char cell[64];
    std::snprintf(cell, sizeof cell, "| %.1f | %.2f %% |", gain, 100.0 * printedError(*press, loop.Linear()));
    std::string row = cell;
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const Option& o = kOptions[i];
        SCOPED_TRACE(o.name);
        double deviation = 0.0;
        CVCALC_CCorvaneStrategy curves(nullptr);
        ASSERT_TRUE(calculate(loop, o, nullptr, curves, deviation)) << loop.handler.GetEventString();
        const double error = printedError(*press, curves);
        std::snprintf(cell, sizeof cell, " %.2f %% (%.4f) |", 100.0 * error, deviation);
        row += cell;
        EXPECT_LE(100.0 * error, errors[i] + 0.1) << "fit deviation " << deviation;
    }
    std::printf("%s\n", row.c_str());
}

INSTANTIATE_TEST_SUITE_P(Gains, BrimtalIccPressLoop, ::testing::Values(0.0, 0.3, 0.6, 0.8));

// A characterisation set's press profile, made once from its .ti3 with ArgyllCMS's colprof and
// kept in presses/ (FOGRA39L: the demo profile).
struct PressSet {
    const char* name;
    const char* file; // in presses/, or null for the demo profile
};

const PressSet kSets[] = {
    {"FOGRA39L", nullptr}, {"FOGRA29L", "FOGRA29L.icc"}, {"TR002", "TR002.icc"}, {"TR006", "TR006.icc"}};

const Option kRoundOptions[] = {{"mode 2", 0, nullptr}, {"mode 102", 2, nullptr}};

// Per chart, set, press gain and option (mode 2, mode 102), as the README's second table gives
// them: the printed error (percent) after the first and after the second round, and the largest
// change of a curve from the first round's to the second round's (percent of plate tone).
struct Rounds {
    double first, second, change;
};
using SetRounds = std::map<std::string, std::map<double, std::vector<Rounds>>>;
const SetRounds kPlainRounds = {
    {"FOGRA39L",
     {{0.0, {{1.46, 1.46, 0.00}, {0.80, 0.80, 0.09}}}, {0.3, {{2.03, 2.03, 0.00}, {0.93, 1.10, 1.12}}}}},
    {"FOGRA29L",
     {{0.0, {{1.67, 1.67, 0.00}, {0.98, 0.98, 0.10}}}, {0.3, {{2.33, 2.86, 1.21}, {1.09, 1.09, 0.68}}}}},
    {"TR002",
     {{0.0, {{3.49, 3.49, 1.86}, {0.92, 1.19, 1.10}}}, {0.3, {{3.89, 3.89, 0.00}, {1.68, 1.61, 1.00}}}}},
    {"TR006",
     {{0.0, {{1.40, 1.40, 0.00}, {0.72, 0.72, 0.46}}}, {0.3, {{2.82, 2.50, 1.19}, {0.86, 0.86, 0.33}}}}},
};
const SetRounds kFullRounds = {
    {"FOGRA39L",
     {{0.0, {{1.46, 1.46, 0.00}, {0.95, 0.95, 0.09}}}, {0.3, {{2.03, 2.26, 1.16}, {0.93, 1.10, 1.12}}}}},
    {"FOGRA29L",
     {{0.0, {{1.67, 1.67, 0.00}, {0.98, 0.98, 1.25}}}, {0.3, {{2.33, 2.86, 1.21}, {1.09, 1.09, 0.68}}}}},
    {"TR002",
     {{0.0, {{3.49, 3.49, 1.86}, {1.21, 1.21, 0.45}}}, {0.3, {{7.02, 3.89, 1.70}, {1.68, 1.74, 0.77}}}}},
    {"TR006",
     {{0.0, {{1.40, 1.40, 0.00}, {0.72, 0.72, 0.19}}}, {0.3, {{2.50, 2.50, 0.00}, {0.86, 0.86, 0.19}}}}},
};

using Chart = IccPressLoop::Chart;

class BrimtalIccPressSets : public ::testing::TestWithParam<std::tuple<PressSet, double, Chart>> {
protected:
    CurveSetFolders folders;
};

// Two rounds on a set's press: the second round's chart printed with the first round's curves,
// measured, and its curves calculated on top of them. The printed errors are held within 0.1 %
// above the table's, the curves' change within 0.1 % of it.
TEST_P(BrimtalIccPressSets, TwoRounds)
{
    const PressSet& set = std::get<0>(GetParam());
    const double gain = std::get<1>(GetParam());
    const Chart chart = std::get<2>(GetParam());
    const std::vector<Rounds>& pinned =
        (chart == Chart::Full ? kFullRounds : kPlainRounds).at(set.name).at(gain);
    const std::string profile =
        set.file ? std::string(HALVORN_TEST_SOURCE_DIR) + "/presses/" + set.file : std::string();
    const std::unique_ptr<IccPress> press = IccPress::Open(gain, profile);
    ASSERT_TRUE(press) << profile;
    TestSupport::TempDir dir;
    IccPressLoop loop(*press, dir.str(), chart);
    ASSERT_TRUE(loop.Ready()) << loop.handler.GetEventString();
    char cell[96];
    std::snprintf(cell, sizeof cell, "| %s | %s | %.1f | %.2f %% |", chart == Chart::Full ? "full" : "plain",
                  set.name, gain, 100.0 * printedError(*press, loop.Linear()));
    std::string row = cell;
    for (std::size_t i = 0; i < std::size(kRoundOptions); ++i) {
        const Option& o = kRoundOptions[i];
        SCOPED_TRACE(o.name);
        double deviation = 0.0;
        CVCALC_CCorvaneStrategy first(nullptr), second(nullptr);
        ASSERT_TRUE(calculate(loop, o, nullptr, first, deviation)) << loop.handler.GetEventString();
        ASSERT_TRUE(calculate(loop, o, &first, second, deviation)) << loop.handler.GetEventString();
        const double one = 100.0 * printedError(*press, first);
        const double two = 100.0 * printedError(*press, second);
        const double change = 100.0 * curveChange(first, second);
        std::snprintf(cell, sizeof cell, " %.2f %% | %.2f %% (%.2f) |", one, two, change);
        row += cell;
        EXPECT_LE(one, pinned[i].first + 0.1);
        EXPECT_LE(two, pinned[i].second + 0.1);
        EXPECT_NEAR(change, pinned[i].change, 0.1);
    }
    std::printf("%s\n", row.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sets, BrimtalIccPressSets,
                         ::testing::Combine(::testing::ValuesIn(kSets), ::testing::Values(0.0, 0.3),
                                            ::testing::Values(Chart::Plain, Chart::Full)),
                         [](const ::testing::TestParamInfo<std::tuple<PressSet, double, Chart>>& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) > 0.0 ? "_g03" : "_g0") +
                                    (std::get<2>(test.param) == Chart::Full ? "_full" : "");
                         });

} // namespace

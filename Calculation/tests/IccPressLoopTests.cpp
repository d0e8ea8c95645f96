// The closed loop on a press that no press-curve family fits exactly (IccPress: dot gain
// p + g·p(1 − p), then the demo ICC profile through LittleCMS), through the exported curve-set
// classes: a linear %DotArea target, one measurement printed with linear curves, its curves
// calculated with each fit option, and the print with those curves measured here from its Lab
// values by the tristimulus tone rule (X − 0.55 Z for cyan, Murray–Davies on Y for magenta and
// black, on Z for yellow). Each press's printed error per option is held to the bound that the
// README's table gives, so that a change for the worse fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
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

// D50 XYZ of a Lab colour (CIE 1976 inverse).
void labToXyz(const double lab[3], double xyz[3])
{
    const double white[3] = {96.422, 100.0, 82.521};
    const double fy = (lab[0] + 16.0) / 116.0;
    const double f[3] = {fy + lab[1] / 500.0, fy, fy - lab[2] / 200.0};
    for (int i = 0; i < 3; ++i) {
        const double c = f[i] * f[i] * f[i];
        xyz[i] = white[i] * (c > 216.0 / 24389.0 ? c : (116.0 * f[i] - 16.0) * 27.0 / 24389.0);
    }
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
    const int axis = k == 2 ? 2 : 1;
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

struct Option {
    const char* name;
    int extra;             // the extra-options word; negative: CVCALC_FITPOWERMODE decides
    const char* powerMode; // CVCALC_FITPOWERMODE for a negative word
};

const Option kOptions[] = {
    {"mode 1", 1, nullptr}, {"mode 2", 0, nullptr}, {"mode 101", 3, nullptr}, {"mode 102", 2, nullptr},
    {"mode 12", -1, "12"},  {"mode 22", -1, "22"},  {"mode 52", -1, "52"},
};

// The printed error (percent) per press gain and option after one round, as the README's table
// gives it; the test holds each within 0.1 % above.
const std::map<double, std::vector<double>> kErrors = {
    {0.0, {1.46, 1.46, 0.80, 0.80, 0.96, 0.80, 0.80}},
    {0.3, {2.03, 2.03, 1.10, 0.93, 1.10, 0.93, 0.93}},
    {0.6, {3.75, 4.05, 2.06, 2.06, 1.45, 2.06, 2.06}},
    {0.8, {5.33, 6.46, 2.20, 2.20, 2.00, 2.20, 2.20}},
};

TEST(BrimtalIccPressLoop, PrintedErrorAfterOneRoundPerOption)
{
    CurveSetFolders folders;
    std::string table = "| press gain g | linear curves |";
    for (const Option& o : kOptions)
        table += std::string(" ") + o.name + " |";
    table += "\n";
    for (const auto& [gain, errors] : kErrors) {
        SCOPED_TRACE("g = " + std::to_string(gain));
        const std::unique_ptr<IccPress> press = IccPress::Open(gain);
        ASSERT_TRUE(press);
        TestSupport::TempDir dir;
        IccPressLoop loop(*press, dir.str());
        ASSERT_TRUE(loop.Ready()) << loop.handler.GetEventString();
        char cell[64];
        std::snprintf(cell, sizeof cell, "| %.1f | %.2f %% |", gain,
                      100.0 * printedError(*press, loop.Linear()));
        table += cell;
        for (std::size_t i = 0; i < std::size(kOptions); ++i) {
            const Option& o = kOptions[i];
            SCOPED_TRACE(o.name);
            const BrimtalTest::ScopedEnv mode(
                "CVCALC_FITPOWERMODE", o.powerMode ? std::optional<std::string>(o.powerMode) : std::nullopt);
            double deviation = 0.0;
            CVCALC_CCorvaneStrategy curves(nullptr);
            ASSERT_TRUE(
                loop.Calculate(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, o.extra), curves, deviation))
                << loop.handler.GetEventString();
            const double error = printedError(*press, curves);
            std::snprintf(cell, sizeof cell, " %.2f %% (%.4f) |", 100.0 * error, deviation);
            table += cell;
            EXPECT_LE(100.0 * error, errors[i] + 0.1) << "fit deviation " << deviation;
        }
        table += "\n";
    }
    std::printf("%s", table.c_str());
}

} // namespace

// One round of the closed loop on the ICC test press (dot gain g, then the demo profile through
// LittleCMS), four presses: the measured chart of 19 tones per ink, printed once with linear
// curves, imported into a new measurement of a curve set of logic "CMYK" and its press curves of
// the four inks calculated (fit power mode 102). The time is that of the import and calculation
// of one round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <Brimtal/Brimtal.h>
#include <TestSupport/TempDir.h>

#include "support/IccPress.h"
#include "support/IccPressLoop.h"

using namespace CorvaneCalculator;

namespace {

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

bool environment()
{
    setenv("HALVORN_DATA_DIR", dataDir().c_str(), 0);
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    setenv("XJ_DATA_DGC", (dataDir() + "/dgc/").c_str(), 0);
    setenv("XJ_DATA_MONDAVEL", (dataDir() + "/mondavel/").c_str(), 0);
    return true;
}

void BM_IccPressRound(benchmark::State& state)
{
    static const bool environmentSet = environment();
    (void)environmentSet;
    const double gain = state.range(0) / 10.0;
    const TestSupport::TempDir folder; // the round's curve-set folder, removed afterwards
    const std::unique_ptr<BrimtalTest::IccPress> press = BrimtalTest::IccPress::Open(gain);
    if (!press) {
        state.SkipWithError("FOGRA39L.icc cannot be opened");
        return;
    }
    BrimtalTest::IccPressLoop loop(*press, folder.str());
    if (!loop.Ready()) {
        state.SkipWithError(loop.handler.GetEventString());
        return;
    }
    const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, 2);
    CVCALC_CCorvaneStrategy curves(nullptr);
    double deviation = 0.0;
    for (auto _ : state) {
        if (!loop.Calculate(options, curves, deviation)) {
            state.SkipWithError(loop.handler.GetEventString());
            return;
        }
    }
}
// Press gains 0, 0.3, 0.6, 0.8 (tenths).
BENCHMARK(BM_IccPressRound)->Arg(0)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

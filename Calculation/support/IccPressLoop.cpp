// The closed loop's curve set over an ICC test press.
#include "IccPressLoop.h"

#include <algorithm>
#include <vector>

#include "SimulatedPress.h"

namespace BrimtalTest {

using namespace CorvaneCalculator;

IccPressLoop::IccPressLoop(const IccPress& press, const std::string& folder) : mPress(press), mFolder(folder)
{
    mReady = make(press, folder);
}

bool IccPressLoop::make(const IccPress& press, const std::string& folder)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    if (specs->SetCVCurveSet_Path(folder) != 0 || specs->SetCVCurveSetTemplate_Path(folder) != 0 ||
        mCurveSet.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}) < 0)
        return false;
    CVCALC_CSetup* setup = mCurveSet.GetNewSetup();
    if (!setup || setup->SetTargetProfileName(SimulatedPress::kProcess) != 0)
        return false;
    std::vector<CVCALC_TonePatch> tones;
    for (int t = 5; t <= 95; t += 5)
        tones.emplace_back(t / 100.0, 0.0, 0.0);
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel& channel = *setup->GetToneSetupChannel(id);
        channel.SetPaperAndSolidValues(0.0, 1.5);
        for (const EMeasurementType type : {eMeasurementTestChart, eMeasurementControlStrip, eMeasurementFromCGATS})
            if (channel.SetTonePatches(type, tones) != 0)
                return false;
        if (channel.SetTargetCurve(0, SimulatedPress::kProcess, setup) != 0)
            return false;
    }
    if (mCurveSet.CloseSetup(true) < 0)
        return false;
    handler.ClearEvent();
    CVCALC_TCGats* made = nullptr;
    if (mCurveSet.GetActiveSetup()->CreateCGATSLayout(0, &made) != 0 || !made)
        return false;
    mLayout.reset(made);
    mLinear = mCurveSet.GetCurveSetCVStrategy();
    mLinear.SetAllCVCurvesLinear();
    mChart = folder + "printed.it8";
    return press.PrintChart(*mLayout, mLinear, mChart, handler) == 0;
}

bool IccPressLoop::Calculate(const CVCALC_CCVCalcOptions& options, CVCALC_CCorvaneStrategy& curves,
                             double& deviation)
{
    return calculate(mLinear, mChart, options, curves, deviation);
}

bool IccPressLoop::CalculateAfter(const CVCALC_CCorvaneStrategy& inUse, const CVCALC_CCVCalcOptions& options,
                                  CVCALC_CCorvaneStrategy& curves, double& deviation)
{
    deviation = 0.0;
    const std::string chart = mFolder + "next.it8";
    if (!mLayout || mPress.PrintChart(*mLayout, inUse, chart, handler) != 0)
        return false;
    return calculate(inUse, chart, options, curves, deviation);
}

bool IccPressLoop::calculate(const CVCALC_CCorvaneStrategy& inUse, const std::string& chart,
                             const CVCALC_CCVCalcOptions& options, CVCALC_CCorvaneStrategy& curves,
                             double& deviation)
{
    deviation = 0.0;
    CVCALC_CMeasurement* m = mCurveSet.StartNewMeasurement(eMeasurementFromCGATS, &inUse);
    if (!m)
        return false;
    std::string report;
    std::vector<std::string> texts;
    bool ok = m->ImportMeasuredDataFiles({chart}, {1}, nullptr, report, texts) >= 0;
    if (ok) {
        handler.ClearEvent();
        ok = m->CalculateCorvaneCurves(options) == 0;
    }
    if (ok) {
        curves = m->GetCalculatedCorvaneStrategy();
        for (const CVCALC_CInk& ink : SimulatedPress::Inks())
            deviation = std::max(deviation, m->GetCalculatedResult(ink).fitDeviation);
    }
    const std::string failure = ok ? std::string() : handler.GetEventString();
    mCurveSet.CloseMeasurement(false, false);
    handler.ClearEvent();
    if (!ok)
        handler.SetEvent("BrimtalTest::IccPressLoop::Calculate", -1, CErrorHandler::eError, failure.c_str());
    return ok;
}

} // namespace BrimtalTest

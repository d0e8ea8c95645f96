// The closed loop's curve set over an ICC test press.
#include "IccPressLoop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "SimulatedPress.h"

namespace BrimtalTest {

using namespace CorvaneCalculator;

namespace {

// The layout with the overprints of cyan, magenta and yellow added: red, green, blue and the
// three together (their reference values the paper's: the loop measures what is printed).
std::unique_ptr<CVCALC_TCGats> withOverprints(const CVCALC_TCGats& layout, CErrorHandler& handler)
{
    TCgats::Rows coordinates, labs;
    const int channels = layout.getNrInkChannels();
    for (int i = 0; i < layout.GetNrSamples(0); ++i) {
        CVCALC_CColorComposition c;
        double lab[3] = {0.0, 0.0, 0.0};
        if (channels != 4 || layout.getSampleCoordinates(i, c) != 0 || layout.GetLab(0, i, lab) != 0)
            return nullptr;
        coordinates.push_back({c[0], c[1], c[2], c[3]});
        labs.push_back({lab[0], lab[1], lab[2]});
    }
    if (labs.empty())
        return nullptr;
    for (const std::vector<double>& overprint :
         {std::vector<double>{0, 100, 100, 0}, {100, 0, 100, 0}, {100, 100, 0, 0}, {100, 100, 100, 0}}) {
        coordinates.push_back(overprint);
        labs.push_back(labs.front());
    }
    std::vector<std::string> inkNames;
    if (layout.GetSpotColorDescriptions(inkNames) != 0 || inkNames.empty())
        layout.GetCustomProcessColorDescriptions(inkNames);
    TCgats kernel(100.0, 0.0, coordinates, labs, TCgats::Rows(), TCgats::Rows(), std::vector<double>(),
                  std::vector<std::string>(), inkNames, 0, 0, 0, true);
    if (kernel.GetErrorCode() != 0)
        return nullptr;
    kernel.AddLayoutInfo(1, static_cast<int>(coordinates.size()), 1, 1, 8.0, 8.0, 0.0, 1.0, 0, -1,
                         layout.GetInkSetNumber(), 0, nullptr);
    return std::make_unique<CVCALC_TCGats>(&kernel, "full chart", &handler);
}

} // namespace

IccPressLoop::IccPressLoop(const IccPress& press, const std::string& folder, Chart chart)
    : mPress(press), mFolder(folder)
{
    mReady = make(press, folder, chart);
}

bool IccPressLoop::make(const IccPress& press, const std::string& folder, Chart chart)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    if (specs->SetCVCurveSet_Path(folder) != 0 || specs->SetCVCurveSetTemplate_Path(folder) != 0 ||
        mCurveSet.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}) < 0)
        return false;
    CVCALC_CSetup* setup = mCurveSet.GetNewSetup();
    if (!setup || setup->SetTargetProfileName(SimulatedPress::kProcess) != 0)
        return false;
    std::vector<CVCALC_TonePatch> tones;
    if (chart == Chart::Full)
        tones.emplace_back(0.025, 0.0, 0.0);
    for (int t = 5; t <= 95; t += 5)
        tones.emplace_back(t / 100.0, 0.0, 0.0);
    if (chart == Chart::Full)
        tones.emplace_back(0.975, 0.0, 0.0);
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
    if (chart == Chart::Full && !(mLayout = withOverprints(*mLayout, handler)))
        return false;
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

// The curve set's linearisation edits: the inks named in the history, default curves, copied
// curves and screens, and the measurement the measuring dialog fills.
#include <HalvornCore/HVN_CurveSet.h>

#include <HalvornCore/HVN_Exception.h>

#include <Scribbon/ErrorLogger.h>

namespace Halvic {

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CCorvaneStrategy;
using CorvaneCalculator::CVCALC_CInk;

const std::string kHistoryLinearizing = "Linearizing [";
const std::string kHistorySetDefaultCurve = "Set default curve for [";
const std::string kHistoryMeasurementToneScale = "Measurement Tone Scale " + kHistoryLinearizing;
const std::string kHistoryScreenAndTransition = "Screen and transition selected " + kHistoryLinearizing;

namespace {

const char* const kUserName = "Halvorn";
const char* const kMeasuringUserName = "Vasterlin";
const char* const kModifiedTargetUserName = "Morrowick";
const char* const kCopyModifiedCurve = "Halvic::HVN_CurveSet::copyModifiedCurve";

// An empty curve text is the linear curve. A text the curve does not accept would leave the
// old curve in place under a history text that says otherwise: refused.
void setCurve(CorvaneCalculator::CVCALC_CCorvaneCurve& curve, const std::string& curveText)
{
    if (curveText.empty())
        curve.SetLinear();
    else if (!curve.SetCorvaneParameters(curveText.c_str()))
        throw HVN_Exception("failed_to_set_default_curve", "Curve: " + curveText);
}

}  // namespace

CVCALC_CInk HVN_CurveSet::getInkFromHistory(const std::string& prefix) const
{
    std::string userName;
    std::string userInfo;
    GetHistory().GetActiveRecord().GetUserInfo(userName, userInfo);
    const std::size_t found = userInfo.find(prefix);
    if (found == std::string::npos)
        return CVCALC_CInk();
    const std::size_t start = found + prefix.size();
    // From the prefix's last character on, so a prefix ending in "]" closes at once.
    const std::size_t close = userInfo.find(']', start == 0 ? 0 : start - 1);
    if (close == std::string::npos || close < start)
        return CVCALC_CInk();
    return inkFromText(userInfo.substr(start, close - start));
}

CVCALC_CInk HVN_CurveSet::inkFromText(const std::string& text)
{
    const std::size_t open = text.find('(');
    // The name ends one character (the blank) before "(": "(" first leaves no name.
    if (open == std::string::npos || open == 0)
        return CVCALC_CInk();
    const std::size_t close = text.find(')');
    if (close == std::string::npos || close < open)
        return CVCALC_CInk();
    const std::string inkName = text.substr(0, open - 1);
    const std::string bookName = text.substr(open + 1, close - open - 1);
    return CVCALC_CInk(bookName, inkName, inkName);
}

CVCALC_CInk HVN_CurveSet::getLinearizedInk() const
{
    const CVCALC_CInk ink = getInkFromHistory(kHistoryLinearizing);
    if (!ink.isEmptyInk())
        return ink;
    return getInkFromHistory(kHistorySetDefaultCurve);
}

CVCALC_CInk HVN_CurveSet::getDefaultCurveInk() const
{
    if (GetHistory().GetActiveRecord().GetActionType() == 0)
        return getInkFromHistory(kHistorySetDefaultCurve);
    return CVCALC_CInk();
}

void HVN_CurveSet::setDefaultCurve(std::string inkName, std::string curveText)
{
    const CVCALC_CInk ink = findInk(inkName);
    if (ink.isEmptyInk())
        throw HVN_Exception("selected_ink_not_available", "Selected Ink: " + inkName);
    if (getLinearizedInk() == ink)
        return;
    CVCALC_CCorvaneStrategy strategy = GetCurveSetCVStrategy();
    const CVCALC_CInk previous = getDefaultCurveInk();
    if (!previous.isEmptyInk()) {
        CorvaneCalculator::CVCALC_CCorvaneCurve& curve = strategy.GetCorvaneCurve(previous);
        if (!curve.IsLinear())
            curve.SetLinear();
    }
    setCurve(strategy.GetCorvaneCurve(ink), curveText);
    clearEvent();
    const int result = ChangeCorvaneStrategyCurves(strategy, kUserName, kHistorySetDefaultCurve + ink.toString() + "]");
    if (result < 0)
        throw HVN_Exception("failed_to_change_CorvaneCurves_in_curveset", eventDetail(result));
}

void HVN_CurveSet::copyCurve(std::string sourceInkName, std::string targetInkName)
{
    const CVCALC_CInk source = findInk(sourceInkName);
    const CVCALC_CInk target = findInk(targetInkName);
    CVCALC_CCorvaneStrategy strategy = GetCurveSetCVStrategy();
    const CorvaneCalculator::CVCALC_CCorvaneCurve curve = strategy.GetCorvaneCurve(source);
    strategy.SetCorvaneCurve(target, curve);
    clearEvent();
    const int result = ChangeCorvaneStrategyCurves(strategy, kUserName,
                                                   "Copy curve of [" + sourceInkName + "] to [" + targetInkName + "]");
    if (result != 0) {
        // One line: the event text may end with its own line break.
        std::string line = std::string("Failed to copy curves in curveset") + GetErrorHandler().GetEventString();
        if (line.back() != '\n')
            line += '\n';
        Scribbon::ErrorLogger::instance()->infoStream() << line;
    }
}

int HVN_CurveSet::copyModifiedCurve(const CVCALC_CScreenInfo& screenInfo, float dotPopulation, double toneValue,
                                    const std::string& sourceInkName, const std::vector<std::string>& targetInkNames)
{
    const CVCALC_CInk source = findInk(sourceInkName);
    if (source.isEmptyInk())
        return 1;
    std::string text = "Copy Screen and transition of [" + sourceInkName + "] to ";
    for (const std::string& target : targetInkNames)
        text += "[" + target + "] ";
    targetData.setupInfo = text;
    targetData.screen = screenInfo;
    targetData.calcParameters = 2;
    targetData.transitionScale = static_cast<double>(dotPopulation);
    targetData.transitionTarget = toneValue;

    std::vector<CVCALC_CInk> targets;
    for (const std::string& targetName : targetInkNames) {
        targets.push_back(findInk(targetName));
        if (targets.back().isEmptyInk())
            return 1;
    }

    double transitionX = 0.0;
    double transitionY = 0.0;
    const CorvaneCalculator::CVCALC_CSetup* active = GetActiveSetup();
    const CorvaneCalculator::CVCALC_CToneSetupChannel* sourceChannel =
        active ? active->GetToneSetupChannel(source.GetID()) : nullptr;
    if (sourceChannel)
        sourceChannel->GetTargetCurveTransition(transitionX, transitionY);

    CErrorHandler& handler = GetErrorHandler();
    clearEvent();
    const auto fail = [&](int result) { throw HVN_Exception("failed_to_copy_curveset", eventDetail(result)); };
    const auto appendAndFail = [&](const char* message) {
        fail(handler.AppendEvent(kCopyModifiedCurve, 0, CErrorHandler::eError, true, message));
    };
    if (!sourceChannel)
        fail(handler.SetEvent(kCopyModifiedCurve, -1, CErrorHandler::eError,
                              ("Channel does not exist: " + source.toString()).c_str()));

    CorvaneCalculator::CVCALC_CSetup* setup = StartNewSetup(nullptr, nullptr);
    if (!setup)
        appendAndFail("Error in StartNewSetup()");
    setup->SetUserInfo(targetData.userName, targetData.setupInfo);
    for (const CVCALC_CInk& target : targets) {
        CorvaneCalculator::CVCALC_CToneSetupChannel* channel =
            setup->HasToneSetupChannel(target.GetID()) ? setup->GetToneSetupChannel(target.GetID()) : nullptr;
        if (!channel)
            fail(handler.SetEvent(kCopyModifiedCurve, -1, CErrorHandler::eError,
                                  ("Channel does not exist: " + target.toString()).c_str()));
        if (channel->SetScreenInfo(targetData.screen) < 0)
            appendAndFail("Error in SetScreenInfo()");
        if (channel->SetTargetCurveTransition(transitionX, transitionY) < 0)
            appendAndFail("Error in SetTargetCurveTransitionPoint()");
    }
    if (CloseSetup(true) < 0)
        appendAndFail("Error in CloseSetup()");
    return 0;
}

CVCALC_CCorvaneStrategy HVN_CurveSet::strategyWithCurve(const CVCALC_CInk& ink, std::string curveText) const
{
    if (ink.isEmptyInk())
        throw HVN_Exception("failed_to_set_default_curve", "Selected Ink: " + ink.toString());
    CVCALC_CCorvaneStrategy strategy = GetCurveSetCVStrategy();
    setCurve(strategy.GetCorvaneCurve(ink), curveText);
    return strategy;
}

void HVN_CurveSet::addMeasurementHistory(const std::string& inkName)
{
    const CVCALC_CInk ink = findInk(inkName);
    clearEvent();
    StartNewMeasurement(CorvaneCalculator::eMeasurementFromCGATS, nullptr);
    CorvaneCalculator::CVCALC_CMeasurement* measurement = GetNewMeasurement();
    if (!measurement)
        throw HVN_Exception("failed_to_start_measurement", eventDetail(-1));
    measurement->SetUserInfo(kMeasuringUserName, kHistoryMeasurementToneScale + ink.toString() + "]");
}

void HVN_CurveSet::makeMeasurementFromData(const std::string& inkName, const std::vector<std::string>& measuredFiles,
                                           std::string curveText)
{
    targetData = defaultTargetData();
    targetData.userName = kModifiedTargetUserName;
    targetData.ink = findInk(inkName);
    targetData.measurementInfo = kHistoryMeasurementToneScale + targetData.ink.toString() + "]";
    targetData.measuredFiles = measuredFiles;
    targetData.outputText = name;
    targetData.calcParameters = 2;
    const CVCALC_CCorvaneStrategy strategy = strategyWithCurve(targetData.ink, std::move(curveText));
    resultFiles.clear();
    clearEvent();
    // A failure without an event is a failure all the same.
    const int result = createMeasurementForModifiedTarget(targetData, strategy, &resultFiles, nullptr);
    if (result < 0)
        throw HVN_Exception("failed_to_make_measurement_from_data", eventDetail(result));
}

bool HVN_CurveSet::hasMeasurementOf(const std::string& inkName) const
{
    const CVCALC_CInk ink = findInk(inkName);
    return !ink.isEmptyInk() && targetData.ink == ink && !targetData.measuredFiles.empty();
}

void HVN_CurveSet::createSetup(const std::string& inkName, const CVCALC_CScreenInfo& screenInfo, double dotPopulation,
                               double toneValue, std::string curveText)
{
    const CVCALC_CInk ink = findInk(inkName);
    // The setup and its measurement are the ink's: a target made for another ink, or none (a
    // curve set opened past the ink's tone measurement), holds no measurement of it.
    if (!(targetData.ink == ink)) {
        targetData.userName = kModifiedTargetUserName;
        targetData.ink = ink;
        targetData.measurementInfo = kHistoryMeasurementToneScale + ink.toString() + "]";
        targetData.measuredFiles.clear();
        targetData.outputText = name;
    }
    targetData.setupInfo = kHistoryScreenAndTransition + ink.toString() + "]";
    targetData.screen = screenInfo;
    targetData.transitionScale = dotPopulation;
    targetData.transitionTarget = toneValue;
    targetData.calcParameters = 2;
    const CVCALC_CCorvaneStrategy strategy = strategyWithCurve(ink, std::move(curveText));
    if (targetData.measuredFiles.empty())
        throw HVN_Exception("failed_to_create_setup", "No tone measurement of " + ink.toString());
    clearEvent();
    const int setupResult = createSetupForModifiedCurve(targetData, resultFiles);
    if (setupResult < 0)
        throw HVN_Exception("failed_to_create_setup", eventDetail(setupResult));
    report.clear();
    clearEvent();
    const int measurementResult = createMeasurementForModifiedTarget(targetData, strategy, nullptr, &report);
    if (measurementResult < 0)
        throw HVN_Exception("failed_to_create_curveset_after_setup", eventDetail(measurementResult));
}

}  // namespace Halvic

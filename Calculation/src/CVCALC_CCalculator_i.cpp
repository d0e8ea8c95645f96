// The curve calculation: results per ink, dispatch of the compensation routines, the fit of
// each ink's press curve and the results handed out.
#include "CVCALC_CCalculator_i.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>

#include "CVCALC_CMeasurement_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kCalculate = "CorvaneCalculator::CVCALC_CCalculator_i::CalculateCorvaneCurves";
const char* const kCompensation = "CorvaneCalculator::CVCALC_CCalculator_i::CalculateCompensationPoints";
const char* const kResults = "CorvaneCalculator::CVCALC_CCalculator_i::GetCalculatedResults";

} // namespace

CVCALC_CCalculator_i::CVCALC_CCalculator_i(CErrorHandler* errorHandler) : mErrorHandler(errorHandler)
{
    mOptions.SetDefaults();
}

void CVCALC_CCalculator_i::Reset()
{
    mOptions.SetDefaults();
    mOK = false;
    mResults.clear();
}

int CVCALC_CCalculator_i::createResult(const std::string& channelID, const CVCALC_CInk& ink,
                                       CVCALC_CCVCalcResults& result) const
{
    const CVCALC_CCorvaneCurve& used = mMeasurement->GetUsedCorvaneStrategy().GetCorvaneCurve(ink);
    const CVCALC_CCorvaneCurve& adjustment = mMeasurement->GetAdjustmentCorvaneStrategy().GetCorvaneCurve(ink);
    // Minimum, maximum and tones are read from both curves: an invalid one would only give
    // error codes in their place.
    if (!used.IsValid() || !adjustment.IsValid())
        return mErrorHandler->SetFormattedEvent(kCalculate, CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
                                                "For Channel %s - Ink %s, the %s Corvane curve is not valid",
                                                channelID.c_str(), ink.toString().c_str(),
                                                used.IsValid() ? "adjustment" : "used");
    const CVCALC_CToneSetupChannel* channel = mMeasurement->GetSetup()->GetToneSetupChannel(channelID);
    result.usedCurve = used;
    result.secondCurve = adjustment;
    result.newCurve = used;
    int kind = 0;
    std::string name;
    CVCALC_TargetCurveSettings settings;
    channel->GetTargetCurve(kind, name, settings);
    result.metric.furtherValues[0] = settings.transitionX;
    result.metric.furtherValues[1] = settings.transitionY;
    double* transition = result.metric.transitionPoint;
    transition[0] = channel->GetScreenInfo().FMTransitionGrayLevel;
    transition[1] = used.GetX(transition[0]);
    double* minimum = result.metric.minimumDot;
    minimum[0] = adjustment.GetCVMinimum();
    minimum[1] = used.GetX(minimum[0]);
    double* maximum = result.metric.maximumDot;
    maximum[0] = adjustment.GetCVMaximum();
    maximum[1] = used.GetX(maximum[0]);
    return 0;
}

int CVCALC_CCalculator_i::CalculateCorvaneCurves(CVCALC_CMeasurement* measurement,
                                                 const CVCALC_CCVCalcOptions& options)
{
    mOK = false;
    mResults.clear();
    mMeasurement = measurement;
    mOptions = options;
    const auto* measurement_i = dynamic_cast<const CVCALC_CMeasurement_i*>(measurement);
    if (!measurement_i || !measurement->GetSetup())
        return mErrorHandler->SetEvent(kCalculate, CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
                                       "No measurement with a setup to calculate");
    CVCALC_CSetup& setup = *measurement->GetSetup();
    const std::vector<std::string> ids = setup.GetToneSetupChannelIDs();
    if (ids.empty())
        return 0;
    bool calculated = false;
    for (const std::string& id : ids) {
        const CVCALC_CToneSetupChannel* channel = setup.GetToneSetupChannel(id);
        const std::vector<CVCALC_CInk> inks = channel->GetInks();
        for (const CVCALC_CInk& ink : inks) {
            if (mResults.count(ink) != 0)
                continue;
            CVCALC_CCVCalcResults result(mErrorHandler, ink);
            const int r = createResult(id, ink, result);
            if (r != 0)
                return r;
            mResults.emplace(ink, result);
        }
        const CVCALC_CToneChannelMeasurement_i* tone = measurement_i->GetToneChannelMeasurement(id);
        if (!tone || !tone->IsComplete())
            continue;
        if (mOptions.GetGrayBalanceAim() != eGreyBalanceAimNone && !measurement_i->IsGrayMeasurementComplete())
            continue;

        CVCALC_PointLists toneLists;
        CVCALC_PointLists grayLists;
        CVCALC_PointLists fitLists;
        if (CalculateCompensationPoints(id, toneLists, grayLists, fitLists) != 0)
            return mErrorHandler->AppendEvent(kCalculate, 0, CErrorHandler::eInfo, false,
                                              "Error in CalculateCompensationPoints()");
        for (std::size_t i = 0; i < inks.size(); ++i) {
            CVCALC_CCVCalcResults& result = mResults.at(inks[i]);
            // Only lists that the routine delivered are read.
            if (i >= fitLists.size())
                return mErrorHandler->AppendFormattedEvent(kCalculate, 0, CErrorHandler::eInfo, false,
                                                           "For Channel %s - Ink %s, no fit points were calculated",
                                                           id.c_str(), inks[i].toString().c_str());
            result.toneCompensationPoints = i < toneLists.size() ? toneLists[i] : std::vector<SarnithPoint>();
            result.grayCompensationPoints = i < grayLists.size() ? grayLists[i] : std::vector<SarnithPoint>();
            result.thirdPoints = fitLists[i];
            result.newCurve = result.secondCurve;
            if (result.newCurve.FitCorvaneCurveToPoints(fitLists[i], mOptions.GetCurveFitPowerMode(),
                                                        result.metric.minimumDot[0], result.metric.maximumDot[0],
                                                        result.fitDeviation) != 0)
                return mErrorHandler->AppendFormattedEvent(
                    kCalculate, 0, CErrorHandler::eInfo, false,
                    "For Channel %s - Ink %s, Error in theCVCurve.FitCorvaneCurveToPoints()", id.c_str(),
                    inks[i].toString().c_str());
            result.metric.transitionPoint[4] = result.newCurve.GetX(result.metric.transitionPoint[0]);
            result.resultFlag = true;
        }
        calculated = true;
    }
    mOK = calculated;
    if (calculated)
        return 0;
    return mErrorHandler->SetEvent(kCalculate, -412, CErrorHandler::eError, "No valid measurements");
}

int CVCALC_CCalculator_i::CalculateCompensationPoints(const std::string& channelID, CVCALC_PointLists& tone,
                                                      CVCALC_PointLists& gray, CVCALC_PointLists& fit)
{
    const CVCALC_CToneSetupChannel* channel = mMeasurement->GetSetup()->GetToneSetupChannel(channelID);
    const int type = mMeasurement->GetMeasurementType();
    const bool composed = channel->IsComposedChannel();
    int r = 0;
    const char* text = nullptr;
    switch (type) {
    case eMeasurementTestChart:
        if (composed) {
            r = CalculateCompensationPoints_ComposedChannel_TestChart(channelID, tone, gray, fit);
            text = "Error in CalculateCompensationPoints_ComposedChannel()";
        } else {
            r = CalculateCompensationPoints_SingleInkedChannel_TestChart(channelID, tone, gray, fit);
            text = "Error in CalculateCompensationPoints_SingleInkedChannel_TestChart()";
        }
        break;
    case eMeasurementControlStrip:
    case eMeasurementFromCGATS:
        if (composed) {
            r = CalculateCompensationPoints_ComposedChannel_ControlStrip(channelID, tone, gray, fit);
            text = "Error in CalculateCompensationPoints_ComposedChannel_ControlStrip()";
        } else {
            r = CalculateCompensationPoints_SingleInkedChannel_ControlStrip(channelID, tone, gray, fit);
            text = type == eMeasurementControlStrip
                       ? "Error in CalculateCompensationPoints_SingleInkedChannel_ControlStrip()"
                       : "Error in CalculateCompensationPoints_SingleInkedChannel()";
        }
        break;
    default:
        // No routine knows another type; its channels cannot be calculated.
        return mErrorHandler->SetFormattedEvent(kCompensation, CErrorHandler::kUnknownErrorNumber,
                                                CErrorHandler::eError, "Unknown measurement type %d", type);
    }
    if (r != 0)
        return mErrorHandler->AppendEvent(kCompensation, 0, CErrorHandler::eInfo, false, text);
    return 0;
}

CVCALC_CCorvaneStrategy CVCALC_CCalculator_i::GetCalculatedCorvaneStrategy() const
{
    if (!mMeasurement)
        return CVCALC_CCorvaneStrategy(mErrorHandler);
    CVCALC_CCorvaneStrategy strategy(mMeasurement->GetUsedCorvaneStrategy());
    for (const auto& entry : mResults)
        if (entry.second.resultFlag)
            strategy.SetCorvaneCurve(entry.first, entry.second.newCurve);
    return strategy;
}

int CVCALC_CCalculator_i::GetCalculatedResults(std::vector<CVCALC_CCVCalcResults>& results) const
{
    results.clear();
    if (mMeasurement)
        for (const CVCALC_CInk& ink : mMeasurement->GetUsedCorvaneStrategy().GetInks()) {
            const auto found = mResults.find(ink);
            if (found != mResults.end())
                results.push_back(found->second);
        }
    if (!mOK)
        return mErrorHandler->SetEvent(kResults, -406, CErrorHandler::eError, "Corvane Calculation was not OK");
    return 0;
}

CVCALC_CCVCalcResults CVCALC_CCalculator_i::GetCalculatedResult(const CVCALC_CInk& ink) const
{
    const auto found = mResults.find(ink);
    if (mOK && found != mResults.end())
        return found->second;
    return CVCALC_CCVCalcResults(mErrorHandler, ink);
}

} // namespace CorvaneCalculator

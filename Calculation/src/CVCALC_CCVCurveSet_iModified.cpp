// The curve set's one-call workflows of the linearisation step: a measurement for a modified
// target (imported, its highlights bent towards the transition point, calculated, reported and
// applied) and a setup version for a modified curve (screen and transition point of one ink).
#include "CVCALC_CCVCurveSet_i.h"

#include <cmath>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_ModifiedTarget.h"
#include "ReportHtml.h"

namespace CorvaneCalculator {

namespace {

const char* const kModifiedTarget =
    "CorvaneCalculator::CVCALC_CCVCurveSet_i::createMeasurementForModifiedTarget";
const char* const kModifiedCurve = "CorvaneCalculator::CVCALC_CCVCurveSet_i::createSetupForModifiedCurve";

// Every number of the data that the workflows use is finite.
bool finiteData(const CVCALC_CCVCurveSet::CSetupModifiedTargetData& d)
{
    return std::isfinite(d.transitionScale) && std::isfinite(d.transitionTarget) &&
           std::isfinite(d.screen.angle) && std::isfinite(d.screen.ruling) &&
           std::isfinite(d.screen.FMTransitionGrayLevel);
}

int refuseData(CErrorHandler& handler, const char* function)
{
    return handler.SetEvent(function, -1, CErrorHandler::eError,
                            "The screen or transition values are not finite numbers");
}

} // namespace

bool CVCALC_HighlightBend::Applies() const
{
    return 0.0001 < breakTone && breakTone < transitionTone && breakValue >= 0.0 &&
           breakValue < transitionValue;
}

std::vector<SarnithPoint> CVCALC_HighlightBend::Bend(const CVCALC_ToneRecords& records) const
{
    const double slope = (transitionValue - breakValue) / (transitionTone - breakTone);
    std::vector<SarnithPoint> bent;
    bent.reserve(records.size());
    for (const SarnithPoint& r : records) {
        double y = r.y;
        if (r.x > 0.0 && r.x < breakTone)
            y = r.x * breakValue / breakTone;
        else if (r.x >= breakTone && r.x < transitionTone)
            y = breakValue + (r.x - breakTone) * slope;
        bent.emplace_back(r.x, y, 0.0);
    }
    return bent;
}

double ModifiedTargetBreakValue(EMetric metric, double paper, double solid, double target)
{
    switch (metric) {
    case eMetricDensity:
        if (!(solid > paper))
            return -1.0;
        return paper - std::log10(1.0 - (1.0 - std::pow(10.0, paper - solid)) * target);
    case eMetricDeltaE:
    case eMetricSCTV:
        if (!(solid > paper))
            return -1.0;
        return paper + target * (solid - paper);
    default:
        return target;
    }
}

std::string WrapMeasurementReport(const std::string& report)
{
    std::string body = brimtalReplaceAll(report, "__DeltaChar__", "&#916");
    body = brimtalReplaceAll(body, "<h2>", "<p class=page-break-before></p><h2>");
    return "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN' 'http://www.w3.org/TR/html4/strict.dtd'>"
           "<HTML><HEAD><LINK href='Trevalle_MeasReport.css' rel='stylesheet' type='text/css'></HEAD>"
           "<body>" +
           body + "</body></html>";
}

int CVCALC_CCVCurveSet_i::createMeasurementForModifiedTarget(
    const CVCALC_CCVCurveSet::CSetupModifiedTargetData& d, const CVCALC_CCorvaneStrategy& strategy,
    std::vector<std::string>* curveFiles, std::string* report)
{
    mErrorHandler.ClearEvent();
    if (!finiteData(d))
        return refuseData(mErrorHandler, kModifiedTarget);
    CVCALC_CMeasurement_i* m = StartNewMeasurement(eMeasurementFromCGATS, &strategy);
    if (!m)
        return mErrorHandler.AppendEvent(kModifiedTarget, 0, CErrorHandler::eError, true,
                                         "Error in StartNewSetup()");
    m->SetUserInfo(d.userName, d.measurementInfo);

    std::string importReport;
    std::vector<std::string> fileTexts;
    const std::vector<int> kinds(d.measuredFiles.size(), 2);
    if (m->ImportMeasuredDataFiles(d.measuredFiles, kinds, nullptr, importReport, fileTexts) < 0)
        return mErrorHandler.AppendEvent(kModifiedTarget, 0, CErrorHandler::eError, true,
                                         "Error in StartNewSetup()");

    const std::string channelID = d.ink.GetID();
    const CVCALC_CSetup* setup = m->GetSetup();
    const CVCALC_CToneSetupChannel* channel = setup ? setup->GetToneSetupChannel(channelID) : nullptr;
    CVCALC_TargetCurveSettings settings;
    if (channel) {
        int type = 0;
        std::string name;
        channel->GetTargetCurve(type, name, settings);
    }
    if (channel && (settings.transitionX > 0.0 || settings.transitionY > 0.0)) {
        // A first calculation finds where the transition prints. Its failure stays recorded for
        // the return; its empty result has no transition tone, so nothing is bent.
        const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, d.calcParameters);
        m->CalculateCorvaneCurves(options);

        // The ink's press curve starts at the transition gray level scaled like the break tone.
        CVCALC_CCorvaneStrategy adjustment = m->GetAdjustmentCorvaneStrategy();
        CVCALC_CCorvaneCurve& curve = adjustment.GetCorvaneCurve(d.ink);
        curve.SetCVMinimum(d.screen.FMTransitionGrayLevel * d.transitionScale);
        curve.SetCVMaximum(1.0);
        m->ChangeAdjustmentCorvaneStrategy(adjustment);

        const CVCALC_CCVCalcResults result = m->GetCalculatedResult(d.ink);
        CVCALC_HighlightBend bend;
        bend.transitionTone = result.metric.transitionPoint[1];
        bend.transitionValue = result.metric.transitionPoint[3];
        bend.breakTone = d.transitionScale * bend.transitionTone;
        bend.breakValue = ModifiedTargetBreakValue(channel->GetMetric(), result.metric.paperValue,
                                                   result.metric.solidValue, d.transitionTarget);
        // Without a valid break value (a solid not above the paper) the values stay as imported.
        if (bend.Applies()) {
            double paper = 0.0, solid = 0.0, maximum = 0.0, maximumTone = 0.0;
            CVCALC_ToneRecords records;
            if (m->GetToneMeasurements(channelID, paper, solid, maximum, maximumTone, records) == 0)
                m->SetToneMeasuredValues(channelID, bend.Bend(records));
        }
    }

    // A failed calculation leaves its event; the close below refuses to apply it.
    const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, d.calcParameters);
    if (curveFiles)
        m->CalculateCorvaneCurves(options, d.outputText, true, true, *curveFiles);
    else
        m->CalculateCorvaneCurves(options);

    if (report)
        *report = WrapMeasurementReport(m->GetMeasurementReport(0));

    if (CloseMeasurement(true, true) < 0)
        return mErrorHandler.AppendEvent(kModifiedTarget, 0, CErrorHandler::eError, true,
                                         "Error in CloseMeasurement(()");
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::createSetupForModifiedCurve(const CVCALC_CCVCurveSet::CSetupModifiedTargetData& d)
{
    mErrorHandler.ClearEvent();
    if (!finiteData(d))
        return refuseData(mErrorHandler, kModifiedCurve);
    CVCALC_CSetup_i* setup = StartNewSetup(nullptr, nullptr);
    if (!setup)
        return mErrorHandler.AppendEvent(kModifiedCurve, 0, CErrorHandler::eError, true,
                                         "Error in StartNewSetup()");
    setup->SetUserInfo(d.userName, d.setupInfo);
    CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(d.ink.GetID());
    if (!channel)
        return mErrorHandler.SetEvent(kModifiedCurve, -1, CErrorHandler::eError,
                                      ("Channel does not exist: " + d.ink.toString()).c_str());
    if (channel->SetScreenInfo(d.screen) < 0)
        return mErrorHandler.AppendEvent(kModifiedCurve, 0, CErrorHandler::eError, true,
                                         "Error in SetScreenInfo()");
    if (d.transitionTarget > 0.0038 &&
        channel->SetTargetCurveTransition(0.38, d.transitionTarget * 100.0) < 0)
        return mErrorHandler.AppendEvent(kModifiedCurve, 0, CErrorHandler::eError, true,
                                         "Error in SetTargetCurveTransitionPoint()");
    if (CloseSetup(true, nullptr) < 0)
        return mErrorHandler.AppendEvent(kModifiedCurve, 0, CErrorHandler::eError, true,
                                         "Error in CloseSetup()");
    return mErrorHandler.GetEventNr();
}

} // namespace CorvaneCalculator

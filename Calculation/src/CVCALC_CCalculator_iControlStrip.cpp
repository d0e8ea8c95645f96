// Compensation from measured tone curves: the measured dot-gain and the reference curve of a
// channel, the tone points of single inks and of the composed CMY channel, and the two channel
// routines of control strips and values from CGATS files.
#include <cmath>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_TuningSettings.h>

#include "CVCALC_CCalculator_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"
#include "MetricValues.h"

namespace CorvaneCalculator {

namespace {

const char* metricName(int metric)
{
    return metric >= 0 && metric < eMetricCount ? kToneMetricNames[metric] : "";
}

} // namespace

int CVCALC_CCalculator_i::CalcCompensationCurve(double P, double S, double Vmax, double Tmax,
                                                const CVCALC_CToneSetupChannel_i& channel,
                                                const CVCALC_PointSet& measured, CVCALC_CDGCCurve& reference,
                                                CVCALC_CDGCCurve& dotGain)
{
    const std::string function = calculatorFunction("CalcCompensationCurve");
    if (!(S - P > 0.01))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                "Invalid measured paper (%.1f) and solid (%.1f)", P, S);
    const CVCALC_CMeasurement_i* measurement = measurementImpl();
    double Smax = S;
    if (measurement && !channel.GetInks().empty() && measurement->IsMaximumAdjusted(channel.GetInk(0)) &&
        Tmax > 0.0 && Tmax < 1.0 && Vmax > S)
        Smax = Vmax;
    const int metric = channel.GetMetric();
    const bool density = metric == eMetricDensity || metric == eMetricDotArea;
    CVCALC_PointSet relative;
    for (const SarnithPoint& point : measured) {
        const double v = point.y;
        double value = v;
        if (!isAbsoluteMetric(metric)) {
            if (Smax > S) {
                if (density) {
                    const double A = P - std::log10(1.0 - (1.0 - std::pow(10.0, P - S)) * v);
                    value = (1.0 - std::pow(10.0, P - A)) / (1.0 - std::pow(10.0, P - Smax));
                } else {
                    const double A = v * (S - P) + P;
                    value = (A - P) / (Smax - P);
                }
            }
        } else if (metric == eMetricDensity) {
            value = (1.0 - std::pow(10.0, -v)) / (1.0 - std::pow(10.0, -(Smax - P)));
        } else {
            value = (v - P) / (Smax - P);
        }
        relative.insert(SarnithPoint(point.x, value, 0.0));
    }
    relative.insert(SarnithPoint(0.0, 0.0, 0.0));
    // The solid on the adjusted scale: the density metrics through Murray-Davies, the others
    // linearly.
    double end = 1.0;
    if (Smax != S)
        end =
            density ? (1.0 - std::pow(10.0, P - S)) / (1.0 - std::pow(10.0, P - Smax)) : (S - P) / (Smax - P);
    relative.insert(SarnithPoint(1.0, end, 0.0));

    int minPoints = 0;
    double smoothMin = 0.0;
    double smoothMax = 0.0;
    cvcalc_getSmoothing_MeasuredCurve_Tones(minPoints, smoothMin, smoothMax);
    const double factor = static_cast<int>(relative.size()) >= minPoints ? smoothMin : smoothMax;
    int r = dotGain.FromCurvePoints(relative, Smax - P, factor, true, 0, false);
    if (r < 0)
        return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                "Error %d in outDotGainDGC.FromCurvePoints()", r);

    const CVCALC_CTargetCurve& target = channel.GetTargetCurveObject();
    if (target.GetNPDMode() != 0) {
        CVCALC_PointSet desired;
        for (const SarnithPoint& point : measured) {
            double d = 0.0;
            if (channel.GetToneDesiredValue(point.x, P, Smax, d) != 0)
                return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                        "No desired value of channel %s at %.1f%%",
                                                        channel.GetChannelID().c_str(), point.x * 100.0);
            double value = d;
            if (metric == eMetricDensity)
                value = (1.0 - std::pow(10.0, P - d)) / (1.0 - std::pow(10.0, P - Smax));
            else if (isAbsoluteMetric(metric))
                value = (d - P) / (Smax - P);
            desired.insert(SarnithPoint(point.x, value, 0.0));
        }
        desired.insert(SarnithPoint(0.0, 0.0, 0.0));
        desired.insert(SarnithPoint(1.0, 1.0, 0.0));
        cvcalc_getSmoothing_RefCurveFromGRACoL(minPoints, smoothMin, smoothMax);
        const double refFactor = static_cast<int>(desired.size()) >= minPoints ? smoothMin : smoothMax;
        r = reference.FromCurvePoints(desired, Smax - P, refFactor, false, 0, false);
        if (r < 0)
            return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                    "Error %d in outReferenceDGC.FromCurvePoints()", r);
    } else {
        reference = target.mDGCCurve;
        reference.SetMaxDensity(Smax - P);
    }
    return 0;
}

int CVCALC_CCalculator_i::CalcCompensationPoints_Tone_SingleInk(const std::string& channelID,
                                                                const CVCALC_CDGCCurve& D,
                                                                const CVCALC_CDGCCurve& M,
                                                                std::vector<SarnithPoint>& points)
{
    const char* const operation = "CalcCompensationPoints_Tone_SingleInk";
    const std::string function = calculatorFunction(operation);
    points.clear();
    CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CToneSetupChannel_i* channel = setup->GetToneSetupChannel_i(channelID);
    const CVCALC_CInk& ink = channel->GetInk(0);
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    if (!used.HasInk(ink))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                "Ink %s not find in used Corvane strategy",
                                                ink.toString().c_str());
    double P = 0.0, S = 0.0, Vmax = 0.0, Tmax = 0.0;
    CVCALC_ToneRecords records;
    if (mMeasurement->GetToneMeasurements(channelID, P, S, Vmax, Tmax, records) < 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetToneMeasurements()");
    const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(ink);
    const CVCALC_CCorvaneCurve& A = mMeasurement->GetAdjustmentCorvaneStrategy().GetCorvaneCurve(ink);
    if (!U.IsValid() || !A.IsValid())
        return invalidValue(operation, channelID, ink,
                            U.IsValid() ? "the adjustment Corvane curve" : "the used Corvane curve");
    const int metric = channel->GetMetric();
    CVCALC_CCVCalcResults& result = resultOf(ink);
    CVCALC_CCVCalcMetric& values = result.metric;
    values.paperValue = P;
    values.solidValue = S;
    values.metricName = metricName(metric);
    const double transitionRel = M.GetValue(values.transitionPoint[1]);
    const double minimumRel = M.GetValue(values.minimumDot[1]);
    if (isUnusableValue(transitionRel) || isUnusableValue(minimumRel))
        return invalidValue(operation, channelID, ink, "the measured tone curve");
    values.transitionPoint[2] = transitionRel;
    values.minimumDot[2] = minimumRel;
    values.maximumDot[1] = Tmax;
    values.maximumDot[0] = U.GetY(Tmax);
    values.maximumDot[3] = Vmax;
    values.maximumDot[2] = 1.0;
    values.transitionPoint[3] = transitionRel;
    values.minimumDot[3] = minimumRel;
    if (isAbsoluteMetric(metric)) {
        values.transitionPoint[3] = ConvertToAbsoluteMetricValue(metric + 1, transitionRel, P, Vmax);
        values.minimumDot[3] = ConvertToAbsoluteMetricValue(metric + 1, minimumRel, P, Vmax);
    }

    const double Amin = A.GetCVMinimum();
    const double Amax = A.GetCVMaximum();
    CVCALC_PointSet desiredSet;
    CVCALC_PointSet measuredSet;
    points.emplace_back(0.0, Amin, 0.0);
    for (const SarnithPoint& pair : records) {
        const double x = pair.x;
        if (!(x > 0.0 && x < 1.0))
            continue;
        const double Dx = D.GetValue(x);
        const double Mx = M.GetValue(x);
        const double t = isUnusableValue(Dx) ? -1.0 : M.GetInverseValue(Dx);
        if (isUnusableValue(Dx) || isUnusableValue(Mx) || isUnusableValue(t)) {
            points.clear();
            return invalidValue(operation, channelID, ink, "a value of the desired or measured tone curve");
        }
        const double c = U.GetY(t);
        if (c >= Amin && c <= Amax)
            points.emplace_back(x, c, 0.0);
        desiredSet.insert(SarnithPoint(x, Dx, 0.0));
        measuredSet.insert(SarnithPoint(U.GetY(x), Mx, 0.0));
    }
    points.emplace_back(1.0, Amax, 0.0);

    const bool grayBalanced = ink.isProcessInk() && !(ink == CVCALC_CInk::BlackInk()) &&
                              mOptions.GetGrayBalanceAim() != eGreyBalanceAimNone;
    if (mCalculatedCurves.IsOpen() && mCalculatedCurves.HasInk(ink) && !grayBalanced) {
        const std::string inkText = ink.toString();
        const std::string metricText = channel->GetMetricName();
        CVCALC_CDGCCurve desiredCurve;
        desiredCurve.FromCurvePoints(desiredSet, D.GetMaxDensity(), D.GetSmoothingFactor(), false, 0, false);
        std::string annotation;
        CErrorHandler::Format(annotation, "Desired Values - Ink: %s\nMeasure Metric: %s", inkText.c_str(),
                              metricText.c_str());
        if (mCalculatedCurves.StoreCurve(desiredCurve, ink, CVCALC_CCalculatedCurves::eRefTone, annotation) ==
            0) {
            CVCALC_CDGCCurve measuredCurve;
            measuredCurve.FromCurvePoints(measuredSet, M.GetMaxDensity(), M.GetSmoothingFactor(), false, 0,
                                          false);
            measuredCurve.SetReference(
                mCalculatedCurves.GetCurveFileName(ink, CVCALC_CCalculatedCurves::eRefTone));
            measuredCurve.SetMinMaxValue(Amin, Amax);
            CErrorHandler::Format(annotation,
                                  "Compensation from Measurd Tone Values - Ink: %s\nMeasure Metric: %s",
                                  inkText.c_str(), metricText.c_str());
            mCalculatedCurves.StoreCurve(measuredCurve, ink, CVCALC_CCalculatedCurves::eCompTone, annotation);
        }
    }
    return 0;
}

int CVCALC_CCalculator_i::ControlStrip_GetToneCurves_SingleInk(const std::string& channelID,
                                                               CVCALC_CDGCCurve& reference,
                                                               CVCALC_CDGCCurve& dotGain)
{
    const std::string function = calculatorFunction("ControlStrip_GetToneCurves_SingleInk");
    const CVCALC_CToneSetupChannel_i* channel = setupImpl()->GetToneSetupChannel_i(channelID);
    const CVCALC_CInk& ink = channel->GetInk(0);
    if (!mMeasurement->GetUsedCorvaneStrategy().HasInk(ink))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                "Ink %s not find in used Corvane strategy",
                                                ink.toString().c_str());
    double P = 0.0, S = 0.0, Vmax = 0.0, Tmax = 0.0;
    CVCALC_ToneRecords records;
    if (mMeasurement->GetToneMeasurements(channelID, P, S, Vmax, Tmax, records) < 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetToneMeasurements()");
    return CalcCompensationCurve(P, S, Vmax, Tmax, *channel, records, reference, dotGain);
}

int CVCALC_CCalculator_i::ControlStrip_ComposedInk_GetToneCurves(const std::string& channelID,
                                                                 CVCALC_CDGCCurve& reference,
                                                                 CVCALC_CDGCCurve& dotGain)
{
    const std::string function = calculatorFunction("ControlStrip_ComposedInk_GetToneCurves");
    const CVCALC_CToneSetupChannel_i* channel = setupImpl()->GetToneSetupChannel_i(channelID);
    double P = 0.0, S = 0.0, Vmax = 0.0, Tmax = 0.0;
    CVCALC_ToneRecords records;
    if (mMeasurement->GetToneMeasurements(channelID, P, S, Vmax, Tmax, records) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetToneMeasurements()");
    return CalcCompensationCurve(P, S, Vmax, Tmax, *channel, records, reference, dotGain);
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_SingleInkedChannel_ControlStrip(
    const std::string& channelID, CVCALC_PointLists& tone, CVCALC_PointLists& gray, CVCALC_PointLists& fit)
{
    const char* const operation = "CalculateCompensationPoints_SingleInkedChannel_ControlStrip";
    const std::string function = calculatorFunction(operation);
    CVCALC_CDGCCurve reference;
    CVCALC_CDGCCurve dotGain;
    int r = ControlStrip_GetToneCurves_SingleInk(channelID, reference, dotGain);
    if (r != 0)
        return r;
    std::vector<SarnithPoint> points;
    if (CalcCompensationPoints_Tone_SingleInk(channelID, reference, dotGain, points) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in toneFunction_SingleInkedChannel()");
    tone.assign(1, points);
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CInk& ink = setup->GetToneSetupChannel(channelID)->GetInk(0);
    const int g = setup->GetGraySetup_i().GetGrayInkProfileIndex(ink);
    if (mOptions.GetGrayBalanceAim() == eGreyBalanceAimNone || g < 0) {
        gray.clear();
        fit = tone;
        return 0;
    }
    if (checkGrayInks(operation, g) != 0)
        return mErrorHandler->GetEventNr();
    std::vector<SarnithPoint> grayPoints;
    bool found = false;
    if (mOptions.GetGrayFinderMode() != 0 && mMeasurement->HasGrayFinderMeasurements()) {
        CVCALC_PointLists lists;
        if (ControlStrip_Gray_FromGrayFinder(g, reference, dotGain, lists) == 1 &&
            static_cast<std::size_t>(g) < lists.size()) {
            grayPoints = lists[g];
            found = true;
        }
    }
    if (!found)
        ControlStrip_Gray_SingleInk_FromLinearModel(false, g, reference, dotGain, grayPoints);
    std::vector<SarnithPoint> grayOut;
    std::vector<SarnithPoint> merged;
    if (MergeToneAndGrayCompensationPoints_SingleInk(ink, points, grayPoints, grayOut, merged) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in MergeToneAndGrayCompensationPoints_SingleInkedChannel()");
    gray.assign(1, grayOut);
    fit.assign(1, merged);
    return 0;
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_ComposedChannel_ControlStrip(
    const std::string& channelID, CVCALC_PointLists& tone, CVCALC_PointLists& gray, CVCALC_PointLists& fit)
{
    const std::string function =
        calculatorFunction("CalculateCompensationPoints_ComposedChannel_ControlStrip");
    CVCALC_CDGCCurve reference;
    CVCALC_CDGCCurve dotGain;
    if (ControlStrip_ComposedInk_GetToneCurves(channelID, reference, dotGain) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in ControlStrip_ComposedInk_GetToneCurves()");
    if (ControlStrip_Tone_ComposedInk(channelID, reference, dotGain, tone) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in toneFunction_ComposedChannel()");
    if (mOptions.GetGrayBalanceAim() == eGreyBalanceAimNone) {
        fit = tone;
        gray.clear();
        return 0;
    }
    CVCALC_PointLists grayPoints;
    bool found = false;
    if (mOptions.GetGrayFinderMode() != 0)
        found = ControlStrip_Gray_FromGrayFinder(-1, reference, dotGain, grayPoints) == 1;
    if (!found) {
        grayPoints.clear();
        const std::size_t count = setupImpl()->GetGraySetup_i().GetGrayInks().size();
        for (std::size_t i = 0; i < count; ++i) {
            grayPoints.emplace_back();
            ControlStrip_Gray_SingleInk_FromLinearModel(false, static_cast<int>(i), reference, dotGain,
                                                        grayPoints.back());
        }
    }
    const std::vector<CVCALC_CInk> inks = setupImpl()->GetToneSetupChannel(channelID)->GetInks();
    const int r = MergeToneAndGrayCompensationPoints_ComposedInk(inks, tone, grayPoints, gray, fit);
    if (r != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in MergeToneAndGrayCompensationPoints()");
    return 0;
}

int CVCALC_CCalculator_i::ControlStrip_Tone_ComposedInk(const std::string& channelID,
                                                        const CVCALC_CDGCCurve& R, const CVCALC_CDGCCurve& D,
                                                        CVCALC_PointLists& out)
{
    const char* const operation = "ControlStrip_Tone_ComposedInk";
    const std::string function = calculatorFunction(operation);
    out.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CToneSetupChannel_i* channel = setup->GetToneSetupChannel_i(channelID);
    const CVCALC_CGraySetup& graySetup = setup->GetGraySetup();
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    const CVCALC_CCorvaneStrategy& adjustment = mMeasurement->GetAdjustmentCorvaneStrategy();
    const std::vector<CVCALC_CInk>& inks = channel->GetInks();
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const CVCALC_CInk& ink = inks[i];
        double P = 0.0, S = 0.0, Vmax = 0.0, Tmax = 0.0;
        CVCALC_ToneRecords records;
        if (mMeasurement->GetToneMeasurements(channelID, P, S, Vmax, Tmax, records) != 0)
            return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                              "Error in mMeasurement->GetToneMeasurements()");
        if (!used.HasInk(ink))
            return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                    "Ink %s not find in used Corvane strategy",
                                                    ink.toString().c_str());
        const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(ink);
        const CVCALC_CCorvaneCurve& A = adjustment.GetCorvaneCurve(ink);
        if (!U.IsValid() || !A.IsValid())
            return invalidValue(operation, channelID, ink,
                                U.IsValid() ? "the adjustment Corvane curve" : "the used Corvane curve");
        const unsigned int c = static_cast<unsigned int>(i);
        std::vector<SarnithPoint> list{SarnithPoint(0.0, A.GetCVMinimum(), 0.0)};
        CVCALC_PointSet desiredSet;
        CVCALC_PointSet measuredSet;
        for (const SarnithPoint& point : records) {
            const double x = point.x;
            if (!(x > 0.0 && x < 1.0))
                continue;
            const double d = D.GetValue(x);
            const double r = R.GetValue(x);
            const double xPrinted = isUnusableValue(r) ? -1.0 : D.GetInverseValue(r);
            if (isUnusableValue(d) || isUnusableValue(r) || isUnusableValue(xPrinted))
                return invalidValue(operation, channelID, ink,
                                    "a value of the reference or measured tone curve");
            const CVCALC_CColorComposition atX = graySetup.GetGrayComposition(x);
            const CVCALC_CColorComposition atPrinted = graySetup.GetGrayComposition(xPrinted);
            if (c >= atX.GetNumComponents() || c >= atPrinted.GetNumComponents())
                return invalidValue(operation, channelID, ink, "the gray composition");
            list.emplace_back(atX[c], U.GetY(atPrinted[c]), 0.0);
            desiredSet.insert(SarnithPoint(atX[c], r, 0.0));
            measuredSet.insert(SarnithPoint(U.GetY(atX[c]), d, 0.0));
        }
        list.emplace_back(1.0, A.GetCVMaximum(), 0.0);
        out.push_back(list);

        if (mCalculatedCurves.IsOpen() && mCalculatedCurves.HasInk(ink) &&
            mOptions.GetGrayBalanceAim() == eGreyBalanceAimNone) {
            const std::string inkText = ink.toString();
            const std::string metricText = channel->GetMetricName();
            CVCALC_CDGCCurve desiredCurve;
            desiredCurve.FromCurvePoints(desiredSet, R.GetMaxDensity(), R.GetSmoothingFactor(), false, 0,
                                         false);
            std::string annotation;
            CErrorHandler::Format(annotation, "Desired Gray Values (from ND) - Ink: %s\nMeasure Metric: %s",
                                  inkText.c_str(), metricText.c_str());
            if (mCalculatedCurves.StoreCurve(desiredCurve, ink, CVCALC_CCalculatedCurves::eRefTone,
                                             annotation) == 0) {
                CVCALC_CDGCCurve measuredCurve;
                measuredCurve.FromCurvePoints(measuredSet, D.GetMaxDensity(), D.GetSmoothingFactor(), false,
                                              0, false);
                measuredCurve.SetReference(
                    mCalculatedCurves.GetCurveFileName(ink, CVCALC_CCalculatedCurves::eRefTone));
                measuredCurve.SetMinMaxValue(A.GetCVMinimum(), A.GetCVMaximum());
                CErrorHandler::Format(
                    annotation, "Compensation from Measured CMY ND Values - Ink: %s\nMeasure Metric: %s",
                    inkText.c_str(), metricText.c_str());
                mCalculatedCurves.StoreCurve(measuredCurve, ink, CVCALC_CCalculatedCurves::eCompTone,
                                             annotation);
            }
        }
    }
    return 0;
}

} // namespace CorvaneCalculator

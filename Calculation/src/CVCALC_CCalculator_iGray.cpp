// Gray balance of control strips (the gray finder and the linear model of the solids' Lab
// differences) and the merge of tone and gray compensation points into the fit points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <PressCurves/Matrix.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <Brimtal/CVCALC_TuningSettings.h>

#include "CVCALC_CCalculator_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"
#include "MetricValues.h"

namespace CorvaneCalculator {

namespace {

double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// The weight of the gray correction at tone x over the feather window [lo, hi].
struct Feather {
    double lo = 1.0;
    double hi = 1.0;

    Feather(int mode, double start, double end)
    {
        start = clamp01(start);
        end = clamp01(end);
        if (mode == eGreyControlLinearToSolid) {
            lo = start;
            hi = std::max(lo, end);
        } else if (mode == eGreyControlNeutralUntilStart) {
            lo = end;
            hi = 1.0;
        }
    }
    double weight(double x) const
    {
        if (x < lo)
            return 1.0;
        if (x < hi && hi > lo)
            return 1.0 - (x - lo) / (hi - lo);
        return 0.0;
    }
};

} // namespace

// ---- Merging tone and gray points

int CVCALC_CCalculator_i::MergeToneAndGrayCompensationPoints_SingleInk(const CVCALC_CInk& ink,
                                                                       const std::vector<SarnithPoint>& tone,
                                                                       const std::vector<SarnithPoint>& gray,
                                                                       std::vector<SarnithPoint>& grayOut,
                                                                       std::vector<SarnithPoint>& merged)
{
    const std::string function = calculatorFunction("MergeToneAndGrayCompensationPoints_SingleInk");
    grayOut.clear();
    merged.clear();
    int minPoints = 0;
    double smoothMin = 0.0;
    double smoothMax = 0.0;

    CVCALC_PointSet G(gray.begin(), gray.end());
    G.insert(SarnithPoint(0.0, 0.0, 0.0));
    G.insert(SarnithPoint(1.0, 1.0, 0.0));
    cvcalc_getSmoothing_MeasuredCurve_GrayDeltas(minPoints, smoothMin, smoothMax);
    CVCALC_CDGCCurve grayCurve;
    int r = grayCurve.FromCurvePoints(
        G, 1.0, static_cast<int>(gray.size()) >= minPoints ? smoothMin : smoothMax, false, 0, false);
    if (r < 0)
        return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                "Error %d in inFullGrayDGC_SingleInk.FromCurvePoints()", r);

    CVCALC_PointSet T(tone.begin(), tone.end());
    T.insert(SarnithPoint(0.0, 0.0, 0.0));
    T.insert(SarnithPoint(1.0, 1.0, 0.0));
    cvcalc_getSmoothing_MeasuredCurve_Tones(minPoints, smoothMin, smoothMax);
    CVCALC_CDGCCurve toneCurve;
    r = toneCurve.FromCurvePoints(T, 1.0, static_cast<int>(T.size()) >= minPoints ? smoothMin : smoothMax,
                                  false, 0, false);
    if (r < 0)
        return mErrorHandler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                "Error %d in theToneCompDGC_SingleInk.FromCurvePoints()", r);

    const Feather feather(mOptions.GetGrayFeatherMode(), mOptions.getGrayControllFeatherOffStart(),
                          mOptions.getGrayControllFeatherOffEnd());
    const bool half = mOptions.GetGrayBalanceAim() == eGreyBalanceAimHalf;

    // The desired values behind the merged points, for the curve files.
    const bool files = mCalculatedCurves.IsOpen() && mCalculatedCurves.HasInk(ink);
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CToneSetupChannel_i* channel = nullptr;
    double paper = 0.0;
    double solid = 1.0;
    if (files && setup) {
        const std::string id =
            setup->GetLogic() == eLogic3C_K ? std::string(kComposedChannelCMY) : ink.GetID();
        channel = setup->GetToneSetupChannel_i(id);
        const CVCALC_CMeasurement_i* measurement = measurementImpl();
        const CVCALC_CToneChannelMeasurement_i* toneMeasurement =
            measurement ? measurement->GetToneChannelMeasurement(id) : nullptr;
        if (toneMeasurement) {
            paper = toneMeasurement->GetPaperValue();
            solid = toneMeasurement->GetSolidValue();
        } else {
            channel = nullptr;
        }
    }
    CVCALC_PointSet desiredR;
    CVCALC_PointSet desiredC;
    auto desired = [&](double x, double mergedY) {
        if (!channel)
            return;
        double v = 0.0;
        if (channel->GetToneDesiredValue(x, paper, solid, v) != 0)
            return;
        if (isAbsoluteMetric(channel->GetMetric()))
            v = ConvertToRelativeMetricValue(channel->GetMetric(), v, paper, solid);
        desiredC.insert(SarnithPoint(mergedY, v, 0.0));
        desiredR.insert(SarnithPoint(x, v, 0.0));
    };

    CVCALC_PointSet M;
    for (const SarnithPoint& p : T) {
        const double g = grayCurve.GetValue(p.x);
        if (isUnusableValue(g))
            return invalidValue("MergeToneAndGrayCompensationPoints_SingleInk", ink.GetID(), ink,
                                "the gray curve");
        double delta = feather.weight(p.x) * (g - p.y);
        if (half)
            delta /= 2.0;
        M.insert(SarnithPoint(p.x, p.y + delta, 0.0));
        desired(p.x, p.y + delta);
    }
    grayOut.assign(G.begin(), G.end());
    if (std::getenv(kEnv_CVCALC_GRAYTARGET_USETONEANDGRAY)) {
        for (const SarnithPoint& p : G) {
            const double t = toneCurve.GetValue(p.x);
            if (isUnusableValue(t))
                return invalidValue("MergeToneAndGrayCompensationPoints_SingleInk", ink.GetID(), ink,
                                    "the tone curve");
            double delta = feather.weight(p.x) * (p.y - t);
            if (half)
                delta /= 2.0;
            const bool fresh = M.insert(SarnithPoint(p.x, t + delta, 0.0)).second;
            if (fresh && desiredR.count(SarnithPoint(p.x, 0.0, 0.0)) == 0)
                desired(p.x, t + delta);
        }
    }
    merged.assign(M.begin(), M.end());

    if (channel) {
        const unsigned int kindR =
            half ? CVCALC_CCalculatedCurves::eRefToneAndGray : CVCALC_CCalculatedCurves::eRefGray;
        const unsigned int kindC =
            half ? CVCALC_CCalculatedCurves::eCompToneAndGray : CVCALC_CCalculatedCurves::eCompGray;
        const char* const annotationR =
            half
                ? "Required Tone Compensation Delta's for Half tone and Gray Balance compensation - Ink: "
                  "%s\nMeasured Tone Metric: %s"
                : "Required Tone Compensation Delta's for Gray Balance compensation - Ink: %s\nMeasured Tone "
                  "Metric: %s";
        const char* const annotationC =
            half ? "Compensation curve for compensating Tone and Gray Balance - Ink: %s\nMeasured Tone "
                   "Metric: %s"
                 : "Compensation curve for compensating Gray Balance - Ink: %s\nMeasured Tone Metric: %s";
        const std::string inkText = ink.toString();
        const std::string metricText = channel->GetMetricName();
        std::string annotation;
        CVCALC_CDGCCurve curveR;
        curveR.FromCurvePoints(desiredR, 1.0, 0.02, false, 0, false);
        CErrorHandler::Format(annotation, annotationR, inkText.c_str(), metricText.c_str());
        if (mCalculatedCurves.StoreCurve(curveR, ink, kindR, annotation) == 0) {
            CVCALC_CDGCCurve curveC;
            curveC.FromCurvePoints(desiredC, 1.0, 0.02, false, 0, false);
            curveC.SetReference(mCalculatedCurves.GetCurveFileName(ink, kindR));
            CErrorHandler::Format(annotation, annotationC, inkText.c_str(), metricText.c_str());
            mCalculatedCurves.StoreCurve(curveC, ink, kindC, annotation);
        }
    }
    return 0;
}

int CVCALC_CCalculator_i::MergeToneAndGrayCompensationPoints_ComposedInk(std::vector<CVCALC_CInk> inks,
                                                                         const CVCALC_PointLists& tone,
                                                                         const CVCALC_PointLists& gray,
                                                                         CVCALC_PointLists& grayOut,
                                                                         CVCALC_PointLists& merged)
{
    const char* const operation = "MergeToneAndGrayCompensationPoints_ComposedInk";
    const std::string function = calculatorFunction(operation);
    grayOut.clear();
    merged.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    for (const CVCALC_CInk& ink : inks) {
        const int g = setup ? setup->GetGraySetup_i().GetGrayInkProfileIndex(ink) : -1;
        if (checkGrayInks(operation, g) != 0)
            return mErrorHandler->GetEventNr();
        if (static_cast<std::size_t>(g) >= tone.size() || static_cast<std::size_t>(g) >= gray.size())
            return mErrorHandler->SetFormattedEvent(
                function.c_str(), CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
                "No tone or gray points for ink %s", ink.toString().c_str());
        std::vector<SarnithPoint> inkGray;
        std::vector<SarnithPoint> inkMerged;
        if (MergeToneAndGrayCompensationPoints_SingleInk(ink, tone[g], gray[g], inkGray, inkMerged) < 0)
            return mErrorHandler->AppendEvent(function.c_str(), -1, CErrorHandler::eInfo, false,
                                              "Error in MergeToneAndGrayCompensationPoints_SingleInk");
        grayOut.push_back(inkGray);
        merged.push_back(inkMerged);
    }
    return 0;
}

// ---- Gray balance of control strips

int CVCALC_CCalculator_i::ControlStrip_Gray_SingleInk(bool useLightness, int g,
                                                      const CVCALC_CDGCCurve& reference,
                                                      const CVCALC_CDGCCurve& dotGain,
                                                      std::vector<SarnithPoint>& points)
{
    if (mOptions.GetGrayFinderMode() != 0 && mMeasurement->HasGrayFinderMeasurements()) {
        CVCALC_PointLists lists;
        if (ControlStrip_Gray_FromGrayFinder(g, reference, dotGain, lists) == 1 && g >= 0 &&
            static_cast<std::size_t>(g) < lists.size()) {
            points = lists[g];
            return 0;
        }
    }
    ControlStrip_Gray_SingleInk_FromLinearModel(useLightness, g, reference, dotGain, points);
    return 0;
}

int CVCALC_CCalculator_i::ControlStrip_Gray_ComposedInk(bool useLightness, const CVCALC_CDGCCurve& reference,
                                                        const CVCALC_CDGCCurve& dotGain,
                                                        CVCALC_PointLists& points)
{
    points.clear();
    if (mOptions.GetGrayFinderMode() != 0 &&
        ControlStrip_Gray_FromGrayFinder(-1, reference, dotGain, points) == 1)
        return 0;
    points.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    const std::size_t count = setup ? setup->GetGraySetup_i().GetGrayInks().size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        points.emplace_back();
        ControlStrip_Gray_SingleInk_FromLinearModel(useLightness, static_cast<int>(i), reference, dotGain,
                                                    points.back());
    }
    return 0;
}

int CVCALC_CCalculator_i::ControlStrip_Gray_FromGrayFinder(int g, const CVCALC_CDGCCurve& /*reference*/,
                                                           const CVCALC_CDGCCurve& /*dotGain*/,
                                                           CVCALC_PointLists& points)
{
    const char* const operation = "ControlStrip_Gray_FromGrayFinder";
    const double w = mOptions.GetGrayFeatherMode() == eGreyControlNeutralUntilStart
                         ? mOptions.getGrayControllFeatherOffStart()
                         : 1.0;
    const CVCALC_CMeasurement_i* measurement = measurementImpl();
    if (mOptions.GetGrayFinderMode() == 0 || !measurement || measurement->GetGraySampleMap().empty())
        return 0;
    if (g != -1 && checkGrayInks(operation, g) != 0)
        return 0;
    if (g == -1 && checkGrayInks(operation, 0) != 0)
        return 0;
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CGraySetup_i& graySetup = setup->GetGraySetup_i();
    const CVCALC_GrayFinderPatches& samples = measurement->GetGraySampleMap();
    CVCALC_CColorSample paper;
    CVCALC_CColorSample solid;
    mMeasurement->GetMeasuredPaperSolid(paper, solid);
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    const int kind = graySetup.mGrayTarget.GetGrayTargetType();
    std::vector<CVCALC_CLab> targets;
    std::vector<CVCALC_CColorComposition> found;
    const bool withDesired =
        kind != CVCALC_CGrayTarget_i::kGray_Linear && kind != CVCALC_CGrayTarget_i::kGray_GRAColG7;
    int n = 0;
    if (!withDesired) {
        n = finder->FindGrayCompositions(w, paper, solid, nullptr, samples, targets, found);
    } else {
        std::set<double, CVCALC_TintLess> cyans;
        for (const auto& entry : samples)
            cyans.insert(entry.first[0]);
        CVCALC_GrayDesiredValues values;
        mMeasurement->GetGrayDesiredValues(std::vector<double>(cyans.begin(), cyans.end()), values);
        std::map<double, CVCALC_CLab> desired;
        for (const auto& entry : values)
            desired.emplace(entry.first.getGrayTint(), entry.second.getLab());
        n = finder->FindGrayCompositions(w, paper, solid, &desired, samples, targets, found);
    }
    if (n < 3)
        return 0;
    const std::vector<CVCALC_CInk>& grayInks = graySetup.GetGrayInks();
    const std::size_t first = points.size();
    points.resize(first + grayInks.size());
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    const double Dp = cvcalc_labLToDensity(paper.getLab().L);
    const double Ds = cvcalc_labLToDensity(solid.getLab().L);
    const std::size_t levels = std::min(found.size(), targets.size());
    for (std::size_t k = 0; k < grayInks.size(); ++k) {
        if (g != -1 && static_cast<int>(k) != g)
            continue;
        const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(grayInks[k]);
        if (!used.HasInk(grayInks[k]) || !U.IsValid()) {
            invalidValue(operation, kComposedChannelCMY, grayInks[k], "the used Corvane curve");
            points.resize(first);
            return 0;
        }
        std::vector<SarnithPoint>& list = points[first + k];
        list.emplace_back(0.0, U.GetCVMinimum(), 0.0);
        for (std::size_t j = 0; j < levels; ++j) {
            const double c = withDesired ? found[j][0] : cvcalc_labLToNPDTone(Dp, Ds, targets[j].L);
            const CVCALC_CColorComposition nominal =
                finder->GetGrayComposition(c, static_cast<unsigned int>(grayInks.size()));
            list.emplace_back(nominal[static_cast<unsigned int>(k)],
                              U.GetY(found[j][static_cast<unsigned int>(k)]), 0.0);
        }
        list.emplace_back(1.0, U.GetCVMaximum(), 0.0);
    }
    return 1;
}

int CVCALC_CCalculator_i::ControlStrip_Gray_SingleInk_FromLinearModel(bool useLightness, int g,
                                                                      const CVCALC_CDGCCurve& R,
                                                                      const CVCALC_CDGCCurve& D,
                                                                      std::vector<SarnithPoint>& points)
{
    const char* const operation = "ControlStrip_Gray_SingleInk_FromLinearModel";
    const std::string function = calculatorFunction(operation);
    if (checkGrayInks(operation, g) != 0)
        return mErrorHandler->GetEventNr();
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CMeasurement_i* measurement = measurementImpl();
    if (!measurement)
        return mErrorHandler->SetEvent(function.c_str(), -410, CErrorHandler::eError, "No setup");
    const CVCALC_CGraySetup_i& graySetup = setup->GetGraySetup_i();
    const CVCALC_CGrayTarget_i& target = graySetup.mGrayTarget;
    const CVCALC_CInk& ink = graySetup.GetGrayInks()[static_cast<std::size_t>(g)];
    CVCALC_CColorSample paper;
    CVCALC_CColorSample solid;
    CVCALC_GrayMeasurementMap grays;
    if (mMeasurement->GetGrayMeasurements(paper, solid, grays) < 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetGrayMeasurements()");
    CorvaneLib_Calibration::Matrix matrix(0, 0);
    int fromMeasuredSolids = 1;
    int fromProfile = 0;
    mOptions.GetGrayShiftCalcuationOptions(fromMeasuredSolids, fromProfile);
    std::vector<CVCALC_CColorSample> measuredSolids;
    measurement->GetMeasuredSolids(measuredSolids);
    if (fromMeasuredSolids == 1 && measuredSolids.size() >= 3) {
        std::vector<CVCALC_CLab> labs;
        for (const CVCALC_CColorSample& s : measuredSolids) {
            if (labs.size() == 3 || s.getNumMeasurements() <= 0)
                break;
            labs.push_back(s.getLab());
        }
        if (labs.size() == 3)
            target.GetLabToCompositionMatrix(paper.getLab(), labs, matrix);
    }
    if (matrix.GetRows() == 0) {
        std::vector<CVCALC_CColorSample> setupSolids;
        graySetup.GetSolidsGreyInks(setupSolids);
        std::vector<CVCALC_CLab> labs;
        for (std::size_t i = 0; i < setupSolids.size() && i < 3; ++i)
            labs.push_back(setupSolids[i].getLab());
        target.GetLabToCompositionMatrix(paper.getLab(), labs, matrix);
    }
    CVCALC_CColorSample paperAim;
    CVCALC_CColorSample solidAim;
    double neutralGray = 1.0;
    if (measurement->GetPaperSolidAim(paperAim, solidAim, neutralGray) < 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetPaperSolidAim()");
    const CVCALC_CCorvaneCurve& U = mMeasurement->GetUsedCorvaneStrategy().GetCorvaneCurve(ink);
    const CVCALC_CCorvaneCurve& A = mMeasurement->GetAdjustmentCorvaneStrategy().GetCorvaneCurve(ink);
    if (!mMeasurement->GetUsedCorvaneStrategy().HasInk(ink) || !U.IsValid() || !A.IsValid())
        return invalidValue(operation, kComposedChannelCMY, ink, "a Corvane curve of the gray ink");
    const unsigned int k = static_cast<unsigned int>(g);
    const bool composedLogic = setup->GetLogic() == eLogic3C_K;
    points.emplace_back(0.0, A.GetCVMinimum(), 0.0);
    for (const auto& [t, entry] : grays) {
        const double c = target.GetGrayComposition(t)[k];
        const double r = R.GetValue(composedLogic ? t : c);
        const double inverse = isUnusableValue(r) ? -1.0 : D.GetInverseValue(r);
        if (isUnusableValue(r) || isUnusableValue(inverse))
            return invalidValue(operation, kComposedChannelCMY, ink,
                                "a value of the reference or measured tone curve");
        const double cPrinted = composedLogic ? target.GetGrayComposition(inverse)[k] : inverse;
        const CVCALC_CLab aim =
            target.GetDesiredSampleFromProfile(neutralGray, t, &paperAim, &solidAim).getLab();
        const CVCALC_CLab& lab = entry.second.getLab();
        const double error[3] = {useLightness ? aim.L - lab.L : 0.0, aim.a - lab.a, aim.b - lab.b};
        CVCALC_CColorComposition change(3);
        if (target.GetCompositionChange(matrix, error, change) != 0 || change.GetNumComponents() < 3)
            change = CVCALC_CColorComposition(3);
        points.emplace_back(c, U.GetY(change[k] + cPrinted), 0.0);
    }
    points.emplace_back(1.0, A.GetCVMaximum(), 0.0);
    return 0;
}

} // namespace CorvaneCalculator

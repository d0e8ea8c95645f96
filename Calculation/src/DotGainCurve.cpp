// The measured tone curve of one ink in a tone metric, from its samples by tint.
//
// The maximum is the largest value of the solid and of the tints that are not lighter than their
// paper, and a density is compared only with densities of its kind: a tint whose kind differs
// from the solid's has no value in the solid's channel (the rules of ToneReadings.h).
#include <Brimtal/CMSWrapper.h>

#include <cmath>

#include <Brimtal/CErrorHandler.h>

#include "MetricValues.h"
#include "ToneReadings.h"

namespace CorvaneCalculator {

namespace {

const char* const kDotGainFunction = "CorvaneCalculator::CMSWrapper::CreateDotGainCurve";

bool isKnownFinite(double value)
{
    return value > -1.0 && std::isfinite(value);
}

bool isDensityMetric(EMetric metric)
{
    return metric == eMetricDensity || metric == eMetricDotArea;
}

double sampleValue(EMetric metric, int channel, const CVCALC_CColorSample& sample,
                   const CVCALC_CColorSample& solid)
{
    switch (metric) {
    case eMetricDensity:
    case eMetricDotArea:
        return densityKind(sample) == densityKind(solid) ? sample.getDensity(channel) : -1.0;
    case eMetricDeltaE:
    case eMetricRelativeDeltaE:
        return sample.getDeltaE_P();
    default:
        return sample.getCTV_P();
    }
}

double finiteOrUnknown(double value)
{
    return std::isfinite(value) ? value : -1.0;
}

// The relative value of v against the maximum M above the paper P.
double relativeToMaximum(EMetric metric, double v, double P, double M)
{
    if (!isKnownFinite(v))
        return -1.0;
    if (metric == eMetricDotArea) {
        if (!(M > P))
            return -1.0;
        return finiteOrUnknown((1.0 - std::pow(10.0, P - v)) / (1.0 - std::pow(10.0, P - M)));
    }
    if (!(M - P > 0.0))
        return -1.0;
    return finiteOrUnknown((v - P) / (M - P));
}

} // namespace

int CMSWrapper::CreateDotGainCurve(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper,
                                   const CVCALC_CColorSample& solid, EMetric metric,
                                   const std::map<double, CVCALC_CColorSample>& tints, double& paperValue,
                                   double& solidValue, double& maxValue, double& maxTint,
                                   std::vector<SarnithPoint>& points, CErrorHandler* errorHandler)
{
    CErrorHandler local;
    CErrorHandler& events = errorHandler ? *errorHandler : local;
    maxTint = 1.0;
    points.clear();
    if (metric < eMetricDensity || metric >= eMetricCount)
        return events.SetFormattedEvent(kDotGainFunction, -1, CErrorHandler::eError,
                                        "Ink %s : Unknown tone metric %d", ink.toString().c_str(),
                                        static_cast<int>(metric));
    const int channel = solid.getDensityFilterIndex();
    if (isDensityMetric(metric) && (channel < 0 || channel > 3))
        return events.SetFormattedEvent(kDotGainFunction, -1005, CErrorHandler::eError,
                                        "Ink %s : Cannot create density curve from measurement because there "
                                        "is no spectral data available. "
                                        "Change metric in your setup or use spectral data",
                                        ink.toString().c_str());

    const double P = isDensityMetric(metric) ? paper.getDensity(channel) : 0.0;
    const double S = sampleValue(metric, channel, solid, solid);
    double M = S;
    for (const auto& [tint, sample] : tints) {
        if (!(tint > 0.0 && tint < 1.0))
            continue;
        const double v = sampleValue(metric, channel, sample, solid);
        if (isKnownFinite(v) && v > M && !isLighterThanPaper(sample, paper)) {
            M = v;
            maxTint = tint;
        }
    }
    paperValue = P;
    solidValue = S;
    maxValue = M;
    const bool maximumBelowSolid = maxTint < 1.0;

    points.emplace_back(0.0, 0.0, 0.0);
    for (const auto& [tint, sample] : tints) {
        if (!(tint > 0.0 && tint < 1.0))
            continue;
        const double v = sampleValue(metric, channel, sample, solid);
        double y = -1.0;
        if (isAbsoluteMetric(metric)) {
            // An unknown value stays unknown instead of becoming a distance from the paper.
            y = isKnownFinite(v) && isKnownFinite(P) ? v - P : -1.0;
        } else if (maximumBelowSolid) {
            y = relativeToMaximum(metric, v, P, M);
        } else if (metric == eMetricDotArea) {
            y = sample.getDotArea();
        } else if (metric == eMetricRelativeDeltaE) {
            y = sample.getDeltaE_PS();
        } else {
            y = sample.getCTV_PS();
        }
        points.emplace_back(tint, finiteOrUnknown(y), 0.0);
    }
    double last = 1.0;
    if (isAbsoluteMetric(metric))
        last = isKnownFinite(S) && isKnownFinite(P) ? S - P : -1.0;
    else if (maximumBelowSolid)
        last = relativeToMaximum(metric, S, P, M);
    points.emplace_back(1.0, last, 0.0);
    return 0;
}

} // namespace CorvaneCalculator

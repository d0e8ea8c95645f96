// Building, evaluating and fitting one press curve.
#include "CVCALC_CCorvaneCurve_i.h"
#include "Diagnostics.h"

#include <cstdio>
#include <new>

#include "PressCurves/CorvaneMatch.h"

namespace CorvaneCalculator {

namespace {
const char* const kConstruct = "CorvaneCalculator::CVCALC_CCorvaneCurve_i::ConstructCVCurve";
const char* const kFit = "CorvaneCalculator::CVCALC_CCorvaneCurve_i::FitCorvaneCurveToPoints";
constexpr int kErrorCannotCreate = -54;
constexpr int kErrorNoMemory = -409;
} // namespace

CVCALC_CCorvaneCurve_i::CVCALC_CCorvaneCurve_i(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler)
{
    mParameters.Reset();
}

int CVCALC_CCorvaneCurve_i::ConstructCVCurve() const
{
    if (mParameters.errorState != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Corvane Parameters not valid \n\t(Error: %s).\n", kConstruct,
                          mParameters.errorText.c_str());
        return mParameters.errorState;
    }
    if (mCVCurve)
        return 0;
    std::unique_ptr<CCorvaneCurve> curve(CreateCorvaneCurve());
    if (!curve) {
        brimtalDiagnostic(mErrorHandler, "%s: Cannot create CCorvaneCurve_i\n", kConstruct);
        return kErrorCannotCreate;
    }
    const int code = curve->ConstructCurve(mParameters);
    if (code != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in mCVCurve->ConstructCurve()\n", kConstruct, code);
        return code;
    }
    mCVCurve = std::move(curve);
    return 0;
}

double CVCALC_CCorvaneCurve_i::GetY(double x) const
{
    const int code = ConstructCVCurve();
    if (code != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in ConstructCVCurve()\n",
                          "CorvaneCalculator::CVCALC_CCorvaneCurve_i::GetY", code);
        return code;
    }
    return mCVCurve->GetY(x);
}

double CVCALC_CCorvaneCurve_i::GetX(double y) const
{
    const int code = ConstructCVCurve();
    if (code != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in ConstructCVCurve()\n",
                          "CorvaneCalculator::CVCALC_CCorvaneCurve_i::GetX", code);
        return code;
    }
    return mCVCurve->GetX(y);
}

int CVCALC_CCorvaneCurve_i::GetCorvaneCurvePoints(const std::vector<double>& x,
                                                  std::vector<double>& y) const
{
    y.clear();
    const int code = ConstructCVCurve();
    if (code != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in ConstructCVCurve()\n",
                          "CorvaneCalculator::CVCALC_CCorvaneCurve_i::GetCorvaneCurvePoints", code);
        return code;
    }
    y.reserve(x.size());
    for (double value : x)
        y.push_back(mCVCurve->GetY(value));
    return 0;
}

int CVCALC_CCorvaneCurve_i::FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points,
                                                    int powerMode, double xLow, double xHigh,
                                                    double& deviation)
{
    const int n = static_cast<int>(points.size());
    if (n < 1) {
        brimtalDiagnostic(mErrorHandler, "%s: No points to fit\n", kFit);
        return kErrorCannotCreate;
    }
    std::vector<CorvaneXYPoint> xy;
    try {
        xy.resize(points.size());
    } catch (const std::bad_alloc&) {
        brimtalDiagnostic(mErrorHandler, "%s: Not enough memory to allocat SarnithPoint[%d]\n", kFit, n);
        return kErrorNoMemory;
    }
    for (size_t i = 0; i < points.size(); ++i)
        xy[i] = CorvaneXYPoint{points[i].x, points[i].y, points[i].z};
    std::unique_ptr<CCorvaneMatch_i> matcher(CreateCorvaneMatch());
    if (!matcher) {
        brimtalDiagnostic(mErrorHandler, "%s: Cannot create CCorvaneMatch_i() for numPoints=%d \n", kFit, n);
        return kErrorCannotCreate;
    }
    // The start is read before the result is written, so one record serves as both.
    const CorvaneCurveParameters start(mParameters);
    CorvaneCurveParameters result(mParameters);
    double fitted = 0.0;
    const int code = matcher->FindBestCorvaneCurveFromXYPoints(
        n, xy.data(), start, static_cast<double>(powerMode), xLow, xHigh, &fitted, result);
    if (code != 0) {
        brimtalDiagnostic(mErrorHandler,
                          "%s: Error %d in theCorvaneMatcher->FindBestCorvaneCurveFromXYPoints()\n", kFit,
                          code);
        return code;
    }
    mParameters = result;
    deviation = fitted;
    mDeviation = fitted;
    mCVCurve.reset();
    return 0;
}

} // namespace CorvaneCalculator

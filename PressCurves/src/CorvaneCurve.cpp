// The press-curve model: construction, evaluation, inversion and sampling.
#include "PressCurves/CorvaneCurve.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "PressCurves/IngredientCurves.h"

namespace {

constexpr double kSearchTolerance = 0.0001;
constexpr double kSearchFirstStep = 0.05;
// Bounds the stepping search where the curve jumps past y or y lies beyond its reach.
constexpr int kSearchMaxSteps = 1000;
constexpr int kBracketMaxSteps = 16;
constexpr int kBisectionSteps = 64;
// The refined bracket is far below any tolerance the callers compare with (1e-12).
constexpr double kRefineWidth = 1e-14;
constexpr int kRefineMaxSteps = 200;
// Every few steps one bisection guarantees progress where the secant converges slowly.
constexpr int kBisectEvery = 8;

} // namespace

CCorvaneCurve::CCorvaneCurve() : mParameters(5.0, 85.0)
{
}

CCorvaneCurve::~CCorvaneCurve()
{
    ForgetSamples();
}

int CCorvaneCurve::ConstructCurve(const CorvaneCurveParameters& parameters)
{
    ForgetSamples();
    mHighlightJunction = 0.0;
    mShadowJunction = 1.0;
    mBase.reset();
    mHighlight = CBezierCurve();
    mShadow = CBezierCurve();

    mParameters.CopyFrom(parameters);
    if (!mParameters.defined)
        return CORVANE_OK;
    // A record that failed its checks has no family row or range to build from.
    if (mParameters.errorState != CORVANE_OK)
        return mParameters.errorState;

    const CorvaneLib_Calibration::CorvaneIngredient ingredient(mParameters.letter);
    mBase.reset(new (std::nothrow) CorvaneLib_Calibration::CurveFitTo50PercentValue(
        mParameters.number / 100.0, 0.0, 1.0, ingredient));
    if (!mBase || !mBase->IsValid()) {
        mBase.reset();
        return CORVANE_NO_BASE_CURVE;
    }

    const double flatSlope = std::tan(mParameters.lowerLimitAngle);
    const double steepSlope = std::tan(mParameters.upperLimitAngle);
    const double startSlope = mBase->GetDerivative(0.0);
    const double endSlope = mBase->GetDerivative(1.0);
    if (mParameters.minimum > 0.0 || mParameters.keep0 > 0.0 || mParameters.highlightShape > 0 ||
        startSlope < flatSlope || startSlope > steepSlope) {
        const int code = BuildEndSegment(0);
        if (code != CORVANE_OK)
            return code;
    }
    if (mParameters.maximum < 1.0 || mParameters.shadowShape > 0 || endSlope < flatSlope ||
        endSlope > steepSlope) {
        const int code = BuildEndSegment(1);
        if (code != CORVANE_OK)
            return code;
    }
    return CORVANE_OK;
}

double CCorvaneCurve::GetY(double x) const
{
    if (!mBase)
        return x;
    if (std::isnan(x))
        return x;
    if (x <= mParameters.keep0)
        return 0.0;
    if (x >= 1.0)
        return mParameters.keep100 > 0.0 ? 1.0 : mParameters.maximum;
    if (mHighlight.count > 0 && x < mHighlightJunction)
        return mHighlight.GetBezierY(x);
    if (mShadow.count > 0 && x > mShadowJunction)
        return mShadow.GetBezierY(x);
    return mBase->GetValue(x);
}

double CCorvaneCurve::GetX(double y) const
{
    if (!mBase || std::isnan(y))
        return y;
    if (y <= mParameters.minimum)
        return mParameters.keep0;
    if (y >= mParameters.maximum)
        return 1.0;
    return SearchX(y, &CCorvaneCurve::CurveY, mParameters.keep0, mCurveSamples);
}

double CCorvaneCurve::GetBaseY(double x) const
{
    if (!mBase)
        return x;
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return mBase->GetValue(x);
}

double CCorvaneCurve::GetBaseX(double y) const
{
    if (!mBase || std::isnan(y))
        return y;
    if (y <= 0.0)
        return 0.0;
    if (y >= 1.0)
        return 1.0;
    return SearchX(y, &CCorvaneCurve::GetBaseY, 0.0, mBaseSamples);
}

// A curve sampled at evenly spaced inputs over [low, top], made by the first inverse; it
// brackets y without evaluating the curve.
struct CCorvaneCurve::InverseSamples {
    double low = 0.0;
    double top = 1.0;
    double y[kInverseSamples] = {};

    double X(int i) const
    {
        return i == kInverseSamples - 1 ? top : low + (top - low) * i / (kInverseSamples - 1);
    }
};

const CCorvaneCurve::InverseSamples& CCorvaneCurve::SamplesFor(
    std::atomic<InverseSamples*>& slot, double (CCorvaneCurve::*curve)(double) const, double low) const
{
    if (InverseSamples* samples = slot.load(std::memory_order_acquire))
        return *samples;
    std::unique_ptr<InverseSamples> made(new InverseSamples);
    made->low = low;
    made->top = std::nextafter(1.0, 0.0);
    for (int i = 0; i < kInverseSamples; ++i)
        made->y[i] = (this->*curve)(made->X(i));
    // Threads inverting at once may each sample; the first one stored is kept.
    InverseSamples* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;
}

void CCorvaneCurve::ForgetSamples()
{
    delete mCurveSamples.exchange(nullptr);
    delete mBaseSamples.exchange(nullptr);
}

// The inverse of a monotone curve: the samples bracket the crossing of y, which regula falsi
// with the Illinois correction (it keeps both ends moving) narrows to kRefineWidth. Where the
// samples do not bracket y (a curve whose end value jumps past its approach), the stepping
// search gives the answer as before.
double CCorvaneCurve::SearchX(double y, double (CCorvaneCurve::*curve)(double) const, double low,
                              std::atomic<InverseSamples*>& slot) const
{
    const InverseSamples& samples = SamplesFor(slot, curve, low);
    // The first sample at or above y, by a branch-free binary search.
    const double* first = samples.y;
    int count = kInverseSamples;
    while (count > 1) {
        const int half = count / 2;
        first = first[half] < y ? first + half : first;
        count -= half;
    }
    const int i = static_cast<int>(first - samples.y) + (first[0] < y ? 1 : 0);
    if (i == 0 || i == kInverseSamples || !(samples.y[i - 1] < y && samples.y[i] >= y))
        return SteppingSearchX(y, curve, low);
    double lo = samples.X(i - 1);
    double hi = samples.X(i);
    double fLo = samples.y[i - 1] - y;
    double fHi = samples.y[i] - y;
    int kept = 0; // +1 after the low end moved, -1 after the high end moved
    for (int step = 0; step < kRefineMaxSteps && hi - lo > kRefineWidth; ++step) {
        double x = lo - fLo * (hi - lo) / (fHi - fLo);
        // Bisect when the secant stalls at an end (a flat stretch or rounding), and every few
        // steps, which bounds the count where the secant converges slowly.
        if (!(x > lo && x < hi) || step % kBisectEvery == kBisectEvery - 1)
            x = 0.5 * (lo + hi);
        const double f = (this->*curve)(x)-y;
        if (f == 0.0)
            return x;
        if (f < 0.0) {
            lo = x;
            fLo = f;
            if (kept > 0)
                fHi *= 0.5;
            kept = 1;
        } else {
            hi = x;
            fHi = f;
            if (kept < 0)
                fLo *= 0.5;
            kept = -1;
        }
    }
    return 0.5 * (lo + hi);
}

// Steps towards y, halving the step at every crossing and at the ends, until the output is
// within 0.0001; then narrows a bracket around that x by bisection to the exact inverse.
double CCorvaneCurve::SteppingSearchX(double y, double (CCorvaneCurve::*curve)(double) const,
                                      double low) const
{
    double x = y;
    double step = kSearchFirstStep;
    double d = (this->*curve)(x)-y;
    for (int i = 0; i < kSearchMaxSteps && std::fabs(d) > kSearchTolerance; ++i) {
        if (d > 0.0) {
            x -= step;
            if (x <= 0.0) {
                x = 0.0;
                step /= 2.0;
            }
        } else {
            x += step;
            if (x >= 1.0) {
                x = 1.0;
                step /= 2.0;
            }
        }
        const double next = (this->*curve)(x)-y;
        if (next * d < 0.0)
            step /= 2.0;
        d = next;
    }

    // Bracket [lo, hi] with curve(lo) < y <= curve(hi), grown from the search result. The top
    // stays below 1, where the end value (1 or the maximum) may lie below the curve's approach.
    const double top = std::nextafter(1.0, 0.0);
    double lo = std::min(x, top);
    double hi = lo;
    double widen = 1e-3;
    if ((this->*curve)(lo) < y) {
        for (int i = 0; i < kBracketMaxSteps && (this->*curve)(hi) < y; ++i) {
            hi = std::min(top, hi + widen);
            widen *= 2.0;
        }
        if ((this->*curve)(hi) < y)
            return x;
    } else {
        for (int i = 0; i < kBracketMaxSteps && (this->*curve)(lo) >= y; ++i) {
            lo = std::max(low, lo - widen);
            widen *= 2.0;
        }
        if ((this->*curve)(lo) >= y)
            return x;
    }
    for (int i = 0; i < kBisectionSteps && hi - lo > 0.0; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        if ((this->*curve)(mid) < y)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

int CCorvaneCurve::GetCurve(int n, double* values) const
{
    if (n < 1)
        return CORVANE_OK;
    if (values == nullptr)
        return CORVANE_FAILED;
    if (n == 1) {
        values[0] = GetY(0.0);
        return CORVANE_OK;
    }
    for (int i = 0; i < n; ++i)
        values[i] = GetY(static_cast<double>(i) / (n - 1));
    return CORVANE_OK;
}

BezierPoint CCorvaneCurve::GetEndLinePoint(int end, const BezierPoint& point, double angleDegrees)
{
    const double t = std::tan(angleDegrees * 3.141592653589793 / 180.0);
    if (end == 1)
        return {1.0, point.y + (1.0 - point.y) * t, t};
    return {0.0, point.y - point.y * t, t};
}

CCorvaneCurve* CreateCorvaneCurve()
{
    return new (std::nothrow) CCorvaneCurve();
}

int GetCorvaneCurveValues(const CorvaneCurveParameters& parameters, int, int n, double* values)
{
    std::unique_ptr<CCorvaneCurve> curve(CreateCorvaneCurve());
    if (!curve)
        return CORVANE_FAILED;
    const int code = curve->ConstructCurve(parameters);
    if (code != CORVANE_OK)
        return code;
    return curve->GetCurve(n, values);
}

int CorvaneCurveParameters::GetCurveTable(int n, double* values) const
{
    return GetCorvaneCurveValues(*this, 0, n, values);
}

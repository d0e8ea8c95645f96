// The Bezier end segments of the press-curve model: junction searches and segment building.
#include "PressCurves/CorvaneCurve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHighlightSearchStart = 0.24;
constexpr double kHighlightSearchEnd = 0.49;
constexpr double kShadowSearchStart = 0.76;
constexpr double kShadowSearchEnd = 0.51;
constexpr double kSearchStep = 0.005;
// The searches take 50 steps; the bound only guards against a corrupt state.
constexpr int kJunctionMaxSteps = 200;
// The shape's units spread the start slope over eight directions.
constexpr double kDirectionShare = 0.125;

struct CubicStart {
    bool useQuadratic = false;
    double slope = 0.0;  // slope at the segment's outer end
    double length = 0.0; // control arm length
    BezierPoint inner;   // control point beside the junction
};

} // namespace

double CCorvaneCurve::BaseForSegment(double x) const
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return mBase->GetValue(x);
}

// Steps from 0.24 towards 0.49 until the chord from (0, minimum) is steep enough, then moves the
// junction by the shape's tens. searchEnd receives the x where the search stopped.
double CCorvaneCurve::HighlightJunctionFor(double& searchEnd) const
{
    const double steep = std::tan(2.0 * mParameters.lowerLimitAngle);
    const double minimum = mParameters.minimum;
    double x = kHighlightSearchStart;
    bool atLimit = false;
    if (!((BaseForSegment(x) - minimum) / x >= steep)) {
        for (int i = 0; i < kJunctionMaxSteps; ++i) {
            if (x >= kHighlightSearchEnd) {
                atLimit = true;
                break;
            }
            x += kSearchStep;
            if ((BaseForSegment(x) - minimum) / x >= steep)
                break;
        }
    }
    searchEnd = x;
    if (atLimit)
        return kHighlightSearchEnd;
    const int shape = mParameters.highlightShape;
    if (shape > 0)
        return x + (shape / 10) * (kHighlightSearchEnd - x) / 9.0;
    return 8.0 * minimum > kHighlightSearchEnd ? kHighlightSearchEnd : std::max(x, 8.0 * minimum);
}

double CCorvaneCurve::ShadowJunctionFor(double& searchEnd) const
{
    const double steep = std::tan(2.0 * mParameters.lowerLimitAngle);
    const double maximum = mParameters.maximum;
    double x = kShadowSearchStart;
    bool atLimit = false;
    if (!((BaseForSegment(x) - maximum) / (x - 1.0) >= steep)) {
        for (int i = 0; i < kJunctionMaxSteps; ++i) {
            if (x <= kShadowSearchEnd) {
                atLimit = true;
                break;
            }
            x -= kSearchStep;
            if ((BaseForSegment(x) - maximum) / (x - 1.0) >= steep)
                break;
        }
    }
    searchEnd = x;
    if (atLimit)
        return x;
    const int shape = mParameters.shadowShape;
    if (shape > 0)
        return x + (shape / 10) * (kShadowSearchEnd - x) / 9.0;
    const double m = 1.0 - 8.0 * (1.0 - maximum);
    return m < kShadowSearchEnd ? kShadowSearchEnd : std::min(x, m);
}

double CCorvaneCurve::FindHighlightJunction()
{
    if (!mBase)
        return -1.0;
    double searchEnd = 0.0;
    ForgetSamples(); // the junction moves, and with it the curve's outputs
    mHighlightJunction = HighlightJunctionFor(searchEnd);
    return mHighlightJunction;
}

double CCorvaneCurve::FindShadowJunction()
{
    if (!mBase)
        return -1.0;
    double searchEnd = 0.0;
    ForgetSamples(); // the junction moves, and with it the curve's outputs
    mShadowJunction = ShadowJunctionFor(searchEnd);
    return mShadowJunction;
}

int CCorvaneCurve::BuildEndSegment(int end)
{
    if (!mBase)
        return CORVANE_FAILED;
    return end == 0 ? BuildHighlightSegment() : BuildShadowSegment();
}

namespace {

// Chooses the outer slope of a cubic segment from the shape's units (1..9) within the directions
// that keep the control arm inside the segment's box. dxC, dyC: from the outer end to the inner
// control point; dx, dy: across the segment; theta: the tangent angle at the junction.
CubicStart chooseCubicStart(const BezierPoint& junction, double sideSign, double theta, double dx, double dy,
                            double length, int units, double lowerAngle, double upperAngle)
{
    const double flat = std::tan(lowerAngle);
    const double steepSlope = std::tan(upperAngle);
    auto innerAt = [&](double l) {
        BezierPoint c;
        c.x = junction.x + sideSign * l * std::cos(theta);
        c.y = junction.y + sideSign * l * std::sin(theta);
        return c;
    };
    CubicStart start;
    start.length = length;
    start.inner = innerAt(length);
    const double dxC = sideSign < 0.0 ? start.inner.x - (junction.x - dx) : (junction.x + dx) - start.inner.x;
    const double dyC = sideSign < 0.0 ? start.inner.y - (junction.y - dy) : (junction.y + dy) - start.inner.y;

    if (length * std::cos(upperAngle) > dxC) {
        start.length = dx / (std::cos(upperAngle) + std::cos(theta));
        start.inner = innerAt(start.length);
        start.slope = steepSlope;
    } else if (length * std::sin(lowerAngle) > dyC) {
        const double denominator = std::sin(lowerAngle) + std::sin(theta);
        if (std::fabs(denominator) < 1e-12) {
            start.useQuadratic = true;
            return start;
        }
        start.length = dy / denominator;
        start.inner = innerAt(start.length);
        start.slope = flat;
    } else {
        const double l2 = length * length;
        const double high = l2 - dyC * dyC > 0.0 ? dyC / std::sqrt(l2 - dyC * dyC) : steepSlope;
        const double low = (l2 - dxC * dxC >= 0.0 && dxC > 0.0) ? std::sqrt(l2 - dxC * dxC) / dxC : flat;
        if (low > high) {
            start.useQuadratic = true;
            return start;
        }
        const double angleLow = std::atan(low);
        start.slope = std::tan(angleLow + (units - 1) * kDirectionShare * (std::atan(high) - angleLow));
    }
    return start;
}

} // namespace

int CCorvaneCurve::BuildHighlightSegment()
{
    const double flat = std::tan(mParameters.lowerLimitAngle);
    const double steep = std::tan(mParameters.upperLimitAngle);
    double searchEnd = 0.0;
    const double j = HighlightJunctionFor(searchEnd);

    BezierPoint a{mParameters.keep0, mParameters.minimum, flat};
    const BezierPoint b{j, BaseForSegment(j), mBase->GetDerivative(j)};
    const double dx = j - mParameters.keep0;
    const double dy = b.y - mParameters.minimum;
    const double length = std::sqrt(dx * dx + dy * dy) / 3.0;
    mHighlightJunction = j;

    const int units = mParameters.highlightShape % 10;
    bool built = false;
    if (units >= 1) {
        const CubicStart start = chooseCubicStart(b, -1.0, std::atan(b.slope), dx, dy, length, units,
                                                  mParameters.lowerLimitAngle, mParameters.upperLimitAngle);
        if (!start.useQuadratic) {
            a.slope = start.slope;
            const double angle = std::atan(start.slope);
            BezierPoint guide{a.x + start.length * std::cos(angle), a.y + start.length * std::sin(angle),
                              steep};
            if (start.inner.x > guide.x)
                guide.slope = std::min(steep, (start.inner.y - guide.y) / (start.inner.x - guide.x));
            built = CBezierCurve::BuildCubicSegment(a, b, guide, mHighlight) == CORVANE_OK;
        }
    }
    if (!built)
        built = CBezierCurve::BuildQuadraticSegment(0, flat, steep, a, b, mHighlight) == CORVANE_OK;
    return built ? CORVANE_OK : CORVANE_NO_SEGMENT;
}

int CCorvaneCurve::BuildShadowSegment()
{
    const double flat = std::tan(mParameters.lowerLimitAngle);
    const double steep = std::tan(mParameters.upperLimitAngle);
    double searchEnd = 0.0;
    const double j = ShadowJunctionFor(searchEnd);

    const BezierPoint a{j, BaseForSegment(j), mBase->GetDerivative(j)};
    BezierPoint b{1.0, mParameters.maximum, flat};
    const double dx = 1.0 - j;
    const double dy = mParameters.maximum - a.y;
    const double length = std::sqrt(dx * dx + dy * dy) / 3.0;
    mShadowJunction = j;

    const int units = mParameters.shadowShape % 10;
    bool built = false;
    if (units >= 1) {
        const CubicStart start = chooseCubicStart(a, 1.0, std::atan(a.slope), dx, dy, length, units,
                                                  mParameters.lowerLimitAngle, mParameters.upperLimitAngle);
        if (!start.useQuadratic) {
            b.slope = start.slope;
            const double angle = std::atan(start.slope);
            BezierPoint guide{b.x - start.length * std::cos(angle), b.y - start.length * std::sin(angle),
                              steep};
            if (guide.x > start.inner.x)
                guide.slope = (guide.y - start.inner.y) / (guide.x - start.inner.x);
            built = CBezierCurve::BuildCubicSegment(a, b, guide, mShadow) == CORVANE_OK;
        }
    }
    if (!built)
        built = CBezierCurve::BuildQuadraticSegment(1, flat, steep, a, b, mShadow) == CORVANE_OK;
    return built ? CORVANE_OK : CORVANE_NO_SEGMENT;
}

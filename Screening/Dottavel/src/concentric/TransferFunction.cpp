// The piecewise linear transfer function: binary search over its points.
#include <Dottavel/TransferFunction.h>

#include <algorithm>
#include <cmath>

namespace {

// x picks the member searched, the other is the result.
template <bool ByX>
double interpolate(const std::vector<CompoundScreen::PiecewiseLinearFunction::Point>& points, double value)
{
    using P = CompoundScreen::PiecewiseLinearFunction::Point;
    auto key = [](const P& p) { return ByX ? p.first : p.second; };
    auto out = [](const P& p) { return ByX ? p.second : p.first; };
    if (points.empty())
        return 0.0;
    if (value <= key(points.front()))
        return out(points.front());
    const auto p = std::upper_bound(points.begin(), points.end(), value,
                                    [&](double v, const P& point) { return v < key(point); });
    if (p == points.end())
        return out(points.back());
    const P& q = *(p - 1);
    if (key(*p) == key(q))
        return out(q);
    return out(q) + (out(*p) - out(q)) * (value - key(q)) / (key(*p) - key(q));
}

} // namespace

Screening::TransferFunction::~TransferFunction() = default;

CompoundScreen::PiecewiseLinearFunction::~PiecewiseLinearFunction() = default;

double CompoundScreen::PiecewiseLinearFunction::evaluate(double x) const
{
    return interpolate<true>(m_points, x);
}

double CompoundScreen::PiecewiseLinearFunction::evaluateInverse(double y) const
{
    return interpolate<false>(m_points, y);
}

bool CompoundScreen::PiecewiseLinearFunction::isEqual(const Screening::TransferFunction& other) const
{
    const auto* o = dynamic_cast<const PiecewiseLinearFunction*>(&other);
    if (o == nullptr || o->m_points.size() != m_points.size())
        return false;
    for (size_t i = 0; i < m_points.size(); ++i)
        if (!(std::fabs(m_points[i].first - o->m_points[i].first) < 0.0001) ||
            !(std::fabs(m_points[i].second - o->m_points[i].second) < 0.0001))
            return false;
    return true;
}

// Screening::TransferFunction: a real function on [0, 1] with its inverse, and its piecewise
// linear form through an ordered list of points.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <utility>
#include <vector>

namespace Screening {

class DOTTAVEL_EXPORT TransferFunction {
public:
    virtual ~TransferFunction();
    virtual double evaluate(double x) const = 0;
    virtual double evaluateInverse(double y) const = 0;
    // True when both describe the same function.
    virtual bool isEqual(const TransferFunction& other) const = 0;
};

} // namespace Screening

namespace CompoundScreen {

// Points in the order they were added; evaluate expects ascending x, evaluateInverse ascending y.
// Outside the points the end values hold; of two points with equal x (or y) the earlier counts.
class DOTTAVEL_EXPORT PiecewiseLinearFunction : public Screening::TransferFunction {
public:
    using Point = std::pair<double, double>;

    ~PiecewiseLinearFunction() override;
    double evaluate(double x) const override;
    double evaluateInverse(double y) const override;
    // Same number of points, each within 0.0001 in x and in y.
    bool isEqual(const Screening::TransferFunction& other) const override;

    void addPoint(double x, double y) { m_points.emplace_back(x, y); }
    const std::vector<Point>& points() const { return m_points; }

private:
    std::vector<Point> m_points;
};

} // namespace CompoundScreen

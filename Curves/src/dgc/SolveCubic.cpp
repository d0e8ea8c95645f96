// Modified regula falsi (Illinois rule) for one root of a cubic in an interval.
#include "dgc/SolveCubic.h"

#include <cmath>

namespace Sarnith {

namespace {
constexpr int kMaxIterations = 1000;
}

int SolveCubicInInterval(double a, double b, double c, double d, double x0, double x1, double y,
                         double tolerance, double* x)
{
    auto f = [&](double t) { return ((a * t + b) * t + c) * t + (d - y); };
    double f0 = f(x0);
    double f1 = f(x1);
    if (f0 > tolerance) {
        *x = x0;
        return 1;
    }
    if (f1 < tolerance) {
        *x = x1;
        return 1;
    }
    int lastSide = 0; // -1: the lower end moved last, +1: the upper end
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        // Both ends equal to the tolerance would make the secant undefined; bisect instead.
        const double denominator = f1 - f0;
        const double xn = denominator != 0.0 ? (f1 * x0 - f0 * x1) / denominator : 0.5 * (x0 + x1);
        const double fn = f(xn);
        if (std::fabs(x0 - x1) < tolerance || std::fabs(fn) < tolerance) {
            *x = xn;
            return 1;
        }
        if (fn <= 0.0) {
            x0 = xn;
            f0 = fn;
            if (lastSide == -1)
                f1 *= 0.5;
            lastSide = -1;
        } else {
            x1 = xn;
            f1 = fn;
            if (lastSide == 1)
                f0 *= 0.5;
            lastSide = 1;
        }
    }
    *x = x0;
    return 0;
}

} // namespace Sarnith

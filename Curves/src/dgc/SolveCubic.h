// Root of a cubic polynomial within an interval (modified regula falsi).
#pragma once

#include <Sarnith/Sarnith_export.h>

namespace Sarnith {

// Finds x in [x0, x1] with a*x^3 + b*x^2 + c*x + d = y for a rising cubic. Returns 1 with the
// root (or the end already above, resp. below the tolerance) in *x, 0 after the iteration bound
// with *x at the lower end reached.
SARNITH_EXPORT int SolveCubicInInterval(double a, double b, double c, double d, double x0, double x1,
                                        double y, double tolerance, double* x);

} // namespace Sarnith

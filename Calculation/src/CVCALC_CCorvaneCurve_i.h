// Implementation of the press-curve value class over the press-curve library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Brimtal/SarnithPoint.h>

#include "PressCurves/CorvaneCurve.h"
#include "PressCurves/CorvaneCurveParameters.h"

namespace CorvaneCalculator {

class CErrorHandler;

class CVCALC_CCorvaneCurve_i {
public:
    explicit CVCALC_CCorvaneCurve_i(CErrorHandler* errorHandler);

    // Builds the curve model of the parameters unless built; 0 or the error code.
    int ConstructCVCurve() const;
    void DiscardCurve() { mCVCurve.reset(); }
    double GetY(double x) const;
    double GetX(double y) const;
    int GetCorvaneCurvePoints(const std::vector<double>& x, std::vector<double>& y) const;
    int FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points, int powerMode, double xLow,
                                double xHigh, double& deviation);

    CErrorHandler* mErrorHandler;
    CorvaneCurveParameters mParameters{5.0, 85.0};
    mutable std::unique_ptr<CCorvaneCurve> mCVCurve;
    double mDeviation = -1.0;
};

} // namespace CorvaneCalculator

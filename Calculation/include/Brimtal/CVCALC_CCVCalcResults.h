// The calculation result of one ink: the fit, the compensation points, the press curves in use
// and newly fitted, and the metric values of the report.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CCorvaneCurve.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/SarnithPoint.h>

namespace CorvaneCalculator {

class CErrorHandler;

// The tone metric and its reference values, copied as one unit.
struct CVCALC_CCVCalcMetric {
    std::string metricName; // "Measurement Metric" of the report
    double paperValue = 0.0;
    double solidValue = 0.0;
    double furtherValues[2] = {0.0, 0.0};
    // Gray level, tone value before, printed value relative, printed value absolute, tone value
    // after.
    double transitionPoint[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    // Gray level, tone value, printed value relative, printed value absolute.
    double minimumDot[4] = {0.0, 0.0, 0.0, 0.0};
    double maximumDot[4] = {1.0, 1.0, 1.0, 1.0};
};

class BRIMTAL_EXPORT CVCALC_CCVCalcResults {
public:
    // The curves are built on errorHandler; the ink is copied.
    CVCALC_CCVCalcResults(CErrorHandler* errorHandler, const CVCALC_CInk& ink);
    CVCALC_CCVCalcResults(const CVCALC_CCVCalcResults& other) = default;
    CVCALC_CCVCalcResults& operator=(const CVCALC_CCVCalcResults& other) = default;

    CVCALC_CInk& GetInk() { return ink; }
    const CVCALC_CInk& GetInk() const { return ink; }
    // Whether the result belongs to ink, so that a list of results can be searched by ink.
    bool operator==(const CVCALC_CInk& other) const { return ink == other; }

    bool resultFlag = false;    // the report lists the ink only when set
    double fitDeviation = 0.0;  // standard deviation of the press-curve fit
    std::vector<SarnithPoint> toneCompensationPoints; // x tone, y calculated compensation
    std::vector<SarnithPoint> grayCompensationPoints; // x tone, y compensated value
    std::vector<SarnithPoint> thirdPoints;
    CVCALC_CCorvaneCurve usedCurve;   // in use before the calculation
    CVCALC_CCorvaneCurve secondCurve;
    CVCALC_CCorvaneCurve newCurve;    // newly fitted
    CVCALC_CCVCalcMetric metric;
    CVCALC_CInk ink;
};

} // namespace CorvaneCalculator

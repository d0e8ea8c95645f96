// The rules of the modified-target workflow: the break value of the highlights, the bending of
// measured tone values towards the transition point, and the document that wraps a measurement
// report.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/SarnithPoint.h>

namespace CorvaneCalculator {

// Where the highlights break: below the break tone the values rise linearly from paper to the
// break value, from there linearly to the printed value at the transition tone.
struct CVCALC_HighlightBend {
    double breakTone = 0.0;       // B
    double breakValue = -1.0;     // V
    double transitionTone = 0.0;  // T
    double transitionValue = 0.0; // Y

    // 0.0001 < B < T and 0 <= V < Y: a valid break value below the printed transition value.
    bool Applies() const;
    // The records rewritten: 0 < x < B gives x V / B, B <= x < T the line from (B, V) to (T, Y),
    // every other point keeps its value.
    std::vector<SarnithPoint> Bend(const CVCALC_ToneRecords& records) const;
};

// The printed value a fraction target of the way from paper to solid in the metric: density
// through reflectance, the other absolute metrics linearly, -1 when the solid is not above the
// paper; the relative metrics take the target itself.
double ModifiedTargetBreakValue(EMetric metric, double paper, double solid, double target);

// The report made a document of its own: the Greek delta and page breaks before each "<h2>" put
// in, behind the HTML 4.01 head with the report style sheet.
std::string WrapMeasurementReport(const std::string& report);

} // namespace CorvaneCalculator

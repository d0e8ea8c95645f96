// Measured values as the curve-set document keeps them: a measurement stores its values in
// this form when they are set, so that a saved and reloaded measurement calculates and reports
// exactly as before.
#pragma once

#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/SarnithPoint.h>

#include <vector>

namespace CorvaneCalculator {

// Tone and gray values, tints, paper and solid values: five decimals.
double StoredValue(double value);
// Measured tone records (tone, value): both with five decimals.
std::vector<SarnithPoint> StoredRecords(const std::vector<SarnithPoint>& records);
// Lab values: one decimal.
CVCALC_CLab StoredLab(const CVCALC_CLab& lab);
// Tint compositions: five decimals per component.
CVCALC_CColorComposition StoredComposition(const CVCALC_CColorComposition& composition);

// The attributes a sample is written with.
enum class EStoredSample {
    SingleDensity, // Lab, XYZ and the density of its filter
    AllDensities,  // Lab, XYZ and the four densities
    InkSolid,      // Lab, the four densities and the density filter; XYZ follows from Lab
};
// A measured sample as reading it back gives it; an unmeasured one stays as it is.
CVCALC_CColorSample StoredSample(const CVCALC_CColorSample& sample, EStoredSample form);

} // namespace CorvaneCalculator

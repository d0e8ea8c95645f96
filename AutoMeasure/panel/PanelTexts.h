// The texts of the measuring panels' value fields, with numbers in the "C" locale whatever the
// user's locale.
#pragma once

#include <QString>

namespace CorvaneCalculator {
class CVCALC_CColorSample;
}

namespace Measure {
namespace Panel {

// The text of a field without a value.
extern const char* const kNoValue;

// A tint in percent, six significant digits, no width: "50%", "12.5%".
QString tintText(double percent);
// A tone value (a fraction of 1) in percent, width 8, one decimal, then "%"; "--" at -1 or below.
QString toneText(double fraction);
// Width 8, two decimals (L, a, b and colour differences).
QString valueText(double value);
// The letter of a density filter index: "RGBK" for spectral densities, "XYZY" for tristimulus
// densities, "?" outside.
char filterLetter(int index, bool spectral = true);
// "%4.3f (%c)" of the sample's density for its own filter minus the paper's density of that
// filter (when densities are relative to paper); "--" without a filter or densities.
QString densityText(const CorvaneCalculator::CVCALC_CColorSample& sample,
                    const CorvaneCalculator::CVCALC_CColorSample& paper, bool relativeToPaper);
// The capital Greek delta followed by text.
QString delta(const char* text);

} // namespace Panel
} // namespace Measure

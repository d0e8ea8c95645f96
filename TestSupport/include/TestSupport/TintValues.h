// What the measuring panels show for a tint of one ink read by the tristimulus rule (a colour
// without spectrum), computed here from Lab by the standards' formulas: LittleCMS turns Lab into
// XYZ under D50 and gives the CIE 1976 colour difference; densities are the decadic logarithms of
// the tristimulus values, the dot area the Murray-Davies formula (for cyan, on X - 0.55 Z), the
// spot colour tone value that of ISO 20654.
#pragma once

#include <string>

namespace TestSupport {

struct LabColour {
    double L, a, b;
};

struct TintValues {
    // Relative to the paper, at the tint's own filter.
    double density;
    // The tristimulus component of the tint's largest density ('X', 'Y' or 'Z'), 'Y' (visual)
    // when the smallest density is more than 70 % of the largest.
    char filter;
    // In percent of the solid, against the paper.
    double dotArea;
    double deltaEPS;
    double sctv;
};

TintValues tristimulusTintValues(const LabColour& paper, const LabColour& solid, const LabColour& tint,
                                 bool cyan);

// The texts of the four value fields of a column: "0.123 (X)" and percents as "    50.0%".
struct ShownTintTexts {
    std::string density, dotArea, deltaEPS, sctv;
};
// Empty when the texts show the values, to the last digit shown (half of it, and a hair for
// the rounding of the Lab values given), else what differs.
std::string tintValuesDiffer(const TintValues& expected, const ShownTintTexts& shown);

} // namespace TestSupport

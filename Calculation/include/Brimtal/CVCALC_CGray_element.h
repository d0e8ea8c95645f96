// One element of a gray balance: a gray tint and the ink composition that prints it.
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorComposition.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CGray_element {
public:
    CVCALC_CGray_element() = default;
    CVCALC_CGray_element(double grayTint, const CVCALC_CColorComposition& composition)
        : m_grayTint(grayTint), m_composition(composition)
    {
    }

    double& getGrayTint() { return m_grayTint; }
    const double& getGrayTint() const { return m_grayTint; }
    CVCALC_CColorComposition& getGrayComposition() { return m_composition; }
    const CVCALC_CColorComposition& getGrayComposition() const { return m_composition; }

    // Tints within 0.0001 are the same gray; the compositions take no part.
    bool operator==(const CVCALC_CGray_element& other) const;
    bool operator<(const CVCALC_CGray_element& other) const;

    // "Gray: 50.0%, Composition: ..." limited to 59 characters.
    std::string toString() const;

private:
    double m_grayTint = 0.0; // fraction 0 to 1
    CVCALC_CColorComposition m_composition{3};
};

} // namespace CorvaneCalculator

// Device values as percent from the fractions a layout keeps (1.0 no ink, 0.0 full ink).
#pragma once

#include <NumberText/NumberText.h>

namespace Ostrivo {

// (1 - fraction) x 100, rounded to ten significant digits: the percent a file gave comes back
// as it was written (10, not the 9.999999999999998 of the conversion there and back).
inline double PercentOfFraction(double fraction)
{
    return NumberText::atof(NumberText::format("%.10g", (1.0 - fraction) * 100.0).c_str());
}

} // namespace Ostrivo

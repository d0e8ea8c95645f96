// Device values as percent from the fractions a layout keeps (1.0 no ink, 0.0 full ink).
#pragma once

#include <charconv>

namespace Ostrivo {

// (1 - fraction) x 100, rounded to ten significant digits: the percent a file gave comes back
// as it was written (10, not the 9.999999999999998 of the conversion there and back). The text
// is the one "%.10g" makes in the C locale, read back correctly rounded, without the locale
// and format handling of printf (a chart's every value goes through here).
inline double PercentOfFraction(double fraction)
{
    const double percent = (1.0 - fraction) * 100.0;
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, percent, std::chars_format::general, 10);
    double value = percent;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, value);
    return value;
}

} // namespace Ostrivo

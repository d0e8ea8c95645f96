// Rounding, angle reduction and override readers shared by the screen parameter searches.
#pragma once

#include "../utilities/Rounding.h"

#include <cmath>

namespace SearchNumerics {

inline double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

inline double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// Half up, truncated toward zero.
inline int roundHalfUp(double x)
{
    return static_cast<int>(x + 0.5);
}

// Into [0, 90): whole quotients by 90 removed toward zero, a negative rest lifted.
inline double reduce90(double angle)
{
    if (angle >= 90)
        angle -= 90.0 * std::trunc(angle / 90.0);
    if (angle < 0)
        angle += 90.0 * (1.0 - std::trunc(angle / 90.0));
    return angle;
}

// A supercell size override: set -> its integer value, clamped to 512 outside 30..20000 with
// the notes lowText or highText on standard output. Returns false when the text is null.
bool sizeOverride(const char* text, const char* lowText, const char* highText, int& size);

// A real number in the "C" locale; false when the text is null.
bool realOverride(const char* text, double& value);

// printf to standard output in the "C" locale.
void printC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The value of a logical name (environment), null when it is not defined.
const char* logicalName(const char* name, char* buffer);

} // namespace SearchNumerics

// Pi and rounding half away from zero, shared by the tile, fill and effect sources.
#pragma once

#include <cmath>
#include <cstdint>

constexpr double kPi = 3.141592653589793;

// x rounded half away from zero, as a whole number of double.
inline double roundAwayToDouble(double x)
{
    return x >= 0 ? std::trunc(x + 0.5) : -std::trunc(-x + 0.5);
}

// The same rounding into an integer type; the value must fit it.
inline int roundAwayToInt(double x)
{
    return static_cast<int>(roundAwayToDouble(x));
}

inline long roundAwayToLong(double x)
{
    return static_cast<long>(roundAwayToDouble(x));
}

inline int64_t roundAwayToInt64(double x)
{
    return static_cast<int64_t>(roundAwayToDouble(x));
}

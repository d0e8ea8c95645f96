// Whether two doubles are the same bit for bit (so -0 and 0 differ, and a NaN equals its copy).
#pragma once

#include <cstdint>
#include <cstring>

namespace Sarnith {

inline bool SameBits(double a, double b)
{
    std::uint64_t p, q;
    std::memcpy(&p, &a, sizeof p);
    std::memcpy(&q, &b, sizeof q);
    return p == q;
}

} // namespace Sarnith

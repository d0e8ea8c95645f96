// Helpers of the setup tests: the virtual-table slot of an interface operation, Murray-Davies in
// its textbook form, and samples with given values.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include <Brimtal/CVCALC_CColorSample.h>

namespace BrimtalTest {

// The virtual-table slot of a member function (Itanium C++ ABI: offset in bytes plus one).
template <typename F> std::ptrdiff_t slotOf(F member)
{
    struct Representation {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    } r;
    static_assert(sizeof(member) == sizeof(r), "Itanium member function pointer");
    std::memcpy(&r, &member, sizeof(r));
    return (r.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Dot area of density d over paper p with solid s: reflectances R = 10^-D.
inline double murrayDavies(double d, double p, double s)
{
    const double rp = std::pow(10.0, -p);
    return (rp - std::pow(10.0, -d)) / (rp - std::pow(10.0, -s));
}

// The density of dot area a: the reflectance mixed linearly between paper and solid.
inline double murrayDaviesDensity(double a, double p, double s)
{
    return -std::log10((1.0 - a) * std::pow(10.0, -p) + a * std::pow(10.0, -s));
}

inline CorvaneCalculator::CVCALC_CColorSample sampleOf(double L, double a, double b, int filter,
                                                       const double densities[4], double deltaE, double ctv,
                                                       bool spectral = true)
{
    CorvaneCalculator::CVCALC_CColorSample s;
    const CorvaneCalculator::CVCALC_CLab lab(L, a, b);
    s.setFullSample(lab, lab.toXYZ(), filter, densities, -1.0, deltaE, -1.0, ctv, -1.0, spectral, 1);
    return s;
}

} // namespace BrimtalTest

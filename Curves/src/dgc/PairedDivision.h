// Two independent divisions as one packed division. Division is the slowest arithmetic of the
// spline fit and its processor unit divides two doubles at the cost of one; every quotient is
// the correctly rounded one a scalar division gives, so results stay the same to the bit.
#pragma once

namespace Sarnith {

struct QuotientPair {
    double first, second;
};

inline QuotientPair DividePair(double a, double b, double c, double d)
{
    typedef double Lanes __attribute__((vector_size(16)));
    const Lanes numerators = {a, c};
    const Lanes denominators = {b, d};
    const Lanes quotients = numerators / denominators;
    return {quotients[0], quotients[1]};
}

} // namespace Sarnith

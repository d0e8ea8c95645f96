// dmodulo, modulo2 and closest_sqrt.
#include <Dottavel/Numeric.h>

#include <cmath>
#include <cstdint>

double dmodulo(double a, double m)
{
    double r = a - std::trunc(a / m) * m;
    if (a < 0)
        r += m;
    return r;
}

double modulo2(double a, double m)
{
    const double shifted = a + 1e-7;
    double r = shifted - std::trunc(shifted / m) * m;
    if (shifted < 0)
        r += m;
    return r > m / 2 ? m - r : r;
}

unsigned closest_sqrt(unsigned n)
{
    uint64_t rest = n;
    uint64_t root = 0;
    for (int shift = 15; shift >= 0; --shift) {
        const uint64_t bit = uint64_t{1} << shift;
        const uint64_t take = (2 * root + bit) << shift;
        if (rest >= take) {
            rest -= take;
            root += bit;
        }
    }
    return static_cast<unsigned>(root);
}

// Small numeric functions of the screening code.
#pragma once

#include <Dottavel/Dottavel_export.h>

// a modulo m, m added for a negative a (so a negative multiple of m gives m).
DOTTAVEL_EXPORT double dmodulo(double a, double m);
// The distance of a to the nearest multiple of m.
DOTTAVEL_EXPORT double modulo2(double a, double m);
// The largest r with r * r <= n.
DOTTAVEL_EXPORT unsigned closest_sqrt(unsigned n);

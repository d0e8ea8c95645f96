// CCellCenter: what the screen manager computes of the CellCenter perforation without an effect.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT CCellCenter {
public:
    // The hole surface in square micrometres for a ruling in lines per inch, a hole size (fraction
    // of a perforation cell, or of an original cell when KOVATERM_CELLCENTER_MODE is not 0) and the
    // ruling multiplier of the perforation screen; 0 for a ruling of 0 or less.
    static double GetCellSurface(double ruling, double size, int multiplier);
};

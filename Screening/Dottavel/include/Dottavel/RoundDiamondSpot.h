// RoundDiamondSpot: the spot function that turns from a round dot in the highlights to a diamond
// at mid tone; the concentric generator and dot shape 51 share it.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT RoundDiamondSpot {
public:
    // f: the relative cell size in cycles per pixel; levels: the height of the cell centre.
    void Init(double f, double levels);
    // The spot height 0 .. scale of the cell position (x, y) in cell periods.
    int Height(double x, double y) const;

    double c1() const { return m_c1; }
    double c2() const { return m_c2; }
    double scale() const { return m_scale; }

    // The linear interpolation through points with ascending X, the end segments extended.
    static double Interpolate(const double* X, const double* Y, int n, double x);

private:
    double m_c1 = 0;
    double m_c2 = 0;
    double m_scale = 0;
};

// The spot function of dot shape 51 on the calling thread.
DOTTAVEL_EXPORT RoundDiamondSpot& ShapeSpotFunction();

// Geometry of the concentric ring generator: the cell vector's angle and frequency, pixels in
// cell coordinates, the two wrapping rules, the displacement fields and per-level counts.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstdint>

// Angle of the cell vector (K, L) in [0, 2 pi) and its frequency in cycles per pixel.
DOTTAVEL_EXPORT void tileAngleAndFrequency(int32_t K, int32_t L, int32_t M, double& angle, double& frequency);
// The point (x, y) in cell coordinates of the tile (K, L, M); the shears lean one axis onto the
// other (the generator passes 0 for both).
DOTTAVEL_EXPORT void pixelToCell(double K, double L, double M, double x, double y, double shearX, double shearY,
                                 double& u, double& v);
// Both values reduced into [-0.5, 0.5).
DOTTAVEL_EXPORT void wrapCellOffset(double& u, double& v);
// Both values reduced into [0, n); n must be positive.
DOTTAVEL_EXPORT void wrapPixel(int32_t& x, int32_t& y, int32_t n);
// Fills the two M x M displacement fields of the amplitude; every caller asks for amplitude 0,
// which leaves them 0.
DOTTAVEL_EXPORT void makeDisplacementField(double* fieldX, double* fieldY, double amplitude, int32_t M, double angle,
                                           double frequency);
// A histogram of n levels into the counts below each level: entry i becomes total minus the sum
// of the entries i .. n-1.
DOTTAVEL_EXPORT void countsBelowLevels(int32_t total, int32_t n, int32_t* counts);

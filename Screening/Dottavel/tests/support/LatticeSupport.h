// Test helpers for screen lattices: the angle and ruling of a tile (A, B, M, N) and whether its
// dot lattice repeats after a length, worked out here apart from the library's formulas.
#pragma once

#include <algorithm>
#include <cmath>

namespace LatticeSupport {

constexpr double kPi = 3.141592653589793;

// The screen angle atan2(B*N - A*M, A*N + B*M) in degrees, reduced into [0, 90].
inline double latticeAngle(int A, int B, int M, int N)
{
    double a = std::atan2(double(B) * N - double(A) * M, double(A) * N + double(B) * M) * 180 / kPi;
    while (a < 0)
        a += 90;
    while (a > 90)
        a -= 90;
    return a;
}

// The ruling sqrt(M^2 + N^2) * resolution / sqrt(A^2 + B^2).
inline double latticeRuling(int A, int B, int M, int N, double resolution)
{
    return std::sqrt(double(M) * M + double(N) * N) * resolution / std::sqrt(double(A) * A + double(B) * B);
}

// How far two angles lie apart modulo a quarter turn (a square lattice looks the same after it).
inline double angleMiss(double found, double asked)
{
    const double turn = std::fmod(std::fabs(found - asked), 90.0);
    return std::min(turn, 90.0 - turn);
}

// Whether the dot lattice of (A, B, M, N) has a point within tolerance pixels of (length, 0) in
// tile coordinates: the dot side vector is (B*N - A*M, B*M + A*N) / (M^2 + N^2).
inline bool repeatsAfter(int A, int B, int M, int N, double length, double tolerance)
{
    const double D = double(M) * M + double(N) * N;
    const double ux = (double(B) * N - double(A) * M) / D;
    const double uy = (double(B) * M + double(A) * N) / D;
    // The lattice is spanned by (ux, uy) and (-uy, ux); the nearest point to (length, 0).
    const double n2 = ux * ux + uy * uy;
    const double p = std::round((length * ux) / n2);
    const double q = std::round((-length * uy) / n2);
    const double x = p * ux - q * uy;
    const double y = p * uy + q * ux;
    return std::fabs(x - length) <= tolerance && std::fabs(y) <= tolerance;
}

} // namespace LatticeSupport

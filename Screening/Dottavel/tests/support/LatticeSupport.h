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

// Whether the tile itself, the square of side vector (A, B), repeats after length pixels: (length,
// 0) = i*(A, B) + j*(-B, A) solved by Cramer's rule, i = length*A / (A^2 + B^2) and j = -length*B /
// (A^2 + B^2), both whole. Its dot lattice, which holds the tile's corners, repeats then too.
inline bool tileRepeatsAfter(int A, int B, long long length)
{
    const long long det = static_cast<long long>(A) * A + static_cast<long long>(B) * B;
    return det > 0 && (length * A) % det == 0 && (length * B) % det == 0;
}

// The squared distance in lpi^2 between the lattice's ruling vector and the asked one, over the
// quarter turns that leave a square lattice the same.
inline double rulingVectorDistance(int A, int B, int M, int N, double resolution, double angle, double ruling)
{
    const double r = latticeRuling(A, B, M, N, resolution);
    const double t = std::atan2(double(B) * N - double(A) * M, double(A) * N + double(B) * M);
    double best = 1e300;
    for (int k = 0; k < 4; ++k) {
        const double dx = r * std::cos(t + k * kPi / 2) - ruling * std::cos(angle * kPi / 180);
        const double dy = r * std::sin(t + k * kPi / 2) - ruling * std::sin(angle * kPi / 180);
        best = std::min(best, dx * dx + dy * dy);
    }
    return best;
}

struct Tile {
    int A = 0, B = 0, M = 0, N = 0;
    double distance = 1e300; // rulingVectorDistance
    bool found = false;
};

// By enumeration: among the tiles with A >= 0, B >= 1 and A + B below maxSize that repeat after
// length, and every dot lattice of each (one vector per lattice: M >= 0, N > 0) whose ruling lies
// within rulingMiss of the asked one, the one nearest the asked ruling vector. With exactAngle only
// lattices at the asked angle (modulo a quarter turn) count.
inline Tile nearestRepeatingTile(double angle, double ruling, double resolution, int maxSize, long long length,
                                 double rulingMiss, bool exactAngle)
{
    Tile best;
    for (int A = 0; A < maxSize; ++A)
        for (int B = 1; A + B < maxSize; ++B) {
            if (!tileRepeatsAfter(A, B, length))
                continue;
            const int reach = static_cast<int>((1 + rulingMiss) * ruling * std::hypot(A, B) / resolution) + 1;
            for (int M = 0; M <= reach; ++M)
                for (int N = 1; N <= reach; ++N) {
                    if (std::fabs(latticeRuling(A, B, M, N, resolution) - ruling) > rulingMiss * ruling)
                        continue;
                    if (exactAngle && angleMiss(latticeAngle(A, B, M, N), angle) > 1e-9)
                        continue;
                    const double d = rulingVectorDistance(A, B, M, N, resolution, angle, ruling);
                    if (d < best.distance)
                        best = Tile{A, B, M, N, d, true};
                }
        }
    return best;
}

} // namespace LatticeSupport

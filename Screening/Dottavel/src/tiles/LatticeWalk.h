// The walk over the dots of a tile (A, B, M, N) that the fills, the centre arrays, the growth
// sequence, the effects' cluster tables and the assignment of pixels to dots share: which walk
// positions are dots of the tile, and where their centres lie. Every walk over a tile's dots
// takes them from here.
#pragma once

#include <cstdint>

// Walk position (i, j), i in 0 .. M+N-1 and j in -M .. N-1, numbered i*(M+N) + j + M, lies at
// (a, b) = (N*i - M*j, M*i + N*j) in steps of 1/D of the tile's two sides, D = M^2 + N^2; it is a
// dot of the tile when a and b both lie in 0 .. D-1. With N = 0 the walk never reaches j = 0,
// where the dots at a = 0 lie: its last row j = -M (a = D) is that row one tile side away and
// stands for it, taken back by that side (a = 0, j = 0). So the walk meets each of the M^2 dots
// once whatever the order of the lattice vectors, as it does for the same lattice written M = 0.
struct LatticeWalkDot {
    bool inside = false;
    int i = 0; // the dot's lattice coordinates inside the tile (j taken back by M for N = 0)
    int j = 0;
    int64_t a = 0;
    int64_t b = 0;
};

inline LatticeWalkDot latticeWalkDot(int M, int N, int i, int j)
{
    const int64_t D = int64_t{M} * M + int64_t{N} * N;
    LatticeWalkDot d;
    d.i = i;
    d.j = j;
    d.a = int64_t{N} * i - int64_t{M} * j;
    d.b = int64_t{N} * j + int64_t{M} * i;
    if (N == 0 && D > 0 && d.a == D) {
        d.a = 0;
        d.j = j + M;
    }
    d.inside = d.a >= 0 && d.a < D && d.b >= 0 && d.b < D;
    return d;
}

// The theoretical centre (v, h) of a dot of the walk: the tile corner (A, 0) moved a/D along the
// side (B, A) and b/D along (-A, B), computed with integer products and one division.
inline void latticeWalkCentre(int A, int B, int M, int N, const LatticeWalkDot& d, double& v, double& h)
{
    const int64_t D = int64_t{M} * M + int64_t{N} * N;
    v = static_cast<double>(int64_t{B} * d.a - int64_t{A} * d.b) / static_cast<double>(D) + A;
    h = static_cast<double>(int64_t{A} * d.a + int64_t{B} * d.b) / static_cast<double>(D);
}

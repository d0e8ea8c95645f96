// Integer functions between tile forms: greatest common divisors, the brick form of tile file
// headers, its repeat length, the K, L, M form and the quadrant search.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstdint>

// a mod b in 0 .. b - 1, also for a negative a; a divisor 0 prints its line and gives 0.
DOTTAVEL_EXPORT int modulo(int a, int b);
// Remainder algorithm from min(a, b); 0 when a or b is 0 (negative inputs may give a negative).
DOTTAVEL_EXPORT int gcd_m(int a, int b);
DOTTAVEL_EXPORT int64_t gcd64_m(int64_t a, int64_t b);
// Common divisor of the non-zero entries; 1 when count < 1 or all are 0.
DOTTAVEL_EXPORT int multi_gcd(const int* values, int count);
// g > 0 with x * a + y * b = g; (0, 0) gives 2147483647.
DOTTAVEL_EXPORT int fnt_gcd_mn(int a, int b, int* x, int* y);
// The tile as a rectangle of height g and width (A^2 + B^2) / g whose brick rows are shifted by
// shift; shiftBack in 1 to width.
DOTTAVEL_EXPORT void ssb2csb_parameters(int A, int B, int* height, int* width, int* shift, int* shiftBack);
// Rows after which the brick form repeats without shift.
DOTTAVEL_EXPORT int calcTileRepeatLength(int A, int B);
// The supercell as an axis-aligned tile of side Mk with dot lattice vector (K, L); 0, or -1 for
// an invalid input.
DOTTAVEL_EXPORT int ABMN_to_KLM(int A, int B, int M, int N, int* K, int* L, int* Mk);
DOTTAVEL_EXPORT int KLM_to_ABMN(int K, int L, int Mk, int* A, int* B, int* M, int* N);
// Moves (v, h) into the (A, B) tile; a tile widened A2 / A times in columns keeps each column's
// place within its group.
DOTTAVEL_EXPORT void look_for_kwadrant(int* v, int* h, int A, int B, int A2, int B2);

// Rounding, angle reduction and override readers shared by the screen parameter searches.
#pragma once

#include "../utilities/Rounding.h"

#include <cmath>
#include <cstdint>

namespace SearchNumerics {

inline double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

inline double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// Half up, truncated toward zero.
inline int roundHalfUp(double x)
{
    return static_cast<int>(x + 0.5);
}

// Into [0, 90): whole quotients by 90 removed toward zero, a negative rest lifted.
inline double reduce90(double angle)
{
    if (angle >= 90)
        angle -= 90.0 * std::trunc(angle / 90.0);
    if (angle < 0)
        angle += 90.0 * (1.0 - std::trunc(angle / 90.0));
    return angle;
}

// How far the dot lattice of the tile (A, B, M, N) misses repeating after length pixels, for the
// seamless searches: the lattice point nearest to (length, 0), counted in dot vectors along the
// candidate's angle (reduced into [0, 90)) and across it, lies across (Y) and along (X - length)
// from it. The dot vector ((M*B + A*N), (B*N - M*A)) / (M^2 + N^2) points at that angle only up
// to quarter turns (its direction is reduced by them); a square lattice is the same after each,
// so the vector is first turned into the quadrant of the reduced angle. A tile whose lattice
// holds (length, 0) thus misses by nothing, whatever quarter turn its angle was reduced by.
struct SeamlessMiss {
    double across = 0;
    double along = 0;
};
SeamlessMiss seamlessMiss(int A, int B, int M, int N, double reducedAngle, double length);

// Whether the square tile of side vector (A, B), not both 0, repeats after length pixels (above 0)
// along its first axis: (length, 0) = i*(A, B) + j*(-B, A) for whole i and j, that is length*A
// and length*B are both multiples of A^2 + B^2. Its dot lattice, which holds the tile's, then
// repeats as well.
inline bool sideRepeatsAfter(int64_t A, int64_t B, int64_t length)
{
    const int64_t area = A * A + B * B;
    return (length * A) % area == 0 && (length * B) % area == 0;
}

// The irrational searches take only lattices at exactly 0 (or 90) for an angle of exactly 0, and
// only lattices at exactly 45 for 45 (a reduced into [0, 90)).
inline bool asksExactly0(double a)
{
    return std::fabs(a) < 1e-10;
}
inline bool asksExactly45(double a)
{
    return std::fabs(a - 45) < 1e-10;
}

// A supercell size override: set -> its integer value, clamped to 512 outside 30..20000 with
// the notes lowText or highText on standard output. Returns false when the text is null.
bool sizeOverride(const char* text, const char* lowText, const char* highText, int& size);

// A real number in the "C" locale; false when the text is null.
bool realOverride(const char* text, double& value);

// printf to standard output in the "C" locale.
void printC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The value of a logical name (environment), null when it is not defined.
const char* logicalName(const char* name, char* buffer);

} // namespace SearchNumerics

// Ssb: the exhaustive searches over side vectors, with and without a seamless length, and the
// seamless search that builds an angle from the two partner screens of its set.
#include <Dottavel/Ssb.h>

#include "SearchNumerics.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {

// One candidate side vector (A, B) with its dot vector and its distance from the target.
struct Candidate {
    int A = 0;
    int B = 0;
    int M = 0;
    int N = 0;
    double angle = 0;
    double ruling = 0;
    double error = 0;
};

// The squared distance, in lpi^2, of the ruling vector at angle (degrees) from (tx, ty).
double rulingVectorError(double ruling, double angle, double tx, double ty)
{
    using namespace SearchNumerics;
    const double dx = ruling * std::cos(radians(angle)) - tx;
    const double dy = ruling * std::sin(radians(angle)) - ty;
    return dx * dx + dy * dy;
}

// The dot vector nearest to the target ruling along (A, B); the target vector (tx, ty).
// substitute: when both round to 0, N becomes 1; otherwise false is returned for them.
bool evaluate(int A, int B, double a, double rulingIn, double resolutionIn, double tx, double ty, bool substitute,
              Candidate& c)
{
    using namespace SearchNumerics;
    const double phi = A == 0 ? -radians(a) : std::atan2(double(B), double(A)) - radians(a);
    const double t = std::tan(phi);
    const double r = std::sqrt((double(A) * A + double(B) * B) / (t * t + 1)) * rulingIn / resolutionIn;
    c.A = A;
    c.B = B;
    c.N = roundAwayToInt(r);
    c.M = roundAwayToInt(r * t);
    if (c.M == 0 && c.N == 0) {
        if (!substitute)
            return false;
        c.N = 1;
    }
    c.ruling = Ssb::Calculate_Ruling(A, B, c.M, c.N, resolutionIn);
    c.angle = Ssb::Calculate_ScreenAngle(A, B, c.M, c.N, 90);
    c.error = rulingVectorError(c.ruling, c.angle, tx, ty);
    return true;
}

// The error of a candidate over the quarter turns that leave its square lattice the same: its
// angle, reduced into [0, 90), taken a quarter turn toward the asked angle a when the two lie
// more than 45 degrees apart (a lattice at 90 degrees, reduced to 0, is 2.5 degrees from 87.5).
double quarterTurnError(const Candidate& c, double a, double tx, double ty)
{
    double angle = c.angle;
    if (angle - a > 45)
        angle -= 90;
    else if (a - angle > 45)
        angle += 90;
    return rulingVectorError(c.ruling, angle, tx, ty);
}

// Exactly 45 accepts only 45; exactly 0 only 0 or 90.
bool rejectedByExactAngle(double a, double candidateAngle)
{
    using namespace SearchNumerics;
    if (asksExactly45(a) && std::fabs(candidateAngle - 45) > 1e-10)
        return true;
    if (asksExactly0(a)) {
        const double m = std::fabs(candidateAngle);
        if (m > 1e-10 && m < 89.9999999999)
            return true;
    }
    return false;
}

// Calls take(M, N) once for each dot lattice of side (A, B) whose dot count along the side,
// sqrt(M^2 + N^2), lies in lowest..highest and, at an exactly asked 0 or 45 degrees, that lies at
// that angle: the multiples of w / gcd(w), w = (-A, B) at 0 (the lattice along the side's own
// axes) and w = (B - A, B + A) at 45; elsewhere every vector of the ring. Each lattice is taken
// by its one dot vector with M >= 0 and N > 0 (the four quarter turns of a vector span one
// lattice), the form the searches give.
template <typename Take>
void forEachDotLattice(int A, int B, double a, double lowest, double highest, Take take)
{
    auto canonical = [&](int64_t M, int64_t N) {
        while (!(M >= 0 && N > 0)) {
            const int64_t w = M;
            M = -N;
            N = w;
        }
        take(static_cast<int>(M), static_cast<int>(N));
    };
    const bool at0 = SearchNumerics::asksExactly0(a);
    if (at0 || SearchNumerics::asksExactly45(a)) {
        const int64_t wm = at0 ? -int64_t{A} : int64_t{B} - A;
        const int64_t wn = at0 ? B : int64_t{B} + A;
        const int64_t g = std::gcd(wm, wn);
        const double step = std::sqrt(double(wm) * wm + double(wn) * wn) / double(g);
        for (int64_t j = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(lowest / step)));
             j * step <= highest; ++j)
            canonical(j * wm / g, j * wn / g);
        return;
    }
    const int reach = static_cast<int>(highest);
    for (int M = 0; M <= reach; ++M)
        for (int N = 1; N <= reach; ++N) {
            const double dots = std::sqrt(double(M) * M + double(N) * N);
            if (dots >= lowest && dots <= highest)
                take(M, N);
        }
}

// Among the tiles whose sides repeat after length (A + B below maxSize) and whose rulings lie
// within the ruling bound, the one nearest the target (tx, ty) over its quarter turns, by every
// dot vector of the side and not only the nearest; the exact-angle rules hold as in the search.
// The first in the order of A, B and the dot vectors wins a tie. False when there is none.
// Only a side shorter than about three dots can miss the bound with its nearest dot vector at
// other angles (that vector lies within half a diagonal of the target), so the ring is small.
bool nearestWithinRulingBound(double a, double rulingIn, double resolutionIn, int maxSize, int64_t length,
                              double tx, double ty, Candidate& best)
{
    best = Candidate{};
    best.error = 1e300;
    bool found = false;
    for (int A = 0; A < maxSize; ++A)
        for (int B = 1; B < maxSize - A; ++B) {
            if (!SearchNumerics::sideRepeatsAfter(A, B, length))
                continue;
            const double side = std::sqrt(double(A) * A + double(B) * B);
            const double dots = rulingIn * side / resolutionIn;
            forEachDotLattice(A, B, a, (1 - Ssb::kMaxRulingMiss) * dots, (1 + Ssb::kMaxRulingMiss) * dots,
                              [&](int M, int N) {
                                  Candidate c;
                                  c.A = A;
                                  c.B = B;
                                  c.M = M;
                                  c.N = N;
                                  c.ruling = Ssb::Calculate_Ruling(A, B, M, N, resolutionIn);
                                  c.angle = Ssb::Calculate_ScreenAngle(A, B, M, N, 90);
                                  if (!(std::fabs(c.ruling - rulingIn) <= Ssb::kMaxRulingMiss * rulingIn) ||
                                      rejectedByExactAngle(a, c.angle))
                                      return;
                                  c.error = quarterTurnError(c, a, tx, ty);
                                  if (c.error < best.error) {
                                      best = c;
                                      found = true;
                                  }
                              });
        }
    return found;
}

// The supercell size from the logical name, else the one given.
int maxSizeFromLogicalName(int size)
{
    using namespace SearchNumerics;
    char buffer[CDL_NAME_MAX];
    if (sizeOverride(logicalName("SCRGEN_MAXSUPERCELL", buffer), "maxsize should not be lower than 30\n",
                     "maxsize should not be bigger than 20000\n", size))
        printC("maximum size supercell for Morvilex or CV screens overruled to %d \n", size);
    return size;
}

// A weight from the logical name when it is defined and lies in 0..1.
double weightFromLogicalName(const char* name, double weight)
{
    using namespace SearchNumerics;
    char buffer[CDL_NAME_MAX];
    double value = 0;
    if (realOverride(logicalName(name, buffer), value) && value >= 0 && value <= 1)
        return value;
    return weight;
}

} // namespace

double Ssb::Find_ParIrrational(double angleIn, double rulingIn, double resolutionIn, int maxSupercell, int maxDots,
                               int seamlessLength, double seamlessWeight)
{
    using namespace SearchNumerics;
    const double a = reduce90(angleIn);
    if (status >= kStatusAllocated) {
        SetError("Ssb::Find_ParIrrational", 115, "Ssb in wrong status");
        return a;
    }
    const int maxSize = maxSizeFromLogicalName(maxSupercell);
    const double tx = rulingIn * std::cos(radians(a));
    const double ty = rulingIn * std::sin(radians(a));
    const int L = seamlessLength;
    // A length of 0 or below means no seamless length.
    const bool seamless = L > 0;

    Candidate best;
    best.error = 1e10;
    double bestMismatch = 1e10;
    double bestAcross = 1e10;
    double bestAlong = 1e10;
    int bestSize = 10000000;
    Candidate c;
    for (int B = 1; B < maxSize; ++B) {
        for (int A = 0; A <= maxSize - B; ++A) {
            evaluate(A, B, a, rulingIn, resolutionIn, tx, ty, true, c);
            if (rejectedByExactAngle(a, c.angle))
                continue;
            const int64_t span = int64_t{c.M} + c.N;
            const bool dotsFit = span * span < maxDots;
            if (!seamless) {
                if ((c.error < best.error || c.error < 0.001) && dotsFit && (c.error >= 0.001 || A + B < bestSize)) {
                    best = c;
                    if (c.error < 0.001)
                        bestSize = A + B;
                }
                continue;
            }
            const auto [across, along] = seamlessMiss(A, B, c.M, c.N, c.angle, L);
            const double mismatch = std::sqrt(across * across + 3 * along * along);
            if (seamlessWeight > 1.0 && mismatch > 1.0)
                continue;
            if (mismatch * seamlessWeight + c.error < bestMismatch * seamlessWeight + best.error && dotsFit) {
                best = c;
                bestMismatch = std::sqrt(across * across + along * along);
                bestAcross = across;
                bestAlong = along;
                bestSize = A + B;
            }
        }
    }
    setABMN(best.A, best.B, best.M, best.N);
    resolution = resolutionIn;
    calculateShifts();
    if (best.A == 0 && best.B == 0) {
        SetError("Ssb::Find_ParIrrational", 127, "FIND_PARIRRATIONAL - no parameters found");
        return -1.0;
    }
    Calculate_ScreenAngle();
    Calculate_Ruling();
    if (L == -1) {
        ShowInfo(1, "Find_ParIrrational - bestA %d bestB %d bestM %d bestN %d bestangle %f bestruling %f bestdif %f \n",
                 m_A, m_B, m_M, m_N, angle, ruling, best.error);
    } else {
        ShowInfo(1,
                 "Find_ParIrrational  - bestA %d bestB %d bestM %d bestN %d bestangle %f bestruling %f bestdif %f "
                 "bestsize %d\n",
                 m_A, m_B, m_M, m_N, angle, ruling, best.error, bestSize);
        ShowInfo(1, "Seamless mismatch - bestmismatch %f bestmismatchx(slow) %f bestmismatchy(fast) %f\n",
                 seamless ? bestMismatch : 0.0, seamless ? bestAcross : 0.0, seamless ? bestAlong : 0.0);
    }
    seamless_mismatch_across = seamless ? bestAcross : 0.0;
    seamless_mismatch_along = seamless ? bestAlong : 0.0;
    status = kStatusReleased;
    return angle - a;
}

double Ssb::Find_ParIrrational3(double angleIn, double rulingIn, double resolutionIn, int maxSupercell,
                                int maxDots, int seamlessLength, double /*seamlessWeight: exact divisibility*/)
{
    using namespace SearchNumerics;
    const double a = reduce90(angleIn);
    if (status >= kStatusAllocated) {
        SetError("Ssb::Find_ParIrrational3", 115, "Ssb in wrong status");
        return a;
    }
    const int maxSize = maxSizeFromLogicalName(maxSupercell);
    const double tx = rulingIn * std::cos(radians(a));
    const double ty = rulingIn * std::sin(radians(a));
    const int64_t L = seamlessLength;

    Candidate best;
    best.error = 1e10;
    double bestMismatch = 1e10;
    double bestAcross = 1e10;
    double bestAlong = 1e10;
    Candidate c;
    for (int A = 0; A < maxSize; ++A) {
        for (int B = 1; B < maxSize - A; ++B) {
            // A negative length (only a direct call passes one) has no k in 0..L/A: only sides
            // with A = 0 dividing it pass.
            if (!(L >= 0 ? sideRepeatsAfter(A, B, L) : A == 0 && L % B == 0))
                continue;
            if (!evaluate(A, B, a, rulingIn, resolutionIn, tx, ty, false, c))
                continue;
            // Few side vectors repeat after the length: one whose lattice lies a quarter turn
            // from the asked angle must not look far.
            if (L > 0)
                c.error = quarterTurnError(c, a, tx, ty);
            if (rejectedByExactAngle(a, c.angle))
                continue;
            double across = 0;
            double along = 0;
            double mismatch = 0;
            if (L > 0) {
                const SeamlessMiss miss = seamlessMiss(A, B, c.M, c.N, c.angle, static_cast<double>(L));
                across = miss.across;
                along = miss.along;
                mismatch = std::sqrt(across * across + along * along);
                if (mismatch > 0.01)
                    continue;
            }
            if (!(c.error < best.error))
                continue;
            if (L < 0) {
                const int64_t span = int64_t{c.M} + c.N;
                if (!(span * span < maxDots))
                    continue;
            } else {
                bestAcross = across;
                bestAlong = along;
                bestMismatch = mismatch;
                if (GetDebugLevel() > 2) {
                    const double dx = c.ruling * std::cos(radians(c.angle)) - tx;
                    const double dy = c.ruling * std::sin(radians(c.angle)) - ty;
                    printC("A %d B %d M %d N %d ruling %f angle %f moiredist %f\n", A, B, c.M, c.N, c.ruling,
                           c.angle, 25.4 / std::sqrt(dx * dx + dy * dy));
                }
            }
            best = c;
        }
    }
    // The nearest tile of each side vector may miss the ruling where another dot vector of a
    // repeating side would not: such a tile is taken before the request is refused.
    if (L > 0 && !(std::fabs(best.ruling - rulingIn) <= kMaxRulingMiss * rulingIn)) {
        Candidate within;
        if (nearestWithinRulingBound(a, rulingIn, resolutionIn, maxSize, L, tx, ty, within)) {
            best = within;
            const SeamlessMiss miss =
                seamlessMiss(best.A, best.B, best.M, best.N, best.angle, static_cast<double>(L));
            bestAcross = miss.across;
            bestAlong = miss.along;
            bestMismatch = std::sqrt(miss.across * miss.across + miss.along * miss.along);
        }
    }
    setABMN(best.A, best.B, best.M, best.N);
    resolution = resolutionIn;
    calculateShifts();
    Calculate_ScreenAngle();
    Calculate_Ruling();
    const bool found = L > 0 && (best.A != 0 || best.B != 0);
    ShowInfo(1, "Find_ParIrrational  - bestA %d bestB %d bestM %d bestN %d bestangle %f bestruling %f bestdif %f \n",
             m_A, m_B, m_M, m_N, angle, ruling, best.error);
    ShowInfo(1, "Seamless mismatch - bestmismatch %f bestmismatchx(slow) %f bestmismatchy(fast) %f\n",
             found ? bestMismatch : 0.0, found ? bestAcross : 0.0, found ? bestAlong : 0.0);
    seamless_mismatch_across = found ? bestAcross : 0.0;
    seamless_mismatch_along = found ? bestAlong : 0.0;
    int64_t circumference = 0;
    if (m_A == 0) {
        circumference = m_B;
    } else {
        for (int64_t m = 1; m <= L / m_A; ++m) {
            if ((m_B * m) % m_A == 0) {
                circumference = m_B * (m_B * m / m_A) + m * m_A;
                break;
            }
        }
    }
    std::printf("base seamless circumference %lld\n", static_cast<long long>(circumference));
    status = kStatusReleased;
    return angle - a;
}

double Ssb::Find_ParSeamless(double angleIn, double rulingIn, double resolutionIn, int maxSupercell, int maxDots,
                             int seamlessLength)
{
    using namespace SearchNumerics;
    const double a = reduce90(angleIn);
    if (status >= kStatusAllocated) {
        SetError("Ssb::Find_ParSeamless", 115, "Ssb in wrong status");
        return a;
    }
    double b = a;
    if (a > 60.0001)
        b = a - 30;
    if (a < 30.0001)
        b = a + 30;
    if (a < 0.0001)
        b = a + 60;
    const double w1 = weightFromLogicalName("SEAMLESS_WEIGHT", 0.05);
    auto search = [&](double at, double rulingAt, double weight) {
        Find_ParIrrational(at, rulingAt, resolutionIn, maxSupercell, maxDots, seamlessLength, weight);
        return !InError();
    };
    if (a > 0.0001 && a < 30.0001) {
        search(b - 30, rulingIn, w1);
    } else if (a >= 30.0001 && a < 60.0001) {
        search(b, rulingIn, w1);
    } else {
        if (!search(b - 30, rulingIn, w1))
            return -1.0;
        const double x1 = ruling * std::cos(radians(angle));
        const double y1 = ruling * std::sin(radians(angle));
        if (!search(b, rulingIn, w1))
            return -1.0;
        const double x2 = ruling * std::cos(radians(angle));
        const double y2 = ruling * std::sin(radians(angle));
        const double sx = x2 + y1;
        const double sy = x1 - y2;
        const double thirdAngle = std::fabs(sy) > 1e-10 ? degrees(std::atan(sx / sy)) : 90.0;
        const double thirdRuling = std::sqrt(sx * sx + sy * sy);
        const double w2 = weightFromLogicalName("SEAMLESS_WEIGHT2", 0.005);
        if (!search(thirdAngle, thirdRuling, w2))
            return -1.0;
        const double a3 = radians(angle);
        double dx = 0;
        double dy = 0;
        if (angle < 0.0001) {
            dx = sx - std::cos(a3) * ruling;
            dy = sy + std::sin(a3) * ruling;
        } else {
            dx = sx - std::sin(a3) * ruling;
            dy = sy - std::cos(a3) * ruling;
        }
        const double moire = std::sqrt(dx * dx + dy * dy);
        if (moire > 1e-10) {
            moire_period = 25.4 / moire;
            ShowInfo(1, "moire ruling %f  moire angle %f moire period %f mm\n ", moire, dy != 0 ? std::atan(dx / dy) : 0.0,
                     moire_period);
        } else {
            ShowInfo(1, "free of second order moir \n ");
            moire_period = 0;
        }
    }
    if (InError())
        return -1.0;
    Calculate_ScreenAngle();
    Calculate_Ruling();
    status = kStatusReleased;
    return angle - a;
}

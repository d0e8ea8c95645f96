// Ssb: the exhaustive searches over side vectors, with and without a seamless length, and the
// seamless search that builds an angle from the two partner screens of its set.
#include <Dottavel/Ssb.h>

#include "SearchNumerics.h"

#include <Cadrillo/Cadrillo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    const double dx = c.ruling * std::cos(radians(c.angle)) - tx;
    const double dy = c.ruling * std::sin(radians(c.angle)) - ty;
    c.error = dx * dx + dy * dy;
    return true;
}

// Exactly 45 accepts only 45; exactly 0 only 0 or 90.
bool rejectedByExactAngle(double a, double candidateAngle)
{
    if (std::fabs(a - 45) < 1e-10 && std::fabs(candidateAngle - 45) > 1e-10)
        return true;
    if (std::fabs(a) < 1e-10) {
        const double m = std::fabs(candidateAngle);
        if (m > 1e-10 && m < 89.9999999999)
            return true;
    }
    return false;
}

// How far the lattice misses repeating after length pixels: across (Y) and along (X - L).
void seamlessDeviation(const Candidate& c, int length, double& across, double& along)
{
    using namespace SearchNumerics;
    const double dots = double(c.M) * c.M + double(c.N) * c.N;
    const double cell = std::sqrt((double(c.A) * c.A + double(c.B) * c.B) / dots);
    const double p = roundAwayToInt(std::sin(radians(c.angle)) * length / cell);
    const double q = roundAwayToInt(std::cos(radians(c.angle)) * length / cell);
    const double u = (double(c.M) * c.B + double(c.A) * c.N) / dots;
    const double v = (double(c.B) * c.N - double(c.M) * c.A) / dots;
    const double X = q * u + p * v;
    const double Y = p * u - q * v;
    across = Y;
    along = X - length;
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
            double across = 0;
            double along = 0;
            seamlessDeviation(c, L, across, along);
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
            // Some k in 0..L/A with k*B a multiple of A and (k*B/A)*B + k*A = L: the equation
            // k*(A^2 + B^2) = L*A fixes k.
            if (A == 0) {
                if (L % B != 0)
                    continue;
            } else {
                const int64_t area = int64_t{A} * A + int64_t{B} * B;
                if ((L * A) % area != 0)
                    continue;
                const int64_t k = L * A / area;
                if (k < 0 || k > L / A || (k * B) % A != 0)
                    continue;
            }
            if (!evaluate(A, B, a, rulingIn, resolutionIn, tx, ty, false, c))
                continue;
            if (rejectedByExactAngle(a, c.angle))
                continue;
            double across = 0;
            double along = 0;
            double mismatch = 0;
            if (L > 0) {
                seamlessDeviation(c, static_cast<int>(L), across, along);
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

// Ssb: the entry of the screen parameter search with its accuracy handlers, the classic and
// rational searches and the simplification of a found tile.
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include "SearchNumerics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace {

constexpr const char* kEntry = "Ssb::FindScreenParameters";

// trunc(a + 0.5 - offset) is a multiple of 30.
bool nearMultipleOf30(double a, double offset)
{
    return static_cast<int>(a + 0.5 - offset) % 30 == 0;
}

} // namespace

int Ssb::FindScreenParameters(double angleIn, double rulingIn, double resolutionIn, int accuracy, int fillMethod,
                              int tileKind, int seamlessLength, int maxSupercell, int maxDots, int* swapSamples,
                              int* swapChainDirection, int* midAngle)
{
    using namespace SearchNumerics;
    seamless_length = seamlessLength;
    seamless_mismatch_across = seamless_mismatch_along = 0;
    moire_period = -1.0;
    if (const int refused = CheckSearchRequest(kEntry, angleIn, rulingIn, resolutionIn))
        return refused;
    if (static_cast<unsigned>(accuracy) > 10u)
        return SetError(kEntry, 101, "Invalid accuracy (0..10)");

    if (maxSupercell < 0) {
        const int64_t size = -int64_t{maxSupercell};
        const int a = static_cast<int>(size % 1000);
        const int b = static_cast<int>(size / 1000);
        const int m = maxDots % 1000;
        const int n = maxDots / 1000;
        // A matrix laid out for the old A and B must not outlive a change of them.
        if (status >= kStatusAllocated)
            return SetError(kEntry, 115, "Ssb in wrong status");
        // A negative dot count would force a negative dot vector.
        if ((a == 0 && b == 0) || (m == 0 && n == 0) || maxDots < 0)
            return SetError(kEntry, 115, "Invalid A,B,M or N parameters");
        setABMN(a, b, m, n);
        resolution = resolutionIn;
        Calculate_ScreenAngle();
        Calculate_Ruling();
        printC("Forced values: A=%d, B=%d, M=%d, N=%d, angle=%.1f, ruling=%.1f, resol=%.1f\n", a, b, m, n, angle,
               ruling, resolution);
        status = kStatusReleased;
        if (swapSamples != nullptr)
            *swapSamples = seamlessLength % 10;
        if (swapChainDirection != nullptr)
            *swapChainDirection = seamlessLength / 10 % 10;
        if (midAngle != nullptr)
            *midAngle = seamlessLength / 100;
        return 0;
    }

    if (const int refused = CheckDotPeriod(kEntry, rulingIn, resolutionIn))
        return refused;
    if (sizeOverride(std::getenv("SCRGEN_MAXSUPERCELL"), "maxscreensize should not be lower than 30\n",
                     "maxscreensize should not be bigger than 20000\n", maxSupercell))
        printC("maximum size supercell for Morvilex or CV screens overruled to %d \n", maxSupercell);
    if (maxDots < 0)
        return SetError(kEntry, 105, "Invalid maxnrdots");

    double asked = 0;
    const double a = NormaliseAngle90(angleIn, asked);
    const int mid = (a > 30.00000001 && a < 60.0000001) ? 1 : 0;

    int handler = accuracy;
    if (seamlessLength > 0)
        handler = 8;
    if (seamlessLength < -2000)
        handler = 9;
    if (handler > 9)
        return SetError(kEntry, 101, "Invalid accuracy parameter (0..9)");

    RunAccuracyHandler(handler, a, rulingIn, resolutionIn, seamlessLength, maxSupercell, maxDots);
    if (InError())
        return AppendError(kEntry, 0, "Error in accuracy handler");
    // The seamless handlers search the length their tile must repeat at: handler 9 the negated
    // argument, handler 8 the argument itself. Without a length above 0 they search none.
    const int repeatLength = handler == 9 ? -seamlessLength : seamlessLength;
    const SeamlessRequest seamless{(handler == 8 || handler == 9) && repeatLength > 0, repeatLength,
                                   handler == 9};
    if (const int missed = CheckFoundScreen(kEntry, angleIn, a, rulingIn, resolutionIn, seamless))
        return missed;
    return FinishSearch(kEntry, fillMethod, tileKind, maxSupercell,
                        seamless.seamless && seamless.exact ? repeatLength : 0, asked, false, mid,
                        swapSamples, swapChainDirection, midAngle);
}

int Ssb::CheckSearchRequest(const char* where, double angleIn, double rulingIn, double resolutionIn)
{
    if (!(resolutionIn > 0) || !std::isfinite(resolutionIn))
        return SetError(where, 103, "Invalid output resolution");
    // A ruling of 0 would divide by zero in every search. A dot wider than the largest tile
    // would turn the side lengths of the searches into integers they cannot hold.
    if (!(rulingIn > 0) || rulingIn > resolutionIn || resolutionIn / rulingIn > kMaxDotPeriod)
        return SetError(where, 102, "Invalid ruling");
    // The angle reductions and the integer roundings of the handlers need a finite angle whose
    // whole turns fit a 32-bit count.
    if (!(std::fabs(angleIn) < kMaxAngle))
        return SetError(where, 104, "Invalid angle");
    return 0;
}

int Ssb::CheckDotPeriod(const char* where, double rulingIn, double resolutionIn)
{
    if (rulingIn * 2 > resolutionIn)
        return SetError(where, kErrorRulingTooFine,
                        "Ruling too fine: %.2f lpi leaves fewer than two pixels per screen dot at %.0f dpi", rulingIn,
                        resolutionIn);
    return 0;
}

int Ssb::CheckFoundScreen(const char* where, double angleIn, double a, double rulingIn, double resolutionIn,
                          SeamlessRequest seamless)
{
    // A search that found no tile at all is reported by the simplification.
    if ((m_A == 0 && m_B == 0) || (m_M == 0 && m_N == 0))
        return 0;
    const double foundRuling = Calculate_Ruling(m_A, m_B, m_M, m_N, resolutionIn);
    const double foundAngle = Calculate_ScreenAngle(m_A, m_B, m_M, m_N, 90);
    // A square dot lattice looks the same after every quarter turn.
    const double turn = std::fmod(std::fabs(foundAngle - a), 90.0);
    const double angleMiss = std::min(turn, 90.0 - turn);
    const bool rulingTaken = std::fabs(foundRuling - rulingIn) <= kMaxRulingMiss * rulingIn;
    // A seamless search gives up angle for the length its tile repeats at.
    if (rulingTaken && (seamless.seamless || angleMiss <= kMaxAngleMiss_deg))
        return 0;
    // Back to the state before any parameters, so that no fill takes the far tile.
    status = kStatusConstructed;
    // The divisibility search takes a tile within the ruling bound wherever one repeats (at the
    // exact angle it keeps to), so its refusal says none does; the weighing searches only know
    // the tile they weighed best.
    const double r = SearchNumerics::reduce90(a);
    const bool exactAngle = SearchNumerics::asksExactly0(r) || SearchNumerics::asksExactly45(r);
    if (seamless.seamless && seamless.exact)
        return SetError(
            where, kErrorScreenMissesRequest,
            "Requested seamless screen (angle %.2f degrees, ruling %.2f lpi at %.0f dpi) not found: no "
            "tile%s repeating after %d px lies within %.0f %% of the ruling; the closest tile A %d B %d "
            "M %d N %d gives angle %.2f degrees and ruling %.2f lpi",
            angleIn, rulingIn, resolutionIn, exactAngle ? " at exactly the asked angle" : "", seamless.length,
            kMaxRulingMiss * 100, m_A, m_B, m_M, m_N, foundAngle, foundRuling);
    if (seamless.seamless)
        return SetError(
            where, kErrorScreenMissesRequest,
            "Requested seamless screen (angle %.2f degrees, ruling %.2f lpi at %.0f dpi) not found: the "
            "tile weighed best for repeating after %d px, A %d B %d M %d N %d, gives angle %.2f degrees "
            "and ruling %.2f lpi, more than %.0f %% from the ruling",
            angleIn, rulingIn, resolutionIn, seamless.length, m_A, m_B, m_M, m_N, foundAngle, foundRuling,
            kMaxRulingMiss * 100);
    return SetError(where, kErrorScreenMissesRequest,
                    "Requested screen (angle %.2f degrees, ruling %.2f lpi at %.0f dpi) not found: the closest tile "
                    "A %d B %d M %d N %d gives angle %.2f degrees and ruling %.2f lpi",
                    angleIn, rulingIn, resolutionIn, m_A, m_B, m_M, m_N, foundAngle, foundRuling);
}

void Ssb::ClassicOrIrrational(double a, double rulingIn, double resolutionIn, int maxSupercell, int maxDots)
{
    Find_ParClassic(a, rulingIn, resolutionIn, 1);
    if (!InError() && m_A + m_B > maxSupercell)
        Find_ParIrrational(a, rulingIn, resolutionIn, maxSupercell, maxDots, -1, 0.0);
}

void Ssb::RunAccuracyHandler(int handler, double a, double rulingIn, double resolutionIn, int seamlessLength,
                             int maxSupercell, int maxDots)
{
    using namespace SearchNumerics;
    const double sqrt2 = std::sqrt(2.0);
    switch (handler) {
    case 0:
    case 3:
        ClassicOrIrrational(a, rulingIn, resolutionIn, maxSupercell, maxDots);
        return;
    case 1:
        Find_ParRational(a, rulingIn, resolutionIn);
        return;
    case 2:
        break;
    case 4:
        if (nearMultipleOf30(a, 15)) {
            const double q = resolutionIn / (rulingIn * sqrt2);
            const int n = roundHalfUp(q);
            if (std::fabs(q - n) < 0.1)
                rulingIn = resolutionIn / (n * sqrt2);
            const double rounded = roundAwayToInt(a);
            if (GetDebugLevel() > 0 && std::fabs(rounded - a) > 1e-20)
                ShowInfo(1, "changed angle from %f to %f\n", a, rounded);
            a = rounded;
        }
        break;
    case 5:
    case 6:
    case 7: {
        const double f = handler == 5 ? 4 : (handler == 6 ? 2 : 1);
        if (nearMultipleOf30(a, 0)) {
            ShowInfo(1, "%s: changed frequency from %f\n", kEntry, rulingIn);
            rulingIn = resolutionIn / (roundHalfUp(resolutionIn / rulingIn * f) / f);
            ShowInfo(1, "to %f\n", rulingIn);
            a = roundAwayToInt(a);
        } else if (nearMultipleOf30(a, 15)) {
            ShowInfo(1, "changed frequency from %f\n", rulingIn);
            rulingIn = resolutionIn / ((roundHalfUp(resolutionIn / (rulingIn * sqrt2) * f) / f) * sqrt2);
            ShowInfo(1, "to %f\n", rulingIn);
            const double rounded = roundAwayToInt(a);
            if (GetDebugLevel() > 0 && std::fabs(rounded - a) > 1e-20)
                ShowInfo(1, "changed angle from %f to %f\n", a, rounded);
            a = rounded;
        }
        break;
    }
    case 8:
        Find_ParSeamless(a, rulingIn, resolutionIn, maxSupercell, maxDots, seamlessLength);
        return;
    case 9:
        Find_ParIrrational3(a, rulingIn, resolutionIn, maxSupercell, maxDots, -seamlessLength, 0.0);
        return;
    default:
        return;
    }
    Find_ParIrrational(a, rulingIn, resolutionIn, maxSupercell, maxDots, -1, 0.0);
}

int Ssb::FinishSearch(const char* where, int fillMethod, int tileKind, int maxSupercell, int repeatLength,
                      double reference, bool periodForm, int midAngle, int* swapSamples, int* swapChainDirection,
                      int* midAngleOut)
{
    if (SimplifyTile(fillMethod, tileKind, maxSupercell, repeatLength) != 0)
        return AppendError(where, 0, "Error in Simplify_Par()");
    const double found = periodForm ? Calculate_ScreenAngle(m_A, m_B, m_M, m_N, 360) : Calculate_ScreenAngle360(1);
    int chain = 0;
    int samples = 0;
    GetRotParams(reference, found, &chain, &samples);
    ShowInfo(1, "Screen angle without swapchaindir %f while asked %f so swapchaindir=%d swapsamples %d\n", found,
             reference, chain, samples);
    if (Allocate() != 0)
        return AppendError(where, 0, "Error in Allocate()");
    if (swapSamples != nullptr)
        *swapSamples = samples;
    if (swapChainDirection != nullptr)
        *swapChainDirection = chain;
    if (midAngleOut != nullptr)
        *midAngleOut = midAngle;
    return 0;
}

double Ssb::Find_ParClassic(double angleIn, double rulingIn, double resolutionIn, int angleSet)
{
    using namespace SearchNumerics;
    double a = reduce90(angleIn);
    if (status >= kStatusAllocated) {
        SetError("Ssb::Find_ParClassic", 115, "Ssb in wrong status");
        return a;
    }
    if (GetDebugLevel() > 3)
        std::printf("Find_ParClassic : find screen parameters\n");
    if (std::fabs(a - 30.0 * roundHalfUp(a / 30.0)) < 0.001)
        angleSet = 2;
    if (angleSet != 1 && angleSet != 2) {
        SetError("Ssb::Find_ParClassic", 114, "unsupported angle set : choose 1 or 2");
        return a;
    }
    double L = 0;
    int m = 0;
    int n = 0;
    double r = 0;
    if (angleSet == 1) {
        L = resolutionIn * 15.556349186104047 / rulingIn;
        if (a <= 15) {
            m = 15, n = 4, r = 15 - a;
        } else if (a <= 45) {
            m = 11, n = 11, r = 45 - a;
        } else if (a <= 75) {
            m = 4, n = 15, r = 75 - a;
        } else {
            m = 15, n = 4, r = 105 - a;
        }
    } else {
        L = std::sqrt(65.0) * resolutionIn / rulingIn;
        if (a * a < 1e-6) {
            a = 90;
            m = 0, n = 8, r = 0;
        } else if (a <= 30) {
            m = 7, n = 4, r = 30 - a;
        } else if (a <= 60) {
            m = 4, n = 7, r = 60 - a;
        } else {
            m = 0, n = 8, r = 90 - a;
        }
    }
    if (GetDebugLevel() > 2)
        printC("rotation %f side %f M %d N %d\n", r, L, m, n);
    const double t = std::tan(radians(r));
    const double along = L / std::sqrt(t * t + 1);
    const int B = roundHalfUp(along);
    const int A = roundHalfUp(along * t);
    setABMN(A, B, m, n);
    if (GetDebugLevel() > 1)
        std::printf("A %d B %d M %d N %d\n", A, B, m, n);
    resolution = resolutionIn;
    calculateShifts();
    Calculate_ScreenAngle();
    Calculate_Ruling();
    status = kStatusReleased;
    return angle - a;
}

double Ssb::Find_ParRational(double angleIn, double rulingIn, double resolutionIn)
{
    using namespace SearchNumerics;
    const double a = reduce90(angleIn);
    if (status >= kStatusAllocated) {
        SetError("Ssb::Find_ParRational", 115, "Ssb in wrong status");
        return a;
    }
    const double P = resolutionIn / rulingIn;
    int A = 0;
    int B = 0;
    if (a < 45) {
        const double t = std::tan(radians(a));
        A = roundHalfUp(P / std::sqrt(1 + t * t));
        B = roundHalfUp(A * t);
    } else {
        const double t = std::tan(radians(90 - a));
        B = roundHalfUp(P / std::sqrt(1 + t * t));
        A = roundHalfUp(B * t);
    }
    if (B == 0)
        std::swap(A, B);
    const int M = 0;
    const int N = 1;
    if (A == 0 && B == 0) {
        SetError("Ssb::Find_ParRational", 115, "Invalid A,B,M or N parameters");
        return a;
    }
    setABMN(A, B, M, N);
    resolution = resolutionIn;
    calculateShifts();
    Calculate_ScreenAngle();
    Calculate_Ruling();
    status = kStatusReleased;
    return angle - a;
}

int Ssb::Simplify_Par(int fillMethod, int& tileKind, int maxSupercell)
{
    return SimplifyTile(fillMethod, tileKind, maxSupercell, 0);
}

int Ssb::SimplifyTile(int fillMethod, int& tileKind, int maxSupercell, int repeatLength)
{
    constexpr const char* where = "Ssb::Simplify_Par";
    if (status > kStatusReleased)
        return SetError(where, 115, "Ssb in wrong status");
    if (m_A == 0 && m_B == 0)
        return SetError(where, -1, "both mA and mB equal 0");
    if (m_M == 0 && m_N == 0)
        return SetError(where, -1, "both mM and mN equal 0");
    auto divideCommon = [this] {
        const int values[4] = {std::abs(m_A), std::abs(m_B), std::abs(m_M), std::abs(m_N)};
        const int g = multi_gcd(values, 4);
        if (g > 1) {
            m_A /= g;
            m_B /= g;
            m_M /= g;
            m_N /= g;
        }
    };
    divideCommon();
    // Only a tile that repeats is held to it (dividing by the common divisor keeps it repeating).
    const int64_t L =
        repeatLength > 0 && SearchNumerics::sideRepeatsAfter(m_A, m_B, repeatLength) ? repeatLength : 0;
    if (m_M != 0 && m_N != 0) {
        const int A0 = m_A, B0 = m_B, M0 = m_M, N0 = m_N;
        m_A = M0 * B0 + N0 * A0;
        m_B = N0 * B0 - M0 * A0;
        m_M = 0;
        m_N = N0 * N0 + M0 * M0;
        normaliseAB();
        divideCommon();
        const int64_t area = int64_t{m_A} * m_A + int64_t{m_B} * m_B;
        const int64_t area0 = int64_t{A0} * A0 + int64_t{B0} * B0;
        if ((area >= area0 && m_A + m_B >= maxSupercell) ||
            (L > 0 && !SearchNumerics::sideRepeatsAfter(m_A, m_B, L))) {
            m_A = A0, m_B = B0, m_M = M0, m_N = N0;
        }
        if (m_B == 0 && m_M == 0)
            std::swap(m_A, m_B);
    }
    if (m_M < 0 || m_N < 0) {
        if ((m_M < 0) != (m_N < 0))
            std::swap(m_M, m_N);
        m_M = std::abs(m_M);
        m_N = std::abs(m_N);
        calculateShifts();
    }
    if ((m_M == 0 && m_N == 1) || (m_M == 1 && m_N == 0))
        tileKind = 3;
    int result = 0;
    switch (fillMethod) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 99:
        break;
    case 3:
    case 4: {
        int k = static_cast<int>(std::sqrt(9999.0) / std::sqrt(double(m_A) * m_A + double(m_B) * m_B)) + 1;
        if (L > 0) {
            // k*(A, B) repeats when k divides both whole steps of (L, 0) along (A, B) and (-B, A).
            const int64_t area = int64_t{m_A} * m_A + int64_t{m_B} * m_B;
            const int64_t steps = std::gcd(L * m_A / area, L * m_B / area);
            while (steps % k != 0)
                --k;
        }
        m_A *= k;
        m_B *= k;
        m_M *= k;
        m_N *= k;
        break;
    }
    default:
        result = SetError(where, 123, "Illegal fill method");
        break;
    }
    calculateShifts();
    if (GetDebugLevel() > 3)
        std::printf(" A %d, B %d, M %d, N %d\n", m_A, m_B, m_M, m_N);
    return result;
}

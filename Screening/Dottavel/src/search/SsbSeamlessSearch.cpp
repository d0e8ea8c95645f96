// Ssb: the second search entry and the seamless search within a tolerance of one pixel, with its
// single-angle, three-screen and offset steps.
#include <Dottavel/Lattice.h>
#include <Dottavel/SeamlessSearch.h>
#include <Dottavel/Ssb.h>

#include "SearchNumerics.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The reduced angle of this thread's previous seamless search; decides how 0 degrees is built.
thread_local double lastSeamlessAngle = -1.0;

bool withinTolerance(const SeamlessTuningParameters& tuning, const SeamlessCandidate& c)
{
    return std::fabs(c.across) <= tuning.tolerance && std::fabs(c.along) <= tuning.tolerance;
}

} // namespace

int SeamlessDivisor(int seamlessDivisor)
{
    if (seamlessDivisor > 1)
        for (int d = 5; d >= 2; --d)
            if (seamlessDivisor % d == 0)
                return d;
    return 1;
}

SeamlessTuningParameters MakeSeamlessTuningParameters(double angle, double resolution, int maxSupercell,
                                                      int seamlessLength, int seamlessDivisor)
{
    using namespace SearchNumerics;
    SeamlessTuningParameters t;
    t.angle = reduce90(angle);
    t.resolution = resolution;
    int size = maxSupercell;
    if (const char* text = std::getenv("SEAMLESS_MAXSUPERCELL")) {
        const long value = std::strtol(text, nullptr, 10);
        size = (value < 30 || value > 20000) ? 512 : static_cast<int>(value);
        printC("Seamless Tuning Parameters Used: maximum size supercell for Morvilex or CV screens overruled to %d\n",
               size);
    }
    t.maxSize = size;
    t.currentMaxSize = size;
    t.seamlessLength = seamlessLength;
    t.divisor = SeamlessDivisor(seamlessDivisor);
    realOverride(std::getenv("SEAMLESS_WEIGHT_ANGLE0TO60"), t.partnerWeight);
    realOverride(std::getenv("SEAMLESS_WEIGHT_ANGLE60TO89"), t.thirdWeight);
    return t;
}

bool AdvanceSeamlessTry(SeamlessTuningParameters& tuning, double& offset)
{
    if (tuning.maxSize >= tuning.currentMaxSize) {
        tuning.currentMaxSize = tuning.growthFactor * tuning.maxSize;
    } else {
        offset = -offset;
        if (offset <= 0)
            offset -= 0.1;
    }
    return !(offset > 2.5);
}

int Find_ParSeamless_Single(const SeamlessTuningParameters& tuning, double angle, double ruling, double weight,
                            SeamlessCandidate& out)
{
    using namespace SearchNumerics;
    const double c = tuning.resolution / ruling;
    double tx = 0;
    double ty = 0;
    if (std::fabs(angle - 45) < 0.001) {
        angle = 45;
        tx = ty = ruling / std::sqrt(2.0);
    } else if (angle < 0.001) {
        angle = 0;
        tx = ruling;
    } else if (angle > 89.999) {
        angle = 90;
        ty = ruling;
    } else {
        tx = ruling * std::cos(radians(angle));
        ty = ruling * std::sin(radians(angle));
    }
    out = SeamlessCandidate{};
    double bestScore = 9999.9;
    if (!(tuning.currentMaxSize > 1))
        return -1;
    const double L = tuning.seamlessLength;
    for (int B = 1; B < tuning.currentMaxSize; ++B) {
        for (int A = 0; A <= tuning.currentMaxSize - B; ++A) {
            const double s = double(A) * A + double(B) * B;
            if (c * c > s)
                continue;
            if (tuning.divisor > 1) {
                const int g = A == 0 ? B : gcd_m(A, B);
                if (g % tuning.divisor != 0)
                    continue;
            }
            const double dir = A == 0 ? 90.0 : degrees(std::atan2(double(B), double(A)));
            const double d = std::fabs(dir - angle);
            int M = 0;
            int N = 0;
            if (d > 89.999) {
                N = roundAwayToInt(std::sqrt(s) / c);
            } else {
                const double t = std::tan(radians(d));
                const double r = std::sqrt(s / (t * t + 1)) / c;
                N = roundAwayToInt(r);
                M = roundAwayToInt(r * t);
                if (N == 0) {
                    N = M;
                    M = 0;
                }
            }
            if (N == 0)
                continue;
            const double candidateAngle = Ssb::Calculate_ScreenAngle(A, B, M, N, 90);
            const double dots = double(M) * M + double(N) * N;
            const double cell = std::sqrt(s / dots);
            const double candidateRuling = tuning.resolution / cell;
            const double ex = candidateRuling * std::cos(radians(candidateAngle)) - tx;
            const double ey = candidateRuling * std::sin(radians(candidateAngle)) - ty;
            const double error = ex * ex + ey * ey;
            if (error > 5.0 || error > bestScore)
                continue;
            const SeamlessMiss miss = seamlessMiss(A, B, M, N, candidateAngle, L);
            const double mismatch = std::sqrt(3 * miss.along * miss.along + miss.across * miss.across);
            const double score = mismatch * weight + error;
            if (score < bestScore) {
                bestScore = score;
                out = SeamlessCandidate{A, B, M, N, error, mismatch, miss.across, miss.along, score, -1.0};
            }
        }
    }
    return (out.A == 0 && out.B == 0) ? -1 : 0;
}

int Find_ParSeamless_Triple(const SeamlessTuningParameters& tuning, double ruling, SeamlessCandidate& first,
                            SeamlessCandidate& second, SeamlessCandidate& third)
{
    using namespace SearchNumerics;
    const double a = tuning.angle;
    double b = a;
    if (a > 60.0001)
        b = a - 30;
    if (a < 30.0001)
        b = a + 30;
    if (a < 0.0001)
        b = a + 60;
    if (const int r = Find_ParSeamless_Single(tuning, b - 30, ruling, tuning.partnerWeight, first); r < 0)
        return r;
    if (!withinTolerance(tuning, first))
        return -2;
    const double a1 = radians(Ssb::Calculate_ScreenAngle(first.A, first.B, first.M, first.N, 90));
    const double r1 = Ssb::Calculate_Ruling(first.A, first.B, first.M, first.N, tuning.resolution);
    if (const int r = Find_ParSeamless_Single(tuning, b, ruling, tuning.partnerWeight, second); r < 0)
        return r;
    if (!withinTolerance(tuning, second))
        return -3;
    const double a2 = radians(Ssb::Calculate_ScreenAngle(second.A, second.B, second.M, second.N, 90));
    const double r2 = Ssb::Calculate_Ruling(second.A, second.B, second.M, second.N, tuning.resolution);
    const double sx = std::cos(a1) * r1 - std::sin(a2) * r2;
    const double sy = std::cos(a2) * r2 + std::sin(a1) * r1;
    const double thirdAngle = std::fabs(sx) > 1e-10 ? Ssb::NormaliseAngle(degrees(std::atan(sy / sx)), 90) : 90.0;
    const double thirdRuling = std::sqrt(sx * sx + sy * sy);
    if (const int r = Find_ParSeamless_Single(tuning, thirdAngle, thirdRuling, tuning.thirdWeight, third); r < 0)
        return r;
    const double a3 = Ssb::Calculate_ScreenAngle(third.A, third.B, third.M, third.N, 90);
    const double r3 = Ssb::Calculate_Ruling(third.A, third.B, third.M, third.N, tuning.resolution);
    double dx = 0;
    double dy = 0;
    if (a3 < 0.0001) {
        dx = sx + std::sin(radians(a3)) * r3;
        dy = sy - std::cos(radians(a3)) * r3;
    } else {
        dx = sx - std::cos(radians(a3)) * r3;
        dy = sy - std::sin(radians(a3)) * r3;
    }
    const double moire = std::sqrt(dx * dx + dy * dy);
    third.moirePeriod = moire > 1e-10 ? 25.4 / moire : -1.0;
    return 0;
}

int Find_ParSeamless_Search(SeamlessTuningParameters& tuning, double ruling, SeamlessCandidate& out)
{
    double bestMismatch = 9999.9;
    double offset = 0;
    int result = -1;
    out = SeamlessCandidate{};
    out.across = out.along = 9999.9;
    const double a = tuning.angle;
    do {
        SeamlessCandidate first;
        SeamlessCandidate second;
        SeamlessCandidate third;
        if (Find_ParSeamless_Triple(tuning, ruling + offset, first, second, third) == 0 &&
            (third.moirePeriod < 0 || third.moirePeriod > tuning.longestMoire) && third.mismatch < bestMismatch) {
            bestMismatch = third.mismatch;
            result = withinTolerance(tuning, third) ? 0 : 1;
            if (a >= 0.001 && a < 30.0001)
                out = first;
            else if (a >= 30.0001 && a < 60.0001)
                out = second;
            else
                out = third;
            if (result == 0)
                break;
        }
    } while (AdvanceSeamlessTry(tuning, offset));
    return result;
}

int Ssb::Find_ParSeamless_PM(double angleIn, double rulingIn, double resolutionIn, int maxSupercell,
                             int seamlessLength, int seamlessDivisor)
{
    using namespace SearchNumerics;
    if (status >= kStatusAllocated)
        return SetError("Ssb::Find_ParSeamless_PM", 115, "Ssb in wrong status");
    seamless_length = seamlessLength;
    seamless_mismatch_across = seamless_mismatch_along = 0;
    moire_period = -1.0;
    const double a = reduce90(angleIn);
    const bool threeScreens = a != 0 || lastSeamlessAngle == 30 || lastSeamlessAngle == 60;
    lastSeamlessAngle = a;
    // A length of 0 or below is no seamless length: no tile is held to repeating after it.
    const bool seamless = seamlessLength > 0;
    SeamlessTuningParameters tuning = MakeSeamlessTuningParameters(
        a, resolutionIn, maxSupercell, seamless ? seamlessLength : 0, seamlessDivisor);

    SeamlessCandidate chosen;
    bool found = false;
    if (!threeScreens) {
        double offset = 0;
        double bestMismatch = 9999.9;
        do {
            SeamlessCandidate c;
            if (Find_ParSeamless_Single(tuning, a, rulingIn + offset, tuning.partnerWeight, c) == 0 &&
                withinTolerance(tuning, c) && c.mismatch < bestMismatch) {
                chosen = c;
                chosen.moirePeriod = -1.0;
                found = true;
                break;
            }
        } while (AdvanceSeamlessTry(tuning, offset));
    } else {
        found = Find_ParSeamless_Search(tuning, rulingIn, chosen) == 0;
    }
    if (!found && seamless)
        return SetError("Ssb::Find_ParSeamless_PM", 127,
                        "Screen with angle %.0f degrees and ruling %.0f lpi (at %.0f dpi) cannot be made seamless for "
                        "a length of %d pixels",
                        angleIn, rulingIn, resolutionIn, seamlessLength);
    if (!found)
        return SetError("Ssb::Find_ParSeamless_PM", 127,
                        "Screen with angle %.0f degrees and ruling %.0f lpi (at %.0f dpi) cannot be made: without a "
                        "seamless length the seamless search finds no screen within its ruling and moire limits",
                        angleIn, rulingIn, resolutionIn);
    setABMN(chosen.A, chosen.B, chosen.M, chosen.N);
    seamless_mismatch_across = chosen.across;
    seamless_mismatch_along = chosen.along;
    moire_period = chosen.moirePeriod;
    resolution = resolutionIn;
    calculateShifts();
    Calculate_Ruling();
    Calculate_ScreenAngle();
    status = kStatusReleased;
    return 0;
}

int Ssb::FindScreenParametersPM(double angleIn, int anglePeriod, double rulingIn, double resolutionIn, int accuracy,
                                int fillMethod, int tileKind, int seamlessLength, int maxSupercell, int maxDots,
                                int seamlessDivisor, int* swapSamples, int* swapChainDirection, int* midAngle)
{
    constexpr const char* where = "Ssb::FindScreenParametersPM";
    seamless_length = seamlessLength;
    seamless_mismatch_across = seamless_mismatch_along = 0;
    moire_period = -1.0;
    if (const int refused = CheckSearchRequest(where, angleIn, rulingIn, resolutionIn))
        return refused;
    if (static_cast<unsigned>(accuracy) > 10u)
        return SetError(where, 101, "Invalid accuracy (0..10)");
    if (const int refused = CheckDotPeriod(where, rulingIn, resolutionIn))
        return refused;
    if (maxDots < 0)
        return SetError(where, 105, "Invalid maxnrdots");
    double asked = 0;
    const double a = NormaliseAngle90(angleIn, asked);
    const int mid = (a > 30.00000001 && a < 60.0000001) ? 1 : 0;
    const double reference = ((anglePeriod == 90 && a < 0.001) || mid != 0) ? a + 90 : asked;
    if (accuracy == 0 || accuracy == 3)
        ClassicOrIrrational(a, rulingIn, resolutionIn, maxSupercell, maxDots);
    else if (accuracy == 10)
        Find_ParSeamless_PM(a, rulingIn, resolutionIn, maxSupercell, seamlessLength, seamlessDivisor);
    else
        return SetError(where, 101, "Invalid accuracy parameter (0..9)");
    if (InError())
        return AppendError(where, 0, "Error in accuracy handler");
    const SeamlessRequest seamless{accuracy == 10 && seamlessLength > 0, seamlessLength, false};
    if (const int missed = CheckFoundScreen(where, angleIn, a, rulingIn, resolutionIn, seamless))
        return missed;
    return FinishSearch(where, fillMethod, tileKind, maxSupercell, 0, reference, true, mid, swapSamples,
                        swapChainDirection, midAngle);
}

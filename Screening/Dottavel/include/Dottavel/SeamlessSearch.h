// The steps of the seamless parameter search that demands a screen repeating within a tolerance
// after a length in pixels (a sleeve circumference): one angle, the three screens of a set, and
// the search over ruling offsets and a grown supercell limit around them.
#pragma once

#include <Dottavel/Dottavel_export.h>

// The settings of one seamless search, built for the duration of the call.
struct SeamlessTuningParameters {
    double angle = 0;               // requested angle in [0, 90)
    double resolution = 0;          // dpi
    double maxSize = 0;             // supercell limit on A + B
    double growthFactor = 2.0;      // the limit grows once by this factor
    double currentMaxSize = 0;      // the limit of the running step
    double seamlessLength = 0;      // pixels
    double tolerance = 1.0;         // pixels, across and along
    double longestMoire = 1000.0;   // mm; a residual moiré above it is tolerated
    int divisor = 1;                // gcd(A, B) must be a multiple of it
    double partnerWeight = 0.05;    // weight of the mismatch for the partner screens
    double thirdWeight = 0.005;     // the same for the third screen of a set
};

// One single-angle result.
struct SeamlessCandidate {
    int A = 0;
    int B = 0;
    int M = 0;
    int N = 0;
    double error = 0;        // squared distance of ruling vectors (lpi^2)
    double mismatch = 0;     // sqrt(3 along^2 + across^2)
    double across = 0;       // pixels
    double along = 0;        // pixels, the length already subtracted
    double score = 0;        // mismatch * weight + error
    double moirePeriod = -1.0; // mm; -1 when none
};

// The divisor of gcd(A, B): the largest of 5, 4, 3, 2 dividing seamlessDivisor when that is above
// 1, else 1.
DOTTAVEL_EXPORT int SeamlessDivisor(int seamlessDivisor);

// The parameters of a search: the environment may replace the maximum size
// (SEAMLESS_MAXSUPERCELL, 512 outside 30..20000) and the two weights.
DOTTAVEL_EXPORT SeamlessTuningParameters MakeSeamlessTuningParameters(double angle, double resolution,
                                                                      int maxSupercell, int seamlessLength,
                                                                      int seamlessDivisor);

// 0 found, -1 none.
DOTTAVEL_EXPORT int Find_ParSeamless_Single(const SeamlessTuningParameters& tuning, double angle, double ruling,
                                            double weight, SeamlessCandidate& out);
// 0; -1 a search found nothing; -2 / -3 the first / second partner is out of tolerance.
DOTTAVEL_EXPORT int Find_ParSeamless_Triple(const SeamlessTuningParameters& tuning, double ruling,
                                            SeamlessCandidate& first, SeamlessCandidate& second,
                                            SeamlessCandidate& third);
// 0 within tolerance, 1 found but out of tolerance, -1 nothing found. Grows the current maximum
// size of tuning.
DOTTAVEL_EXPORT int Find_ParSeamless_Search(SeamlessTuningParameters& tuning, double ruling, SeamlessCandidate& out);

// The ruling offsets and the growth of the supercell limit between two tries: false when the
// offsets are used up.
DOTTAVEL_EXPORT bool AdvanceSeamlessTry(SeamlessTuningParameters& tuning, double& offset);

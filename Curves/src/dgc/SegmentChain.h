// Chains of cubic segments (_dgc_tcurve_segment): built from segment arrays, evaluated, freed.
#pragma once

#include <Sarnith/SarnithTypes.h>
#include <Sarnith/Sarnith_export.h>

#include <vector>

namespace Sarnith {

// One heap node per record (Xb, Xe, a, b, c, d), linked in array order; null when count < 1 or
// out of memory (nothing is left allocated then).
SARNITH_EXPORT _dgc_tcurve_segment* MakeSegmentChain(const double* records, int count);
// MakeSegmentChain with its nodes taken first from *spare, a chain of nodes no longer in use
// (what is left of it stays in *spare); null when count < 1 or out of memory.
SARNITH_EXPORT _dgc_tcurve_segment* RefillSegmentChain(_dgc_tcurve_segment** spare, const double* records, int count);
// The same chain in one heap block (released with FreeSegmentChain(chain, true)).
SARNITH_EXPORT _dgc_tcurve_segment* MakeSegmentBlock(const double* records, int count);
SARNITH_EXPORT int CountSegments(const _dgc_tcurve_segment* chain);
// Releases node by node, or as one block when the chain was read as one allocation.
SARNITH_EXPORT void FreeSegmentChain(_dgc_tcurve_segment* chain, bool oneBlock);
// A new copy of the chain in a coordinate system running 0..scale on both axes (the exact copy
// for a scale of 100); null when out of memory.
SARNITH_EXPORT _dgc_tcurve_segment* CopySegmentChain(const _dgc_tcurve_segment* chain, double scale);
// Value of the first segment whose end input is at least x (x clamped to 0..100); false when
// no segment qualifies.
SARNITH_EXPORT bool EvaluateSegmentChain(const _dgc_tcurve_segment* chain, double x, double* value);
// EvaluateSegmentChain over a run of inputs. The first segment ending at or after x never moves
// back as x grows, so inputs that do not decrease resume where the last one stopped and a
// whole table costs one walk of the chain; a smaller input or another chain starts again
// from the head. The answers are EvaluateSegmentChain's.
class SARNITH_EXPORT SegmentChainWalker {
public:
    bool Evaluate(const _dgc_tcurve_segment* chain, double x, double* value);

private:
    const _dgc_tcurve_segment* mHead = nullptr;
    const _dgc_tcurve_segment* mAt = nullptr;
    double mLast = 0.0;
};
// A copy of a chain in arrays for single queries: the segment that EvaluateSegmentChain takes
// is found by bisection, and the first segment whose end value reaches an output likewise. It
// is made on first use and made again when the chain it was made from is no longer the one
// asked (another head, count or first segment); Forget drops it when the chain is released.
class SARNITH_EXPORT SegmentChainIndex {
public:
    // EvaluateSegmentChain(chain, x, value).
    bool Evaluate(const _dgc_tcurve_segment* chain, int count, double x, double* value);
    // The first segment with Xb >= 100 or with its value at Xe at least y, as the inverse of a
    // compensation chain walks for it: its position (-1 for none, then last is the chain's last
    // segment) and whether Xb >= 100 stopped the walk. The segments handed out are copies, valid
    // until the index is next used.
    int FindInverse(const _dgc_tcurve_segment* chain, int count, double y, bool* pastEnd,
                    const _dgc_tcurve_segment** segment, const _dgc_tcurve_segment** last);
    void Forget() { head = nullptr; }

private:
    bool Current(const _dgc_tcurve_segment* chain, int count);
    const _dgc_tcurve_segment* head = nullptr;
    int nodes = 0;
    _dgc_tcurve_segment first{};
    // Copies of the segments: nothing here points into a chain that may have been released.
    std::vector<_dgc_tcurve_segment> segments;
    // Running maxima of Xe and of the end values (NaN counts as nothing reached), and the first
    // position with Xb >= 100.
    std::vector<double> reach;
    std::vector<double> endReach;
    int pastEndAt = -1;
};

// Releases a chain handed out by GetCompensationCurve; null is accepted.
SARNITH_EXPORT void FreeCompensationCurveSegments(_dgc_tcurve_segment* chain);

} // namespace Sarnith

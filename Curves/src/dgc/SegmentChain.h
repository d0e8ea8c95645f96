// Chains of cubic segments (_dgc_tcurve_segment): built from segment arrays, evaluated, freed.
#pragma once

#include <Sarnith/SarnithTypes.h>
#include <Sarnith/Sarnith_export.h>

namespace Sarnith {

// One heap node per record (Xb, Xe, a, b, c, d), linked in array order; null when count < 1 or
// out of memory (nothing is left allocated then).
SARNITH_EXPORT _dgc_tcurve_segment* MakeSegmentChain(const double* records, int count);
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
// Releases a chain handed out by GetCompensationCurve; null is accepted.
SARNITH_EXPORT void FreeCompensationCurveSegments(_dgc_tcurve_segment* chain);

} // namespace Sarnith

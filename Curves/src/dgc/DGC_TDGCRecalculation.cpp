// DGC curve recalculation: compensation and dot gain segments, tables, evaluation on chains.
#include "dgc/DGC_TDGC.h"

#include "Log.h"
#include "dgc/CurveComposition.h"
#include "dgc/SegmentChain.h"
#include "dgc/ThreadKept.h"

#include <Sarnith/Resource.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace Sarnith {

namespace {

void LogRecalculationStep(const char* text)
{
    LogMessage(LOG_DEBUG, SARNITH_SEVERITY_INFO, text);
}

// The inputs of table entry i of n: evenly spaced over 0..100; a one-entry table holds input 0.
double TableInput(int i, int n)
{
    return n > 1 ? i * (100.0 / (n - 1)) : 0.0;
}

// The extended points of an optimised curve in percent, mirrored into the other orientation.
struct ExtendedPoints {
    std::vector<double> x, y;
    explicit ExtendedPoints(const DGC_TOptimizedCurve& curve)
        : x(curve.GetNrOfExtendedPoints()), y(curve.GetNrOfExtendedPoints())
    {
        curve.GetExtendedPoints(x.data(), y.data());
    }
    int count() const { return static_cast<int>(x.size()); }
};

// The value of the first segment from at on whose end input is at least x (0 <= x <= 100); at
// stays there for the next, larger input. False when no segment qualifies.
inline bool WalkTo(const _dgc_tcurve_segment*& at, double x, double* value)
{
    while (at != nullptr && !(at->Xe >= x))
        at = at->next;
    if (at == nullptr)
        return false;
    *value = ((at->a * x + at->b) * x + at->c) * x + at->d;
    return true;
}

// Lets the compensation fit serve the dot gain curve for the length of one recalculation.
class PlainFitScope {
public:
    PlainFitScope(bool& keep, std::unique_ptr<DGC_TOptimizedCurve>& fit, bool wanted) : mKeep(keep), mFit(fit)
    {
        mKeep = wanted;
        mFit.reset();
    }
    ~PlainFitScope()
    {
        mKeep = false;
        mFit.reset();
    }
    PlainFitScope(const PlainFitScope&) = delete;
    PlainFitScope& operator=(const PlainFitScope&) = delete;

private:
    bool& mKeep;
    std::unique_ptr<DGC_TOptimizedCurve>& mFit;
};

} // namespace

void DGC_TDGC::KeepAsPlainFit(std::unique_ptr<DGC_TOptimizedCurve> curve)
{
    if (!KeepPlainFit || !curve || !curve->FittedAsPlain())
        return;
    curve->TakePlainParameters();
    PlainFit = std::move(curve);
}

int DGC_TDGC::Recalculate()
{
    const PlainFitScope plainFit(KeepPlainFit, PlainFit, Optimize != 0 && NrOfDotGainValues != 0);
    try {
        if (CalculateCompensationSegments() < 0) {
            LogError("Calculation of the compensation spline curves failed");
            LogError("Update of dgc curve failed");
            return -1;
        }
        if (CalculateCompensationValues() < 0) {
            LogError("Calculation of the compensation values failed");
            LogError("Update of dgc curve failed");
            return -1;
        }
        if (NrOfDotGainValues != 0) {
            if (CalculateDotGainSegments() < 0) {
                LogError("Calculation of the dot gain spline curves failed");
                LogError("Update of the dot gain curve failed");
                return -1;
            }
            // The optimised dot gain curve came with the segments; the old algorithm reads
            // segments only, and a later switch of algorithm makes the curve anew.
            if (Optimize == 0)
                DotGainCurve.reset();
            if (CalculateDotGainValues() < 0) {
                LogError("Calculation of the dot gain values failed");
                LogError("Update of the dot gain curve failed");
                return -1;
            }
        }
    } catch (const std::bad_alloc&) {
        LogError("Memory allocation failed");
        LogError("Update of dgc curve failed");
        return -1;
    }
    return 0;
}

int DGC_TDGC::CalculateCompensationSegments()
{
    ReleaseSegments();
    DGC_TDGC* reference = nullptr;
    if (ReferenceResource)
        reference = dynamic_cast<DGC_TDGC*>(ReferenceResource->GetCurve());
    if (!Reference.empty() && reference == nullptr) {
        LogError("The reference dgc with name \"" + Reference + "\" was not loaded");
        status = -51;
        return -51;
    }
    Segments =
        reference != nullptr ? MakeReferencedCompensationSegments(*reference) : MakeCompensationSegments();
    if (Segments == nullptr)
        return -1;
    SegmentsInOneBlock = true;
    NrOfSegments = LastChainLength;
    return 0;
}

_dgc_tcurve_segment* DGC_TDGC::ChainOf(DGC_TCurve& curve, bool oneBlock)
{
    if (curve.IterationLimitReached()) {
        LogError("The curve fit did not settle within its iteration bound");
        status = -1;
        return nullptr;
    }
    // The records go through a buffer the thread keeps: a fresh block for each chain can make
    // the heap give memory back to the system and fetch it again at every recalculation.
    std::vector<double>& records = ThreadKept<std::vector<double>, struct ChainRecordsTag>();
    const int count = curve.GetSegmentCount();
    records.resize(6 * static_cast<std::size_t>(std::max(count, 1)));
    curve.WriteSegments(records.data());
    // Both file forms store no end for the last segment of the compensation chain: it ends at
    // 100. A fit whose points stop short of 100 (pairs outside the tone range) is kept so, so that
    // the record evaluates as the file written from it does.
    if (oneBlock && count > 0 && !(records[6 * static_cast<std::size_t>(count - 1) + 1] >= 100.0))
        records[6 * static_cast<std::size_t>(count - 1) + 1] = 100.0;
    LastChainLength = count;
    return oneBlock ? MakeSegmentBlock(records.data(), count)
                    : RefillSegmentChain(&SpareDotGainNodes, records.data(), count);
}

_dgc_tcurve_segment* DGC_TDGC::MakeCompensationSegments()
{
    const double* x = MeasuredX.data();
    const double* y = MeasuredY.data();
    const int n = NrOfMeasuredValues;
    if (Optimize == 0) {
        LogRecalculationStep("Start calculating curve segments for compensation curve (old algo)...");
        DGC_TCurve curve(y, x, n, SmoothingFactor);
        curve.ApplyLimits(MinValue, MaxValue, Keep0Range, Keep0, Keep100);
        return ChainOf(curve);
    }
    LogRecalculationStep("Start calculating curve segments for optimized compensation curve (new algo)...");
    auto curve = std::make_unique<DGC_TOptimizedCurve>(y, x, n, SmoothingFactor, BumpLeft, LeftDerivativeValue,
                                                       LeftBumpRange, MinValue, MaxValue, Keep0Range, Keep0,
                                                       Keep100);
    _dgc_tcurve_segment* chain = ChainOf(*curve);
    LeftDerivativeValue = curve->GetLeftDerivativeValue();
    curve->CopyBumpParams(BumpParams);
    KeepAsPlainFit(std::move(curve));
    return chain;
}

_dgc_tcurve_segment* DGC_TDGC::MakeReferencedCompensationSegments(DGC_TDGC& reference)
{
    const double* x = MeasuredX.data();
    const double* y = MeasuredY.data();
    const int n = NrOfMeasuredValues;
    const double* rx = reference.MeasuredX.data();
    const double* ry = reference.MeasuredY.data();
    const int rn = reference.NrOfMeasuredValues;
    const double rs = reference.SmoothingFactor;

    if (Optimize == 0) {
        LogRecalculationStep("Start calculating curve segments for compensation curve (old algo)...");
        DGC_TCurve a(y, x, n, SmoothingFactor);
        std::unique_ptr<DGC_TCurve> b;
        if (reference.Optimize == 0) {
            LogRecalculationStep("Start calculating curve segments for the reference curve (old algo)...");
            b = std::make_unique<DGC_TCurve>(rx, ry, rn, rs);
        } else {
            // The run of blanks is part of the message as the log readers know it.
            LogRecalculationStep("Start calculating curve segments for the reference curve (old algo),"
                                 "                                    "
                                 "using extended points of new algo...");
            DGC_TOptimizedCurve r(ry, rx, rn, rs);
            const ExtendedPoints e(r);
            b = std::make_unique<DGC_TCurve>(e.y.data(), e.x.data(), e.count(), 0.0);
        }
        LogRecalculationStep("Combine reference and compensation curve (old algo)... ");
        std::unique_ptr<DGC_TCurve> c(ComposeCurves(a, *b));
        if (!c)
            return nullptr;
        c->ApplyLimits(MinValue, MaxValue, Keep0Range, Keep0, Keep100);
        if (a.IterationLimitReached() || b->IterationLimitReached())
            return ChainOf(a.IterationLimitReached() ? a : *b);
        return ChainOf(*c);
    }

    LogRecalculationStep("Start calculating curve segments for optimzed compensation curve (new algo)...");
    auto plain = std::make_unique<DGC_TOptimizedCurve>(y, x, n, SmoothingFactor);
    DGC_TOptimizedCurve& a = *plain;
    std::unique_ptr<DGC_TOptimizedCurve> c;
    if (reference.Optimize == 0) {
        LogRecalculationStep("Start calculating curve segments for the reference curve (old algo)...");
        DGC_TCurve b(rx, ry, rn, rs);
        LogRecalculationStep("Combine reference (old algo) and optimized compensation curve (new algo)...");
        c = std::make_unique<DGC_TOptimizedCurve>(a, b, BumpLeft, LeftDerivativeValue, LeftBumpRange,
                                                  MinValue, MaxValue, Keep0Range, Keep0, Keep100);
        if (b.IterationLimitReached())
            return ChainOf(b);
    } else {
        LogRecalculationStep(
            "Start calculating curve segments for the optimized reference curve (new algo)...");
        DGC_TOptimizedCurve b(ry, rx, rn, rs);
        LogRecalculationStep(
            "Combine optimized reference (new algo) and optimized compensation curve (new algo)...");
        c = std::make_unique<DGC_TOptimizedCurve>(a, b, BumpLeft, LeftDerivativeValue, LeftBumpRange,
                                                  MinValue, MaxValue, Keep0Range, Keep0, Keep100);
        if (b.IterationLimitReached())
            return ChainOf(b);
    }
    if (a.IterationLimitReached())
        return ChainOf(a);
    _dgc_tcurve_segment* chain = ChainOf(*c);
    LeftDerivativeValue = c->GetLeftDerivativeValue();
    c->CopyBumpParams(BumpParams);
    KeepAsPlainFit(std::move(plain));
    return chain;
}

int DGC_TDGC::CalculateCompensationValues()
{
    if (CompensationValsFlag == externalData)
        return 0;
    const int n = NrOfCompensationValues;
    if (n <= 0) {
        CompensationValues.clear();
        return 0;
    }
    try {
        CompensationValues.resize(n);
    } catch (const std::bad_alloc&) {
        LogError("Memory allocation failed");
        return -1;
    }
    if (Segments == nullptr) {
        // The recalculation runs before the first entry, not from inside it: one that fails
        // after making the compensation chain (at the dot gain fit) keeps the chain, and every
        // entry is read from it, as for the record read back from a file written now.
        Recalculate();
        SegmentChainWalker walker;
        for (int i = 0; i < n; ++i)
            CompensationValues[i] = CompensationValueAt(TableInput(i, n), &walker);
        return 0;
    }
    // CompensationValueAt for every entry, with the chain walked once over the rising inputs.
    const _dgc_tcurve_segment* at = Segments;
    for (int i = 0; i < n; ++i) {
        const double x = TableInput(i, n);
        status = 0;
        double value = -1.0;
        if (x >= 100.0) {
            value = Keep100 > 0 ? 100.0 : MaxValue;
        } else if (!WalkTo(at, x, &value)) {
            status = -20;
            value = -1.0;
        }
        CompensationValues[i] = value;
    }
    return 0;
}

int DGC_TDGC::CalculateDotGainSegments()
{
    // The nodes of the chain being replaced are refilled instead of freed and allocated again.
    _dgc_tcurve_segment* released = DotGainSegments;
    DotGainSegments = nullptr;
    ReleaseDotGainSegments();
    SpareDotGainNodes = released;
    DotGainSegments = MakeDotGainSegments();
    FreeSegmentChain(SpareDotGainNodes, false);
    SpareDotGainNodes = nullptr;
    if (DotGainSegments == nullptr)
        return -1;
    NrOfDotGainSegments = LastChainLength;
    return 0;
}

_dgc_tcurve_segment* DGC_TDGC::MakeDotGainSegments()
{
    const double* x = MeasuredX.data();
    const double* y = MeasuredY.data();
    const int n = NrOfMeasuredValues;
    if (Optimize == 0) {
        LogRecalculationStep("Start calculating curve segments for the DOT GAIN curve (old algo)...");
        DGC_TCurve curve(x, y, n, SmoothingFactor);
        return ChainOf(curve, false);
    }
    LogRecalculationStep("Start calculating curve segments for the optimized DOT GAIN curve (new algo)...");
    // The compensation's plain fit of the same pairs, when this recalculation made one.
    std::unique_ptr<DGC_TOptimizedCurve> r = std::move(PlainFit);
    if (!r)
        r = std::make_unique<DGC_TOptimizedCurve>(y, x, n, SmoothingFactor);
    if (r->IterationLimitReached())
        return ChainOf(*r, false);
    const ExtendedPoints e(*r);
    // Only the segments of this curve are read.
    DGC_TOptimizedCurve curve(e.y.data(), e.x.data(), e.count(), 0.0, false);
    _dgc_tcurve_segment* chain = ChainOf(curve, false);
    // The dot gain values are read from this curve.
    if (chain != nullptr)
        DotGainCurve = std::move(r);
    return chain;
}

int DGC_TDGC::CalculateDotGainValues()
{
    const int n = NrOfDotGainValues;
    if (n <= 0) {
        DotGainValues.clear();
        return 0;
    }
    try {
        DotGainValues.resize(n);
    } catch (const std::bad_alloc&) {
        LogError("Memory allocation failed");
        return -1;
    }
    if (Optimize != 0) {
        // DotGainValueAt for every entry, the optimised curve inverted over the whole run.
        if (!DotGainCurve) {
            DotGainCurve = std::make_unique<DGC_TOptimizedCurve>(MeasuredY.data(), MeasuredX.data(),
                                                                 NrOfMeasuredValues, SmoothingFactor);
        }
        std::vector<double> inputs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            inputs[i] = TableInput(i, n) / 100.0;
        DotGainCurve->GetInverseValues(n, inputs.data(), DotGainValues.data());
        for (double& value : DotGainValues) {
            value *= 100.0;
            if (value < -0.0001)
                value = 0.0;
            else if (value > 100.0001)
                value = 100.0;
        }
        return 0;
    }
    if (DotGainSegments != nullptr) {
        // DotGainValueAt for every entry, with the chain walked once over the rising inputs.
        const _dgc_tcurve_segment* at = DotGainSegments;
        for (int i = 0; i < n; ++i) {
            status = 0;
            double value = -1.0;
            if (!WalkTo(at, TableInput(i, n), &value)) {
                status = -20;
                value = -1.0;
            }
            DotGainValues[i] = value;
        }
        return 0;
    }
    SegmentChainWalker walker;
    for (int i = 0; i < n; ++i)
        DotGainValues[i] = DotGainValueAt(TableInput(i, n), &walker);
    return 0;
}

double DGC_TDGC::CompensationValueAt(double x, SegmentChainWalker* walker)
{
    status = 0;
    if (Segments == nullptr) {
        if (Recalculate() < 0)
            return -1.0;
        if (Segments == nullptr) {
            status = -21;
            return -1.0;
        }
    }
    if (x >= 100.0)
        return Keep100 > 0 ? 100.0 : MaxValue;
    return EvaluateSegments(Segments, x, walker);
}

double DGC_TDGC::EvaluateSegments(const _dgc_tcurve_segment* chain, double x, SegmentChainWalker* walker)
{
    double value = -1.0;
    bool found;
    if (walker != nullptr)
        found = walker->Evaluate(chain, x, &value);
    else if (chain == Segments)
        found = CompensationIndex.Evaluate(chain, NrOfSegments, x, &value);
    else if (chain == DotGainSegments)
        found = DotGainIndex.Evaluate(chain, NrOfDotGainSegments, x, &value);
    else
        found = EvaluateSegmentChain(chain, x, &value);
    if (!found) {
        status = -20;
        return -1.0;
    }
    return value;
}

} // namespace Sarnith

// Inversion by a stepping search that halves its step at every crossing.
#include "InvertedTransferFunction.h"

#include <cmath>
#include <utility>

namespace Calibration {

InvertedTransferFunction::InvertedTransferFunction(
    std::shared_ptr<const Screening::TransferFunction> function_, double lowerBound_, double upperBound_)
    : function(std::move(function_)), lowerBound(lowerBound_), upperBound(upperBound_)
{
}

double InvertedTransferFunction::evaluate(double y) const
{
    if (busy.test_and_set(std::memory_order_acquire))
        return Search(y, nullptr);
    struct Release {
        std::atomic_flag& flag;
        ~Release() { flag.clear(std::memory_order_release); }
    } release{busy};
    const unsigned long now = function->revision();
    if (steps.size == 0 || now != stepsRevision) {
        steps.clear();
        fLower = function->evaluate(lowerBound);
        fUpper = function->evaluate(upperBound);
        stepsRevision = now;
        Remember(&steps, lowerBound + (upperBound - lowerBound) * 0.5);
    }
    double x;
    if (Replay(y, &x))
        return x;
    return Search(y, &steps);
}

bool InvertedTransferFunction::Replay(double y, double* x) const
{
    if (std::fabs(fLower - y) <= tolerance || fLower > y) {
        *x = lowerBound;
        return true;
    }
    if (std::fabs(fUpper - y) <= tolerance || y > fUpper) {
        *x = upperBound;
        return true;
    }
    for (int at = 0;;) {
        const Step& s = steps[at];
        const double d = s.fx - y;
        if (std::fabs(d) <= tolerance) {
            *x = s.x;
            return true;
        }
        // Where the search ends without coming within the tolerance, its answer is the best
        // input of its way, which only the search itself follows.
        if (s.more != 1)
            return false;
        at = s.next[d > 0.0 ? 0 : 1];
        if (at < 0)
            return false;
    }
}

int InvertedTransferFunction::Remember(Record* record, double x) const
{
    if (record->size >= maximumRemembered)
        return -1;
    if (record->size % Record::chunk == 0)
        record->chunks.emplace_back(new Step[Record::chunk]);
    const double fx = function->evaluate(x);
    (*record)[record->size] = Step{x, fx, {-1, -1}, -1};
    return record->size++;
}

// Without a record every value is evaluated; with one, the values of the states reached before
// are taken from it. The states and the answer are the same either way.
double InvertedTransferFunction::Search(double y, Record* record) const
{
    const double lo = lowerBound;
    const double hi = upperBound;
    double fLo = record ? fLower : function->evaluate(lo);
    if (std::fabs(fLo - y) <= tolerance || fLo > y)
        return lo;
    double fHi = record ? fUpper : function->evaluate(hi);
    if (std::fabs(fHi - y) <= tolerance || y > fHi)
        return hi;
    // The search starts in the middle of the range and stays inside it: the wrapped functions
    // (power pieces in particular) mean nothing outside.
    double x = lo + (hi - lo) * 0.5;
    double step = (hi - lo) / 10.0;
    int at = record ? 0 : -1;
    double d = (record ? (*record)[0].fx : function->evaluate(x)) - y;
    if (std::fabs(d) <= tolerance)
        return x;
    double best = x;
    double bestDistance = std::fabs(d);
    for (int steps = 0;; ++steps) {
        const bool more = step > minimumStep && steps < maximumSteps;
        if (at >= 0)
            (*record)[at].more = more ? 1 : 0;
        if (!more)
            break;
        const int side = d > 0.0 ? 0 : 1;
        if (d > 0.0) {
            x -= step;
            if (x <= lo) {
                x = lo;
                step *= 0.5;
            }
        } else {
            x += step;
            if (x >= hi) {
                x = hi;
                step *= 0.5;
            }
        }
        double fx;
        if (at >= 0) {
            int next = (*record)[at].next[side];
            if (next < 0) {
                next = Remember(record, x);
                if (next >= 0)
                    (*record)[at].next[side] = next;
            }
            at = next;
            fx = at >= 0 ? (*record)[at].fx : function->evaluate(x);
        } else {
            fx = function->evaluate(x);
        }
        double nextD = fx - y;
        if (nextD * d < 0.0)
            step *= 0.5;
        d = nextD;
        if (std::fabs(d) < bestDistance) {
            best = x;
            bestDistance = std::fabs(d);
        }
        if (std::fabs(d) <= tolerance)
            return x;
    }
    return best;
}

bool InvertedTransferFunction::isEqual(const Screening::TransferFunction& other) const
{
    auto* o = dynamic_cast<const InvertedTransferFunction*>(&other);
    return o && o->lowerBound == lowerBound && o->upperBound == upperBound && function->isEqual(*o->function);
}

} // namespace Calibration

// Inversion by a stepping search that halves its step at every crossing.
#include "InvertedTransferFunction.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Calibration {

InvertedTransferFunction::InvertedTransferFunction(
    std::shared_ptr<const Screening::TransferFunction> function_, double lowerBound_, double upperBound_)
    : function(std::move(function_)), lowerBound(lowerBound_), upperBound(upperBound_),
      lastAnswer(answers.end())
{
}

namespace {

// The distance an output keeps from every bound of an interval of outputs: far above the
// rounding of a subtraction of values of this size, far below the tolerance.
inline double Margin(double v)
{
    return 1e-9 * (1.0 + std::fabs(v));
}

// One step of the search: down while the value lies above the output, up while below; at an
// end of the range the search stops there and halves its step.
inline void StepToward(double d, double lo, double hi, double& x, double& step)
{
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
}

} // namespace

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
        answers.clear();
        lastAnswer = answers.end();
        way.clear();
        fLower = function->evaluate(lowerBound);
        fUpper = function->evaluate(upperBound);
        stepsRevision = now;
        Remember(&steps, lowerBound + (upperBound - lowerBound) * 0.5);
    }
    double x;
    if (Recall(y, &x))
        return x;
    if (!(std::isfinite(y) && std::isfinite(fLower) && std::isfinite(fUpper)))
        return Search(y, &steps);
    return Resume(y);
}

bool InvertedTransferFunction::Recall(double y, double* x) const
{
    if (answers.empty())
        return false;
    auto holds = [y](Answers::const_iterator a) { return a->first < y && y < a->second.upper; };
    // The interval with the largest lower bound below y is the only one that can hold y; beside
    // the last answer it is found without a search.
    Answers::const_iterator at = lastAnswer;
    if (at == answers.end()) {
        at = answers.lower_bound(y);
        if (at == answers.begin())
            return false;
        --at;
    } else if (at->first < y) {
        // The last answer's interval, the next one or one further on. (The last interval is
        // known without a step: stepping past it climbs the whole tree.)
        const Answers::const_iterator highest = std::prev(answers.end());
        for (int moves = 0;; ++moves) {
            if (at == highest)
                break;
            const auto next = std::next(at);
            if (!(next->first < y))
                break;
            if (moves == 2) {
                at = std::prev(answers.lower_bound(y));
                break;
            }
            at = next;
        }
    } else {
        if (at == answers.begin())
            return false;
        --at;
        if (!(at->first < y)) {
            at = answers.lower_bound(y);
            if (at == answers.begin())
                return false;
            --at;
        }
    }
    if (!holds(at))
        return false;
    lastAnswer = at;
    *x = at->second.x;
    return true;
}

// Search with the record, from the deepest state of the last way that y also reaches. The
// states of a way, and so its answer, depend on y only through the side each value falls on;
// every state keeps the interval of outputs that reach it (each bound with its margin), and
// these intervals shrink along the way.
double InvertedTransferFunction::Resume(double y) const
{
    const double lo = lowerBound;
    const double hi = upperBound;
    if (std::fabs(fLower - y) <= tolerance || fLower > y)
        return lo;
    if (std::fabs(fUpper - y) <= tolerance || y > fUpper)
        return hi;
    std::size_t depth = way.size();
    while (depth > 0 && !(way[depth - 1].lower < y && y < way[depth - 1].upper))
        --depth;
    way.resize(depth);
    if (depth == 0) {
        // The first state: the middle of the range, reached by the outputs the ends do not answer.
        way.push_back(WayState{0, 0, lo + (hi - lo) * 0.5, (hi - lo) / 10.0, steps[0].fx, 0.0,
                               fLower + tolerance + Margin(fLower), fUpper - tolerance - Margin(fUpper)});
    }
    const WayState from = way.back();
    int at = from.at;
    double x = from.x;
    double step = from.step;
    double fx = from.fx;
    double lower = from.lower;
    double upper = from.upper;
    // Whether the states reached are added to the way (values that are not finite bound nothing).
    bool tracked = true;
    double d = fx - y;
    // The step halves on arrival when the value crossed y; the product with the value before
    // can only round to zero where y is within the tolerance and the search ends here.
    if (d * from.before < 0.0)
        step *= 0.5;
    for (int count = from.steps;; ++count) {
        if (std::fabs(d) <= tolerance) {
            const double m = Margin(fx);
            const double l = std::max(lower, fx - tolerance + m);
            const double u = std::min(upper, fx + tolerance - m);
            if (tracked && l < u && static_cast<int>(answers.size()) < maximumRemembered) {
                // A rising run adds each answer after the one before.
                const auto hint = lastAnswer == answers.end() || lastAnswer == std::prev(answers.end())
                                      ? answers.end()
                                      : std::next(lastAnswer);
                lastAnswer = answers.emplace_hint(hint, l, Answer{u, x});
            }
            return x;
        }
        const bool more = step > minimumStep && count < maximumSteps;
        if (at >= 0)
            steps[at].more = more ? 1 : 0;
        if (!more)
            break;
        const int side = d > 0.0 ? 0 : 1;
        if (!std::isfinite(fx))
            tracked = false;
        else if (d > 0.0)
            upper = std::min(upper, fx - tolerance - Margin(fx));
        else
            lower = std::max(lower, fx + tolerance + Margin(fx));
        StepToward(d, lo, hi, x, step);
        if (at >= 0) {
            int next = steps[at].next[side];
            if (next < 0) {
                next = Remember(&steps, x);
                if (next >= 0)
                    steps[at].next[side] = next;
            }
            at = next;
            fx = at >= 0 ? steps[at].fx : function->evaluate(x);
        } else {
            fx = function->evaluate(x);
        }
        if (at < 0)
            tracked = false;
        if (tracked)
            way.push_back(WayState{at, count + 1, x, step, fx, d > 0.0 ? 1.0 : -1.0, lower, upper});
        const double nextD = fx - y;
        if (nextD * d < 0.0)
            step *= 0.5;
        d = nextD;
    }
    // A search that ends without coming within the tolerance answers the best input of its whole
    // way, which the search from the start follows.
    return Search(y, &steps);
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
        StepToward(d, lo, hi, x, step);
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

// The numeric inverse of a non-decreasing function over an input range.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "TransferFunction.h"

namespace Calibration {

class InvertedTransferFunction : public Screening::TransferFunction {
public:
    InvertedTransferFunction(std::shared_ptr<const Screening::TransferFunction> function, double lowerBound,
                             double upperBound);

    // The input in [lowerBound, upperBound] whose output is within tolerance of y; the range ends
    // for outputs beyond the range's outputs.
    double evaluate(double y) const override;
    // Same class, same range and an equal wrapped function.
    bool isEqual(const Screening::TransferFunction& other) const override;
    unsigned long revision() const override { return function->revision(); }

    static constexpr double tolerance = 0.0001;
    static constexpr double minimumStep = 0.000001;
    // Steps the search may take; the best input so far is the answer after that.
    static constexpr int maximumSteps = 10000;
    // Search states remembered (Steps); a full record searches on without remembering. The
    // answers remembered are bounded alike.
    static constexpr int maximumRemembered = 1 << 15;

private:
    // The search is the same for every output up to the side of it each evaluation falls on: its
    // states form a binary tree whose nodes keep the input and the function's value there, so
    // that searches for outputs near each other evaluate the function only where they part.
    struct Step {
        double x;
        double fx;
        int next[2]; // the state after a value above the output (0) or not above it (1); -1: none
        int more;    // the search goes on from here (1), ends here (0), not known yet (-1)
    };
    // The tree in chunks of a fixed size: growing it moves nothing.
    struct Record {
        static constexpr int chunk = 512;
        std::vector<std::unique_ptr<Step[]>> chunks;
        int size = 0;
        Step& operator[](int i) { return chunks[static_cast<size_t>(i / chunk)][i % chunk]; }
        void clear()
        {
            chunks.clear();
            size = 0;
        }
    };
    // The outputs strictly between lower and upper (keyed by lower) all take the same way
    // through the search and end, within the tolerance, at x. The bounds keep a margin from
    // every comparison of the way, so that rounding cannot send an output inside elsewhere;
    // the intervals of different ways do not overlap.
    struct Answer {
        double upper;
        double x;
    };
    using Answers = std::map<double, Answer>;
    double Search(double y, Record* record) const;
    // Search with the record for a finite y, learning the answer's interval.
    double Resume(double y) const;
    // The remembered answer whose interval holds y; false when none does.
    bool Recall(double y, double* x) const;
    int Remember(Record* record, double x) const;

    std::shared_ptr<const Screening::TransferFunction> function;
    double lowerBound;
    double upperBound;
    // The ends' values, the tree and the answers, made by the first search and dropped when the
    // wrapped function's revision changes; one search at a time uses them, others search without.
    mutable Record steps;
    mutable Answers answers;
    // The answer found last: a run of rising outputs finds the next one beside it.
    mutable Answers::const_iterator lastAnswer;
    // A state of the search on arrival at a remembered step: the steps taken, the input, the
    // step length before the arrival, the value there, the side the value before fell on (1
    // above y, -1 not above it, 0 for the first state), and the outputs that take the way to it.
    struct WayState {
        int at;
        int steps;
        double x;
        double step;
        double fx;
        double before;
        double lower;
        double upper;
    };
    // The states of the last search with the record, from the first on.
    mutable std::vector<WayState> way;
    mutable double fLower = 0.0;
    mutable double fUpper = 0.0;
    mutable unsigned long stepsRevision = 0;
    mutable std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

} // namespace Calibration

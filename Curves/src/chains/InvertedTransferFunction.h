// The numeric inverse of a non-decreasing function over an input range.
#pragma once

#include <atomic>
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
    // Search states remembered (Steps); a full record searches on without remembering.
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
    double Search(double y, Record* record) const;
    // The answer from the remembered states alone; false where the search leaves them.
    bool Replay(double y, double* x) const;
    int Remember(Record* record, double x) const;

    std::shared_ptr<const Screening::TransferFunction> function;
    double lowerBound;
    double upperBound;
    // The ends' values and the tree, made by the first search and dropped when the wrapped
    // function's revision changes; one search at a time uses them, others search without.
    mutable Record steps;
    mutable double fLower = 0.0;
    mutable double fUpper = 0.0;
    mutable unsigned long stepsRevision = 0;
    mutable std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

} // namespace Calibration

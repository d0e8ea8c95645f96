// The process evaluation of the print-profile tests: the colour-management library's own,
// until a set number of samples has been answered; after that the process gives no values.
#pragma once

namespace BrimtalTest {

// -1: no limit (the start state).
void setSampleBudget(long samples);
// Samples answered since the last setSampleBudget.
long samplesAnswered();

// Sets a budget for one scope and lifts it on exit.
class ScopedSampleBudget {
public:
    explicit ScopedSampleBudget(long samples) { setSampleBudget(samples); }
    ~ScopedSampleBudget() { setSampleBudget(-1); }
    ScopedSampleBudget(const ScopedSampleBudget&) = delete;
    ScopedSampleBudget& operator=(const ScopedSampleBudget&) = delete;
};

} // namespace BrimtalTest

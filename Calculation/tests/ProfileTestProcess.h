// The process evaluation of the print-profile tests: the colour-management library's own,
// until a set number of samples has been answered; after that the process gives no values.
// Colorimetric mode asks the library for the colour alone (no reflectance spectrum), as a
// profile without spectral data gives it.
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

// Colorimetric answers for one scope.
class ScopedColorimetricProcess {
public:
    ScopedColorimetricProcess();
    ~ScopedColorimetricProcess();
    ScopedColorimetricProcess(const ScopedColorimetricProcess&) = delete;
    ScopedColorimetricProcess& operator=(const ScopedColorimetricProcess&) = delete;
};

} // namespace BrimtalTest

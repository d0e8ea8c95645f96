// The library's one error channel: a line on the error stream of the process error log.
#pragma once

#include <string>

namespace Measure {

void logError(const std::string& line);

// While one lives, the calling thread's error lines are dropped: for objects the library makes
// only to compare with one the caller made, whose making reported the same faults already.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

} // namespace Measure

// How long a test waits for what only a hang would hold up (a child's report or end, a call that
// must not block on a pipe, a worker thread's step).
#pragma once

#include <chrono>

namespace TestSupport {

// Far beyond what such a step takes on a machine whose every core is busy with other tests, so
// that it never decides a test that works, and within the time limit of a suite, so that a hang
// fails with its message. Waiting ends as soon as the step is done: it costs nothing otherwise.
constexpr std::chrono::seconds kHangDeadline{60};

} // namespace TestSupport

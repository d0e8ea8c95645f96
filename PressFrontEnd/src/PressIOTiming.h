// The clock and the wait of the press database lock, replaceable so that tests never sleep.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Quentic {

struct PressIOTiming {
    using Clock = std::chrono::steady_clock;

    // A monotonic clock: setting the wall clock back or a change of daylight saving time does
    // not move it.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    // Called after each failed attempt to take the lock.
    std::function<void(std::chrono::milliseconds)> wait = [](std::chrono::milliseconds d) {
        std::this_thread::sleep_for(d);
    };
};

} // namespace Quentic

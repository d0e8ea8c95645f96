// The clock that names measurement files and log files; tests replace it.
#pragma once

#include <ctime>
#include <functional>

namespace Halvic {

// The current time; (std::time_t)-1 when it cannot be had.
std::time_t currentTime();
// Replaces the clock (tests); an empty function restores the system clock.
void setClock(std::function<std::time_t()> clock);

}  // namespace Halvic

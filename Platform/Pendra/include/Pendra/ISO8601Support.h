// ISO 8601 time texts: local time with its offset from UTC, "YYYY-MM-DDThh:mm:ss+hh:mm".
#pragma once

#include <Pendra/Pendra_export.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace Pendra {

class PENDRA_EXPORT ISO8601Support {
public:
    // The current time into a buffer of size bytes (25 characters and the NUL are needed); false
    // when it does not fit (the buffer then holds "" when it has room).
    static bool CurrentTime(char* buffer, std::size_t size);
    static std::string CurrentTime();
    // A moment as local time of the process's time zone; independent of the locale.
    static std::string Format(std::time_t moment);
    // Replaces the clock that CurrentTime reads (tests); an empty function restores the system's.
    static void SetClock(std::function<std::time_t()> clock);
};

}  // namespace Pendra

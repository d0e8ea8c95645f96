// ISO 8601 local time texts and the replaceable clock behind them.
#include "Pendra/ISO8601Support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Pendra {
namespace {

std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<std::time_t()>& clockFunction()
{
    static std::function<std::time_t()> clock;
    return clock;
}

std::time_t now()
{
    std::lock_guard<std::mutex> lock(clockMutex());
    return clockFunction() ? clockFunction()() : std::time(nullptr);
}

}  // namespace

std::string ISO8601Support::Format(std::time_t moment)
{
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return std::string();
    const long offset = local.tm_gmtoff;
    const long magnitude = std::labs(offset) / 60;
    // Only integer conversions: the text is the same under every locale.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

std::string ISO8601Support::CurrentTime() { return Format(now()); }

bool ISO8601Support::CurrentTime(char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return false;
    const std::string text = CurrentTime();
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

void ISO8601Support::SetClock(std::function<std::time_t()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex());
    clockFunction() = std::move(clock);
}

}  // namespace Pendra

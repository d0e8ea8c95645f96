// A span of whole seconds split into 360-day years, 30-day months, days, hours, minutes, seconds.
#pragma once

#include <Pellix/Pellix_export.h>

#include <cstdint>
#include <string>

namespace Tessary {

class PELLIX_EXPORT Duration {
public:
    // Invalid.
    Duration();
    // Invalid when negative or above 2147483647.
    explicit Duration(long inSeconds);
    // The parts need not be within their usual ranges (90 minutes); the total is summed without
    // overflow and is invalid when negative or above 2147483647.
    Duration(long inYears, long inMonths, long inDays, long inHours, long inMinutes, long inSeconds);
    // "P<years>-<months>-<days>T<hours>:<minutes>:<seconds>" as GetISO8601String writes it
    // (numbers of at most 4 and 2 characters); invalid unless all six numbers are read.
    explicit Duration(const std::string& inText);

    long GetYears() const;
    long GetMonths() const;
    long GetDays() const;
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;
    long GetNumberOfSeconds() const;
    std::string GetISO8601String() const;
    bool IsValid() const;

    bool operator==(const Duration& inOther) const { return m_seconds == inOther.m_seconds; }
    bool operator!=(const Duration& inOther) const { return !(*this == inOther); }

private:
    std::int32_t m_seconds;
};

}  // namespace Tessary

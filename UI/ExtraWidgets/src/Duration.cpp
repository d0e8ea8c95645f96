// Durations in seconds with their calendar-free split and ISO 8601 alternative text.
#include "Pellix/Duration.h"

#include <climits>
#include <cstdio>

namespace Tessary {
namespace {

constexpr long long kMinute = 60;
constexpr long long kHour = 3600;
constexpr long long kDay = 86400;
constexpr long long kMonth = 2592000;
constexpr long long kYear = 31104000;

std::int32_t fromTotal(long long total, bool ok)
{
    if (!ok || total < 0 || total > INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(total);
}

// Reads one number as scanf's "%<width>ld" does: blanks, then an optional sign and digits,
// at most width characters for sign and digits together.
bool readNumber(const std::string& text, std::size_t& pos, std::size_t width, long& value)
{
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    std::size_t used = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-') && used < width) {
        negative = text[pos] == '-';
        ++pos;
        ++used;
    }
    long v = 0;
    std::size_t digits = 0;
    while (pos < text.size() && used < width && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        ++pos;
        ++used;
        ++digits;
    }
    if (digits == 0)
        return false;
    value = negative ? -v : v;
    return true;
}

bool readLiteral(const std::string& text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

Duration::Duration() : m_seconds(-1) {}

Duration::Duration(long inSeconds) : m_seconds(fromTotal(inSeconds, true)) {}

Duration::Duration(long inYears, long inMonths, long inDays, long inHours, long inMinutes, long inSeconds)
    : m_seconds(-1)
{
    const long long parts[] = {inYears, inMonths, inDays, inHours, inMinutes, inSeconds};
    const long long sizes[] = {kYear, kMonth, kDay, kHour, kMinute, 1};
    long long total = 0;
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) {
        long long product = 0;
        ok = !__builtin_mul_overflow(parts[i], sizes[i], &product) && !__builtin_add_overflow(total, product, &total);
    }
    m_seconds = fromTotal(total, ok);
}

Duration::Duration(const std::string& inText) : m_seconds(-1)
{
    long parts[6] = {0, 0, 0, 0, 0, 0};
    const char separators[6] = {'P', '-', '-', 'T', ':', ':'};
    std::size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        if (!readLiteral(inText, pos, separators[i]) || !readNumber(inText, pos, i == 0 ? 4 : 2, parts[i]))
            return;
    }
    *this = Duration(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

long Duration::GetYears() const { return m_seconds / kYear; }
long Duration::GetMonths() const { return (m_seconds % kYear) / kMonth; }
long Duration::GetDays() const { return (m_seconds % kMonth) / kDay; }
long Duration::GetHours() const { return (m_seconds % kDay) / kHour; }
long Duration::GetMinutes() const { return (m_seconds % kHour) / kMinute; }
long Duration::GetSeconds() const { return m_seconds % kMinute; }
long Duration::GetNumberOfSeconds() const { return m_seconds; }
bool Duration::IsValid() const { return m_seconds != -1; }

std::string Duration::GetISO8601String() const
{
    char text[96];
    std::snprintf(text, sizeof text, "P%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", GetYears(), GetMonths(), GetDays(),
                  GetHours(), GetMinutes(), GetSeconds());
    return text;
}

}  // namespace Tessary

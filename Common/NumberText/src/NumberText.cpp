// "C"-locale number formatting and parsing through a per-call thread locale.
#include "NumberText/NumberText.h"

#include <cerrno>
#include <cmath>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <system_error>
#include <vector>

namespace NumberText {
namespace {

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

int vsnprintf(char* buffer, std::size_t size, const char* fmt, va_list args)
{
    CLocaleScope scope;
    return std::vsnprintf(buffer, size, fmt, args);
}

int snprintf(char* buffer, std::size_t size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int n = vsnprintf(buffer, size, fmt, args);
    va_end(args);
    return n;
}

std::string vformat(const char* fmt, va_list args)
{
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int n = vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return text;
}

double strtod(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

float strtof(const char* text, char** end)
{
    return strtof_l(text, end, cLocale());
}

double atof(const char* text)
{
    return text ? strtod(text, nullptr) : 0.0;
}

namespace {

// A plain decimal: sign, digits and at most one point, no exponent, short enough that it can
// neither overflow nor underflow. std::from_chars reads it to the same double as strtod.
bool isPlainDecimal(std::string_view text)
{
    if (text.size() > 64)
        return false;
    std::size_t i = text.front() == '-' || text.front() == '+' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

}  // namespace

bool parseDouble(std::string_view text, double& value)
{
    text = trim(text);
    if (text.empty())
        return false;
    if (isPlainDecimal(text)) {
        // from_chars takes no plus sign.
        const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
        double v = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size()) {
            value = v;
            return true;
        }
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE)
        return false;
    value = v;
    return true;
}

bool parseFiniteDecimal(std::string_view text, double& value)
{
    text = trim(text);
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    const double v = strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parseInt(std::string_view text, long& value)
{
    text = trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    long v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = v;
    return true;
}

std::string toString(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace NumberText

// Screening::CStringFormatter: formatting ("C" locale), trimming, comparing, replacing.
#include <Dottavel/StringFormatter.h>

#include <NumberText/NumberText.h>

#include <cstring>
#include <vector>

namespace Screening {
namespace {

char lowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The whole formatted text (no cut at any length); false when formatting fails.
bool formatted(std::string& result, const char* format, va_list args)
{
    if (format == nullptr)
        return false;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int length = NumberText::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return false;
    if (static_cast<std::size_t>(length) < sizeof small) {
        result.assign(small, static_cast<std::size_t>(length));
        return true;
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    va_copy(copy, args);
    const int again = NumberText::vsnprintf(large.data(), large.size(), format, copy);
    va_end(copy);
    if (again < 0)
        return false;
    result.assign(large.data(), static_cast<std::size_t>(again));
    return true;
}

} // namespace

int CStringFormatter::vFormat(std::string& out, const char* format, va_list args)
{
    std::string result;
    if (!formatted(result, format, args))
        return 0;
    out = result;
    return static_cast<int>(result.size()) + 1;
}

int CStringFormatter::Format(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vFormat(out, format, args);
    va_end(args);
    return result;
}

int CStringFormatter::AppendFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result;
    const bool ok = formatted(result, format, args);
    va_end(args);
    if (!ok)
        return 0;
    out += result;
    return static_cast<int>(result.size()) + 1;
}

int CStringFormatter::TrimRight(std::string& s, const char* characters)
{
    const std::string set = characters != nullptr ? characters : "";
    const std::size_t keep = s.find_last_not_of(set);
    if (keep == std::string::npos) {
        s.clear();
        return -1;
    }
    s.erase(keep + 1);
    return static_cast<int>(s.size());
}

int CStringFormatter::CompareIgnoreCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char x = lowerChar(a[i]);
        const char y = lowerChar(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) - static_cast<unsigned char>(y);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool CStringFormatter::EqualIgnoreCase(const std::string& a, const std::string& b)
{
    return CompareIgnoreCase(a, b) == 0;
}

void CStringFormatter::Replace(std::string& s, const std::string& what, const std::string& with)
{
    if (what.size() > s.size())
        return;
    const std::size_t at = s.find(what);
    if (at != std::string::npos)
        s.replace(at, what.size(), with);
}

} // namespace Screening

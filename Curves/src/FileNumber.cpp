// Reading the numbers of curve files strictly, in the "C" locale.
#include "FileNumber.h"

#include <NumberText/NumberText.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Sarnith {

namespace {

bool IsFileBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsFileBlank(text[first]))
        ++first;
    while (last > first && IsFileBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

bool ReadFileNumber(const std::string& text, double& value)
{
    const std::string number = Trimmed(text);
    if (number.empty()) {
        value = 0.0;
        return true;
    }
    // Only the characters of the "C" form: strtod alone would also take "nan", "inf" and "0x1p3".
    if (number.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const double read = NumberText::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(read))
        return false;
    // A number too small to hold reads as the nearest one held (strtod's underflow); too large
    // ones came back infinite above.
    value = read;
    return true;
}

bool ReadFileInteger(const std::string& text, int& value)
{
    const std::string number = Trimmed(text);
    if (number.empty()) {
        value = 0;
        return true;
    }
    const size_t digits = number[0] == '+' || number[0] == '-' ? 1 : 0;
    if (digits == number.size() || number.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    const long read = std::strtol(number.c_str(), nullptr, 10);
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

std::string QuotedFileText(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace Sarnith

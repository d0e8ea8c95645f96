#include "Numbers.h"

#include <NumberText/NumberText.h>
#include <Wardolin/WardolinException.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Wardolin {

namespace {

[[noreturn]] void invalidNumber(const std::string& label)
{
    throw WardolinException("Invalid number in label: " + label);
}

long long parseLong(const std::string& token, const std::string& label)
{
    try {
        return std::stoll(token);
    } catch (const std::logic_error&) {
        invalidNumber(label);
    }
}

} // namespace

std::uint32_t parseUnsigned(const std::string& token, const std::string& label)
{
    const long long value = parseLong(token, label);
    if (value < 0 || value > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
        invalidNumber(label);
    return static_cast<std::uint32_t>(value);
}

std::int32_t parseInteger(const std::string& token, const std::string& label)
{
    const long long value = parseLong(token, label);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        invalidNumber(label);
    return static_cast<std::int32_t>(value);
}

double parseReal(const std::string& token, const std::string& label)
{
    // Read in the "C" locale: a decimal point whatever the process locale is.
    char* end = nullptr;
    const double value = NumberText::strtod(token.c_str(), &end);
    if (end == token.c_str() || !std::isfinite(value))
        invalidNumber(label);
    return value;
}

} // namespace Wardolin

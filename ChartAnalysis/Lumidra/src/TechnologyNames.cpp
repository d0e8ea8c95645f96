#include <Lumidra/LumidraException.h>
#include <Lumidra/Types.h>

#include <limits>
#include <regex>
#include <string>
#include <tuple>

namespace Lumidra {

bool ScreenTechnology::operator==(const ScreenTechnology& other) const
{
    return dotTechnology == other.dotTechnology && sNumber == other.sNumber &&
           (sNumber == 0 || rNumber == other.rNumber);
}

bool ScreenTechnology::operator<(const ScreenTechnology& other) const
{
    return std::make_tuple(static_cast<std::int32_t>(dotTechnology), sNumber, rNumber) <
           std::make_tuple(static_cast<std::int32_t>(other.dotTechnology), other.sNumber, other.rNumber);
}

namespace {

const std::regex& technologyPattern()
{
    static const std::regex pattern("(PRISMEL)( +C)*([ ]+(S)([1-9][0-9]*)[ ]*(R)([1-9][0-9]*))*( )*",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

// The regular expression engine recurses per character; real names are short.
constexpr std::size_t kLongestName = 256;

[[noreturn]] void invalidName(const std::string& name)
{
    throw LumidraException("Invalid screentechnology : " + name);
}

std::uint32_t toNumber(const std::string& digits, const std::string& name)
{
    // The pattern admits only digits without a leading 0; more than ten cannot fit.
    if (digits.size() > 10)
        invalidName(name);
    const unsigned long long value = std::stoull(digits);
    if (value > std::numeric_limits<std::uint32_t>::max())
        invalidName(name);
    return static_cast<std::uint32_t>(value);
}

} // namespace

ScreenTechnology TechnologyNameToScreenTechnology(const std::string& name)
{
    if (name.size() > kLongestName)
        invalidName(name);
    std::smatch match;
    if (!std::regex_match(name, match, technologyPattern()))
        invalidName(name);
    ScreenTechnology technology;
    technology.dotTechnology = match[2].matched ? PrismelC : Prismel;
    technology.sNumber = match[5].matched ? toNumber(match[5].str(), name) : 0;
    technology.rNumber = match[7].matched ? toNumber(match[7].str(), name) : 1;
    return technology;
}

std::string ScreenTechnologyToTechnologyName(const ScreenTechnology& technology)
{
    std::string name = technology.dotTechnology == Prismel ? "PRISMEL" : "PRISMEL C";
    if (technology.sNumber != 0 && technology.rNumber != 0)
        name += " S" + std::to_string(technology.sNumber) + "R" + std::to_string(technology.rNumber);
    return name;
}

} // namespace Lumidra

#include "SampleIdentifier.h"

#include "Numbers.h"

#include <Wardolin/WardolinException.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace Wardolin {

namespace {

std::vector<std::string> tokens(const std::string& identifier)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = identifier.find('_', start);
        parts.push_back(identifier.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool parseProtection(const std::vector<std::string>& parts, std::size_t position)
{
    std::string flag = position < parts.size() ? parts[position] : std::string();
    std::transform(flag.begin(), flag.end(), flag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (flag == "true")
        return true;
    if (flag == "false")
        return false;
    throw WardolinException("Unexpected boolean representation in label");
}

// A missing token reads as empty text, which is not a number.
const std::string& token(const std::vector<std::string>& parts, std::size_t position)
{
    static const std::string empty;
    return position < parts.size() ? parts[position] : empty;
}

Lumidra::DotPopulation parsePopulation(const std::string& text, const std::string& identifier)
{
    const double value = parseReal(text, identifier);
    if (std::fabs(value - 1.0) < 1e-5)
        return Lumidra::Population100;
    if (std::fabs(value - 0.5) < 1e-5)
        return Lumidra::Population50;
    if (std::fabs(value - 0.25) < 1e-5)
        return Lumidra::Population25;
    throw WardolinException("Invalid dot population value");
}

} // namespace

Lumidra::Patch parseSampleIdentifier(const std::string& identifier)
{
    Lumidra::Patch patch;
    patch.patchType = Lumidra::Paper;
    patch.screenTechnology = {Lumidra::NoDotTechnology, 0, 1};
    patch.minDot = 1;
    patch.dotPopulation = Lumidra::Population100;
    patch.protection = false;

    const std::vector<std::string> parts = tokens(identifier);
    const std::string& kind = parts[0];
    if (kind == "Paper" || kind == "Solid" || kind == "SolidQOR") {
        patch.patchType = kind == "Paper" ? Lumidra::Paper : kind == "Solid" ? Lumidra::Solid : Lumidra::SolidQOR;
        patch.minDot = 0;
        patch.protection = parseProtection(parts, 1);
        return patch;
    }

    patch.patchType = Lumidra::Screened;
    if (kind == "Prismel")
        patch.screenTechnology.dotTechnology = Lumidra::Prismel;
    else if (kind == "PrismelC")
        patch.screenTechnology.dotTechnology = Lumidra::PrismelC;
    else
        throw WardolinException("Unknown dot technology in label");
    std::size_t position = 1;
    patch.screenTechnology.sNumber = parseUnsigned(token(parts, position++), identifier);
    if (patch.screenTechnology.sNumber != 0)
        patch.screenTechnology.rNumber = parseUnsigned(token(parts, position++), identifier);
    patch.minDot = parseUnsigned(token(parts, position++), identifier);
    patch.dotPopulation = parsePopulation(token(parts, position++), identifier);
    patch.protection = parseProtection(parts, position);
    return patch;
}

} // namespace Wardolin

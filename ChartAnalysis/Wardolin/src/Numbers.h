// Decimal numbers of sample identifiers and chart keywords, read as the standard conversions
// read them (leading blanks and a sign allowed, trailing text ignored). Text that is not a
// number or out of range throws WardolinException "Invalid number in label: <label>".
#pragma once

#include <cstdint>
#include <string>

namespace Wardolin {

std::uint32_t parseUnsigned(const std::string& token, const std::string& label);
std::int32_t parseInteger(const std::string& token, const std::string& label);
double parseReal(const std::string& token, const std::string& label);

} // namespace Wardolin

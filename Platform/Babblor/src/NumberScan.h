// Reading one unsigned decimal number token with a decimal point, in every locale.
#pragma once

#include <cstddef>
#include <string>

namespace Babblor {

// Longest texts the readers take, and deepest nesting of parentheses and signs in formulas.
constexpr std::size_t kMaxTextLength = 1024;
constexpr int kMaxNesting = 64;

// Reads digits with an optional "." (a digit on at least one side) and an optional exponent
// at pos; on success moves pos past it and stores the finite value.
bool scanNumber(const std::string& text, std::size_t& pos, double& value);
void skipBlanks(const std::string& text, std::size_t& pos);

}  // namespace Babblor

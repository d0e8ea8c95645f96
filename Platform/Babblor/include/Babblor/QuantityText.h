// Quantities as text: "<number> <symbol>" with a decimal point in every locale, and formulas.
#pragma once

#include <Babblor/Babblor_export.h>
#include <Babblor/Quantity.h>

#include <boost/optional.hpp>

#include <string>

namespace Babblor {

// The quantity in the unit with the given decimals ("25.40 mm"); a quantity that does not
// convert to the unit is written in its own unit. The plain number is written without symbol.
BABBLOR_EXPORT std::string GetString(const Quantity& quantity, const Unit& unit, unsigned int decimals);

// Reads "<number>", "<number> <symbol>" or "<number><symbol>" (blanks around allowed); a bare
// number is taken in the default unit. Nothing for unreadable text, a decimal comma, an unknown
// unit, a value outside the double range or a text of more than 1024 bytes.
BABBLOR_EXPORT boost::optional<Quantity> GetQuantity(const std::string& text, const Unit& defaultUnit);

// Reads a formula of quantities with + - * / and parentheses ("1 in + 2 mm", "(3 mm + 1) * 2").
// + and - need operands of one dimension (a bare number counts in the default unit), the result
// keeps the left operand's unit; * needs one plain-number operand and / a plain-number divisor
// other than 0. Nothing for unreadable text, nesting over 64, more than 1024 bytes or a result
// that is not finite. A plain result is taken in the default unit.
BABBLOR_EXPORT boost::optional<Quantity> GetQuantityFromFormula(const std::string& text, const Unit& defaultUnit);

}  // namespace Babblor

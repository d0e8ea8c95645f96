// Quantities written as and read from "<number> <symbol>" texts.
#include "Babblor/QuantityText.h"
#include "NumberScan.h"
#include "UnitTable.h"

#include <NumberText/NumberText.h>

#include <algorithm>

namespace Babblor {

std::string GetString(const Quantity& quantity, const Unit& unit, unsigned int decimals)
{
    const Quantity shown = CanConvert(quantity, unit) ? Convert(quantity, unit) : quantity;
    const int precision = static_cast<int>(std::min(decimals, 17u));
    std::string number = NumberText::format("%.*f", precision, shown.GetValue());
    // A value that rounds to zero is written without a minus sign.
    if (!number.empty() && number[0] == '-' &&
        number.find_first_not_of("0.", 1) == std::string::npos)
        number.erase(0, 1);
    const std::string symbol = shown.GetUnit().GetSymbol();
    return symbol.empty() ? number : number + " " + symbol;
}

boost::optional<Quantity> GetQuantity(const std::string& text, const Unit& defaultUnit)
{
    if (text.size() > kMaxTextLength)
        return boost::none;
    std::size_t pos = 0;
    skipBlanks(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    if (!scanNumber(text, pos, value))
        return boost::none;
    if (negative)
        value = -value;
    skipBlanks(text, pos);
    std::size_t end = text.size();
    while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                         text[end - 1] == '\r' || text[end - 1] == '\f' || text[end - 1] == '\v'))
        --end;
    if (pos == end)
        return Quantity(value, defaultUnit);
    const boost::optional<Unit> unit = Unit::Find(text.substr(pos, end - pos));
    if (!unit)
        return boost::none;
    return Quantity(value, *unit);
}

}  // namespace Babblor

// Units and quantities: lookup by symbol and conversion within one dimension.
#include "Babblor/Quantity.h"
#include "Babblor/Unit.h"
#include "UnitTable.h"

#include <stdexcept>

namespace Babblor {

Unit::Unit() : m_index(-1) {}

Unit::Unit(const std::string& symbol) : m_index(findUnit(symbol))
{
    if (m_index < 0)
        throw std::invalid_argument("Babblor: unknown unit \"" + symbol + "\"");
}

boost::optional<Unit> Unit::Find(const std::string& symbol)
{
    const int index = findUnit(symbol);
    if (index < 0)
        return boost::none;
    return Unit(index);
}

std::vector<Unit> Unit::All()
{
    std::vector<Unit> units;
    for (std::size_t i = 0; i < unitCount(); ++i)
        units.push_back(Unit(static_cast<int>(i)));
    return units;
}

std::string Unit::GetSymbol() const { return m_index < 0 ? std::string() : unitTable()[m_index].symbol; }
int Unit::GetDimension() const { return m_index < 0 ? 0 : unitTable()[m_index].dimension; }
double Unit::GetFactor() const { return m_index < 0 ? 1.0 : unitTable()[m_index].factor; }

bool CanConvert(const Quantity& quantity, const Unit& unit)
{
    return quantity.GetUnit().GetDimension() == unit.GetDimension();
}

Quantity Convert(const Quantity& quantity, const Unit& unit)
{
    if (!CanConvert(quantity, unit))
        throw std::invalid_argument("Babblor: cannot convert \"" + quantity.GetUnit().GetSymbol() + "\" to \"" +
                                    unit.GetSymbol() + "\"");
    if (quantity.GetUnit() == unit)
        return quantity;
    return Quantity(quantity.GetValue() * quantity.GetUnit().GetFactor() / unit.GetFactor(), unit);
}

}  // namespace Babblor

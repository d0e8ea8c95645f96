// A number with its unit, and conversion between units of the same dimension.
#pragma once

#include <Babblor/Babblor_export.h>
#include <Babblor/Unit.h>

namespace Babblor {

class BABBLOR_EXPORT Quantity {
public:
    Quantity() : m_value(0.0) {}
    Quantity(double value, const Unit& unit) : m_value(value), m_unit(unit) {}

    double GetValue() const { return m_value; }
    const Unit& GetUnit() const { return m_unit; }

    // Equal when value and unit are both equal (1 in is not equal to 25.4 mm).
    bool operator==(const Quantity& other) const { return m_value == other.m_value && m_unit == other.m_unit; }
    bool operator!=(const Quantity& other) const { return !(*this == other); }

private:
    double m_value;
    Unit m_unit;
};

// True when the quantity can be expressed in the unit (both have the same dimension).
BABBLOR_EXPORT bool CanConvert(const Quantity& quantity, const Unit& unit);
// The quantity in the unit; throws std::invalid_argument when CanConvert is false.
BABBLOR_EXPORT Quantity Convert(const Quantity& quantity, const Unit& unit);

}  // namespace Babblor

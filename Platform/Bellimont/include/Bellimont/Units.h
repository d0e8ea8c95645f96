// Units of the record's number fields and the conversion between a user unit and the unit a
// field is stored in.
#pragma once

#include <stdexcept>
#include <string>

#include <Bellimont/Bellimont_export.h>

namespace Halvic {

namespace Units {
enum Unit {
    Meter = 0, Centimeter = 1, Millimeter = 2, Micrometer = 3, Inch = 4,
    MeterPerMinute = 5, MeterPerSecond = 6, MillimeterPerSecond = 7, InchPerSecond = 8,
    Psi = 9, Pascal = 10, Bar = 11,
    PixelPerMillimeter = 12, PixelPerInch = 13,
    LinesPerInch = 14, Watt = 15, Second = 16, ShoreA = 17, DeltaE = 18, Degree = 19,
    BillionCubicMicronsPerSquareInch = 20,
    None = 21
};
} // namespace Units

// A user unit and a storage unit of the same quantity. Building one from units of different
// quantities throws std::invalid_argument.
class BELLIMONT_EXPORT UnitConverter {
public:
    UnitConverter(Units::Unit userUnit, Units::Unit storageUnit);
    // A stored value in the user unit.
    float toUser(float stored) const;
    // A user value in the storage unit.
    float fromUser(float user) const;
    Units::Unit userUnit() const { return m_user; }
    Units::Unit storageUnit() const { return m_storage; }

private:
    Units::Unit m_user;
    Units::Unit m_storage;
    double m_userPerStorage;
};

// The unit in which the record stores a number field; Units::None for fields without one
// and for names that are no number field.
BELLIMONT_EXPORT Units::Unit getFieldStorageUnit(const std::string& fieldName);

} // namespace Halvic

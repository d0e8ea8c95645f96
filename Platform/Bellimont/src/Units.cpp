// Unit conversion by quantity: every unit has a quantity and its size in the quantity's base
// unit (metre, metre per second, pascal, pixel per metre); factors from NIST SP 811.
#include <Bellimont/FieldNames.h>
#include <Bellimont/Units.h>

#include <map>

namespace Halvic {
namespace {

enum class Quantity { Length, Speed, Pressure, Resolution, Ruling, Power, Time, Hardness,
                      ColourDifference, Angle, CellVolume, None };

struct UnitRow {
    Quantity quantity;
    double size; // in the quantity's base unit
};

constexpr double kInch = 0.0254;         // m, exact
constexpr double kPoundForcePerSquareInch = 6.894757e3; // Pa

UnitRow unitRow(Units::Unit unit)
{
    switch (unit) {
    case Units::Meter: return {Quantity::Length, 1.0};
    case Units::Centimeter: return {Quantity::Length, 1e-2};
    case Units::Millimeter: return {Quantity::Length, 1e-3};
    case Units::Micrometer: return {Quantity::Length, 1e-6};
    case Units::Inch: return {Quantity::Length, kInch};
    case Units::MeterPerMinute: return {Quantity::Speed, 1.0 / 60.0};
    case Units::MeterPerSecond: return {Quantity::Speed, 1.0};
    case Units::MillimeterPerSecond: return {Quantity::Speed, 1e-3};
    case Units::InchPerSecond: return {Quantity::Speed, kInch};
    case Units::Psi: return {Quantity::Pressure, kPoundForcePerSquareInch};
    case Units::Pascal: return {Quantity::Pressure, 1.0};
    case Units::Bar: return {Quantity::Pressure, 1e5};
    case Units::PixelPerMillimeter: return {Quantity::Resolution, 1e3};
    case Units::PixelPerInch: return {Quantity::Resolution, 1.0 / kInch};
    case Units::LinesPerInch: return {Quantity::Ruling, 1.0};
    case Units::Watt: return {Quantity::Power, 1.0};
    case Units::Second: return {Quantity::Time, 1.0};
    case Units::ShoreA: return {Quantity::Hardness, 1.0};
    case Units::DeltaE: return {Quantity::ColourDifference, 1.0};
    case Units::Degree: return {Quantity::Angle, 1.0};
    case Units::BillionCubicMicronsPerSquareInch: return {Quantity::CellVolume, 1.0};
    case Units::None: return {Quantity::None, 1.0};
    }
    throw std::invalid_argument("unknown unit " + std::to_string(static_cast<int>(unit)));
}

} // namespace

UnitConverter::UnitConverter(Units::Unit userUnit, Units::Unit storageUnit)
    : m_user(userUnit), m_storage(storageUnit)
{
    const UnitRow user = unitRow(userUnit);
    const UnitRow storage = unitRow(storageUnit);
    if (user.quantity != storage.quantity)
        throw std::invalid_argument("units " + std::to_string(static_cast<int>(userUnit)) + " and " +
                                    std::to_string(static_cast<int>(storageUnit)) +
                                    " measure different quantities");
    m_userPerStorage = storage.size / user.size;
}

float UnitConverter::toUser(float stored) const
{
    return static_cast<float>(static_cast<double>(stored) * m_userPerStorage);
}

float UnitConverter::fromUser(float user) const
{
    return static_cast<float>(static_cast<double>(user) / m_userPerStorage);
}

Units::Unit getFieldStorageUnit(const std::string& fieldName)
{
    static const std::map<std::string, Units::Unit> units = {
        {kFieldName_PrintingSpeed, Units::MeterPerMinute},
        {kFieldName_SizeWidth, Units::Millimeter},
        {kFieldName_AniloxToPlateImpression, Units::Psi},
        {kFieldName_PlateToSubstrateImpression, Units::Psi},
        {kFieldName_UVExposureKVBParam1, Units::Watt},
        {kFieldName_PlateMakingPlateThickness, Units::Millimeter},
        {kFieldName_PlateMakingPlateRelief, Units::Millimeter},
        {kFieldName_AniloxLineScreen, Units::LinesPerInch},
        {kFieldName_AniloxCellVolume, Units::BillionCubicMicronsPerSquareInch},
        {kFieldName_ScreenAngle, Units::Degree},
    };
    const auto it = units.find(fieldName);
    return it == units.end() ? Units::None : it->second;
}

} // namespace Halvic

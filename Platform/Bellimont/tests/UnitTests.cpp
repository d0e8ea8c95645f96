#include <Bellimont/FieldNames.h>
#include <Bellimont/Units.h>

#include <gtest/gtest.h>

namespace {

using namespace Halvic;

// Factors of NIST SP 811, Appendix B, typed in: the value of one user unit in storage units.
TEST(UnitConverter, AgreesWithNistFactors)
{
    const struct {
        Units::Unit user;
        Units::Unit storage;
        double storagePerUser;
    } cases[] = {
        {Units::Inch, Units::Meter, 2.54e-2},
        {Units::Inch, Units::Millimeter, 25.4},
        {Units::Centimeter, Units::Micrometer, 1e4},
        {Units::Psi, Units::Pascal, 6.894757e3},
        {Units::Bar, Units::Psi, 1e5 / 6.894757e3},
        {Units::Bar, Units::Pascal, 1e5},
        {Units::MeterPerMinute, Units::MeterPerSecond, 1.0 / 60.0},
        {Units::InchPerSecond, Units::MillimeterPerSecond, 25.4},
        {Units::PixelPerMillimeter, Units::PixelPerInch, 25.4},
        {Units::Degree, Units::Degree, 1.0},
    };
    for (const auto& c : cases) {
        const UnitConverter converter(c.user, c.storage);
        EXPECT_NEAR(converter.fromUser(1.0f), c.storagePerUser, 1e-6 * c.storagePerUser) << c.user << " " << c.storage;
        EXPECT_NEAR(converter.toUser(static_cast<float>(c.storagePerUser)), 1.0, 1e-6);
    }
}

TEST(UnitConverter, RefusesUnlikeQuantities)
{
    EXPECT_THROW(UnitConverter(Units::Millimeter, Units::Psi), std::invalid_argument);
    EXPECT_THROW(UnitConverter(Units::None, Units::Watt), std::invalid_argument);
    EXPECT_THROW(UnitConverter(static_cast<Units::Unit>(99), Units::Watt), std::invalid_argument);
}

TEST(UnitConverter, StorageUnitsOfFields)
{
    EXPECT_EQ(getFieldStorageUnit(kFieldName_PrintingSpeed), Units::MeterPerMinute);
    EXPECT_EQ(getFieldStorageUnit(kFieldName_PlateMakingPlateThickness), Units::Millimeter);
    EXPECT_EQ(getFieldStorageUnit(kFieldName_AniloxCellVolume), Units::BillionCubicMicronsPerSquareInch);
    EXPECT_EQ(getFieldStorageUnit(kFieldName_PrintingConditionName), Units::None);
    // Every float field the settings pages convert has a storage unit.
    for (const char* field : {kFieldName_PrintingSpeed, kFieldName_SizeWidth, kFieldName_AniloxToPlateImpression,
                              kFieldName_PlateToSubstrateImpression, kFieldName_UVExposureKVBParam1,
                              kFieldName_PlateMakingPlateRelief, kFieldName_AniloxLineScreen})
        EXPECT_NE(getFieldStorageUnit(field), Units::None) << field;
}

} // namespace

// The display-unit register and the quantity formatter and parsers.
#include "QStringPrinter.h"

#include <Pellix/DisplayUnits.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/QuantityFormatters.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Tessary;
using Babblor::Quantity;
using Babblor::Unit;

TEST(DisplayUnitsLocale, RegisterAndFormatterFollowingLength)
{
    DisplayUnits& units = DisplayUnits::Instance();
    EXPECT_EQ(&units, &DisplayUnits::Instance());
    EXPECT_STREQ(DisplayUnits::staticMetaObject.className(), "Tessary::DisplayUnits");
    ASSERT_FALSE(units.GetUnitAndPrecision(LengthDisplayUnit()));

    PersistentQuantityModel model(Quantity(25.4, Unit("mm")));
    const QuantityModelFormatter formatter(LengthDisplayUnit(), 1);
    EXPECT_EQ(formatter.GetString(model).toStdString(), "25.400 mm");  // own unit, 2 + 1 decimals

    QSignalSpy changed(&units, &DisplayUnits::DisplayUnitChanged);
    units.SetUnitAndPrecision("LENGTH", Unit("in"), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<std::string>(), "LENGTH");
    const auto entry = units.GetUnitAndPrecision("LENGTH");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->first, Unit("in"));
    EXPECT_EQ(entry->second, 2u);
    EXPECT_EQ(formatter.GetString(model).toStdString(), "1.000 in");
    EXPECT_FALSE(units.GetUnitAndPrecision("length"));

    // A fixed unit ignores the register.
    EXPECT_EQ(QuantityModelFormatter(Unit("cm"), 1).GetString(model).toStdString(), "2.5 cm");
}

TEST(DisplayUnits, KeysAndRepeatedSettings)
{
    const std::vector<std::pair<std::string, std::string>> keys = {
        {LengthDisplayUnit(), "LENGTH"},
        {HighPrecisionLengthDisplayUnit(), "HIGH PRECISION LENGTH"},
        {FontDisplayUnit(), "FONT"},
        {StrokeDisplayUnit(), "STROKE"},
        {InverseLengthDisplayUnit(), "INVERSE LENGTH"},
        {AreaDisplayUnit(), "AREA"},
        {VolumeDisplayUnit(), "VOLUME"},
        {ResolutionDisplayUnit(), "RESOLUTION"},
        {ResolutionForGravureDisplayUnit(), "RESOLUTION FOR GRAVURE"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.first, k.second);
    QSignalSpy changed(&DisplayUnits::Instance(), &DisplayUnits::DisplayUnitChanged);
    DisplayUnits::Instance().SetUnitAndPrecision(StrokeDisplayUnit(), Unit("pt"), 1);
    DisplayUnits::Instance().SetUnitAndPrecision(StrokeDisplayUnit(), Unit("pt"), 1);
    EXPECT_EQ(changed.count(), 2);
    DisplayUnits::Instance().SetUnitAndPrecision(StrokeDisplayUnit(), Unit("mm"), 3);
    EXPECT_EQ(DisplayUnits::Instance().GetUnitAndPrecision("STROKE")->first, Unit("mm"));
    EXPECT_EQ(DisplayUnits::Instance().GetUnitAndPrecision("STROKE")->second, 3u);
}

TEST(QuantityFormatterLocale, MixedEmptyAndRegisteredUnits)
{
    PersistentQuantityModel model(Quantity(1.25, Unit("cm")));
    const QuantityModelFormatter fixed(Unit("mm"), 2);
    EXPECT_EQ(fixed.GetString(model).toStdString(), "12.50 mm");
    model.SetMixedState();
    EXPECT_EQ(fixed.GetString(model), QString(QChar(0x2260)));
    model.SetEmptyState(false);
    EXPECT_EQ(fixed.GetString(model), QString());
    DisplayUnits::Instance().SetUnitAndPrecision("TEST AREA", Unit("mm2"), 0);
    PersistentQuantityModel area(Quantity(2, Unit("cm2")));
    EXPECT_EQ(QuantityModelFormatter("TEST AREA", 1).GetString(area).toStdString(), "200.0 mm\xC2\xB2");
    QuantityModelFormatter copy = QuantityModelFormatter(Unit("m"), 3);
    copy = QuantityModelFormatter("TEST AREA", 0);  // the copy drops the fixed unit
    EXPECT_EQ(copy.GetString(area).toStdString(), "200 mm\xC2\xB2");
}

TEST(QuantityParserLocale, ReadsIntoTheModelsUnit)
{
    DisplayUnits::Instance().SetUnitAndPrecision("TEST RESOLUTION", Unit("dpi"), 0);
    const struct {
        const char* text;
        bool arithmetic;
        bool changes;
        double mm;
    } cases[] = {
        {"5 mm", false, true, 5},        {"2 in", false, true, 50.8},    {"3", false, true, 3},
        {"3 dpi", false, false, 0},      {"1,5 mm", false, false, 0},    {"abc", false, false, 0},
        {"1 in + 2 mm", true, true, 27.4}, {"(1 + 2) * 2", true, true, 6}, {"1 mm * 2 mm", true, false, 0},
        {"1 in + 2 mm", false, false, 0},
    };
    for (const auto& c : cases) {
        PersistentQuantityModel model(Quantity(10, Unit("mm")));
        QSignalSpy changed(&model, &Model::ModelChanged);
        if (c.arithmetic)
            QuantityModelArithmeticParser(Unit("mm")).SetString(model, c.text);
        else
            QuantityModelParser(Unit("mm")).SetString(model, c.text);
        EXPECT_EQ(changed.count(), c.changes ? 1 : 0) << c.text;
        EXPECT_EQ(model.GetValue().GetUnit(), Unit("mm")) << c.text;
        EXPECT_NEAR(model.GetValue().GetValue(), c.changes ? c.mm : 10.0, 1e-12) << c.text;
    }
    // A parser for a registered key reads bare numbers in the key's unit.
    PersistentQuantityModel resolution(Quantity(100, Unit("dpcm")));
    QuantityModelParser("TEST RESOLUTION").SetString(resolution, "2540");
    EXPECT_NEAR(resolution.GetValue().GetValue(), 1000.0, 1e-9);
    // Without a register entry a bare number is a plain number: it fits a plain model only.
    PersistentQuantityModel length(Quantity(1, Unit("mm")));
    QuantityModelParser("NO SUCH KEY").SetString(length, "7");
    EXPECT_EQ(length.GetValue(), Quantity(1, Unit("mm")));
    PersistentQuantityModel plain(Quantity(1, Unit()));
    QuantityModelArithmeticParser("NO SUCH KEY").SetString(plain, "7*2");
    EXPECT_EQ(plain.GetValue(), Quantity(14, Unit()));
    // A mixed model still answers with its unit, so it takes a value of that dimension.
    PersistentQuantityModel mixed(Quantity(1, Unit("cm")));
    mixed.SetMixedState();
    QuantityModelParser(Unit("mm")).SetString(mixed, "4 mm");
    EXPECT_FALSE(mixed.IsMixedState());
    EXPECT_DOUBLE_EQ(mixed.GetValue().GetValue(), 0.4);
}

// Units and conversions, checked against GNU units.
#include <Babblor/Quantity.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using Babblor::Quantity;
using Babblor::Unit;

namespace {

// GNU units' name of each unit of our table.
struct GnuName {
    const char* symbol;
    const char* gnu;
};
const GnuName kGnuNames[] = {
    {"m", "m"},          {"cm", "cm"},           {"mm", "mm"},
    {"\xC2\xB5m", "micron"}, {"in", "inch"},     {"pt", "inch/72"},
    {"pc", "inch/6"},    {"cm\xC2\xB3/m\xC2\xB2", "cm^3/m^2"}, {"BCM", "1e9 micron^3/inch^2"},
    {"dpi", "1/inch"},   {"dpcm", "1/cm"},       {"lpi", "1/inch"},
    {"lpcm", "1/cm"},    {"m\xC2\xB2", "m^2"},   {"cm\xC2\xB2", "cm^2"},
    {"mm\xC2\xB2", "mm^2"}, {"in\xC2\xB2", "inch^2"}, {"l", "liter"},
    {"ml", "ml"},        {"cm\xC2\xB3", "cm^3"}, {"mm\xC2\xB3", "mm^3"},
    {"in\xC2\xB3", "inch^3"},
};

const char* gnuName(const Unit& unit)
{
    for (const GnuName& n : kGnuNames)
        if (unit.GetSymbol() == n.symbol)
            return n.gnu;
    return nullptr;
}

// The factor from one unit to another as GNU units computes it.
bool gnuUnits(const std::string& from, const std::string& to, double& factor)
{
    const std::string command = "units -t -d 15 '" + from + "' '" + to + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return false;
    std::array<char, 128> line{};
    if (!std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()))
        return false;
    char* end = nullptr;
    factor = std::strtod(line.data(), &end);  // GNU units writes "C" numbers
    return end != line.data();
}

}  // namespace

TEST(BabblorUnit, EveryUnitConvertsAsGnuUnitsSays)
{
    if (std::system("units -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU units is not installed (scripts/install-deps.sh installs it)";
    const std::vector<Unit> units = Unit::All();
    ASSERT_GE(units.size(), 20u);
    int compared = 0;
    for (const Unit& from : units) {
        ASSERT_NE(gnuName(from), nullptr) << from.GetSymbol();
        // Each unit against the first unit of its dimension, both ways: that fixes every factor.
        const Unit* base = nullptr;
        for (const Unit& u : units)
            if (!base && u.GetDimension() == from.GetDimension())
                base = &u;
        for (const Unit& to : units) {
            if (to.GetDimension() != from.GetDimension() || (&to != base && from != *base))
                continue;
            double expected = 0.0;
            ASSERT_TRUE(gnuUnits(gnuName(from), gnuName(to), expected)) << from.GetSymbol() << " " << to.GetSymbol();
            const Quantity converted = Babblor::Convert(Quantity(1.0, from), to);
            EXPECT_EQ(converted.GetUnit(), to);
            EXPECT_NEAR(converted.GetValue(), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << from.GetSymbol() << " -> " << to.GetSymbol();
            ++compared;
        }
    }
    EXPECT_GT(compared, 30);
}

TEST(BabblorUnit, SymbolsSpellingsAndDimensions)
{
    EXPECT_EQ(Unit("um"), Unit("\xC2\xB5m"));
    EXPECT_EQ(Unit("mm2"), Unit("mm\xC2\xB2"));
    EXPECT_EQ(Unit("mm").GetDimension(), 1);
    EXPECT_EQ(Unit("dpi").GetDimension(), -1);
    EXPECT_EQ(Unit("cm2").GetDimension(), 2);
    EXPECT_EQ(Unit("ml").GetDimension(), 3);
    EXPECT_TRUE(Unit().IsPlainNumber());
    EXPECT_EQ(Unit().GetSymbol(), "");
    EXPECT_FALSE(Unit::Find("MM"));
    EXPECT_FALSE(Unit::Find(""));
    EXPECT_THROW(Unit("furlong"), std::invalid_argument);
}

TEST(BabblorUnit, ConversionWithinOneDimensionOnly)
{
    const Quantity inch(1.0, Unit("in"));
    EXPECT_TRUE(Babblor::CanConvert(inch, Unit("mm")));
    EXPECT_DOUBLE_EQ(Babblor::Convert(inch, Unit("mm")).GetValue(), 25.4);
    EXPECT_FALSE(Babblor::CanConvert(inch, Unit("dpi")));
    EXPECT_FALSE(Babblor::CanConvert(inch, Unit()));
    EXPECT_TRUE(Babblor::CanConvert(Quantity(3.0, Unit()), Unit()));
    EXPECT_THROW(Babblor::Convert(inch, Unit("cm2")), std::invalid_argument);
    EXPECT_DOUBLE_EQ(Babblor::Convert(Quantity(2400.0, Unit("dpi")), Unit("dpcm")).GetValue(), 2400.0 / 2.54);
}

TEST(BabblorQuantity, EqualityNeedsValueAndUnit)
{
    EXPECT_EQ(Quantity(1.0, Unit("mm")), Quantity(1.0, Unit("mm")));
    EXPECT_NE(Quantity(1.0, Unit("in")), Quantity(25.4, Unit("mm")));
    EXPECT_NE(Quantity(1.0, Unit("mm")), Quantity(1.0, Unit()));
    EXPECT_EQ(Quantity(), Quantity(0.0, Unit()));
}

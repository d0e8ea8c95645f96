// Units and conversions, checked against GNU units.
#include <Babblor/Quantity.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The factors of many (from, to) pairs as one run of GNU units computes them.
bool gnuUnits(const std::vector<std::pair<std::string, std::string>>& pairs, std::vector<double>& factors)
{
    TestSupport::TempDir dir;
    std::string input;
    for (const auto& p : pairs)
        input += p.first + "\n" + p.second + "\n";
    TestSupport::writeFile(dir / "pairs.txt", input);
    const std::string command = "units -t -d 15 < '" + (dir / "pairs.txt").string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return false;
    std::array<char, 128> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get())) {
        char* end = nullptr;
        factors.push_back(NumberText::strtod(line.data(), &end));  // GNU units writes "C" numbers
        if (end == line.data())
            return false;
    }
    return factors.size() == pairs.size();
}

}  // namespace

TEST(BabblorUnit, EveryUnitConvertsAsGnuUnitsSays)
{
    if (std::system("units -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU units is not installed (scripts/install-deps.sh installs it)";
    const std::vector<Unit> units = Unit::All();
    ASSERT_GE(units.size(), 20u);
    std::vector<std::pair<Unit, Unit>> conversions;
    std::vector<std::pair<std::string, std::string>> names;
    for (const Unit& from : units) {
        ASSERT_NE(gnuName(from), nullptr) << from.GetSymbol();
        for (const Unit& to : units) {
            if (to.GetDimension() != from.GetDimension())
                continue;
            conversions.emplace_back(from, to);
            names.emplace_back(gnuName(from), gnuName(to));
        }
    }
    std::vector<double> expected;
    ASSERT_TRUE(gnuUnits(names, expected));
    for (std::size_t i = 0; i < conversions.size(); ++i) {
        const Quantity converted = Babblor::Convert(Quantity(1.0, conversions[i].first), conversions[i].second);
        EXPECT_EQ(converted.GetUnit(), conversions[i].second);
        EXPECT_NEAR(converted.GetValue(), expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i])))
            << conversions[i].first.GetSymbol() << " -> " << conversions[i].second.GetSymbol();
    }
    EXPECT_GT(conversions.size(), 60u);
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

// Quantity texts and formulas, also under a German locale.
#include <Babblor/QuantityText.h>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

using Babblor::Quantity;
using Babblor::Unit;

namespace {

class BabblorTextLocale : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, ""); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

struct ReadCase {
    const char* text;
    bool ok;
    double value;
    const char* symbol;
};

}  // namespace

TEST_F(BabblorTextLocale, WritesNumberSpaceSymbolWithDecimalPoint)
{
    const Unit mm("mm");
    EXPECT_EQ(Babblor::GetString(Quantity(1.0, Unit("in")), mm, 2), "25.40 mm");
    EXPECT_EQ(Babblor::GetString(Quantity(1.0, Unit("in")), mm, 0), "25 mm");
    EXPECT_EQ(Babblor::GetString(Quantity(-0.001, mm), mm, 2), "0.00 mm");
    EXPECT_EQ(Babblor::GetString(Quantity(-1.5, mm), mm, 1), "-1.5 mm");
    EXPECT_EQ(Babblor::GetString(Quantity(3.0, Unit()), Unit(), 1), "3.0");
    // A quantity of another dimension is written in its own unit.
    EXPECT_EQ(Babblor::GetString(Quantity(2400.0, Unit("dpi")), mm, 0), "2400 dpi");
    EXPECT_EQ(Babblor::GetString(Quantity(2.0, Unit("cm2")), Unit("mm2"), 0), "200 mm\xC2\xB2");
}

TEST_F(BabblorTextLocale, ReadsQuantityTexts)
{
    const ReadCase cases[] = {
        {"1.5", true, 1.5, "mm"},          {"  2 in ", true, 2.0, "in"},  {"2in", true, 2.0, "in"},
        {"-3.25 pt", true, -3.25, "pt"},   {"+.5 cm", true, 0.5, "cm"},   {"5. mm", true, 5.0, "mm"},
        {"1e3 um", true, 1000.0, "\xC2\xB5m"}, {"2400 dpi", true, 2400.0, "dpi"},
        {"1,5", false, 0, ""},             {"1,5 mm", false, 0, ""},      {"", false, 0, ""},
        {"mm", false, 0, ""},              {"2 furlong", false, 0, ""},   {"2 mm mm", false, 0, ""},
        {"1e", false, 0, ""},              {"1e+ mm", false, 0, ""},      {".", false, 0, ""},
        {"1e999", false, 0, ""},           {"nan", false, 0, ""},         {"inf mm", false, 0, ""},
        {"--2", false, 0, ""},
    };
    for (const ReadCase& c : cases) {
        const auto q = Babblor::GetQuantity(c.text, Unit("mm"));
        ASSERT_EQ(bool(q), c.ok) << c.text;
        if (q) {
            EXPECT_DOUBLE_EQ(q->GetValue(), c.value) << c.text;
            EXPECT_EQ(q->GetUnit().GetSymbol(), c.symbol) << c.text;
        }
    }
    EXPECT_FALSE(Babblor::GetQuantity(std::string(1025, '1'), Unit()));
    const auto plain = Babblor::GetQuantity("7", Unit());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->GetUnit().IsPlainNumber());
}

TEST_F(BabblorTextLocale, ReadsFormulas)
{
    const ReadCase cases[] = {
        {"1 in + 2 mm", true, 1.0 + 2.0 / 25.4, "in"},
        {"2 mm + 1 in", true, 27.4, "mm"},
        {"2 + 1 cm", true, 12.0, "mm"},
        {"(3 mm + 1) * 2", true, 8.0, "mm"},
        {"3 * 2 mm", true, 6.0, "mm"},
        {"10 mm / 4", true, 2.5, "mm"},
        {" 2*(3+4) ", true, 14.0, "mm"},
        {"-(1 cm)", true, -1.0, "cm"},
        {"--3", true, 3.0, "mm"},
        {"2 cm2 + 100 mm2", true, 3.0, "cm\xC2\xB2"},
        {"1 mm * 1 mm", false, 0, ""},
        {"1 / 2 mm", false, 0, ""},
        {"1 mm / 0", false, 0, ""},
        {"1 mm + 1 dpi", false, 0, ""},
        {"1 mm +", false, 0, ""},
        {"(1 mm", false, 0, ""},
        {"1,5", false, 0, ""},
        {"2 mmx", false, 0, ""},
        {"1e308 * 10", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const ReadCase& c : cases) {
        const auto q = Babblor::GetQuantityFromFormula(c.text, Unit("mm"));
        ASSERT_EQ(bool(q), c.ok) << c.text;
        if (q) {
            EXPECT_NEAR(q->GetValue(), c.value, 1e-12) << c.text;
            EXPECT_EQ(q->GetUnit().GetSymbol(), c.symbol) << c.text;
        }
    }
}

TEST(BabblorFormula, RefusesDeepNestingAndLongTexts)
{
    EXPECT_TRUE(Babblor::GetQuantityFromFormula(std::string(60, '(') + "1" + std::string(60, ')'), Unit()));
    EXPECT_FALSE(Babblor::GetQuantityFromFormula(std::string(65, '(') + "1" + std::string(65, ')'), Unit()));
    EXPECT_FALSE(Babblor::GetQuantityFromFormula(std::string(500, '-') + "1", Unit()));
    std::string sum = "1";
    while (sum.size() < 1030)
        sum += "+1";
    EXPECT_FALSE(Babblor::GetQuantityFromFormula(sum, Unit()));
    EXPECT_TRUE(Babblor::GetQuantityFromFormula(sum.substr(0, 1023), Unit()));
}

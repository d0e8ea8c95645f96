// The number helper writes and reads with a decimal point under any process locale.
#include "NumberText/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* fmt;
    double value;
    const char* expected;
};

class NumberTextLocaleFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextLocaleFormat, WritesDecimalPoint)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(NumberText::format(c.fmt, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, NumberTextLocaleFormat,
                         ::testing::Values(FormatCase{"%g", 0.5, "0.5"}, FormatCase{"%f", 0.5, "0.500000"},
                                           FormatCase{"%.4f", -12.34567, "-12.3457"},
                                           FormatCase{"%.2e", 1234.5, "1.23e+03"},
                                           FormatCase{"%10.3f", 3.14159, "     3.142"}));

TEST(NumberTextLocale, ReadsDecimalPointAndRejectsComma)
{
    double v = 0;
    ASSERT_TRUE(NumberText::parseDouble("0.5", v));
    EXPECT_EQ(v, 0.5);
    ASSERT_TRUE(NumberText::parseDouble("  -1.25e2 \r\n", v));
    EXPECT_EQ(v, -125.0);
    v = 7;
    EXPECT_FALSE(NumberText::parseDouble("0,5", v));
    EXPECT_FALSE(NumberText::parseDouble("", v));
    EXPECT_FALSE(NumberText::parseDouble("1.5x", v));
    EXPECT_FALSE(NumberText::parseDouble("1e999", v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(NumberText::atof("0.5"), 0.5);
    EXPECT_EQ(NumberText::atof(nullptr), 0.0);
}

TEST(NumberTextLocale, StrtofReadsTheFloatAndStopsAtComma)
{
    const char* text = " 2,5";
    char* end = nullptr;
    EXPECT_EQ(NumberText::strtof(text, &end), 2.0f);
    EXPECT_EQ(end, text + 2);
    // The float nearest 0.1, not the double nearest 0.1 narrowed twice.
    EXPECT_EQ(NumberText::strtof("0.1", nullptr), 0.1f);
    EXPECT_EQ(NumberText::strtof("1.5e2", nullptr), 150.0f);
}

// Proves the harness: under LC_ALL=de_DE.UTF-8 the plain C library writes a comma.
TEST(NumberTextLocale, HarnessRunsUnderEnvironmentLocale)
{
    const char* all = std::getenv("LC_ALL");
    if (!all || std::string(all) != "de_DE.UTF-8")
        GTEST_SKIP() << "runs in the de_DE pass only";
    char plain[16];
    std::snprintf(plain, sizeof plain, "%g", 0.5);
    EXPECT_STREQ(plain, "0,5");
    EXPECT_EQ(NumberText::format("%g", 0.5), "0.5");
}

TEST(NumberTextLocale, ProcessLocaleIsLeftAsItWas)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    NumberText::format("%f", 1.5);
    EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
}

TEST(NumberTextLocale, ShortestTextRoundTrips)
{
    for (double v : {0.5, 0.1, 1.0 / 3.0, 1e-7, -0.0, 123456789.125, std::numeric_limits<double>::max()}) {
        double back = 0;
        ASSERT_TRUE(NumberText::parseDouble(NumberText::toString(v), back)) << v;
        EXPECT_EQ(std::signbit(back), std::signbit(v));
        EXPECT_EQ(back, v);
    }
    EXPECT_EQ(NumberText::toString(0.5), "0.5");
}

TEST(NumberText, FormatsLongTextBeyondSmallBuffer)
{
    const std::string longText(1000, 'x');
    EXPECT_EQ(NumberText::format("%s%d", longText.c_str(), 42), longText + "42");
    char small[4];
    EXPECT_EQ(NumberText::snprintf(small, sizeof small, "%f", 0.5), 8);
    EXPECT_STREQ(small, "0.5");
}

TEST(NumberText, ParsesIntegers)
{
    long v = 0;
    EXPECT_TRUE(NumberText::parseInt(" +42 ", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(NumberText::parseInt("-7", v));
    EXPECT_EQ(v, -7);
    EXPECT_FALSE(NumberText::parseInt("4.2", v));
    EXPECT_FALSE(NumberText::parseInt("99999999999999999999", v));
}

// Numbers as files give them: one finite number in the "C" decimal form and nothing else.
TEST(NumberTextLocale, FiniteDecimalsTable)
{
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"61.35", true, 61.35},    {" 6.135e1	", true, 61.35}, {"-0.5", true, -0.5},  {"+2", true, 2},
        {"1e-400", true, 0.0},     {"", false, 0},              {"  ", false, 0},      {"NaN", false, 0},
        {"nan", false, 0},         {"inf", false, 0},           {"-INF", false, 0},    {"infinity", false, 0},
        {"1e400", false, 0},       {"-1e400", false, 0},        {"61,35", false, 0},   {"61.35abc", false, 0},
        {"0x3d", false, 0},        {"0x1p3", false, 0},         {"1.2.3", false, 0},   {"5-3", false, 0},
        {"1 2", false, 0},         {"e5", false, 0},
    };
    for (const auto& c : cases) {
        double value = -7;
        EXPECT_EQ(NumberText::parseFiniteDecimal(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -7.0) << c.text;
    }
}

// Plain decimals take a faster path than strtod: every one must read to the same double, bit
// for bit, as the C library's strtod in the "C" locale.
TEST(NumberText, PlainDecimalsReadAsStrtodDoes)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(c, static_cast<locale_t>(0));
    std::vector<std::string> texts = {"0",  "-0", "+0.5", ".5", "5.", "-.25", "0.1", "0.3",
                                      "9007199254740993", "9007199254740995", "1.7976931348623157",
                                      "2.2250738585072014", "123456789012345678901234567890.5",
                                      "0.000000000000000000000000000001", "+12", "-100.000"};
    std::mt19937 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        if (random() % 3 == 0)
            t += random() % 2 ? '-' : '+';
        const int digits = 1 + static_cast<int>(random() % 24);
        const int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                t += '.';
            t += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        double ours = 42;
        ASSERT_TRUE(NumberText::parseDouble(t, ours)) << t;
        const double theirs = strtod_l(t.c_str(), nullptr, c);
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << t << ": " << ours << " vs " << theirs;
    }
    double v = 7;
    for (const char* bad : {"-", "+", ".", "+-1", "1..2", "1.2.3", "--1"})
        EXPECT_FALSE(NumberText::parseDouble(bad, v)) << bad;
    EXPECT_EQ(v, 7);
    freelocale(c);
}

}  // namespace

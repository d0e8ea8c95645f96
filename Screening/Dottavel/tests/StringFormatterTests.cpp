// Screening::CStringFormatter.
#include <Dottavel/StringFormatter.h>

#include <gtest/gtest.h>

using Screening::CStringFormatter;

TEST(DottavelStringFormatterLocale, Formatting)
{
    std::string out = "old";
    EXPECT_EQ(CStringFormatter::Format(out, "%d-%s", 7, "x"), 4);
    EXPECT_EQ(out, "7-x");
    out = "a";
    EXPECT_EQ(CStringFormatter::AppendFormat(out, "%d", 12), 3);
    EXPECT_EQ(out, "a12");
    EXPECT_EQ(CStringFormatter::Format(out, "%.3f|%g", 1.5, 0.25), 11);
    EXPECT_EQ(out, "1.500|0.25"); // a decimal point in every locale
    // Long texts are kept whole.
    EXPECT_EQ(CStringFormatter::Format(out, "%s", std::string(2000, 'z').c_str()), 2001);
    EXPECT_EQ(out, std::string(2000, 'z'));
    EXPECT_EQ(CStringFormatter::Format(out, nullptr), 0);
    EXPECT_EQ(out, std::string(2000, 'z'));
    EXPECT_EQ(CStringFormatter::Format(out, "%s", ""), 1);
    EXPECT_EQ(out, "");
}

TEST(DottavelStringFormatter, TrimCompareReplace)
{
    const struct {
        std::string text;
        const char* characters;
        int result;
        std::string trimmed;
    } trims[] = {
        {"ab\n\n", "\n", 2, "ab"}, {"\n", "\n", -1, ""}, {"", "\n", -1, ""}, {"ab \t\r\n", " \t\r\n", 2, "ab"},
        {"a\nb", "\n", 3, "a\nb"}, {"abc", "", 3, "abc"},
    };
    for (const auto& c : trims) {
        std::string s = c.text;
        EXPECT_EQ(CStringFormatter::TrimRight(s, c.characters), c.result) << c.text;
        EXPECT_EQ(s, c.trimmed);
    }
    const struct {
        std::string a;
        std::string b;
        int sign;
    } compares[] = {{"ABC", "abd", -1}, {"abc", "ABC", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"b", "A", 1}};
    for (const auto& c : compares) {
        const int r = CStringFormatter::CompareIgnoreCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
        EXPECT_EQ(CStringFormatter::EqualIgnoreCase(c.a, c.b), c.sign == 0);
    }
    EXPECT_EQ(CStringFormatter::CompareIgnoreCase("ab", "abc"), -1);
    EXPECT_EQ(CStringFormatter::CompareIgnoreCase("abc", "ab"), 1);
    const struct {
        std::string s, what, with, expected;
    } replaces[] = {
        {"a-b-c", "-", "+", "a+b-c"}, {"abc", "", "X", "Xabc"}, {"ab", "abc", "X", "ab"}, {"abc", "z", "X", "abc"},
        {"abc", "abc", "", ""},
    };
    for (const auto& c : replaces) {
        std::string s = c.s;
        CStringFormatter::Replace(s, c.what, c.with);
        EXPECT_EQ(s, c.expected);
    }
}

// Number formatters and parsers, plain and arithmetic: tables that hold under any locale.
#include "QStringPrinter.h"

#include <Pellix/ArithmeticParsers.h>
#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Tessary;

namespace {

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

struct IntegerCase {
    const char* text;
    bool ok;
    int value;
};

// Reads the text into a fresh model holding a marker value; the marker stays on refusal.
template <typename Parser>
bool readDouble(const QString& text, double& value)
{
    const double marker = -98765.25;
    PersistentDoubleModel model(marker);
    QSignalSpy changed(&model, &Model::ModelChanged);
    Parser().SetString(model, text);
    value = model.GetValue();
    return changed.count() == 1;
}

template <typename Parser>
bool readInteger(const QString& text, int& value)
{
    const int marker = -98765;
    PersistentIntegerModel model(marker);
    QSignalSpy changed(&model, &Model::ModelChanged);
    Parser().SetString(model, text);
    value = model.GetValue();
    return changed.count() == 1;
}

}  // namespace

TEST(NumberFormatterLocale, DoubleIntegerAndStringTexts)
{
    using DF = DoubleModelFormatter;
    const struct {
        double v;
        unsigned precision;
        bool plus;
        const char* text;
    } doubles[] = {
        {0.04, 1, true, "+0.0"}, {0, 1, true, "0.0"},   {-2, 1, true, "-2.0"}, {3, 2, false, "3.00"},
        {3.6, 0, false, "4"},    {1234567.891, 2, false, "1234567.89"},      {-0.5, 3, true, "-0.500"},
        {2.5, 0, true, "+3"},
    };
    for (const auto& c : doubles) {
        PersistentDoubleModel model(c.v);
        const DF formatter(c.precision, c.plus ? DF::Options(DF::ShowPlusSign) : DF::Options());
        EXPECT_EQ(formatter.GetString(model).toStdString(), c.text) << c.v;
    }
    PersistentDoubleModel defaults(3);
    EXPECT_EQ(DF().GetString(defaults), QString("3.00"));

    using IF = IntegerModelFormatter;
    const struct {
        int v;
        const char* plain;
        const char* plus;
    } integers[] = {{0, "0", "0"}, {7, "7", "+7"}, {-7, "-7", "-7"}, {INT_MIN, "-2147483648", "-2147483648"}};
    for (const auto& c : integers) {
        PersistentIntegerModel model(c.v);
        EXPECT_EQ(IF().GetString(model).toStdString(), c.plain);
        EXPECT_EQ(IF(IF::ShowPlusSign).GetString(model).toStdString(), c.plus);
    }
    PersistentIntegerModel mixed(7);
    mixed.SetMixedState();
    EXPECT_EQ(IF().GetString(mixed), QString(QChar(0x2260)));
    EXPECT_EQ(IF(IF::ShowPlusSign).GetString(mixed), QString(QChar(0x2260)));

    PersistentStringModel text("abc");
    EXPECT_EQ(StringModelFormatter().GetString(text), QString("abc"));
    text.SetMixedState();
    EXPECT_EQ(StringModelFormatter().GetString(text), QString(QChar(0x2260)));
    text.SetEmptyState(false);
    EXPECT_EQ(StringModelFormatter().GetString(text), QString());
}

TEST(NumberParserLocale, PlainDoubleIntegerAndStringParsers)
{
    const DoubleCase doubles[] = {
        {"3.14159", true, 3.14159}, {"-2", true, -2}, {"1e3", true, 1000}, {"1,5", false, 0},
        {"", false, 0},             {"abc", false, 0}, {"nan", false, 0},  {"inf", false, 0},
        {"1e999", false, 0},
    };
    for (const DoubleCase& c : doubles) {
        double v = 0;
        ASSERT_EQ(readDouble<DoubleModelParser>(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    const IntegerCase integers[] = {
        {"-12", true, -12}, {"12a", false, 0}, {"1.5", false, 0}, {"99999999999", false, 0},
        {"", false, 0},     {"1,5", false, 0}, {"2147483647", true, INT_MAX},
    };
    for (const IntegerCase& c : integers) {
        int v = 0;
        ASSERT_EQ(readInteger<IntegerModelParser>(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    PersistentStringModel text("x");
    text.SetMixedState();
    StringModelParser().SetString(text, "");
    EXPECT_FALSE(text.IsMixedState());
    EXPECT_EQ(text.GetValue(), QString());
}

TEST(ArithmeticParserLocale, DoubleExpressions)
{
    const DoubleCase cases[] = {
        {"  2*(3+4)", true, 14},  {"2*(3+4) ", false, 0}, {"2*(3+4", false, 0},  {"1e3", true, 1000},
        {"1e", false, 0},         {"1e+", false, 0},      {".5+5.", true, 5.5},  {"--3", true, 3},
        {"2--3", true, 5},        {"+-2", true, -2},      {"1,5", false, 0},     {"", false, 0},
        {"   ", false, 0},        {"8-2-1", true, 5},     {"8/2/2", true, 2},    {"2*/3", false, 0},
        {"- 5", true, -5},        {"-(5)", true, -5},     {"12.5/2", true, 6.25}, {"\t1+\n2", true, 3},
        {".", false, 0},          {"inf", false, 0},      {"nan", false, 0},     {"1/0", false, 0},
        {"0/0", false, 0},        {"1e308*10", false, 0}, {"(1)(2)", false, 0},  {"2 3", false, 0},
        {"1+2*3", true, 7},       {"(1+2)*3", true, 9},   {"-2*-2", true, 4},
    };
    for (const DoubleCase& c : cases) {
        double v = 0;
        ASSERT_EQ(readDouble<DoubleModelArithmeticParser>(c.text, v), c.ok) << "\"" << c.text << "\"";
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ArithmeticParserLocale, IntegerExpressions)
{
    const IntegerCase cases[] = {
        {"7/2", true, 3},
        {"-7/2", true, -3},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"2.5", false, 0},
        {" 2*(3+4)", true, 14},
        {"2*(3+4) ", false, 0},
        {"--3", true, 3},
        {"2--3", true, 5},
        {"1/0", false, 0},
        {"5/(2-2)", false, 0},
        {"-2147483648/-1", false, 0},
        {"2147483647+1", false, 0},
        {"-2147483647-2", false, 0},
        {"65536*65536", false, 0},
        {"-(-2147483648)", false, 0},
        {"2147483647", true, INT_MAX},
        {"1e3", false, 0},
        {"", false, 0},
        {"100-7*(2+3)", true, 65},
    };
    for (const IntegerCase& c : cases) {
        int v = 0;
        ASSERT_EQ(readInteger<IntegerModelArithmeticParser>(c.text, v), c.ok) << "\"" << c.text << "\"";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ArithmeticParser, NestingAndLengthLimits)
{
    auto nested = [](int depth) { return QString(depth, '(') + "1" + QString(depth, ')'); };
    double v = 0;
    EXPECT_TRUE(readDouble<DoubleModelArithmeticParser>(nested(64), v));
    EXPECT_FALSE(readDouble<DoubleModelArithmeticParser>(nested(65), v));
    int i = 0;
    EXPECT_TRUE(readInteger<IntegerModelArithmeticParser>(QString(64, '-') + "1", i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(readInteger<IntegerModelArithmeticParser>(QString(65, '-') + "1", i));
    EXPECT_FALSE(readInteger<IntegerModelArithmeticParser>(QString(100000, '(') + "1", i));
    QString sum = "1";
    while (sum.size() < 1024)
        sum += "+1";
    EXPECT_FALSE(readInteger<IntegerModelArithmeticParser>(sum, i));  // 1025 characters
    sum.chop(2);
    EXPECT_TRUE(readInteger<IntegerModelArithmeticParser>(sum, i));
    EXPECT_EQ(i, 512);
}

// Integer lists in item text: the broken-down time of a date, bounds and stops.
#include <gtest/gtest.h>

#include <Rodaven/Rodaven.h>

#include <vector>

namespace {

struct IntegerListCase {
    const char* text;
    int count;
    std::vector<int> expected;
};

const IntegerListCase kIntegerLists[] = {
    {"5 30 14 3 5 118 0 153 1", 9, {5, 30, 14, 3, 5, 118, 0, 153, 1}},
    {"  5\t30\r\n14 ", 9, {5, 30, 14}},
    {"1 2 3 4 5", 3, {1, 2, 3}},
    {"-2147483648 2147483647", 9, {-2147483647 - 1, 2147483647}},
    {"1 2147483648 3", 9, {1}}, // out of the range of int: the list ends
    {"1 2.5 3", 9, {1}},
    {"1,2", 9, {1, 2}},
    {"x 1", 9, {}},
    {"", 9, {}},
    {"7", 0, {}},
};

TEST(RodavenIntegerListLocale, IntegersFromItemText)
{
    for (const IntegerListCase& c : kIntegerLists) {
        SCOPED_TRACE(c.text);
        std::vector<int> values(10, -999);
        const int read = str_int_from_itemstr(c.text, c.count, values.data());
        ASSERT_EQ(read, static_cast<int>(c.expected.size()));
        for (int i = 0; i < read; ++i)
            EXPECT_EQ(values[i], c.expected[i]);
        for (size_t i = c.expected.size(); i < values.size(); ++i)
            EXPECT_EQ(values[i], -999) << "written past the list at " << i;
    }
    int value = 0;
    EXPECT_EQ(str_int_from_itemstr(nullptr, 1, &value), 0);
    EXPECT_EQ(str_int_from_itemstr("1", 1, nullptr), 0);
    EXPECT_EQ(str_int_from_itemstr("1", -1, &value), 0);
}

} // namespace

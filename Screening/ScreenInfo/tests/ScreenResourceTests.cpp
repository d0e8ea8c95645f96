// Angles and rulings of screen resource files, the resource file name.
#include "ScreenFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NestovarScreenResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeRoundDot(folder);
        handle = folder.open();
        ASSERT_NE(handle, nullptr);
    }

    std::vector<int> rulings(int angle, int capacity = 50, int expectedResult = 1)
    {
        std::vector<int> values(static_cast<size_t>(capacity) + 1, -7);
        int count = -1;
        EXPECT_EQ(scrinfo_list_rulings(handle.get(), "C", "Standard", 2540, angle, values.data(), capacity, &count),
                  expectedResult);
        EXPECT_EQ(values[static_cast<size_t>(capacity)], -7);
        values.resize(static_cast<size_t>(std::min(count, capacity)));
        lastCount = count;
        return values;
    }

    ScreenFolder folder;
    Handle handle;
    int lastCount = 0;
};

} // namespace

TEST_F(NestovarScreenResource, AnglesInFileOrder)
{
    int values[3] = {};
    int count = 0;
    ASSERT_EQ(scrinfo_list_angles(handle.get(), "C", "Standard", 2540, values, 3, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 15);
    EXPECT_EQ(values[2], 45);
}

TEST_F(NestovarScreenResource, RulingsOfAnAngleModuloTheSteps)
{
    const struct {
        int angle;
        std::vector<int> expected;
    } cases[] = {
        {0, {120, 150, 133}}, {360, {120, 150, 133}}, {-360, {120, 150, 133}},
        {-30, {100, 175}},    {330, {100, 175}},      {690, {100, 175}},
        {15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(rulings(c.angle), c.expected);
        EXPECT_EQ(lastCount, static_cast<int>(c.expected.size()));
    }
    // The count goes on past the capacity.
    EXPECT_EQ(rulings(0, 2), (std::vector<int>{120, 150}));
    EXPECT_EQ(lastCount, 3);
    int lo = -1;
    int hi = -1;
    ASSERT_EQ(scrinfo_get_minmaxruling(handle.get(), "C", "Standard", 2540, 0, &lo, &hi), 1);
    EXPECT_EQ(lo, 120); // first and last in file order, not sorted
    EXPECT_EQ(hi, 133);
    ASSERT_EQ(scrinfo_get_minmaxruling(handle.get(), "C", "Standard", 2540, 15, &lo, &hi), 1);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

TEST_F(NestovarScreenResource, ResourceFileNameTwiceAlike)
{
    const char* first = scrinfo_get_resfilename(handle.get(), "C", "Standard", 2540);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "C_2540.re2");
    const std::string copy = first;
    EXPECT_STREQ(scrinfo_get_resfilename(handle.get(), "C", "Standard", 2540), copy.c_str());
    EXPECT_EQ(scrinfo_get_error(handle.get()), 0);
    // Asking for another name closes the open resource file: the next read opens the new one.
    int count = 0;
    int values[10];
    ASSERT_EQ(scrinfo_list_rulings(handle.get(), "C", "Standard", 2540, 0, values, 10, &count), 1);
    folder.write("C_2540.re2", "[Angles]\nmodulo = 360\nang = 7\n");
    ASSERT_EQ(scrinfo_list_angles(handle.get(), "C", "Standard", 2540, values, 10, &count), 1);
    EXPECT_EQ(values[1], 15); // still the file read before
    EXPECT_STREQ(scrinfo_get_resfilename(handle.get(), "C", "Standard", 4000), "C_4000.re2");
    EXPECT_STREQ(scrinfo_get_resfilename(handle.get(), "C", "Standard", 2540), "C_2540.re2");
    ASSERT_EQ(scrinfo_list_angles(handle.get(), "C", "Standard", 2540, values, 10, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(values[0], 7);
    // A failure empties the buffer.
    EXPECT_EQ(scrinfo_get_resfilename(handle.get(), "C", "Standard", 1), nullptr);
}

// HC colour numbering: numbers in meeting order against a std::map, transparency masks, the
// table limit.
#include <Rastovin/TiffColorHC.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

namespace {

std::tuple<uint32_t, uint32_t> entry(int number)
{
    int count = 0;
    unsigned int *colours = nullptr, *masks = nullptr;
    TIFCOLHC_give_color_transp_table(&count, &colours, &masks);
    return {colours[number], masks[number]};
}

}  // namespace

TEST(HcColourTable, NumbersInMeetingOrderAndTransparencyMasks)
{
    ASSERT_EQ(TIFCOLHC_init(0), 0);
    EXPECT_EQ(TIFCOLHC_give_color_nr(9, 8, 7, 6), 0);
    EXPECT_EQ(TIFCOLHC_give_color_nr(1, 2, 3, 4), 1);
    EXPECT_EQ(TIFCOLHC_give_color_nr(9, 8, 7, 6), 0);
    EXPECT_EQ(TIFCOLHC_give_color_nr(0, 1, 5, 255), 2);
    EXPECT_EQ(entry(2), std::make_tuple(0xFF050100u, 0u));

    ASSERT_EQ(TIFCOLHC_init(1), 0);
    EXPECT_EQ(TIFCOLHC_give_color_nr(0, 1, 5, 255), 0);
    EXPECT_EQ(entry(0), std::make_tuple(0xFF050000u, 0x000000FFu));
    // Equal components, different masks: (1, 2, 3, 4) is stored as (0, 2, 3, 4) with mask 0.
    EXPECT_EQ(TIFCOLHC_give_color_nr(1, 2, 3, 4), 1);
    EXPECT_EQ(TIFCOLHC_give_color_nr(0, 2, 3, 4), 2);
    EXPECT_EQ(entry(1), std::make_tuple(0x04030200u, 0u));
    EXPECT_EQ(entry(2), std::make_tuple(0x04030200u, 0x000000FFu));
    EXPECT_EQ(TIFCOLHC_give_color_nr(1, 2, 3, 4), 1);
    int count = 0;
    TIFCOLHC_give_color_transp_table(&count, nullptr, nullptr);
    EXPECT_EQ(count, 3);
}

TEST(HcColourTable, RandomColoursAgainstAMapAndTheLimit)
{
    ASSERT_EQ(TIFCOLHC_init(0), 0);
    std::mt19937 random(11);
    std::map<uint32_t, int> numbers;
    for (int i = 0; i < 60000 * 2; ++i) {
        // Many repeats: a small value range in two components.
        const uint32_t key = (random() & 0xFFFF) | ((random() % 3) << 16);
        const auto found = numbers.find(key);
        const int want = found != numbers.end() ? found->second : static_cast<int>(numbers.size());
        if (found == numbers.end()) {
            if (numbers.size() == 60000)
                break;
            numbers.emplace(key, want);
        }
        ASSERT_EQ(TIFCOLHC_give_color_nr(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF, 0), want) << i;
    }
    ASSERT_EQ(numbers.size(), 60000u);
    // Fill to the limit with colours of a fourth component no earlier colour has.
    int n = 60000;
    for (uint32_t k = 0; n < TIFCOLHC_MAX_COLORS; ++k, ++n)
        ASSERT_EQ(TIFCOLHC_give_color_nr(k & 0xFF, (k >> 8) & 0xFF, 0, 1), n);
    EXPECT_EQ(TIFCOLHC_give_color_nr(1, 1, 1, 2), 0);
    EXPECT_EQ(TIFCOLHC_give_color_nr(2, 2, 2, 2), 0);
    int count = 0;
    unsigned int *colours = nullptr, *masks = nullptr;
    TIFCOLHC_give_color_transp_table(&count, &colours, &masks);
    EXPECT_EQ(count, TIFCOLHC_MAX_COLORS);
    for (const auto& [key, number] : numbers)
        ASSERT_EQ(colours[number], key);
    // Known colours keep their numbers in a full table.
    EXPECT_EQ(TIFCOLHC_give_color_nr(numbers.begin()->first & 0xFF, (numbers.begin()->first >> 8) & 0xFF,
                                     (numbers.begin()->first >> 16) & 0xFF, 0),
              numbers.begin()->second);
}

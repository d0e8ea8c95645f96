// 1-bit rows to transition lists, against a plain walk over the bits.
#include <Lupatrin/Lupatrin.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<int> walk(const std::vector<unsigned char>& row, int width)
{
    std::vector<int> out;
    bool set = false;
    for (int x = 0; x < width; ++x) {
        const bool bit = (row[static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
        if (bit != set)
            out.push_back(x), set = bit;
    }
    if (set)
        out.push_back(width);
    return out;
}

}  // namespace

TEST(MapToX, RandomRowsOfEveryWidthMatchABitWalk)
{
    std::mt19937 random(3);
    for (int width = 1; width <= 80; ++width)
        for (int round = 0; round < 20; ++round) {
            std::vector<unsigned char> row(static_cast<size_t>((width + 7) / 8));
            for (auto& b : row) {
                const int kind = static_cast<int>(random() % 4);
                b = static_cast<unsigned char>(kind == 0 ? 0x00 : kind == 1 ? 0xFF : random());
            }
            const std::vector<int> expected = walk(row, width);
            std::vector<int> got(static_cast<size_t>(width) + 2, -1);
            const int n = map_to_x(row.data(), width, got.data(), static_cast<int>(got.size()));
            got.resize(static_cast<size_t>(n));
            ASSERT_EQ(got, expected) << "width " << width;
        }
}

TEST(MapToX, StopsAtTheCapacityAndRefusesBadArguments)
{
    const unsigned char row[2] = {0xAA, 0xAA};
    int out[5] = {-1, -1, -1, -1, -7};
    EXPECT_EQ(map_to_x(row, 16, out, 4), 4);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(out[4], -7);
    EXPECT_EQ(map_to_x(nullptr, 16, out, 4), 0);
    EXPECT_EQ(map_to_x(row, 0, out, 4), 0);
    EXPECT_EQ(map_to_x(row, 16, out, 0), 0);
}

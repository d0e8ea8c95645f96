// 1-bit rows to transition lists, against a plain walk over the bits: rows of runs of every
// length at every bit offset in rows of widths about the word sizes, lists cut at every
// capacity, and rows and lists that end where an inaccessible page begins.
#include <Lupatrin/Lupatrin.h>

#include <TestSupport/BitRows.h>
#include <TestSupport/GuardedBytes.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using TestSupport::bitWalkTransitions;

namespace {

const int kWidths[] = {1, 2, 7, 8, 9, 31, 63, 64, 65, 127, 128, 129, 200, 1000, 4961};

std::vector<int> mapped(const unsigned char* row, int width, int capacity)
{
    std::vector<int> got(static_cast<size_t>(capacity) + 8, -7);
    const int n = map_to_x(row, width, got.data(), capacity);
    for (size_t i = static_cast<size_t>(capacity); i < got.size(); ++i)
        if (got[i] != -7)
            ADD_FAILURE() << "an entry written past the capacity " << capacity;
    got.resize(static_cast<size_t>(n > 0 ? n : 0));
    return got;
}

// Maps every row of width pixels into a list of capacity entries that ends where an
// inaccessible page begins, each row copied to end where another begins, and ends the process:
// status 0 when every list is the walk's, cut at the capacity, 1 otherwise.
[[noreturn]] void mapGuardedRows(const std::vector<std::vector<uint8_t>>& rows, int width, int capacity)
{
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    TestSupport::GuardedBytes row(rowBytes);
    TestSupport::GuardedBytes list(static_cast<size_t>(capacity) * sizeof(int));
    int* transitions = reinterpret_cast<int*>(list.data());
    for (const std::vector<uint8_t>& bits : rows) {
        std::memcpy(row.data(), bits.data(), rowBytes);
        std::vector<int> want = bitWalkTransitions(bits.data(), width);
        if (want.size() > static_cast<size_t>(capacity))
            want.resize(static_cast<size_t>(capacity));
        const int n = map_to_x(row.data(), width, transitions, capacity);
        if (n != static_cast<int>(want.size()) || !std::equal(want.begin(), want.end(), transitions))
            std::_Exit(1);
    }
    std::_Exit(0);
}

}  // namespace

TEST(MapToX, RowsOfRunsOfEveryLengthAndOffsetMatchABitWalk)
{
    for (const int width : kWidths) {
        SCOPED_TRACE("width " + std::to_string(width));
        const auto rows = TestSupport::runRows(width, 200, width < 64 ? 3000 : 2000000 / static_cast<size_t>(width),
                                               static_cast<unsigned>(width));
        const int capacity = width + 8;
        for (size_t y = 0; y < rows.size(); ++y)
            ASSERT_EQ(mapped(rows[y].data(), width, capacity), bitWalkTransitions(rows[y].data(), width))
                << "row " << y;
    }
}

TEST(MapToX, RandomRowsOfEveryWidthMatchABitWalk)
{
    std::mt19937 random(3);
    for (int width = 1; width <= 200; ++width)
        for (int round = 0; round < 20; ++round) {
            std::vector<unsigned char> row(static_cast<size_t>((width + 7) / 8));
            for (auto& b : row) {
                const int kind = static_cast<int>(random() % 4);
                b = static_cast<unsigned char>(kind == 0 ? 0x00 : kind == 1 ? 0xFF : random());
            }
            // Bits past the width are ignored, whatever they are.
            const std::vector<int> expected = bitWalkTransitions(row.data(), width);
            ASSERT_EQ(mapped(row.data(), width, width + 2), expected) << "width " << width;
        }
}

// Rows of alternating pixels, of runs and of one colour, with every capacity below and at the
// count they need: the list holds the first capacity entries of the walk's.
TEST(MapToX, ListsAreCutAtEveryCapacity)
{
    std::mt19937 random(8);
    for (const int width : {9, 64, 65, 130, 200}) {
        const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
        std::vector<std::vector<unsigned char>> rows = {std::vector<unsigned char>(rowBytes, 0xAA),
                                                        std::vector<unsigned char>(rowBytes, 0xFF),
                                                        std::vector<unsigned char>(rowBytes, 0x00)};
        std::vector<unsigned char> runs(rowBytes);
        for (auto& b : runs)
            b = static_cast<unsigned char>(random() % 3 == 0 ? random() : random() % 2 ? 0xFF : 0x00);
        rows.push_back(runs);
        for (const auto& row : rows) {
            const std::vector<int> whole = bitWalkTransitions(row.data(), width);
            for (int capacity = 1; capacity <= static_cast<int>(whole.size()) + 1; ++capacity) {
                std::vector<int> want = whole;
                if (want.size() > static_cast<size_t>(capacity))
                    want.resize(static_cast<size_t>(capacity));
                ASSERT_EQ(mapped(row.data(), width, capacity), want) << "width " << width << ", capacity " << capacity;
            }
        }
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
    EXPECT_EQ(map_to_x(row, 16, nullptr, 4), 0);
    EXPECT_EQ(map_to_x(row, 0, out, 4), 0);
    EXPECT_EQ(map_to_x(row, 16, out, 0), 0);
}

// The row's last byte and the list's last entry lie just before an inaccessible page: no byte
// past the row is read, no entry past the capacity written, whatever the width and the words
// the row is taken in.
TEST(MapToXDeathTest, ReadsNothingPastTheRowAndWritesNothingPastTheCapacity)
{
    for (const int width : kWidths) {
        SCOPED_TRACE("width " + std::to_string(width));
        const auto rows = TestSupport::runRows(width, 200, 400, static_cast<unsigned>(width) + 1);
        EXPECT_EXIT(mapGuardedRows(rows, width, width + 8), ::testing::ExitedWithCode(0), "");
        // Alternating pixels fill a short list at once.
        const std::vector<std::vector<uint8_t>> alternating(3, std::vector<uint8_t>((width + 7) / 8, 0x55));
        for (const int capacity : {1, 63, 64, 65})
            EXPECT_EXIT(mapGuardedRows(alternating, width, capacity), ::testing::ExitedWithCode(0), "")
                << "capacity " << capacity;
    }
}

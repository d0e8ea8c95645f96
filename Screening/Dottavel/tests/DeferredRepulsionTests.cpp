// The random fill's repulsion field, whose additions wait per block until the block is read:
// compared bit for bit with the same additions made at once, window row by row, as each cell is
// taken.
#include <Dottavel/Ssb.h>

#include "../src/fill/DeferredRepulsion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRadius = 25;
constexpr int kBlock = DeferredRepulsion::kBlock;

uint64_t bitsOf(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

struct Geometry {
    int a, b;
};

class DeferredRepulsionTest : public testing::TestWithParam<Geometry> {};

TEST_P(DeferredRepulsionTest, SumsEqualAdditionsMadeAtOnce)
{
    const Geometry g = GetParam();
    Ssb tile;
    // The growth's tile marks its square; any fill gives them.
    ASSERT_EQ(tile.InitRnd(g.a, g.b, 1, 1, nullptr, 1, 0, 1), 0) << tile.GetErrorBuffer();
    const int side = g.a + g.b;
    const int reach = std::min(kRadius, std::max(2, (side - 1) / 2));
    const int width = 2 * kRadius + 1;
    std::vector<double> weights(static_cast<size_t>(width) * width);
    for (int i = -kRadius; i <= kRadius; ++i)
        for (int j = -kRadius; j <= kRadius; ++j)
            weights[static_cast<size_t>((i + kRadius) * width + j + kRadius)] =
                (i == 0 && j == 0) ? 0.0 : 1000.0 / (double(i) * i + double(j) * j);
    const int across = (side + kBlock - 1) / kBlock;
    auto wrap = [&tile](int& v, int& h) { tile.Normalise_fast(v, h); };
    DeferredRepulsion repulsion(side, reach, kRadius, weights.data(), across, wrap);

    std::vector<int> cells;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (tile.Pixel(v, h)->thr != -3)
                cells.push_back(v * side + h);
    std::mt19937 random(static_cast<unsigned>(side));
    std::shuffle(cells.begin(), cells.end(), random);
    auto blockOf = [&](int cell) { return (cell / side / kBlock) * across + (cell % side) / kBlock; };
    std::vector<int> freeCells(static_cast<size_t>(across) * across, 0);
    for (int cell : cells)
        ++freeCells[static_cast<size_t>(blockOf(cell))];

    std::vector<double> atOnce(static_cast<size_t>(side) * side, 0.0);
    auto compare = [&](int block, int step) {
        repulsion.Settle(block);
        const double* field = repulsion.Field(block);
        const int bv = block / across * kBlock;
        const int bh = block % across * kBlock;
        for (int r = 0; r < kBlock && bv + r < side; ++r)
            for (int c = 0; c < kBlock && bh + c < side; ++c) {
                const double expected = atOnce[static_cast<size_t>((bv + r) * side + bh + c)];
                ASSERT_EQ(bitsOf(field[r * kBlock + c]), bitsOf(expected))
                    << "cell " << bv + r << " " << bh + c << " after " << step << " takes: " << field[r * kBlock + c]
                    << " against " << expected;
            }
    };
    // Three quarters of the cells are taken, so that most blocks still have free cells at the end.
    const size_t takes = cells.size() * 3 / 4;
    std::set<int> filled;
    for (size_t step = 0; step < takes; ++step) {
        const int cell = cells[step];
        const int v = cell / side;
        const int h = cell % side;
        if (--freeCells[static_cast<size_t>(blockOf(cell))] == 0) {
            repulsion.BlockFilled(blockOf(cell));
            filled.insert(blockOf(cell));
        }
        std::vector<char> reached(freeCells.size(), 0);
        for (int ov = -reach; ov <= reach; ++ov)
            for (int oh = -reach; oh <= reach; ++oh) {
                int nv = v + ov;
                int nh = h + oh;
                wrap(nv, nh);
                atOnce[static_cast<size_t>(nv * side + nh)] += weights[static_cast<size_t>((ov + kRadius) * width + oh + kRadius)];
                reached[static_cast<size_t>(blockOf(nv * side + nh))] = 1;
            }
        std::set<int> changed;
        repulsion.Add(v, h, [&](int block) { changed.insert(block); });
        // Every block that still has a free cell and that the window reached is told.
        for (int block = 0; block < across * across; ++block) {
            if (reached[static_cast<size_t>(block)] != 0 && filled.count(block) == 0) {
                ASSERT_EQ(changed.count(block), 1u) << "block " << block << " after " << step + 1 << " takes";
            }
        }
        // Blocks read now and then in between, as the growth's searches do.
        if (random() % 7 == 0) {
            const int block = blockOf(cells[static_cast<size_t>(random()) % cells.size()]);
            if (filled.count(block) == 0) {
                compare(block, static_cast<int>(step) + 1);
            }
        }
        if (HasFatalFailure())
            return;
    }
    for (int block = 0; block < across * across; ++block) {
        if (filled.count(block) == 0) {
            compare(block, static_cast<int>(takes));
        }
    }
}

// Square and sheared tiles wider than the window, sides that are not whole blocks, and tiles so
// small that one window reaches a cell two or more times.
INSTANTIATE_TEST_SUITE_P(Tiles, DeferredRepulsionTest,
                         testing::Values(Geometry{0, 64}, Geometry{0, 97}, Geometry{20, 50}, Geometry{13, 40}, Geometry{5, 12},
                                         Geometry{3, 4}, Geometry{0, 3}, Geometry{2, 3}, Geometry{1, 1}),
                         [](const testing::TestParamInfo<Geometry>& tile) {
                             return "A" + std::to_string(tile.param.a) + "B" + std::to_string(tile.param.b);
                         });

} // namespace

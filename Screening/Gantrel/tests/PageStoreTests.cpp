// The tiled page store against a naive rotation of the page, pixel by pixel, on odd sizes.
#include "TiledPageStore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Page = std::vector<std::vector<int>>; // [y][x], 0 or 1

// Output pixel (X, Y) of the turned page, straight from the mapping.
int Naive(const Page& in, int rotation, bool mirror, int X, int Y)
{
    const int H = static_cast<int>(in.size()), W = static_cast<int>(in[0].size());
    int x = 0, y = 0;
    switch (rotation) {
    case 0: x = X; y = Y; break;
    case 1: x = Y; y = H - 1 - X; break;
    case 2: x = W - 1 - X; y = H - 1 - Y; break;
    default: x = W - 1 - Y; y = X; break;
    }
    return in[y][mirror ? W - 1 - x : x];
}

struct Store {
    Store() { EXPECT_EQ(TLP_init(nullptr, nullptr, nullptr), 1); }
    ~Store() { TLP_exit(); }
};

// Puts the page (rows in the put format, first pixel in bit 31) and checks every output row.
void Check(const Page& in, int rotation, bool mirror, std::size_t* minitileWords = nullptr)
{
    const int H = static_cast<int>(in.size()), W = static_cast<int>(in[0].size());
    TLP_Context* c = TLP_alloc(H, W, rotation, mirror ? 1 : 0);
    ASSERT_NE(c, nullptr);
    for (int y = 0; y < H; ++y) {
        bool empty = true;
        for (int x = 0; x < (W + 31) / 32 * 32; ++x)
            c->row[x / 32] = x % 32 == 0 ? 0u : c->row[x / 32];
        for (int x = 0; x < W; ++x)
            if (in[y][x]) {
                c->row[x / 32] |= 1u << (31 - x % 32);
                empty = false;
            }
        // Garbage past the width must not show.
        if (W % 32 != 0)
            c->row[W / 32] |= 1u;
        ASSERT_EQ(TLP_putrow(c, empty && y % 2 == 0 ? 1 : 0), 1);
    }
    const bool turned = rotation % 2 == 1;
    const int outRows = turned ? W : H, outLength = turned ? H : W;
    for (int Y = 0; Y < outRows; ++Y) {
        ASSERT_EQ(TLP_getrow(c, Y), 1);
        for (int X = 0; X < outLength; ++X)
            ASSERT_EQ(static_cast<int>(c->row[X / 32] >> (X % 32) & 1u), Naive(in, rotation, mirror, X, Y))
                << "rotation " << rotation << " mirror " << mirror << " " << W << " x " << H << " at (" << X << ", "
                << Y << ")";
    }
    if (minitileWords != nullptr)
        *minitileWords = TLP_minitile_words(c);
    TLP_free(c);
}

} // namespace

TEST(GantrelPageStore, EveryRotationAndMirrorEqualsTheNaiveTurn)
{
    Store store;
    std::mt19937 rng(17);
    for (int W : {31, 33, 65, 64})
        for (int H : {33, 1, 64, 70}) {
            Page page(static_cast<std::size_t>(H), std::vector<int>(static_cast<std::size_t>(W)));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    page[y][x] = y % 7 == 3 ? 0 : y % 11 == 5 ? 1 : static_cast<int>(rng() & 1u);
            for (int rotation = 0; rotation < 4; ++rotation)
                for (bool mirror : {false, true})
                    Check(page, rotation, mirror);
        }
}

TEST(GantrelPageStore, BlankAndSolidPagesStoreNoMinitile)
{
    Store store;
    for (int value : {0, 1})
        for (int rotation = 0; rotation < 4; ++rotation) {
            Page page(64, std::vector<int>(96, value));
            std::size_t words = 99;
            Check(page, rotation, false, &words);
            EXPECT_EQ(words, 0u) << value << " " << rotation;
        }
    // A single ink pixel costs one minitile of two words.
    Page dot(40, std::vector<int>(40, 0));
    dot[5][7] = 1;
    std::size_t words = 0;
    Check(dot, 1, false, &words);
    EXPECT_EQ(words, 2u);
}

TEST(GantrelPageStore, EdgeCases)
{
    Store store;
    // 33 rows turned by rotation 1: pixel X of output row Y is input pixel (Y, 32 - X).
    Page page(33, std::vector<int>(20, 0));
    page[0][3] = 1;  // output row 3, pixel 32
    page[32][0] = 1; // output row 0, pixel 0
    TLP_Context* c = TLP_alloc(33, 20, 1, 0);
    ASSERT_NE(c, nullptr);
    for (int y = 0; y < 33; ++y) {
        c->row[0] = 0;
        for (int x = 0; x < 20; ++x)
            if (page[y][x])
                c->row[0] |= 1u << (31 - x);
        TLP_putrow(c, 0);
    }
    TLP_getrow(c, 0);
    EXPECT_EQ(c->row[0], 1u);
    EXPECT_EQ(c->row[1], 0u);
    TLP_getrow(c, 3);
    EXPECT_EQ(c->row[0], 0u);
    EXPECT_EQ(c->row[1], 1u);
    TLP_free(c);
}

// Two-rectangle threshold arrays as one shifted tile.
#include <Dottavel/Lattice.h>
#include <Dottavel/TwoRectThresholds.h>

#include <climits>

int TwoRectThresholdsToTile(int h1, int h2, int w1, int w2, const uint16_t* rect1, const uint16_t* rect2,
                            uint16_t* tile, int* description)
{
    if (rect1 == nullptr || rect2 == nullptr || tile == nullptr || description == nullptr)
        return 0;
    if (h1 <= 0 || h2 <= 0 || w1 <= 0 || w2 <= 0)
        return 0;
    const int64_t total = int64_t{h1} * w1 + int64_t{h2} * w2;
    if (total > INT_MAX || int64_t{h1} + h2 > INT_MAX)
        return 0;
    const int g = gcd_m(h1, h2);
    const int64_t W = total / g;
    // The shift between one tile row and the next; both loops end after at most h1 + h2 steps,
    // since c runs through the multiples of g.
    int64_t shift = 0;
    int c = 0;
    if (h2 <= h1) {
        do {
            c += h2;
            shift -= w1;
            if (c > h1) {
                c -= h1;
                shift -= w2;
            }
        } while (c != g);
    } else {
        do {
            shift -= w2;
            c -= h1;
            if (c < 0) {
                c += h2;
                shift -= w1;
            }
        } while (c != g);
    }
    const int rows = h1 + h2;
    uint16_t* out = tile;
    for (int r = 0; r < g; ++r) {
        int y = r;
        do {
            if (y < h1)
                for (int k = 0; k < w1; ++k)
                    *out++ = rect1[int64_t{y} * w1 + k];
            else
                for (int k = 0; k < w2; ++k)
                    *out++ = rect2[int64_t{y - h1} * w2 + k];
            y = static_cast<int>((int64_t{y} + h2) % rows);
        } while (y != r);
    }
    description[0] = static_cast<int>(W);
    description[1] = g;
    description[2] = static_cast<int>(shift);
    description[3] = 0;
    return 1;
}

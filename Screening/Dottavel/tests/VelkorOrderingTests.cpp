// The Velkor ordering against a plain reference written here from the steps of the ordering,
// cell by cell on plain vectors: the thresholds, hit counters and densities of the whole pattern
// must agree bit for bit, for the filter types, with and without a seed, and for the searches
// one call at a time (block sizes above 1 included).
#include <Dottavel/HeightFunction.h>
#include <Dottavel/Ssb.h>

#include "../src/tiles/TileMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The pattern as the ordering sees it: threshold, hit counter, density per cell (row-major).
struct VelkorReference {
    int P = 0;
    int maxlevel = 0;
    std::vector<float> filter;
    std::vector<int> thr, hits;
    std::vector<float> density;

    explicit VelkorReference(const Ssb& tile)
        : P(tile.getB()), maxlevel(tile.getMaxlevel()),
          filter(tile.DensityFilter(), tile.DensityFilter() + static_cast<size_t>(P) * P)
    {
        for (int v = 0; v < P; ++v)
            for (int h = 0; h < P; ++h) {
                const Ssb::pixel* p = tile.Pixel(v, h);
                thr.push_back(p->thr);
                hits.push_back(p->clus);
                density.push_back(p->height);
            }
    }
    int wrap(int x) const { return ((x % P) + P) % P; }
    int at(int v, int h) const { return wrap(v) * P + wrap(h); }

    void setPix(int r, int c, int& n, int size)
    {
        if (size < 2) {
            if (thr[at(r, c)] == -1)
                thr[at(r, c)] = n++;
            return;
        }
        int added = 0;
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) {
                int& t = thr[at(r - size / 2 + i, c - size / 2 + j)];
                added += t == -1;
                t = n;
            }
        n += added;
    }
    bool searchFurthest(int& r, int& c, int size)
    {
        bool found = false;
        float best = 0;
        int bv = 0, bh = 0;
        const int first = size < 2 ? 0 : -(size / 2);
        const int last = size < 2 ? 0 : first + size - 1;
        for (int bi = first; bi <= last; ++bi)
            for (int bj = first; bj <= last; ++bj) {
                const int sv = wrap(r + bi), sh = wrap(c + bj);
                if (thr[at(sv, sh)] == -1)
                    continue;
                for (int i = 0; i < P; ++i)
                    for (int j = 0; j < P; ++j) {
                        const int v = wrap(sv - P / 2 + i), h = wrap(sh - P / 2 + j);
                        if (thr[at(v, h)] != -1)
                            continue;
                        const float w = filter[static_cast<size_t>(i) * P + j];
                        density[at(v, h)] += w;
                        if (w >= double(maxlevel) - 1)
                            ++hits[at(v, h)];
                        if (!found || density[at(v, h)] < best) {
                            best = density[at(v, h)];
                            bv = v, bh = h;
                            found = true;
                        }
                    }
            }
        if (found)
            r = bv, c = bh;
        return found;
    }
    bool searchClosest(int& r, int& c)
    {
        r = wrap(r), c = wrap(c);
        if (hits[at(r, c)] >= 0)
            return false;
        int64_t best = -1;
        int bv = 0, bh = 0;
        for (int v = 0; v < P; ++v)
            for (int h = 0; h < P; ++h) {
                if (thr[at(v, h)] != -1 || hits[at(v, h)] > 0)
                    continue;
                int dv = std::abs(v - r), dh = std::abs(h - c);
                dv = dv > P / 2 ? P - dv : dv;
                dh = dh > P / 2 ? P - dh : dh;
                const int64_t d = int64_t{dv} * dv + int64_t{dh} * dh;
                if (best < 0 || d < best) {
                    best = d;
                    bv = v, bh = h;
                }
            }
        if (best >= 0)
            r = bv, c = bh;
        return best >= 0;
    }
    void order()
    {
        int n = 0, r = 0, c = 0;
        for (;;) {
            setPix(r, c, n, 1);
            if (!searchFurthest(r, c, 1) || n > maxlevel / 8)
                break;
        }
        setPix(r, c, n, 1);
        while (n <= maxlevel) {
            if (!searchClosest(r, c))
                break;
            setPix(r, c, n, 1);
            if (!searchFurthest(r, c, 1))
                break;
            setPix(r, c, n, 1);
        }
        for (int& t : thr)
            if (t == -1)
                t = maxlevel;
    }
};

// A P x P pattern ready for the ordering, as the fill lays it out.
void prepareVelkorPattern(Ssb& tile, int P, int seed, int type)
{
    ASSERT_EQ(tile.Init(0, P, 0, 1, P * P, 1), 0);
    tile.InitStoch(seed);
    ASSERT_NE(tile.FieldfilterInit(P, type), 0.0f);
}

void expectSamePattern(const VelkorReference& expected, const Ssb& tile)
{
    int thr = 0, hits = 0, density = 0;
    for (int v = 0; v < expected.P; ++v)
        for (int h = 0; h < expected.P; ++h) {
            const Ssb::pixel* p = tile.Pixel(v, h);
            const int cell = v * expected.P + h;
            thr += p->thr != expected.thr[static_cast<size_t>(cell)];
            hits += p->clus != expected.hits[static_cast<size_t>(cell)];
            density += p->height != expected.density[static_cast<size_t>(cell)];
        }
    EXPECT_EQ(thr, 0);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(density, 0);
}

struct VelkorOrderingCase {
    int P;
    int seed;
    int type;
};

} // namespace

TEST(DottavelVelkorOrdering, WholePatternAgreesWithTheStepsCellByCell)
{
    // Type 2: no hits; types 101 and 201: exponents 1 and 2, hits next to placed cells, the
    // closest search stopping early; type 1: sub 1 weights with exponent 0.5.
    const VelkorOrderingCase cases[] = {{9, 0, 2},   {21, 0, 2},  {21, 7, 2},  {31, 3, 1},  {25, 0, 101},
                                  {25, 5, 201}, {41, 11, 2}, {61, 0, 2}, {15, 2, 302}, {1, 0, 2}};
    for (const VelkorOrderingCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "P " << k.P << " seed " << k.seed << " type " << k.type);
        Ssb start;
        prepareVelkorPattern(start, k.P, k.seed == 0 ? 0 : -k.seed, k.type);
        VelkorReference expected(start);
        expected.order();

        ShapeOptions options;
        options.xaa = k.seed;
        options.pp = k.type;
        Ssb tile;
        ASSERT_EQ(tile.MakeVelkor(1, 1, 0, 0, k.P, 0, &options), 0) << tile.GetErrorBuffer();
        ASSERT_EQ(tile.getB(), k.P);
        expectSamePattern(expected, tile);
    }
}

TEST(DottavelVelkorOrdering, SingleSearchesAgreeWithTheSteps)
{
    for (const int type : {2, 201})
        for (const int size : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " block " << size);
            Ssb tile;
            prepareVelkorPattern(tile, 17, -4, type);
            VelkorReference expected(tile);
            int en = 0, er = 3, ec = 15;
            int n = 0, r = 3, c = 15;
            for (int step = 0; step < 40; ++step) {
                expected.setPix(er, ec, en, size);
                tile.setPix(r, c, n, size);
                ASSERT_EQ(en, n) << step;
                const bool closest = step % 3 == 2;
                const bool a = closest ? expected.searchClosest(er, ec) : expected.searchFurthest(er, ec, size);
                const bool b = (closest ? tile.searchClosest(r, c, size) : tile.searchFurthest(r, c, size)) != 0;
                ASSERT_EQ(a, b) << step;
                ASSERT_EQ(er, r) << step;
                ASSERT_EQ(ec, c) << step;
            }
            expectSamePattern(expected, tile);
        }
}

// Short of memory at any allocation of the fill, the ordering's own included: an error through
// the tile's error channel, never an exception out of the library.
TEST(DottavelVelkorOrdering, ShortOfMemoryIsAnError)
{
    bool sawOrdering = false;
    for (int count = 0; count < 64; ++count) {
        Ssb tile;
        TileMemory_FailAfter(count);
        int result = 0;
        EXPECT_NO_THROW(result = tile.MakeVelkor(1, 1, 0, 0, 9, 0, nullptr)) << count;
        TileMemory_FailAfter(-1);
        if (result != 0)
            sawOrdering = sawOrdering || tile.GetErrorBuffer().find("Velkor ordering") != std::string::npos;
    }
    EXPECT_TRUE(sawOrdering);
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 9, 0, 1, 81, 1), 0);
    int n = 0;
    TileMemory_FailAfter(0);
    EXPECT_NO_THROW(tile.setPix(1, 1, n, 1));
    TileMemory_FailAfter(-1);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(tile.InError());
}

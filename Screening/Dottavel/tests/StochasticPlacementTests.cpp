// Vindral placements: the quadrant turn and modulo tables, sequential placement, the two
// relaxations, lattice-near placement with its failures, pairwise relaxation and the cluster dump.
#include <Dottavel/Lattice.h>
#include <Dottavel/Vindral.h>

#include "TileSupport.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Smallest squared periodic distance between two centres, computed over the lattice of tile
// copies (the copies lie at (B, A) and (-A, B) multiples) apart from the tile's own search.
int64_t smallestDistance(const Vindral& tile)
{
    const int A = tile.getA(), B = tile.getB();
    int64_t best = INT64_MAX;
    for (int i = 0; i < tile.getNclus(); ++i)
        for (int j = i + 1; j < tile.getNclus(); ++j) {
            const stoch_cluster& a = tile.Clusters()[i];
            const stoch_cluster& b = tile.Clusters()[j];
            for (int p = -2; p <= 2; ++p)
                for (int q = -2; q <= 2; ++q) {
                    const int64_t dv = int64_t{b.v} - a.v + int64_t{p} * B - int64_t{q} * A;
                    const int64_t dh = int64_t{b.h} - a.h + int64_t{p} * A + int64_t{q} * B;
                    best = std::min(best, dv * dv + dh * dh);
                }
        }
    return best;
}

struct Tile {
    explicit Tile(int A, int B, int M, int N, int debug = 0) : v(debug)
    {
        v.SetGlobalSeed(-1234);
        EXPECT_EQ(v.Init(A, B, M, N, 0, 1), 0) << v.GetErrorBuffer();
    }
    Vindral v;
};

} // namespace

TEST(DottavelStochasticPlacement, CheckMNParametersTurnsIntoTheFirstQuadrant)
{
    struct Row {
        int M, N, outM, outN, turned;
    };
    const Row rows[] = {{0, 0, 0, 1, 1},  {-3, 2, 2, 3, 1}, {-2, -5, 2, 5, 0}, {2, 3, 2, 3, 0}, {4, 0, 0, 4, 1},
                        {3, -2, 2, 3, 1}, {0, -4, 0, 4, 0}, {-4, 0, 0, 4, 1}};
    for (const Row& r : rows) {
        int m = -9, n = -9, t = -9;
        EXPECT_EQ(Vindral::CheckMNParameters(r.M, r.N, &m, &n, &t), 0);
        EXPECT_EQ(m, r.outM) << r.M << "," << r.N;
        EXPECT_EQ(n, r.outN) << r.M << "," << r.N;
        EXPECT_EQ(t, r.turned) << r.M << "," << r.N;
    }
}

TEST(DottavelStochasticPlacement, ModuloStaysInRangeAndReportsAZeroDivisor)
{
    struct Row {
        int a, b, result;
    };
    const Row rows[] = {{-7, 3, 2}, {7, 3, 1}, {-6, 3, 0}, {0, 5, 0}, {-1, 5, 4}, {INT_MIN, 7, 5}};
    for (const Row& r : rows)
        EXPECT_EQ(modulo(r.a, r.b), r.result) << r.a << " mod " << r.b;
    testing::internal::CaptureStdout();
    EXPECT_EQ(modulo(5, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("second argument of modulo equals 0"), std::string::npos);
}

TEST(DottavelStochasticPlacement, StochCentersPlacesDistinctDotsWithoutTouchingPixels)
{
    Tile t(0, 32, 0, 4);
    const unsigned before = TileSupport::TileChecksum(t.v);
    testing::internal::CaptureStdout();
    ASSERT_EQ(t.v.StochCenters(40), 0) << t.v.GetErrorBuffer();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("stochcenters\n"), std::string::npos);
    EXPECT_EQ(t.v.getNclus(), 40);
    std::set<std::pair<int, int>> seen;
    for (int k = 0; k < 40; ++k) {
        const stoch_cluster& c = t.v.Clusters()[k];
        EXPECT_TRUE(seen.insert({c.v, c.h}).second) << k;
        EXPECT_EQ(c.minv, c.v);
        EXPECT_EQ(c.maxh, c.h);
    }
    EXPECT_EQ(TileSupport::TileChecksum(t.v), before);
    // 40 dots in 1024 pixels: the repel field keeps them apart (a square grid gives 25.6).
    EXPECT_GE(smallestDistance(t.v), 9);

    // No free pixel: the abort text is recorded and the clusters are dropped.
    Tile small(0, 4, 0, 1);
    for (int v = 0; v < 4; ++v)
        for (int h = 0; h < 4; ++h)
            small.v.Pixel(v, h)->thr = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(small.v.StochCenters(17), 1000);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(small.v.GetErrorBuffer().find("did not find minimum for cluster 0 \n validpixels 0"), std::string::npos);
    EXPECT_EQ(small.v.Clusters(), nullptr);
}

TEST(DottavelStochasticPlacement, ReposWidensTheSmallestDistanceOnFixedSeeds)
{
    for (int seed : {3, 17, 99}) {
        Tile t(0, 40, 0, 5);
        testing::internal::CaptureStdout();
        ASSERT_EQ(t.v.StochCenters(30), 0);
        // Crowd the dots into one corner, then let the relaxation spread them.
        int s = -seed;
        for (int k = 0; k < 30; ++k) {
            t.v.Clusters()[k].v = static_cast<int>(t.v.rnd_glob(s) * 12);
            s = t.v.GetGlobalSeed();
            t.v.Clusters()[k].h = static_cast<int>(t.v.rnd_glob() * 12);
            s = t.v.GetGlobalSeed();
        }
        const int64_t start = smallestDistance(t.v);
        ASSERT_EQ(t.v.Repos(3, 20), 0) << t.v.GetErrorBuffer();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Pass 0, Ch "), std::string::npos);
        EXPECT_GT(smallestDistance(t.v), start) << "seed " << seed;
    }
}

TEST(DottavelStochasticPlacement, PoissonDiscWithoutPassCountStopsAtTheFirstQuietPass)
{
    Tile t(0, 24, 0, 3, 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(t.v.StochCenters(20), 0);
    for (int k = 0; k < 20; ++k) { // all dots on two rows: many passes are needed
        t.v.Clusters()[k].v = k % 2;
        t.v.Clusters()[k].h = k;
    }
    ASSERT_EQ(t.v.Repos_PoissonDisc(4, 0), 0);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::string line, last;
    int passes = 0;
    while (std::getline(out, line))
        if (line.rfind("Repos: Pass ", 0) == 0) {
            ++passes;
            last = line;
        }
    EXPECT_NE(out.str().find("Repos: dist 1, repelsize 4"), std::string::npos);
    EXPECT_GT(passes, 1);
    EXPECT_LE(passes, 100);
    if (passes < 100) {
        EXPECT_NE(last.find("Ch 0"), std::string::npos) << last;
    }
}

TEST(DottavelStochasticPlacement, FMClasCentersFailuresAndDistanceFloor)
{
    Tile t(3, 14, 2, 3);
    const unsigned before = TileSupport::TileChecksum(t.v);
    EXPECT_EQ(t.v.FMClasCenters(3.0, 0, 0), 13456);
    EXPECT_EQ(TileSupport::TileChecksum(t.v), before);

    Tile one(0, 12, 1, 0);
    EXPECT_EQ(one.v.FMClasCenters(3.0, -1, 0), 13122);
    EXPECT_NE(one.v.GetErrorBuffer().find("number of clusters<=1"), std::string::npos);

    auto centres = [](double dist) {
        Tile tile(3, 14, 2, 3);
        EXPECT_EQ(tile.v.FMClasCenters(dist, -1, 0), 0) << tile.v.GetErrorBuffer();
        std::vector<int> out;
        for (int k = 0; k < tile.v.getNclus(); ++k) {
            const stoch_cluster& c = tile.v.Clusters()[k];
            out.insert(out.end(), {c.v, c.h, c.theoclus});
            // Every dot lies in the ring window of its own lattice position.
            EXPECT_LE(std::abs(c.dvc), 2);
            EXPECT_LE(std::abs(c.dhc), 2);
            EXPECT_EQ(tile.v.TheoreticalClusters()[c.theoclus].assigned, k);
        }
        return out;
    };
    EXPECT_EQ(centres(0.5), centres(1.1));
    EXPECT_EQ(centres(0.5).size(), 13u * 3);
}

TEST(DottavelStochasticPlacement, ReposQuillonFreezesRepeatersAndRanksEveryDot)
{
    Tile t(3, 14, 2, 3);
    ASSERT_EQ(t.v.FMClasCenters(2.0, -1, 0), 0);
    ASSERT_EQ(t.v.ReposQuillon(2, 1000000), 0) << t.v.GetErrorBuffer();
    // The relaxation ended because every dot froze, long before the pass limit.
    std::set<int> ranks;
    for (int k = 0; k < t.v.getNclus(); ++k) {
        EXPECT_EQ(t.v.Clusters()[k].frozen, 1) << k;
        ranks.insert(t.v.Clusters()[k].assigned);
    }
    EXPECT_EQ(t.v.AbsoluteMinimumDistance(), INT_MAX);
    EXPECT_EQ(ranks.size(), 13u);
    EXPECT_EQ(*ranks.begin(), 0);
    EXPECT_EQ(*ranks.rbegin(), 12);

    // Two passes: the dot that is first of the closest pair twice in a row is frozen.
    Tile two(3, 14, 2, 3);
    ASSERT_EQ(two.v.FMClasCenters(2.0, -1, 0), 0);
    int a = 0, b = 0;
    two.v.NearestCluster(a, b);
    ASSERT_EQ(two.v.ReposQuillon(0, 2), 0); // radius 0: nothing moves, the pair repeats
    EXPECT_EQ(two.v.Clusters()[a].frozen, 1);
}

TEST(DottavelStochasticPlacement, SaveClusWritesTheExactBytes)
{
    TestSupport::TempDir dir;
    const std::string name = (dir / "dots").string();
    Vindral empty(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(empty.SaveClus(name.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no clusters available\n");
    EXPECT_FALSE(std::ifstream(name + ".clus").good());

    Tile t(3, 14, 2, 3);
    ASSERT_EQ(t.v.FMClasCenters(2.0, -1, 0), 0);
    ASSERT_EQ(t.v.SaveClus(name.c_str()), 0) << t.v.GetErrorBuffer();
    std::ifstream in(name + ".clus", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int32_t> words = {240466, 3, 14, 13, 0, 0, 0, 0};
    for (int k = 0; k < 13; ++k) {
        words.push_back(t.v.Clusters()[k].v);
        words.push_back(t.v.Clusters()[k].h);
    }
    std::vector<unsigned char> expected;
    for (int32_t w : words)
        for (int s = 0; s < 32; s += 8)
            expected.push_back(static_cast<unsigned char>((static_cast<uint32_t>(w) >> s) & 0xff));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes[0], 0x52); // 240466 = 0x0003AB52, low byte first
    EXPECT_EQ(bytes[2], 0x03);

    EXPECT_EQ(t.v.SaveClus((dir / "missing" / "dots").string().c_str()), 13010);
    EXPECT_NE(t.v.GetErrorBuffer().find("cannot write clusters"), std::string::npos);
}

// A search distance or repel size past the tile's matrix side is refused at once, naming it,
// before any placement work; the side itself is still accepted.
TEST(DottavelStochasticPlacement, ReachBeyondTheTileIsRefused)
{
    const struct {
        const char* name;
        int (Vindral::*reposition)(int, int);
        int value;
        const char* text;
    } cases[] = {{"Repos", &Vindral::Repos, 33, "search distance 33 beyond the tile side 32"},
                 {"Repos", &Vindral::Repos, 100000, "search distance 100000 beyond the tile side 32"},
                 {"Repos_PoissonDisc", &Vindral::Repos_PoissonDisc, 33, "repel size 33 beyond the tile side 32"},
                 {"Repos_PoissonDisc", &Vindral::Repos_PoissonDisc, 2147483647,
                  "repel size 2147483647 beyond the tile side 32"},
                 {"ReposQuillon", &Vindral::ReposQuillon, 2147483647, "search distance 2147483647 beyond"},
                 {"ReposQuillon_asym", &Vindral::ReposQuillon_asym, 40, "search distance 40 beyond"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tile t(0, 32, 0, 4);
        testing::internal::CaptureStdout();
        ASSERT_EQ(t.v.StochCenters(16), 0);
        std::vector<std::pair<int, int>> before;
        for (int k = 0; k < 16; ++k)
            before.emplace_back(t.v.Clusters()[k].v, t.v.Clusters()[k].h);
        EXPECT_EQ((t.v.*c.reposition)(c.value, 2), -1);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(t.v.GetErrorBuffer().find(c.text), std::string::npos) << t.v.GetErrorBuffer();
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(std::make_pair(t.v.Clusters()[k].v, t.v.Clusters()[k].h), before[k]);
    }
    Tile t(0, 32, 0, 4);
    testing::internal::CaptureStdout();
    ASSERT_EQ(t.v.StochCenters(16), 0);
    EXPECT_EQ(t.v.Repos(32, 1), 0) << t.v.GetErrorBuffer();
    EXPECT_EQ(t.v.Repos_PoissonDisc(32, 1), 0) << t.v.GetErrorBuffer();
    testing::internal::GetCapturedStdout();
}

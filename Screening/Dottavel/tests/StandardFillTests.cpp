// Ssb standard fill: the dispatcher's methods over a table of tiles, ties and sequences of the
// height evaluation, the noise step, a geometry cross-check of round dots and the golden table.
#include <Dottavel/Ssb.h>

#include "../src/tiles/TileMemory.h"
#include "TileSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct TileCase {
    int A, B, M, N;
};

const TileCase kTiles[] = {{0, 24, 0, 3}, {0, 30, 0, 2}, {5, 12, 1, 2}, {7, 9, 1, 1}, {12, 16, 1, 2}, {8, 20, 2, 3}};
const int kMethods[] = {0, 1, 3, 4, 5, 6, 99};

std::map<int, int> histogram(const Ssb& tile)
{
    std::map<int, int> h;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int c = 0; c < side; ++c)
            if (tile.Pixel(v, c)->thr != -3)
                ++h[tile.Pixel(v, c)->thr];
    return h;
}

// The maxlevel each ordering gives a tile whose dots all have pixels: the pixels per dot
// rounded (both level maps together), scaled by mode 2, 2000 for mode 3, the pixel count for
// the round robin, the largest cluster for the per-dot order, one above the highest height for
// heights as levels.
int expectedMaxlevel(const Ssb& tile, int method, const std::map<int, int>& clusterSizes, int heightsTop)
{
    const int64_t S = int64_t{tile.getA()} * tile.getA() + int64_t{tile.getB()} * tile.getB();
    const int64_t D = int64_t{tile.getM()} * tile.getM() + int64_t{tile.getN()} * tile.getN();
    const int perDot = static_cast<int>(std::floor(static_cast<double>(S) / D + 0.5));
    int largest = 0;
    for (const auto& c : clusterSizes)
        largest = std::max(largest, c.second);
    switch (method) {
    case 0:
        return tile.getM() + tile.getN() < 2 ? static_cast<int>(std::trunc(double(S) / D + 0.99)) : largest;
    case 1:
    case 5:
        return perDot;
    case 3:
        return (1 + static_cast<int>(1024.1 / perDot)) * perDot;
    case 4:
        return static_cast<int>(S);
    case 6:
        return heightsTop + 1;
    default:
        return 2000;
    }
}

// 4-connected groups of the pixels below a level, across the tile's edges.
std::vector<std::vector<std::pair<int, int>>> printedDots(const Ssb& tile, int level)
{
    const int side = tile.getA() + tile.getB();
    std::vector<char> seen(static_cast<size_t>(side * side), 0);
    std::vector<std::vector<std::pair<int, int>>> groups;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            if (t < 0 || t >= level || seen[static_cast<size_t>(v * side + h)])
                continue;
            groups.emplace_back();
            std::vector<std::pair<int, int>> stack{{v, h}};
            seen[static_cast<size_t>(v * side + h)] = 1;
            while (!stack.empty()) {
                const auto [pv, ph] = stack.back();
                stack.pop_back();
                groups.back().emplace_back(pv, ph);
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& s : steps) {
                    int nv = pv + s[0];
                    int nh = ph + s[1];
                    tile.Normalise_fast(nv, nh);
                    const int nt = tile.Pixel(nv, nh)->thr;
                    if (nt < 0 || nt >= level || seen[static_cast<size_t>(nv * side + nh)])
                        continue;
                    seen[static_cast<size_t>(nv * side + nh)] = 1;
                    stack.emplace_back(nv, nh);
                }
            }
        }
    return groups;
}

} // namespace

TEST(DottavelStandardFill, EveryMethodFillsEveryPixel)
{
    for (const TileCase& t : kTiles)
        for (int method : kMethods)
            for (int shape : {0, 1, 3, 5, 18, 51}) {
                SCOPED_TRACE(testing::Message() << t.A << " " << t.B << " " << t.M << " " << t.N << " method " << method
                                                << " shape " << shape);
                Ssb tile;
                ASSERT_EQ(tile.Init(t.A, t.B, t.M, t.N, 0, 1), 0);
                ASSERT_EQ(tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, method, 0), 0) << tile.GetErrorBuffer();
                EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
                const auto h = histogram(tile);
                ASSERT_FALSE(h.empty());
                EXPECT_GE(h.begin()->first, 0);
                EXPECT_LT(h.rbegin()->first, tile.getMaxlevel());
                EXPECT_EQ(tile.getOutMaxlevel(), tile.getMaxlevel());
                EXPECT_EQ(tile.getDotCode(), shape);
                int count = 0;
                for (const auto& level : h)
                    count += level.second;
                EXPECT_EQ(count, t.A * t.A + t.B * t.B);
                // The histogram of the ordering: the round robin gives every level one pixel,
                // the per-dot order at most one pixel per dot and level.
                const int dots = t.M * t.M + t.N * t.N;
                for (const auto& level : h) {
                    if (method == 4) {
                        ASSERT_EQ(level.second, 1);
                    } else if (method == 0) {
                        ASSERT_LE(level.second, dots);
                    }
                }
                // Shapes 0, 1, 3 and 5 give every dot pixels of its own.
                if (shape == 18 || shape == 51 || method == 6)
                    continue;
                std::map<int, int> sizes;
                const int side = t.A + t.B;
                for (int v = 0; v < side; ++v)
                    for (int c = 0; c < side; ++c)
                        if (tile.Pixel(v, c)->thr != -3)
                            ++sizes[tile.Pixel(v, c)->clus];
                EXPECT_EQ(tile.getMaxlevel(), expectedMaxlevel(tile, method, sizes, 0));
            }
}

TEST(DottavelStandardFill, MatrixFill)
{
    // A cone of 5 x 5 values, highest in the middle: the dot grows from the centre.
    std::vector<unsigned short> cone(25);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            cone[static_cast<size_t>(r * 5 + c)] = static_cast<unsigned short>(1000 - 200 * std::max(std::abs(r - 2), std::abs(c - 2)));
    for (const TileCase& t : kTiles)
        for (int method : kMethods) {
            SCOPED_TRACE(testing::Message() << t.A << " " << t.B << " method " << method);
            Ssb tile;
            ASSERT_EQ(tile.Init(t.A, t.B, t.M, t.N, 0, 1), 0);
            ASSERT_EQ(tile.FillWithMatrix(5, 5, cone.data(), nullptr, 0, 0, method), 0) << tile.GetErrorBuffer();
            EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
            EXPECT_EQ(tile.getDotCode(), 98);
            const auto h = histogram(tile);
            EXPECT_GE(h.begin()->first, 0);
            EXPECT_LT(h.rbegin()->first, tile.getMaxlevel());
        }
    Ssb tile;
    EXPECT_EQ(tile.FillWithMatrix(5, 5, cone.data(), nullptr, 0, 0, 0), 115); // no parameters
    ASSERT_EQ(tile.Init(5, 12, 1, 2, 0, 1), 0);
    EXPECT_EQ(tile.FillWithMatrix(5, 5, nullptr, nullptr, 0, 0, 0), -1);
}

TEST(DottavelStandardFill, IllegalMethodsLeaveTheTile)
{
    for (const int method : {2, 7, -1, 98}) {
        SCOPED_TRACE(method);
        Ssb fresh;
        ASSERT_EQ(fresh.Init(5, 12, 1, 2, 0, 1), 0);
        EXPECT_EQ(fresh.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0), 123);
        EXPECT_EQ(fresh.getStatus(), Ssb::kStatusInitialised);
        EXPECT_NE(fresh.GetErrorBuffer().find("Illegal fill method"), std::string::npos);

        Ssb filled;
        ASSERT_EQ(filled.Init(5, 12, 1, 2, 0, 1), 0);
        ASSERT_EQ(filled.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0);
        const unsigned before = TileSupport::TileChecksum(filled);
        EXPECT_EQ(filled.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0), 123);
        EXPECT_EQ(filled.getStatus(), Ssb::kStatusFilled);
        EXPECT_EQ(TileSupport::TileChecksum(filled), before);
        filled.ClearErrors();
        const unsigned short one[] = {1};
        EXPECT_EQ(filled.FillWithMatrix(1, 1, one, nullptr, 0, 0, method), 123);
        EXPECT_EQ(TileSupport::TileChecksum(filled), before);
    }
    Ssb constructed;
    EXPECT_EQ(constructed.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 115);
}

TEST(DottavelStandardFill, HeightTiesStayWithTheFirstDot)
{
    // Four dots at (0, 0), (0, 4), (4, 0), (4, 4) of an 8 x 8 tile, walk indexes 0, 1, 2, 3.
    Ssb tile;
    ASSERT_EQ(tile.Init(0, 8, 0, 2, 0, 1), 0);
    ASSERT_EQ(tile.SsbFillInit(), 0);
    ASSERT_EQ(tile.Stuf_fill(HeightFunction(0, 8, 0, 2, 0, nullptr, 0, 0)), 0);
    EXPECT_EQ(tile.getStatus(), Ssb::kStatusFilled);
    EXPECT_EQ(tile.Pixel(0, 2)->clus, 0); // between dots 0 and 1
    EXPECT_EQ(tile.Pixel(2, 0)->clus, 0); // between dots 0 and 2
    EXPECT_EQ(tile.Pixel(2, 2)->clus, 0); // between all four
    EXPECT_EQ(tile.Pixel(2, 5)->clus, 1); // between dots 1 and 3
    EXPECT_EQ(tile.Pixel(6, 6)->clus, 0); // all four again, across the edges
    EXPECT_EQ(tile.Pixel(5, 5)->clus, 3);
    EXPECT_FLOAT_EQ(tile.Pixel(0, 2)->height, 0.5f);
    EXPECT_EQ(tile.Pixel(4, 4)->thr, 0);

    Ssb unset;
    EXPECT_EQ(unset.Stuf_fill(HeightFunction()), 115);
}

TEST(DottavelStandardFill, TwoDotsGrowInSequenceEntriesOneAndThree)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(7, 9, 1, 1, 0, 1), 0);
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 3, 0), 0);
    const int* seq = tile.getSequence();
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq[0], -1);
    EXPECT_EQ(seq[1], 0);
    EXPECT_EQ(seq[2], -1);
    EXPECT_EQ(seq[3], 1);
}

TEST(DottavelStandardFill, AddNoiseRaisesAssignedLevels)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(5, 12, 1, 2, 0, 1), 0);
    const int side = 17;
    std::vector<int> before;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            Ssb::pixel* p = tile.Pixel(v, h);
            if (p->thr == -1 && (v + h) % 5 != 0)
                p->thr = v * 100 + h;
            before.push_back(p->thr);
        }
    EXPECT_EQ(tile.AddNoise(0), 0);
    EXPECT_EQ(tile.AddNoise(3), 0);
    int raised = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int was = before[static_cast<size_t>(v * side + h)];
            const int now = tile.Pixel(v, h)->thr;
            if (was < 0) {
                EXPECT_EQ(now, was);
                continue;
            }
            EXPECT_GE(now - was, 0);
            EXPECT_LT(now - was, 6000);
            raised += now > was;
        }
    EXPECT_GT(raised, 100);
}

TEST(DottavelStandardFill, RoundDotsAtAQuarterAreCompactAndCentred)
{
    const TileCase tiles[] = {{0, 24, 0, 3}, {12, 16, 1, 2}, {8, 20, 2, 3}, {10, 30, 1, 3}};
    for (const TileCase& t : tiles)
        for (const int method : {0, 1, 3, 99}) {
            SCOPED_TRACE(testing::Message() << t.A << " " << t.B << " " << t.M << " " << t.N << " method " << method);
            Ssb tile;
            ASSERT_EQ(tile.Init(t.A, t.B, t.M, t.N, 0, 1), 0);
            ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0), 0);
            const int level = tile.getMaxlevel() / 4;
            const auto dots = printedDots(tile, level);
            const int D = t.M * t.M + t.N * t.N;
            ASSERT_EQ(static_cast<int>(dots.size()), D);
            ASSERT_EQ(tile.Create_DotCenters(0), 0);
            std::set<int> matched;
            const int mn = t.M + t.N;
            for (const auto& dot : dots) {
                // The nearest theoretical centre to the dot's first pixel, then the mean offset.
                int best = -1;
                double bestDistance = 1e30;
                for (int k = 0; k < mn * mn; ++k) {
                    const ssb_point& c = tile.DotCentersTheo()[k];
                    if (c.v == 0 && c.h == 0 && k != 0)
                        continue;
                    double dv = 0;
                    double dh = 0;
                    const double d = tile.ShortestVectord(c.v, c.h, dot[0].first, dot[0].second, dv, dh);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = k;
                    }
                }
                matched.insert(best);
                const ssb_point& c = tile.DotCentersTheo()[best];
                double sv = 0;
                double sh = 0;
                for (const auto& p : dot) {
                    double dv = 0;
                    double dh = 0;
                    tile.ShortestVectord(c.v, c.h, p.first, p.second, dv, dh);
                    sv += dv;
                    sh += dh;
                }
                EXPECT_LE(std::hypot(sv / dot.size(), sh / dot.size()), 1.0);
            }
            EXPECT_EQ(static_cast<int>(matched.size()), D);
            // Expose answers "threshold below level" everywhere, also through the wrapping.
            const int side = t.A + t.B;
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h) {
                    const int thr = tile.Pixel(v, h)->thr;
                    if (thr == -3)
                        continue;
                    for (const int l : {0, level, tile.getMaxlevel()})
                        ASSERT_EQ(tile.Expose(v + side * 0, h, l), thr < l ? 1 : 0);
                    ASSERT_EQ(tile.Expose(v + t.B, h + t.A, level), thr < level ? 1 : 0);
                }
        }
}

TEST(DottavelStandardFill, FailingStepsNameTheMethod)
{
    struct Row {
        int method;
        int allocations; // successful ones before the failure
        const char* line;
    };
    const Row rows[] = {{1, 0, "Error in Create_DotCenters() - FILL_SORTADV2"},
                        {3, 4, "Error in CreateSequence() - FILL_SORTADV3"},
                        {5, 0, "Error in Create_DotCenters_Velkor() - FILL_VELKOR"},
                        {0, 0, "Error in Stuf_sortAdv() - FILL_SORTADV"},
                        {1, 4, "Error in Stuf_sortAdv2() - FILL_SORTADV2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Ssb tile;
        ASSERT_EQ(tile.Init(5, 12, 1, 2, 0, 1), 0);
        tile.SetErrorMessageDetail(1); // keep the appended context lines
        TileMemory_FailAfter(r.allocations);
        const int result = tile.FillWithStandardHeight(0, nullptr, nullptr, 0, r.method, 0);
        TileMemory_FailAfter(-1);
        EXPECT_NE(result, 0);
        EXPECT_EQ(result, tile.GetErrorNr());
        const std::string text = tile.GetErrorBuffer();
        EXPECT_NE(text.find(r.line), std::string::npos) << text;
        EXPECT_NE(text.find("Error in SsbFillDoWithStandardHeight()"), std::string::npos) << text;
    }
}

TEST(DottavelStandardFill, VelkorWindowsAgreeWithTheBruteForce)
{
    Ssb fast;
    Ssb slow;
    for (Ssb* tile : {&fast, &slow}) {
        ASSERT_EQ(tile->Init(12, 16, 1, 2, 0, 1), 0);
        ASSERT_EQ(tile->Create_DotCenters_Velkor(0), 0);
    }
    ASSERT_EQ(fast.Allocate_clusters_velkor(), 0);
    ASSERT_EQ(slow.Allocate_clusters_velkor_slow(), 0);
    int differ = 0;
    for (int v = 0; v < 28; ++v)
        for (int h = 0; h < 28; ++h)
            differ += fast.Pixel(v, h)->clus != slow.Pixel(v, h)->clus;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(Ssb().Allocate_clusters_velkor(), -1); // no centres
}

// Shape 51 sends most hole pixels to the search for the nearest hole among every dot. The tiles
// are those of the walk over every dot (checksums taken from it), on 45 degree supercells whose
// dot vector lies on an axis (M = 0) and on oblique ones, for the three clustered methods.
TEST(DottavelStandardFill, NearestHoleAmongEveryDotKeepsItsTiles)
{
    struct Case {
        TileCase tile;
        int method;
        unsigned crc;
    };
    const Case cases[] = {
        {{90, 90, 0, 8}, 1, 0x2d95398eu},  {{90, 90, 0, 8}, 3, 0x2d3d8967u},  {{90, 90, 0, 8}, 99, 0x22c6d637u},
        {{48, 64, 3, 4}, 1, 0x0e1e6adcu},  {{48, 64, 3, 4}, 3, 0x219e1897u},  {{48, 64, 3, 4}, 99, 0xee17737fu},
        {{40, 40, 0, 4}, 1, 0x16d65d16u},  {{40, 40, 0, 4}, 3, 0xa7cf5e4au},  {{40, 40, 0, 4}, 99, 0xfe3ea925u},
        {{60, 25, 4, 2}, 1, 0x8f020516u},  {{60, 25, 4, 2}, 3, 0x220f5902u},  {{60, 25, 4, 2}, 99, 0xbe6267c3u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tile.A << " " << k.tile.B << " " << k.tile.M << " " << k.tile.N
                                        << " method " << k.method);
        Ssb tile;
        ASSERT_EQ(tile.Init(k.tile.A, k.tile.B, k.tile.M, k.tile.N, 0, 1), 0);
        ASSERT_EQ(tile.FillWithStandardHeight(51, nullptr, nullptr, 0, k.method, 0), 0) << tile.GetErrorBuffer();
        EXPECT_EQ(TileSupport::TileChecksum(tile), k.crc);
    }
}

// A round dot grows from its centre: at a quarter of the levels, no printed pixel of a dot lies
// farther (beyond the tolerance, in pixels) from the dot's theoretical centre than a pixel of the
// same dot that does not print yet. Empty when it holds, else the first fault.
std::string roundDotFault(Ssb& tile, double tolerance)
{
    if (tile.Create_DotCenters(0) != 0)
        return "no dot centres";
    const int level = tile.getMaxlevel() / 4;
    const int side = tile.getA() + tile.getB();
    std::map<int, std::pair<double, double>> reach; // cluster: farthest printed, nearest unprinted
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const auto* p = tile.Pixel(v, h);
            const int dots = (tile.getM() + tile.getN()) * (tile.getM() + tile.getN());
            if (p->thr == -3 || p->clus < 0 || p->clus >= dots) // holes open last
                continue;
            const ssb_point& c = tile.DotCentersTheo()[p->clus];
            double dv = 0;
            double dh = 0;
            tile.ShortestVectord(c.v, c.h, v, h, dv, dh);
            const double d = std::hypot(dv, dh);
            auto& r = reach.try_emplace(p->clus, 0.0, 1e30).first->second;
            if (p->thr < level)
                r.first = std::max(r.first, d);
            else
                r.second = std::min(r.second, d);
        }
    for (const auto& [cluster, r] : reach)
        if (r.first > r.second + tolerance)
            return "dot " + std::to_string(cluster) + " prints at " + std::to_string(r.first) +
                   " from its centre before " + std::to_string(r.second);
    return {};
}

TEST(DottavelStandardFill, GoldenTableLocale)
{
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/StandardFill.txt");
    const TileCase tiles[] = {{0, 24, 0, 3}, {5, 12, 1, 2}, {12, 16, 1, 2}, {8, 20, 2, 3}, {7, 9, 1, 1}, {0, 30, 0, 2}};
    const int shapes[] = {0, 1, 3, 5, 18, 51, 100};
    const int methods[] = {0, 1, 3, 5, 99};
    const int maxlevels[] = {0, 256, 1024, 100};
    // A cone matrix for shape 100 (a matrix fill, which keeps the ordering's maxlevel).
    static const std::vector<unsigned short> cone = [] {
        std::vector<unsigned short> m(25);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                m[static_cast<size_t>(r * 5 + c)] =
                    static_cast<unsigned short>(1000 - 150 * (std::abs(r - 2) + std::abs(c - 2)));
        return m;
    }();
    int row = 0;
    for (const int shape : shapes)
        for (const int method : methods) {
            const TileCase t = tiles[row % 6];
            const int maxlevel = maxlevels[row % 4];
            const int scheme = row % 5 == 4 ? 3 : 0;
            ++row;
            const std::string name = "a" + std::to_string(t.A) + "_b" + std::to_string(t.B) + "_m" + std::to_string(t.M) +
                                     "_n" + std::to_string(t.N) + "_shape" + std::to_string(shape) + "_method" +
                                     std::to_string(method) + "_max" + std::to_string(maxlevel) + "_scheme" +
                                     std::to_string(scheme);
            table.Add(name, [name, t, shape, method, maxlevel, scheme] {
                Ssb tile;
                if (tile.Init(t.A, t.B, t.M, t.N, 0, 1) != 0)
                    return 0u;
                const int r = shape == 100 ? tile.FillWithMatrix(5, 5, cone.data(), nullptr, 0, scheme, method)
                                           : tile.FillWithStandardHeight(shape, nullptr, nullptr, scheme, method, maxlevel);
                if (r != 0)
                    return 0u;
                EXPECT_EQ(TileSupport::DotOrderFault(tile), "") << name;
                const unsigned sum =
                    TileSupport::TileChecksum(tile) ^ static_cast<unsigned>(tile.getMaxlevel());
                if (shape == 0 && scheme == 0 && method != 5) // round dots on their lattice centres
                    EXPECT_EQ(roundDotFault(tile, 0.0), "") << name;
                return sum;
            });
        }
    // Method 1 without a centre scheme draws no random number: these rows (and the method 1
    // rows of shapes 0 and 3 above) are checked by tests/tools/method1_model.py.
    const int model[][6] = {{12, 16, 1, 2, 0, 0}, {8, 20, 2, 3, 3, 0}, {7, 9, 1, 1, 0, -1}, {0, 24, 0, 3, 3, 1024}};
    for (const auto& m : model) {
        const std::string name = "a" + std::to_string(m[0]) + "_b" + std::to_string(m[1]) + "_m" + std::to_string(m[2]) +
                                 "_n" + std::to_string(m[3]) + "_shape" + std::to_string(m[4]) + "_method1_max" +
                                 std::to_string(m[5]) + "_scheme0";
        const TileCase t{m[0], m[1], m[2], m[3]};
        const int shape = m[4];
        const int maxlevel = m[5];
        table.Add(name, [name, t, shape, maxlevel] {
            Ssb tile;
            if (tile.Init(t.A, t.B, t.M, t.N, 0, 1) != 0 ||
                tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, 1, maxlevel) != 0)
                return 0u;
            EXPECT_EQ(TileSupport::DotOrderFault(tile), "") << name;
            return TileSupport::TileChecksum(tile) ^ static_cast<unsigned>(tile.getMaxlevel());
        });
    }
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
    RecordProperty("seconds_per_table", std::to_string(result.seconds));
    std::printf("Standard fill golden table: %.3f s per table\n", result.seconds);
}

// The dot-order and round-dot checks of the golden table on a filled tile and on broken copies of
// it: the centre and the edge pixel of one dot with their levels swapped, a level at maxlevel
// (never printed) and a free pixel.
TEST(DottavelStandardFill, DotOrderCheckCatchesBrokenTiles)
{
    const auto filled = [](Ssb& tile) {
        ASSERT_EQ(tile.Init(0, 24, 0, 3, 0, 1), 0);
        ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 256), 0);
        ASSERT_EQ(TileSupport::DotOrderFault(tile), "");
        ASSERT_EQ(roundDotFault(tile, 0.0), "");
    };
    // The lowest and the highest pixel of the cluster of pixel (0, 0).
    const auto ends = [](Ssb& tile) {
        const int cluster = tile.Pixel(0, 0)->clus;
        std::pair<int, int> low{0, 0}, high{0, 0};
        for (int v = 0; v < 24; ++v)
            for (int h = 0; h < 24; ++h) {
                const auto* p = tile.Pixel(v, h);
                if (p->clus != cluster)
                    continue;
                if (p->height < tile.Pixel(low.first, low.second)->height)
                    low = {v, h};
                if (p->height > tile.Pixel(high.first, high.second)->height)
                    high = {v, h};
            }
        return std::make_pair(tile.Pixel(low.first, low.second), tile.Pixel(high.first, high.second));
    };
    {
        Ssb tile;
        filled(tile);
        auto [low, high] = ends(tile);
        ASSERT_LT(low->thr, high->thr);
        std::swap(low->thr, high->thr);
        EXPECT_NE(TileSupport::DotOrderFault(tile).find("below level"), std::string::npos);
        EXPECT_NE(roundDotFault(tile, 0.0).find("from its centre before"), std::string::npos);
    }
    {
        Ssb tile;
        filled(tile);
        ends(tile).second->thr = tile.getMaxlevel();
        EXPECT_NE(TileSupport::DotOrderFault(tile).find("outside 0..255"), std::string::npos);
    }
    {
        Ssb tile;
        filled(tile);
        tile.Pixel(5, 7)->thr = -1;
        EXPECT_NE(TileSupport::DotOrderFault(tile).find("pixel (5, 7) level -1"), std::string::npos);
    }
}

// A forced tile fills the tone its levels ask whatever the order of its lattice vectors: with N
// = 0 the dot walk (j from -M to N - 1) never reaches the dots at j = 0, and its row j = -M, the
// same dots one tile side away, stands for them. A 0 B 100 with one dot and A 0 B 125 with four
// at 5080 dpi, written M 1 N 0 and M 2 N 0 and with M and N exchanged, meet every dot (in the
// clusters and in the growth sequence) and cover a quarter, half and three quarters of the tile
// within one level's share at those levels, for every fill method whose levels are tone.
TEST(DottavelStandardFill, ForcedTilesFillTheirToneWhateverTheOrderOfTheirVectors)
{
    const TileCase lattices[] = {{0, 100, 1, 0}, {0, 100, 0, 1}, {0, 125, 2, 0}, {0, 125, 0, 2}};
    for (const TileCase& l : lattices)
        for (const int method : {1, 3, 4, 5, 99}) {
            SCOPED_TRACE(testing::Message() << "A " << l.A << " B " << l.B << " M " << l.M << " N " << l.N
                                            << " method " << method);
            Ssb tile;
            int ss = 0, sc = 0, mid = 0;
            ASSERT_EQ(tile.FindScreenParameters(0, 150, 5080, 2, method, 0, 0, -(l.A + 1000 * l.B),
                                                l.M + 1000 * l.N, &ss, &sc, &mid),
                      0)
                << tile.GetErrorBuffer();
            ASSERT_EQ(tile.getM(), l.M);
            ASSERT_EQ(tile.getN(), l.N);
            ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, method, 0), 0) << tile.GetErrorBuffer();
            const int dots = l.M * l.M + l.N * l.N;
            const int slots = (l.M + l.N) * (l.M + l.N);
            const int side = l.A + l.B;
            std::set<int> met;
            long inside = 0;
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h)
                    if (tile.Pixel(v, h)->thr != -3) {
                        ++inside;
                        if (tile.Pixel(v, h)->clus >= 0)
                            met.insert(tile.Pixel(v, h)->clus % slots);
                    }
            EXPECT_EQ(static_cast<int>(met.size()), dots);
            if (const int* sequence = tile.getSequence()) {
                std::set<int> orders;
                for (int k = 0; k < slots; ++k)
                    if (sequence[k] >= 0)
                        orders.insert(sequence[k]);
                EXPECT_EQ(static_cast<int>(orders.size()), dots);
            }
            const int maxlevel = tile.getMaxlevel();
            for (const int quarter : {1, 2, 3}) {
                const int level = maxlevel * quarter / 4;
                long covered = 0;
                for (int v = 0; v < side; ++v)
                    for (int h = 0; h < side; ++h) {
                        const int thr = tile.Pixel(v, h)->thr;
                        covered += thr >= 0 && thr < level;
                    }
                EXPECT_NEAR(double(covered) / inside, double(level) / maxlevel, 1.0 / maxlevel)
                    << "at level " << level << " of " << maxlevel;
            }
        }
}

// The transition property of the highlight effect, checked by counting connected clusters: at
// every level below the transition point no printed cluster is smaller than the transition
// pixels, apart from support pixels and microlight dots; on the shadow side the same for holes.
#include "TavernelSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using TavernelSupport::Bound;
using TavernelSupport::Params;

namespace {

struct Case {
    const char* name;
    int B, N, maxlevel;
    int mindot, type;
    double dist;
    int support, microlight;
};

} // namespace

TEST(DottavelTavernelTransition, NoPrintedClusterBelowTheTransitionPixels)
{
    const Case cases[] = {
        {"traditional 25", 60, 6, 1000, 25, 2, 0.0, 0, 0},
        {"traditional 9", 120, 6, 4000, 9, 2, 0.0, 0, 0},
        {"traditional 4", 120, 6, 4000, 4, 2, 0.0, 0, 0},
        {"traditional 16 moved", 120, 6, 4000, 16, 2, -3.4, 0, 0},
        {"verasoft 20", 120, 6, 4000, 20, 1, 0.0, 0, 0},
        {"traditional support 2", 120, 6, 4000, 20, 2, 0.0, 2, 0},
        {"flips offset 2", 120, 6, 4000, 16, 2, 2.0, 0, 0},
        {"flips microlight 2", 120, 6, 4000, 25, 2, 0.0, 0, 2},
        {"flips microlight 1 offset", 120, 6, 4000, 20, 2, 1.0, 0, -1},
    };
    for (const Case& k : cases) {
        auto tile = TavernelSupport::Tile(0, k.B, 0, k.N, k.maxlevel);
        ASSERT_NE(tile, nullptr);
        Bound b;
        quillon_properties_t p = Params(k.mindot, k.type);
        p.dist_h = k.dist;
        p.scafpixels_h = k.support;
        p.microlight_size = k.microlight;
        ASSERT_EQ(b.Activate(p, *tile), 0) << k.name << b.effect.GetErrorBuffer();
        ASSERT_EQ(b.effect.ApplyEffect(), 0) << k.name << b.effect.GetErrorBuffer();
        const int tv = b.effect.side(0).value;
        const int small = std::max(std::abs(k.support), std::abs(k.microlight));
        int printedLevels = 0;
        for (int L = 1; L < tv; ++L) {
            const auto sizes = TavernelSupport::ClusterSizes(
                *tile, [&](int v, int h) { return TavernelSupport::Prints(*tile, v, h, L); });
            printedLevels += !sizes.empty();
            for (int s : sizes)
                if (s < k.mindot) {
                    ASSERT_LE(s, small) << k.name << ": a cluster of " << s << " pixels at level " << L;
                }
        }
        EXPECT_GT(printedLevels, tv / 2) << k.name;
    }
}

TEST(DottavelTavernelTransition, NoHoleBelowTheShadowTransitionPixels)
{
    for (int minhole : {9, 16, 25}) {
        auto tile = TavernelSupport::Tile(0, 120, 0, 6, 4000);
        Bound b;
        quillon_properties_t p = Params(-1, 2);
        p.minhole = minhole;
        p.progressive_s = 2;
        ASSERT_EQ(b.Activate(p, *tile), 0) << b.effect.GetErrorBuffer();
        ASSERT_EQ(b.effect.ApplyEffect(), 0) << b.effect.GetErrorBuffer();
        const int tv = b.effect.side(1).value;
        const int maxlevel = tile->getMaxlevel();
        int holeLevels = 0;
        for (int Lp = 1; Lp < tv; ++Lp) {
            const int L = maxlevel - Lp;
            const auto sizes = TavernelSupport::ClusterSizes(*tile, [&](int v, int h) {
                const int t = tile->Pixel(v, h)->thr;
                return t >= L;
            });
            holeLevels += !sizes.empty();
            for (int s : sizes)
                ASSERT_GE(s, minhole) << "a hole of " << s << " pixels at level " << L;
        }
        EXPECT_GT(holeLevels, tv / 2);
    }
}

// Random chains: the forward and inverse chains of a combiner undo each other.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Combiner.h>
#include <Sarnith/Resource.h>
#include <Sarnith/Sarnith.h>

#include "ChainTestSupport.h"

using namespace Sarnith;
using ChainTest::TestRoot;

namespace {

const Sarnith_TContext kRandomDefault;

// Chains without DGC curves compose to the identity up to rounding.
constexpr double kExactTolerance = 1e-6;
// The search tolerance of a DGC curve's inverse (0.0001 %) on the 0..1 scale.
constexpr double kDgcInverse = 1e-6;
// Through DGC curves: each inverse misses by up to kDgcInverse, and the curves after it in the
// chain carry that on by their slopes.
constexpr double kDgcTolerance = 1e-4;
// Where a DGC curve's fitted chain leaves its flat start (percent).
constexpr double kDgcFlatStart = 0.01;

struct Chain {
    std::vector<std::unique_ptr<Sarnith_TResource>> curves;
    bool holdsDgc = false;
};

// Up to five curves: identities, power curves of random exponents and DGC curves from random
// measured pairs.
Chain RandomChain(const TestRoot& root, std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 5);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> gamma(0.5, 2.5);
    Chain chain;
    for (int n = length(random); n > 0; --n) {
        switch (kind(random)) {
        case 0:
            chain.curves.emplace_back(SarnithIdentityNew(root.lib()));
            break;
        case 1:
            chain.curves.push_back(root.Power("p" + std::to_string(n), gamma(random)));
            break;
        default:
            chain.curves.push_back(root.Dgc("d" + std::to_string(n), random));
            chain.holdsDgc = true;
        }
    }
    return chain;
}

// The values entering each curve and the last result, on the 0..1 scale.
std::vector<double> Path(const Chain& chain, double x)
{
    std::vector<double> path{x};
    for (const auto& curve : chain.curves)
        path.push_back(curve->GetCompensationValue(100.0 * path.back(), kRandomDefault) / 100.0);
    return path;
}

bool IsDgc(const Sarnith_TResource& curve)
{
    return curve.GetCurve()->GetCurveType() == SARNITH_TYPE_DGC;
}

// Whether the chain can come back to x: a DGC curve keeps 0 on its first 0.01 % (its fitted chain
// starts with a flat piece), so an input that reaches a DGC curve below that is lost.
bool Invertible(const Chain& chain, double x)
{
    std::vector<double> path = Path(chain, x);
    for (size_t k = 0; k < chain.curves.size(); ++k)
        if (IsDgc(*chain.curves[k]) && x > 0.0 && 100.0 * path[k] < kDgcFlatStart)
            return false;
    return true;
}

// How far the inverse chain may miss x. A DGC curve's root search stops when its input interval or
// its output miss is below kDgcInverse; the inverses of the curves before it carry that back to x
// divided by the slope of the chain up to the DGC curve's input or its output, the smaller one.
double BackTolerance(const Chain& chain, double x)
{
    const double h = 1e-4;
    const double lo = std::max(0.0, x - h);
    const double hi = std::min(1.0, x + h);
    std::vector<double> below = Path(chain, lo);
    std::vector<double> above = Path(chain, hi);
    double tolerance = kExactTolerance;
    for (size_t k = 0; k < chain.curves.size(); ++k) {
        if (!IsDgc(*chain.curves[k]))
            continue;
        double slope = std::min(above[k] - below[k], above[k + 1] - below[k + 1]) / (hi - lo);
        tolerance += 2.0 * kDgcInverse / std::max(slope, 1e-12);
    }
    return tolerance;
}

} // namespace

class RandomChains : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomChains, ForwardAndInverseComposeToTheIdentity)
{
    TestRoot root;
    std::mt19937 random(GetParam());
    int checked = 0;
    int tight = 0;
    for (int n = 0; n < 20; ++n) {
        Chain chain = RandomChain(root, random);
        std::vector<const Sarnith_TResource*> resources;
        for (const auto& curve : chain.curves)
            resources.push_back(curve.get());
        Sarnith_TCombiner combiner(resources.data(), static_cast<int>(resources.size()), nullptr);
        for (int i = 0; i <= 100; ++i) {
            double x = i / 100.0;
            if (Invertible(chain, x)) {
                double tolerance = BackTolerance(chain, x);
                ++checked;
                tight += tolerance <= kDgcTolerance ? 1 : 0;
                EXPECT_NEAR(combiner.EvaluateInverse(combiner.Evaluate(x, kRandomDefault), kRandomDefault), x, tolerance)
                    << "seed " << GetParam() << " chain " << n << " x " << x;
            }
            EXPECT_NEAR(combiner.Evaluate(combiner.EvaluateInverse(x, kRandomDefault), kRandomDefault), x,
                        chain.holdsDgc ? kDgcTolerance : kExactTolerance)
                << "seed " << GetParam() << " chain " << n << " x " << x;
        }
    }
    // Nearly every point comes back, nearly all of them to 1e-4 or better.
    EXPECT_GT(checked, 20 * 101 * 9 / 10);
    EXPECT_GT(tight, checked * 95 / 100);
}

INSTANTIATE_TEST_SUITE_P(SarnithChains, RandomChains, ::testing::Values(1u, 7u, 42u, 2024u));

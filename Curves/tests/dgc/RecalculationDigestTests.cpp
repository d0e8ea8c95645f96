// The DGC recalculation gives what an earlier build gave for 40,000 random curves of fixed
// seeds: both algorithms, random limits, keep flags, smoothing and highlight bumps, a few with a
// reference curve, measurements that leave the unit square, repeat inputs and fall. Each curve's
// status, segment chains, tables, bump values and the extended points of its dot gain curve are
// hashed bit for bit; the file holds one hash per hundred curves (and the statuses' counts), so
// that a change shows the hundred to look into. With HALVORN_RECORD_TABLES set the test writes
// the file anew instead of comparing.
#include "RecordedTableCases.h"
#include "dgc/DGC_TOptimizedCurve.h"

#include <TestSupport/Files.h>
#include <TestSupport/RecordedBlocks.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using RecordedBlocks::Hash;

constexpr int kCurves = 40000;
constexpr int kCurvesPerDigest = 100;

// Measured pairs of one random curve, in percent: a dot gain curve with noise, and now and then
// an input repeated, a pair outside 0..100 or a fall.
void RandomPairs(DgcRecorded::Random& random, std::vector<double>& x, std::vector<double>& y)
{
    const int pairs = 1 + static_cast<int>(random.Next() * 24.0);
    const double gain = 0.5 * random.Next();
    const double noise = random.Next() < 0.5 ? 0.5 : 6.0;
    x.clear();
    y.clear();
    for (int i = 0; i < pairs; ++i) {
        const double pick = random.Next();
        double in = 100.0 * random.Next();
        if (pick < 0.08 && !x.empty())
            in = x[static_cast<std::size_t>(random.Next() * static_cast<double>(x.size()))];
        else if (pick < 0.12)
            in = random.Next() < 0.5 ? 0.0 : 100.0;
        else if (pick < 0.14)
            in = -5.0 + 110.0 * random.Next();
        const double out = in + gain * in * (100.0 - in) / 100.0 + noise * (random.Next() - 0.5);
        x.push_back(in);
        y.push_back(out);
    }
}

void SetRandomParameters(DgcRecorded::Random& random, Sarnith::DGC_TDGC& curve)
{
    curve.Optimize = random.Next() < 0.7 ? 1 : 0;
    curve.SmoothingFactor = random.Next() < 0.3 ? 0.0 : 0.2 * random.Next();
    curve.MinValue = random.Next() < 0.5 ? 0.0 : 15.0 * random.Next();
    curve.MaxValue = random.Next() < 0.5 ? 100.0 : 85.0 + 15.0 * random.Next();
    curve.Keep0Range = random.Next() < 0.6 ? 0.0 : 10.0 * random.Next();
    curve.Keep0 = random.Next() < 0.8 ? 1 : 0;
    curve.Keep100 = random.Next() < 0.8 ? 1 : 0;
    curve.BumpLeft = random.Next() < 0.4 ? 1 : 0;
    curve.LeftDerivativeValue = -1.0 + 4.0 * random.Next();
    curve.LeftBumpRange = 30.0 * random.Next();
    curve.NrOfCompensationValues = 33;
    curve.NrOfDotGainValues = 17;
}

void AddChain(Hash& hash, int count, const _dgc_tcurve_segment* chain)
{
    hash.Add(static_cast<double>(count));
    for (; chain != nullptr; chain = chain->next)
        for (double v : {chain->Xb, chain->Xe, chain->a, chain->b, chain->c, chain->d})
            hash.Add(v);
}

std::uint64_t CurveDigest(Sarnith::DGC_TDGC& curve)
{
    Hash hash;
    hash.Add(static_cast<double>(curve.GetStatus()));
    AddChain(hash, curve.NrOfSegments, curve.Segments);
    AddChain(hash, curve.NrOfDotGainSegments, curve.DotGainSegments);
    for (const std::vector<double>* table : {&curve.CompensationValues, &curve.DotGainValues}) {
        hash.Add(static_cast<double>(table->size()));
        for (double v : *table)
            hash.Add(v);
    }
    for (double v : curve.BumpParams)
        hash.Add(v);
    hash.Add(curve.LeftDerivativeValue);
    if (curve.DotGainCurve) {
        const Sarnith::DGC_TOptimizedCurve& dotGain = *curve.DotGainCurve;
        hash.Add(static_cast<double>(dotGain.GetNrOfExtendedPoints()));
        for (int i = 0; i < dotGain.GetNrOfExtendedPoints(); ++i) {
            hash.Add(dotGain.GetExtendedPoint(i).X);
            hash.Add(dotGain.GetExtendedPoint(i).Y);
        }
    }
    return hash.Value();
}

struct Digests {
    std::vector<std::uint64_t> hundreds;
    std::vector<std::uint64_t> statusCounts; // status, count, ... in ascending status
};

Digests DigestAll()
{
    Digests digests;
    std::map<int, std::uint64_t> statuses;
    Hash group;
    std::vector<double> x, y;
    for (int k = 0; k < kCurves; ++k) {
        DgcRecorded::Random random(static_cast<std::uint32_t>(k));
        Sarnith::DGC_TDGC curve;
        std::unique_ptr<Sarnith::DGC_TDGC> reference;
        SetRandomParameters(random, curve);
        if (random.Next() < 0.05) {
            reference = std::make_unique<Sarnith::DGC_TDGC>();
            reference->Optimize = random.Next() < 0.5 ? 1 : 0;
            RandomPairs(random, x, y);
            reference->AddMeasuredValues(static_cast<int>(x.size()), x.data(), y.data(), 0);
            curve.Reference = "reference";
            curve.ReferenceResource =
                std::make_unique<Sarnith::Sarnith_TResource>(nullptr, "reference.dgc", *reference);
        }
        RandomPairs(random, x, y);
        curve.AddMeasuredValues(static_cast<int>(x.size()), x.data(), y.data(), 0);
        ++statuses[curve.GetStatus()];
        const std::uint64_t digest = CurveDigest(curve);
        group.Add(&digest, sizeof digest);
        curve.ReferenceResource.reset();
        if ((k + 1) % kCurvesPerDigest == 0) {
            digests.hundreds.push_back(group.Value());
            group = Hash();
        }
    }
    for (const auto& entry : statuses) {
        digests.statusCounts.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.first)));
        digests.statusCounts.push_back(entry.second);
    }
    return digests;
}

TEST(SarnithDgcRecorded, RandomCurvesRecalculateAsBefore)
{
    const auto path = TestSupport::sourceDir() / "Curves/tests/dgc/data/recalculation-digests.bin";
    const Digests now = DigestAll();
    if (std::getenv("HALVORN_RECORD_TABLES") != nullptr) {
        RecordedBlocks::Recorder out;
        out.Exact("statuses", now.statusCounts);
        out.Exact("hundreds", now.hundreds);
        TestSupport::writeFile(path, RecordedBlocks::Encode(out.Blocks()));
        GTEST_SKIP() << "recorded " << path;
    }
    std::vector<RecordedBlocks::Block> recorded;
    ASSERT_TRUE(RecordedBlocks::Decode(RecordedBlocks::ReadAll(path.string()), recorded)) << path;
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].words, now.statusCounts) << "status, count, ...";
    ASSERT_EQ(recorded[1].words.size(), now.hundreds.size());
    int failures = 0;
    for (std::size_t i = 0; i < now.hundreds.size() && failures < 5; ++i) {
        if (recorded[1].words[i] != now.hundreds[i]) {
            ADD_FAILURE() << "curves " << i * kCurvesPerDigest << " to " << (i + 1) * kCurvesPerDigest - 1
                          << " differ from the recorded build";
            ++failures;
        }
    }
}

} // namespace

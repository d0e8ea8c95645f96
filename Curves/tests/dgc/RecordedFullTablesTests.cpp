// Whole tables stay what they were: for random measurements of fixed seeds (2 to 1000 pairs, both
// algorithms, with and without a reference) the 256-entry compensation and dot gain tables,
// inverse values, the segment chains and the written files; for a combiner of three such curves
// the 4096-entry tables forward and inverse, without and with tone range corrections. The values
// were recorded from an earlier build; with HALVORN_RECORD_TABLES set the test writes the file
// anew instead of comparing.
#include "RecordedTableCases.h"

#include <Sarnith/Combiner.h>
#include <Sarnith/ToneRangeCorrection.h>
#include <TestSupport/Files.h>
#include <TestSupport/RecordedBlocks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using RecordedBlocks::Hash;
using RecordedBlocks::Recorder;

const Sarnith::Sarnith_TContext kTablesContext;
constexpr int kCombinerEntries = 4096;

std::uint64_t ChainHash(const _dgc_tcurve_segment* chain)
{
    Hash hash;
    for (; chain != nullptr; chain = chain->next)
        for (double v : {chain->Xb, chain->Xe, chain->a, chain->b, chain->c, chain->d})
            hash.Add(v);
    return hash.Value();
}

// The bytes of every save format; a format without a writer hashes nothing.
std::vector<std::uint64_t> WrittenHashes(Sarnith::DGC_TDGC& curve)
{
    std::vector<std::uint64_t> hashes;
    const int saved = curve.SaveFormat;
    for (int format : {0, 1, 2}) {
        curve.SetSaveFormat(format);
        char* bytes = nullptr;
        const int size = curve.WriteByteStream(&bytes);
        Hash hash;
        if (bytes != nullptr && size > 0)
            hash.Add(bytes, static_cast<std::size_t>(size));
        std::free(bytes);
        hashes.push_back(static_cast<std::uint64_t>(size));
        hashes.push_back(hash.Value());
    }
    curve.SetSaveFormat(saved);
    return hashes;
}

void RecordCurve(const std::string& prefix, Sarnith::DGC_TDGC& curve, Recorder& out)
{
    using RecordedBlocks::Bits;
    std::vector<std::uint64_t> state{static_cast<std::uint64_t>(curve.GetStatus()),
                                     static_cast<std::uint64_t>(curve.NrOfSegments),
                                     ChainHash(curve.Segments),
                                     static_cast<std::uint64_t>(curve.NrOfDotGainSegments),
                                     ChainHash(curve.DotGainSegments),
                                     Bits(curve.LeftDerivativeValue)};
    for (double v : curve.BumpParams)
        state.push_back(Bits(v));
    out.Exact(prefix + " state", state);

    std::vector<double> table(256);
    curve.GetCompensationTable(256, table.data(), kTablesContext);
    out.Values(prefix + " compensation", table);
    curve.GetDotGainTable(256, table.data(), kTablesContext);
    out.Values(prefix + " dotgain", table);
    std::vector<double> inverse;
    for (int i = 0; i <= 128; ++i)
        inverse.push_back(curve.GetCompensationValueInverted(100.0 * i / 128, kTablesContext));
    out.Values(prefix + " inverse", inverse);
    // The files are written last: the table requests above leave the record as a caller has it.
    out.Exact(prefix + " written", WrittenHashes(curve));
}

void RecordCombiner(Recorder& out)
{
    // Three curves of other seeds than the cases: old algorithm, new algorithm, with reference.
    const DgcRecorded::Case cases[] = {{50, 0, false, 101}, {200, 1, false, 102}, {10, 0, true, 103}};
    std::vector<DgcRecorded::Curves> made;
    std::vector<std::unique_ptr<Sarnith::Sarnith_TResource>> owned;
    std::vector<const Sarnith::Sarnith_TResource*> resources;
    for (const auto& c : cases) {
        made.push_back(DgcRecorded::Make(c));
        owned.push_back(std::make_unique<Sarnith::Sarnith_TResource>(
            nullptr, "curve" + std::to_string(owned.size()) + ".dgc", *made.back().curve));
        resources.push_back(owned.back().get());
    }
    using P = Sarnith::Sarnith_TToneRangeCorrectionParameters;
    const struct {
        const char* name;
        P parameters;
    } corrections[] = {
        {"none", P()},
        {"cut solid", P(Sarnith::eToneRangeCorrectionBoth, 10, 5, Sarnith::eToneRangeMinimumCut, 90, 95,
                        Sarnith::eToneRangeMaximumSolid)},
        {"hold hold", P(Sarnith::eToneRangeCorrectionBoth, 8, 4, Sarnith::eToneRangeMinimumHold, 92, 97,
                        Sarnith::eToneRangeMaximumHold)},
    };
    for (const auto& correction : corrections) {
        Sarnith::Sarnith_TCombiner combiner(resources.data(), static_cast<int>(resources.size()), nullptr);
        combiner.UseToneRangeCorrection(correction.parameters);
        const std::string prefix = std::string("combiner ") + correction.name;
        std::vector<double> table(kCombinerEntries);
        combiner.GetCompensationTable(kCombinerEntries, table.data(), kTablesContext);
        out.Values(prefix + " forward", table);
        for (int i = 0; i < kCombinerEntries; ++i)
            table[i] = combiner.GetCompensationValueInverted(100.0 * i / (kCombinerEntries - 1), kTablesContext);
        out.Values(prefix + " inverse", table);
        // Inputs out of order and out of range.
        std::vector<double> in;
        for (int i = 0; i < 64; ++i)
            in.push_back(static_cast<double>((i * 37) % 113) - 6.5);
        std::vector<double> advanced(in.size());
        combiner.GetCompensationTableAdvanced(static_cast<int>(in.size()), in.data(), advanced.data(), kTablesContext);
        out.Values(prefix + " advanced", advanced);
    }
}

Recorder RecordAll()
{
    Recorder out;
    for (const DgcRecorded::Case& c : DgcRecorded::Cases()) {
        DgcRecorded::Curves made = DgcRecorded::Make(c);
        const std::string prefix = "pairs " + std::to_string(c.pairs) + " optimize " + std::to_string(c.optimize) +
                                   (c.reference ? " reference" : "");
        RecordCurve(prefix, *made.curve, out);
    }
    RecordCombiner(out);
    return out;
}

TEST(SarnithDgcRecorded, WholeTablesMatchTheRecordedValues)
{
    const auto path = TestSupport::sourceDir() / "Curves/tests/dgc/data/recorded-full-tables.bin";
    const Recorder now = RecordAll();
    if (std::getenv("HALVORN_RECORD_TABLES") != nullptr) {
        TestSupport::writeFile(path, RecordedBlocks::Encode(now.Blocks()));
        GTEST_SKIP() << "recorded " << path;
    }
    std::vector<RecordedBlocks::Block> recorded;
    ASSERT_TRUE(RecordedBlocks::Decode(RecordedBlocks::ReadAll(path.string()), recorded)) << path;
    ASSERT_EQ(recorded.size(), now.Blocks().size());
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        const RecordedBlocks::Block& want = recorded[k];
        const RecordedBlocks::Block& got = now.Blocks()[k];
        ASSERT_EQ(want.name, got.name);
        ASSERT_EQ(want.kind, got.kind) << want.name;
        ASSERT_EQ(want.words.size(), got.words.size()) << want.name;
        int failures = 0;
        for (std::size_t i = 0; i < want.words.size() && failures < 5; ++i) {
            if (want.kind == RecordedBlocks::Block::Exact) {
                if (want.words[i] != got.words[i]) {
                    ADD_FAILURE() << want.name << " word " << i << ": " << got.words[i] << " recorded "
                                  << want.words[i];
                    ++failures;
                }
            } else if (!(std::fabs(want.value(i) - got.value(i)) <= 1e-12) &&
                       want.words[i] != got.words[i]) {
                ADD_FAILURE() << want.name << " entry " << i << ": " << got.value(i) << " recorded "
                              << want.value(i);
                ++failures;
            }
        }
    }
}

} // namespace

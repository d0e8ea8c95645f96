// Press-curve inverses stay what they were: GetX and GetBaseX of every family letter, several
// midpoint numbers and end variants, against values recorded from an earlier build. With
// HALVORN_RECORD_TABLES set the test writes the file anew instead of comparing.
#include "PressCurves/CorvaneCurve.h"

#include <TestSupport/Files.h>
#include <TestSupport/RecordedBlocks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

RecordedBlocks::Recorder RecordAll()
{
    const struct {
        double minimum, maximum, keep0;
        int highlight;
        double keep100;
        int shadow;
    } variants[] = {{0, 1, 0, 0, 1, 0}, {0.03, 0.97, 0, 0, 1, 0}, {0, 1, 0.02, 35, 1, 24}, {0, 0.9, 0.1, 17, 0, 58}};
    RecordedBlocks::Recorder out;
    CCorvaneCurve curve;
    for (char letter = 'A'; letter <= 'H'; ++letter)
        for (int number : {20, 35, 50, 70})
            for (const auto& v : variants) {
                CorvaneCurveParameters p;
                p.SetParameters(letter, number, v.minimum, v.maximum);
                p.SetFlexibleParameters(v.keep0, v.highlight, v.keep100, v.shadow);
                curve.ConstructCurve(p);
                std::vector<double> x, base;
                for (int i = 0; i <= 40; ++i) {
                    // Off the sample grid of the search as well as on it.
                    const double y = i / 40.0 + (i % 2 == 1 ? 0.0037 : 0.0);
                    x.push_back(curve.GetX(y));
                    base.push_back(curve.GetBaseX(y));
                }
                const std::string name = std::string(1, letter) + std::to_string(number) + " " +
                                         std::to_string(&v - variants);
                out.Values(name + " x", x);
                out.Values(name + " base", base);
            }
    return out;
}

TEST(PressCurvesRecorded, InversesMatchTheRecordedValues)
{
    const auto path = TestSupport::sourceDir() / "PressCurves/tests/data/recorded-inverses.bin";
    const RecordedBlocks::Recorder now = RecordAll();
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
        ASSERT_EQ(want.words.size(), got.words.size()) << want.name;
        for (std::size_t i = 0; i < want.words.size(); ++i) {
            if (want.words[i] != got.words[i]) {
                EXPECT_NEAR(got.value(i), want.value(i), 1e-12) << want.name << " entry " << i;
            }
        }
    }
}

} // namespace

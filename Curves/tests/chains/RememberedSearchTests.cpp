// The numeric inverse remembers the states of its search: its answers stay those of a search
// that evaluates everything, in any order of outputs, and a wrapped function that changes its
// revision is searched anew. Runs of inputs through stitched and composed functions give the
// values one by one.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ComposedFunction.h"
#include "InvertedTransferFunction.h"
#include "OptiRangePowerFunction.h"
#include "StitchingFunction.h"

using namespace Calibration;

namespace {

// A rising curve with a flat stretch and a kink; its shape and revision can be changed, and
// its evaluations are counted.
class Bent : public Screening::TransferFunction {
public:
    double evaluate(double x) const override
    {
        ++calls;
        const double y = x < 0.3 ? std::pow(x, gamma) : x < 0.4 ? std::pow(0.3, gamma) : 0.5 * x + 0.4;
        return y;
    }
    bool isEqual(const Screening::TransferFunction& other) const override { return &other == this; }
    unsigned long revision() const override { return changes; }
    void Change(double g)
    {
        gamma = g;
        ++changes;
    }
    mutable long calls = 0;

private:
    double gamma = 1.7;
    unsigned long changes = 0;
};

std::vector<double> Outputs()
{
    std::vector<double> ys;
    for (int i = 0; i <= 400; ++i)
        ys.push_back(-0.05 + 1.1 * i / 400.0);
    // Out of order, repeated, exactly on remembered values, and NaN.
    for (int i = 0; i < 200; ++i)
        ys.push_back(std::fmod(i * 0.6180339887, 1.0));
    ys.push_back(ys[17]);
    ys.push_back(std::nan(""));
    return ys;
}

TEST(SarnithCalibrationRememberedSearch, AnswersAreThoseOfAFreshSearch)
{
    auto f = std::make_shared<Bent>();
    const InvertedTransferFunction remembered(f, 0.05, 0.95);
    long freshCalls = 0;
    for (double y : Outputs()) {
        const long before = f->calls;
        const double fresh = InvertedTransferFunction(f, 0.05, 0.95).evaluate(y);
        freshCalls += f->calls - before;
        const double x = remembered.evaluate(y);
        if (std::isnan(fresh))
            EXPECT_TRUE(std::isnan(x)) << y;
        else
            EXPECT_EQ(x, fresh) << y;
    }
    // The remembered search evaluates far less than one that starts afresh every time.
    EXPECT_LT(f->calls - freshCalls, freshCalls / 2);
}

TEST(SarnithCalibrationRememberedSearch, ChangedFunctionIsSearchedAnew)
{
    auto f = std::make_shared<Bent>();
    const InvertedTransferFunction remembered(f, 0.0, 1.0);
    for (double y : Outputs())
        remembered.evaluate(y);
    f->Change(2.4);
    for (double y : Outputs()) {
        const double fresh = InvertedTransferFunction(f, 0.0, 1.0).evaluate(y);
        const double x = remembered.evaluate(y);
        if (!std::isnan(fresh)) {
            EXPECT_EQ(x, fresh) << y;
        }
    }
}

TEST(SarnithCalibrationRememberedSearch, RunsGiveTheValuesOneByOne)
{
    auto f = std::make_shared<Bent>();
    auto inverse = std::make_shared<InvertedTransferFunction>(f, 0.05, 0.95);
    StitchingFunction stitched;
    stitched.addPiece(0.2, std::make_shared<OptiRangePowerFunction>(0.01, 1.8, false, false));
    stitched.addPiece(0.6, compose(f, inverse));
    stitched.addPiece(1.0, f);
    std::vector<double> run = Outputs();
    std::vector<double> one;
    for (double x : run)
        one.push_back(stitched.evaluate(x));
    stitched.evaluateTable(static_cast<int>(run.size()), run.data());
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (std::isnan(one[i]))
            EXPECT_TRUE(std::isnan(run[i])) << i;
        else
            EXPECT_EQ(run[i], one[i]) << i;
    }
}

} // namespace

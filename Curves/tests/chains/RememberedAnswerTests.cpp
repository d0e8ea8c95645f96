// The numeric inverse remembers the ways of its searches and the outputs each answer holds for;
// whatever it remembers, every answer is bit for bit that of the plain stepping search, written
// out here, for outputs in any order, next to each other, on the edges of the tolerance and in
// the margins of what was remembered.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InvertedTransferFunction.h"

using namespace Calibration;

namespace {

class Function : public Screening::TransferFunction {
public:
    explicit Function(std::function<double(double)> f_) : f(std::move(f_)) {}
    double evaluate(double x) const override { return f(x); }
    bool isEqual(const Screening::TransferFunction& other) const override { return &other == this; }

private:
    std::function<double(double)> f;
};

// The stepping search: start in the middle, step a tenth of the range towards y, halve the
// step at every crossing and at the range's ends, stop within the tolerance; the best input
// seen when the steps run out.
double PlainSearch(const std::function<double(double)>& f, double lo, double hi, double y)
{
    const double tolerance = InvertedTransferFunction::tolerance;
    const double fLo = f(lo);
    if (std::fabs(fLo - y) <= tolerance || fLo > y)
        return lo;
    const double fHi = f(hi);
    if (std::fabs(fHi - y) <= tolerance || y > fHi)
        return hi;
    double x = lo + (hi - lo) * 0.5;
    double step = (hi - lo) / 10.0;
    double d = f(x) - y;
    if (std::fabs(d) <= tolerance)
        return x;
    double best = x;
    double bestDistance = std::fabs(d);
    for (int steps = 0;
         step > InvertedTransferFunction::minimumStep && steps < InvertedTransferFunction::maximumSteps;
         ++steps) {
        if (d > 0.0) {
            x -= step;
            if (x <= lo) {
                x = lo;
                step *= 0.5;
            }
        } else {
            x += step;
            if (x >= hi) {
                x = hi;
                step *= 0.5;
            }
        }
        const double next = f(x) - y;
        if (next * d < 0.0)
            step *= 0.5;
        d = next;
        if (std::fabs(d) < bestDistance) {
            best = x;
            bestDistance = std::fabs(d);
        }
        if (std::fabs(d) <= tolerance)
            return x;
    }
    return best;
}

struct Case {
    std::string name;
    std::function<double(double)> f;
    double lo, hi;
};

std::vector<Case> Cases()
{
    return {
        {"power", [](double x) { return std::pow(x, 1.7); }, 0.05, 0.95},
        {"flat stretch and kink",
         [](double x) { return x < 0.3   ? std::pow(x, 2.2)
                               : x < 0.4 ? std::pow(0.3, 2.2)
                                         : 0.5 * x + 0.4; },
         0.0, 1.0},
        {"steps", [](double x) { return std::floor(x * 37.0) / 37.0; }, 0.0, 1.0},
        {"steep", [](double x) { return 1.0 / (1.0 + std::exp(-200.0 * (x - 0.5))); }, 0.0, 1.0},
        {"not monotone", [](double x) { return x + 0.05 * std::sin(60.0 * x); }, 0.1, 0.9},
        {"narrow range", [](double x) { return 3.0 * x * x; }, 0.4, 0.41},
    };
}

// Rising and falling runs, a pseudo-random order and repeats.
std::vector<double> Outputs(double from, double to)
{
    std::vector<double> ys;
    const int n = 1500;
    for (int i = 0; i <= n; ++i)
        ys.push_back(from + (to - from) * i / n);
    for (int i = n; i >= 0; i -= 3)
        ys.push_back(from + (to - from) * (i + 0.37) / n);
    std::uint64_t state = 99;
    for (int i = 0; i < 1500; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        ys.push_back(from + (to - from) * (static_cast<double>(state >> 11) / 9007199254740992.0));
    }
    for (int i = 0; i < 300; ++i)
        ys.push_back(ys[static_cast<std::size_t>(i * 7)]);
    return ys;
}

void ExpectSame(double x, double expected, const std::string& name, double y)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(x)) << name << " y=" << y;
    else
        EXPECT_EQ(x, expected) << name << " y=" << y;
}

TEST(SarnithCalibrationRememberedAnswers, SameAsThePlainSearchInAnyOrder)
{
    for (const Case& c : Cases()) {
        auto f = std::make_shared<Function>(c.f);
        const InvertedTransferFunction inverse(f, c.lo, c.hi);
        const double from = c.f(c.lo) - 0.02;
        const double to = c.f(c.hi) + 0.02;
        for (double y : Outputs(from, to))
            ExpectSame(inverse.evaluate(y), PlainSearch(c.f, c.lo, c.hi, y), c.name, y);
    }
}

TEST(SarnithCalibrationRememberedAnswers, SameOnTheEdgesOfTheTolerance)
{
    const double tolerance = InvertedTransferFunction::tolerance;
    for (const Case& c : Cases()) {
        auto f = std::make_shared<Function>(c.f);
        const InvertedTransferFunction inverse(f, c.lo, c.hi);
        const double from = c.f(c.lo);
        const double to = c.f(c.hi);
        // Remember the answers of a run first, then ask outputs just inside, on and just outside
        // the tolerance around each answer's value, where remembered intervals end.
        std::vector<double> values;
        for (int i = 0; i <= 400; ++i) {
            const double y = from + (to - from) * i / 400.0;
            const double x = inverse.evaluate(y);
            ExpectSame(x, PlainSearch(c.f, c.lo, c.hi, y), c.name, y);
            values.push_back(c.f(x));
        }
        for (double v : values) {
            for (double offset : {-tolerance, tolerance}) {
                const double edge = v + offset;
                for (double y : {std::nextafter(edge, -1.0), edge, std::nextafter(edge, 2.0), edge - 1e-9,
                                 edge + 1e-9, edge - 3e-9, edge + 3e-9, v})
                    ExpectSame(inverse.evaluate(y), PlainSearch(c.f, c.lo, c.hi, y), c.name, y);
            }
        }
    }
}

TEST(SarnithCalibrationRememberedAnswers, OutputsThatAreNotFiniteOrOutsideTheRange)
{
    for (const Case& c : Cases()) {
        auto f = std::make_shared<Function>(c.f);
        const InvertedTransferFunction inverse(f, c.lo, c.hi);
        for (double y : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 0.5, std::nan(""), 0.5000001})
            ExpectSame(inverse.evaluate(y), PlainSearch(c.f, c.lo, c.hi, y), c.name, y);
    }
}

} // namespace

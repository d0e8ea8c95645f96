// Parametric press curve as a curve: construction states, scaling, tables and fixed answers.
#include "DgcTestSupport.h"
#include "dgc/DGC_TCVDGC.h"

#include <gtest/gtest.h>

#include <vector>

using Sarnith::DGC_TCVDGC;

namespace {
const Sarnith::Sarnith_TContext kKindContext;
}

TEST(SarnithDgcPressCurve, LetterZIsTheNoPressCurveRecord)
{
    for (int number : {0, 50, 999}) {
        DGC_TCVDGC curve('z', number, 0.0, 1.0);
        EXPECT_EQ(curve.GetStatus(), 0);
        EXPECT_DOUBLE_EQ(curve.GetCompensationValue(40.0, kKindContext), 40.0);
        EXPECT_DOUBLE_EQ(curve.GetCompensationValueInverted(40.0, kKindContext), 40.0);
    }
}

TEST(SarnithDgcPressCurve, InvalidLetterFailsWithOneLogLine)
{
    DgcTest::LogCapture log;
    DGC_TCVDGC curve('K', 50, 0.0, 1.0);
    EXPECT_EQ(curve.GetStatus(), -57);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A copy of an invalid curve keeps its failure status.
    DGC_TCVDGC copy(curve);
    EXPECT_EQ(copy.GetStatus(), -57);
}

TEST(SarnithDgcPressCurve, CopyEvaluatesLikeTheSource)
{
    DGC_TCVDGC curve('d', 50, 0.0, 1.0);
    ASSERT_EQ(curve.GetStatus(), 0);
    DGC_TCVDGC copy(curve);
    EXPECT_EQ(copy.GetStatus(), 0);
    for (double x : {0.0, 12.0, 50.0, 77.0, 100.0})
        EXPECT_EQ(copy.GetCompensationValue(x, kKindContext), curve.GetCompensationValue(x, kKindContext)) << x;
    char letter = 0;
    int number = 0;
    double minimum = -1, maximum = -1;
    EXPECT_TRUE(copy.GetParameters(&letter, &number, &minimum, &maximum));
    EXPECT_EQ(letter, 'D');
    EXPECT_EQ(number, 50);
}

TEST(SarnithDgcPressCurve, TablesOfAnyLength)
{
    DGC_TCVDGC curve('D', 50, 0.0, 1.0);
    const struct {
        int n;
        int written;
    } cases[] = {{256, 256}, {1, 1}, {0, 0}, {-4, 0}};
    for (const auto& c : cases) {
        std::vector<double> out(300, -9.0);
        ASSERT_EQ(curve.GetCompensationTable(c.n, out.data(), kKindContext), 0) << c.n;
        for (int i = 0; i < 300; ++i) {
            const bool written = out[i] != -9.0;
            EXPECT_EQ(written, i < c.written) << c.n << " " << i;
        }
        if (c.written > 1) {
            EXPECT_DOUBLE_EQ(out[0], curve.GetCompensationValue(0.0, kKindContext));
            EXPECT_DOUBLE_EQ(out[c.written - 1], curve.GetCompensationValue(100.0, kKindContext));
        }
        if (c.written == 1) {
            EXPECT_DOUBLE_EQ(out[0], curve.GetCompensationValue(0.0, kKindContext));
        }
    }
    EXPECT_NEAR(curve.GetCompensationValue(50.0, kKindContext), 50.0, 1e-6);
}

TEST(SarnithDgcPressCurve, FixedAnswers)
{
    DGC_TCVDGC curve("<D50>");
    EXPECT_EQ(curve.GetStatus(), 0);
    double out[2] = {};
    char* buffer = reinterpret_cast<char*>(1);
    EXPECT_EQ(curve.GetCurveType(), 32);
    EXPECT_EQ(curve.GetFileExtension(), ".");
    int major = -1, minor = -1;
    curve.GetVersion(&major, &minor);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(curve.GetDotGainValue(20.0, kKindContext), -1.0);
    EXPECT_EQ(curve.GetDotGainTable(2, out, kKindContext), -100);
    EXPECT_EQ(curve.GetDotGainTableAdvanced(2, out, out, kKindContext), -100);
    EXPECT_EQ(curve.WriteByteStream(&buffer), -100);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(curve.GetCompensationCurve(100.0, kKindContext), nullptr);
    std::vector<std::string> list;
    EXPECT_EQ(curve.GetDependentResources(list), 0);
    EXPECT_TRUE(list.empty());
    const double in[] = {0.0, 50.0, 100.0};
    double values[3];
    EXPECT_EQ(curve.GetCompensationTableAdvanced(3, in, values, kKindContext), 0);
    EXPECT_EQ(values[2], curve.GetCompensationValue(100.0, kKindContext));
}

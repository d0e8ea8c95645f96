// What the screening library relies on of the press-curve library: the parameter record made with
// the 5 and 85 degree limits, names read and written, the flexible parameters and the curve object.
#include <PressCurves/CorvaneCurve.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(DottavelPressCurveServices, RecordFromTheAngleLimits)
{
    const CorvaneCurveParameters p(5, 85);
    EXPECT_FALSE(p.defined);
    EXPECT_EQ(p.letter, 'D');
    EXPECT_EQ(p.number, 50);
    EXPECT_EQ(p.minimum, 0.0);
    EXPECT_EQ(p.maximum, 1.0);
    EXPECT_DOUBLE_EQ(p.lowerLimitAngle, 5 * std::acos(-1.0) / 180);
    EXPECT_DOUBLE_EQ(p.upperLimitAngle, 85 * std::acos(-1.0) / 180);
    EXPECT_FALSE(p.isCVAdvanced());
    EXPECT_FALSE(p.toString().empty());
}

TEST(DottavelPressCurveServices, NamesReadAndWritten)
{
    struct Case {
        const char* name;
        bool ok;
        char letter;
        int number;
        double minimum, maximum;
    };
    const Case cases[] = {{"<D62>", true, 'D', 62, 0.0, 1.0},
                          {"<C45>0.03|0.97", true, 'C', 45, 0.03, 0.97},
                          {"no curve", false, 0, 0, 0, 0},
                          {"XX", false, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        CorvaneCurveParameters p(5, 85);
        const int rc = p.SetCorvaneParameters(c.name);
        EXPECT_EQ(rc == 0, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(p.toString().rfind("(INVALID!) ", 0), 0u) << c.name;
            continue;
        }
        EXPECT_TRUE(p.defined);
        EXPECT_EQ(p.letter, c.letter);
        EXPECT_EQ(p.number, c.number);
        EXPECT_DOUBLE_EQ(p.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(p.maximum, c.maximum);
        // The text form reads back to the same record.
        CorvaneCurveParameters q(5, 85);
        ASSERT_EQ(q.SetCorvaneParameters(p.toString().c_str()), 0) << p.toString();
        EXPECT_EQ(q.toString(), p.toString());
        EXPECT_EQ(q.letter, p.letter);
        EXPECT_EQ(q.number, p.number);
    }
    CorvaneCurveParameters direct(5, 85);
    EXPECT_EQ(direct.SetCorvaneParameters('E', 55, 0.02, 0.98), 0);
    EXPECT_TRUE(direct.defined);
    EXPECT_EQ(direct.letter, 'E');
}

TEST(DottavelPressCurveServices, FlexibleParameters)
{
    CorvaneCurveParameters p(5, 85);
    ASSERT_EQ(p.SetCorvaneParameters("<D50>"), 0);
    double k0 = -1, k100 = -1;
    int hs = -1, ss = -1;
    EXPECT_FALSE(p.GetCVAdvancedParameters(k0, hs, k100, ss));
    EXPECT_EQ(k0, 0.0);
    EXPECT_EQ(hs, 0);
    EXPECT_EQ(k100, 1.0);
    EXPECT_EQ(ss, 0);
    struct Case {
        double k0;
        int hs;
        double k100;
        int ss;
    };
    for (const Case& c : {Case{0.02, 0, 1.0, 0}, Case{0, 3, 1.0, 0}, Case{0, 0, 0.9, 0}, Case{0, 0, 1.0, 4}}) {
        ASSERT_EQ(p.SetCVAdvancedParameters(c.k0, c.hs, c.k100, c.ss), 0);
        EXPECT_TRUE(p.isCVAdvanced());
        EXPECT_TRUE(p.GetCVAdvancedParameters(k0, hs, k100, ss));
        EXPECT_EQ(k0, c.k0);
        EXPECT_EQ(hs, c.hs);
        EXPECT_EQ(k100, c.k100);
        EXPECT_EQ(ss, c.ss);
        // The flexible parameters travel with the name.
        CorvaneCurveParameters q(5, 85);
        ASSERT_EQ(q.SetCorvaneParameters(p.toString().c_str()), 0) << p.toString();
        EXPECT_TRUE(q.isCVAdvanced()) << p.toString();
        ASSERT_EQ(p.SetCVAdvancedParameters(0, 0, 1.0, 0), 0);
    }
}

TEST(DottavelPressCurveServices, CurveObject)
{
    std::unique_ptr<CCorvaneCurve_i> curve(new CCorvaneCurve);
    CorvaneCurveParameters p(5, 85);
    ASSERT_EQ(p.SetCorvaneParameters("<D62>"), 0);
    ASSERT_EQ(curve->ConstructCurve(p), 0);
    EXPECT_NEAR(curve->GetY(0.5), 0.62, 0.005);
    CorvaneCurveParameters bad(5, 85);
    EXPECT_NE(bad.SetCorvaneParameters('D', 99, 0.0, 1.0), 0);
    EXPECT_NE(CCorvaneCurve().ConstructCurve(bad), 0);
}

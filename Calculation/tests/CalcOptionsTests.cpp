// Calculation options, their packed word, the environment tuning readers and the channel order.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_TuningSettings.h>

using namespace CorvaneCalculator;

namespace {

// Sets or removes an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(BrimtalCalcOptions, UnpackAndPackWords)
{
    EnvGuard fit("CVCALC_FITPOWERMODE", nullptr);
    struct Case {
        int word;
        int fitMode, finderMode, featherMode;
        double start, end;
        int packed;
    };
    const Case cases[] = {
        {-1, 2, 1, 0, 0.5, 1.0, (101 << 16) | (51 << 8) | 4},
        {0, 2, 0, 0, 0.5, 1.0, (101 << 16) | (51 << 8)},
        {13077, 1, 1, 0, 0.5, 1.0, 13061 | (101 << 16)},
        // Start 0.2, end 0.9, feather mode 1, advanced weighting off, finder on, mode 102.
        {(91 << 16) | (21 << 8) | 8 | 4 | 2, 102, 1, 1, 0.2, 0.9, (91 << 16) | (21 << 8) | 8 | 4 | 2},
        {(101 << 16) | (51 << 8) | 3, 101, 0, 0, 0.5, 1.0, (101 << 16) | (51 << 8) | 3},
    };
    for (const Case& c : cases) {
        const CVCALC_CCVCalcOptions options(eGreyBalanceAimHalf, c.word);
        EXPECT_EQ(options.GetGrayBalanceAim(), eGreyBalanceAimHalf) << c.word;
        EXPECT_EQ(options.GetCurveFitPowerMode(), c.fitMode) << c.word;
        EXPECT_EQ(options.GetGrayFinderMode(), c.finderMode) << c.word;
        EXPECT_EQ(options.GetGrayFeatherMode(), c.featherMode) << c.word;
        EXPECT_DOUBLE_EQ(options.getGrayControllFeatherOffStart(), c.start) << c.word;
        EXPECT_DOUBLE_EQ(options.getGrayControllFeatherOffEnd(), c.end) << c.word;
        EXPECT_EQ(options.GetExtraCalcOptions(), c.packed) << c.word;
        EXPECT_EQ(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, c.packed).GetExtraCalcOptions(), c.packed);
    }
    EXPECT_EQ(CVCALC_CCVCalcOptions().GetExtraCalcOptions(), 6632197);
    EXPECT_EQ(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 0).GetExtraCalcOptions(), 6632192);
}

TEST(BrimtalCalcOptions, NegativeWordHonoursFitPowerMode)
{
    EnvGuard fit("CVCALC_FITPOWERMODE", "101");
    const CVCALC_CCVCalcOptions options(eGreyBalanceAimFull, -1);
    EXPECT_EQ(options.GetCurveFitPowerMode(), 101);
    EXPECT_TRUE(options.GetCVMatchUseAdvancedCorvaneCurves());
    EXPECT_EQ(options.GetCVMatchWeighting(), eCorvaneMatchRobust);
    EXPECT_EQ(CVCALC_CCVCalcOptions(eGreyBalanceAimFull, 0).GetCVMatchWeighting(), eCorvaneMatchStandard);
    EXPECT_FALSE(CVCALC_CCVCalcOptions().GetCVMatchUseAdvancedCorvaneCurves());
}

TEST(BrimtalCalcOptions, EqualityFollowsTheControlText)
{
    const CVCALC_CCVCalcOptions base(eGreyBalanceAimNone, 6632197);
    // Aim, fit mode and finder mode are not in the text.
    EXPECT_EQ(base, CVCALC_CCVCalcOptions(eGreyBalanceAimFull, 6632192 | 2));
    EXPECT_NE(base, CVCALC_CCVCalcOptions(eGreyBalanceAimNone, 6632197 | 8));
    EXPECT_NE(base, CVCALC_CCVCalcOptions(eGreyBalanceAimNone, (101 << 16) | (41 << 8) | 5));
    CVCALC_CCVCalcOptions copy(base);
    EXPECT_EQ(copy, base);
    EXPECT_EQ(copy.GetExtraCalcOptions(), base.GetExtraCalcOptions());
    EXPECT_EQ(base.toString(0), "");
    EXPECT_EQ(base.toString(1, "ignored"),
              "Gray balance control:<br/>\n"
              " CIE a*,b* aim values linearly from Paper to 0,0 at 100CMY.<br/>\n"
              " Gray correction: feather-off starting at 50%, gray correction ends at 100%.<br/>\n");
    EXPECT_EQ(CVCALC_CCVCalcOptions(eGreyBalanceAimNone, (91 << 16) | (21 << 8) | 8).toString(2),
              "Gray balance control:<br/>\n"
              " CIE a*,b* aim values linearly from paper to 0,0 until 20% gray.<br/>\n"
              " From 20% gray onwards aim values linearly increasing to a,b 100CMY.<br/>\n"
              " Gray correction: feather off starting at 90%.<br/>\n");
    EXPECT_STREQ(CVCALC_CCVCalcOptions::scGrayBalanceAims[2], "FULL");
}

TEST(BrimtalCalcOptions, GrayShiftSettingsLocale)
{
    {
        EnvGuard a("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_PROFILE", nullptr);
        EnvGuard b("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_MEASURED_SOLIDS", nullptr);
        int solids = -5, profile = -5;
        CVCALC_CCVCalcOptions().GetGrayShiftCalcuationOptions(solids, profile);
        EXPECT_EQ(solids, 1);
        EXPECT_EQ(profile, 0);
    }
    EnvGuard a("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_PROFILE", "1");
    EnvGuard b("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_MEASURED_SOLIDS", "word");
    int solids = -5, profile = -5;
    CVCALC_CCVCalcOptions().GetGrayShiftCalcuationOptions(solids, profile);
    EXPECT_EQ(solids, 0);
    EXPECT_EQ(profile, 1);
}

using Reader = void (*)(int&, double&, double&);

TEST(BrimtalTuningSettings, SmoothingDefaultsAndOverridesLocale)
{
    struct Case {
        Reader reader;
        const char* prefix;
        const char* minName;
        int minPoints;
        double smoothMin, smoothMax;
    };
    const Case cases[] = {
        {cvcalc_getSmoothing_MeasuredCurve_GrayDeltas, "CVCALC_SMOOTHING_MEASUREDCURVE_GRAYDELTAS_",
         "CVCALC_SMOOTHING_MEASUREDCURVE_GRAYDELTAS_MIN", 6, 0.02, 0.05},
        {cvcalc_getSmoothing_MeasuredCurve_Tones, "CVCALC_SMOOTHING_MEASUREDCURVE_TONES_",
         "CVCALC_SMOOTHING_MEASUREDCURVE_TONES_MIN", 6, 0.02, 0.03},
        {cvcalc_getSmoothing_RefCurveFromProfile, "CVCALC_SMOOTHING_REFCURVE_FROMPROFILE_",
         "CVCALC_SMOOTHING_REFCURVE_FROMPROFILE_MIN", 6, 0.0, 0.0},
        {cvcalc_getSmoothing_RefCurveFromGRACoL, "CVCALC_SMOOTHING_REFCURVE_FROMGRACOL_",
         "CVCALC_SMOOTHING_REFCURVE_FROMGRACOL_MIN", 6, 0.0, 0.0},
        {cvcalc_getSmoothing_RefCurveFromUserPoints, "CVCALC_SMOOTHING_REFCURVE_FROMUSERPTS_",
         "CVCALC_SMOOTHING_REFCURVE_FROMUSERPTSL_MIN", 6, 0.0, 0.03},
    };
    for (const Case& c : cases) {
        const std::string points = std::string(c.prefix) + "MINPOINTS";
        const std::string maxName = std::string(c.prefix) + "MAX";
        int n = 0;
        double lo = -1, hi = -1;
        {
            EnvGuard p(points.c_str(), nullptr), l(c.minName, nullptr), h(maxName.c_str(), nullptr);
            c.reader(n, lo, hi);
            EXPECT_EQ(n, c.minPoints) << c.prefix;
            EXPECT_DOUBLE_EQ(lo, c.smoothMin) << c.prefix;
            EXPECT_DOUBLE_EQ(hi, c.smoothMax) << c.prefix;
        }
        EnvGuard p(points.c_str(), "9"), l(c.minName, "0.125"), h(maxName.c_str(), "0.25");
        c.reader(n, lo, hi);
        EXPECT_EQ(n, 9) << c.prefix;
        EXPECT_DOUBLE_EQ(lo, 0.125) << c.prefix;
        EXPECT_DOUBLE_EQ(hi, 0.25) << c.prefix;
    }
    {
        // The user-points MIN without the letter L is not read.
        EnvGuard wrong("CVCALC_SMOOTHING_REFCURVE_FROMUSERPTS_MIN", "0.5");
        EnvGuard right("CVCALC_SMOOTHING_REFCURVE_FROMUSERPTSL_MIN", nullptr);
        int n = 0;
        double lo = -1, hi = -1;
        cvcalc_getSmoothing_RefCurveFromUserPoints(n, lo, hi);
        EXPECT_DOUBLE_EQ(lo, 0.0);
    }
    {
        EnvGuard r("CVCALC_TONERESOLUTION", nullptr), s("CVCALC_DEFNUMESAMPLES", nullptr);
        EXPECT_EQ(cvcalc_getToneResolution(), -1);
        EXPECT_EQ(cvcalc_getDefaultNumberOfSamples(), 20);
    }
    EnvGuard r("CVCALC_TONERESOLUTION", "256"), s("CVCALC_DEFNUMESAMPLES", "33");
    EXPECT_EQ(cvcalc_getToneResolution(), 256);
    EXPECT_EQ(cvcalc_getDefaultNumberOfSamples(), 33);
}

TEST(BrimtalTuningSettings, InkOrder)
{
    const std::vector<std::string> order = {
        "_ComposedChannel_CMY_",
        CVCALC_CInk::CyanInk().GetID(),   CVCALC_CInk::MagentaInk().GetID(),
        CVCALC_CInk::YellowInk().GetID(), CVCALC_CInk::BlackInk().GetID(),
        CVCALC_CInk::OrangeInk().GetID(), CVCALC_CInk::RedInk().GetID(),
        CVCALC_CInk::GreenInk().GetID(),  CVCALC_CInk::BlueInk().GetID(),
        CVCALC_CInk::VioletInk().GetID(), "AAA Spot",
        "AAA Spot 2",                     "ZZ",
        CVCALC_CInk::OtherInks().GetID(),
    };
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(cvcalc_isInkBefore(order[i], order[j]), i < j) << order[i] << " / " << order[j];
}

} // namespace

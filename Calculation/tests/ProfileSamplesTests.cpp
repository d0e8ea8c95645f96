// Samples and compositions of print profiles: single-ink samples between patches, patches by
// index, patches given by the caller, composition conversion and the regression of desired
// compositions (checked against a least-squares fit worked out here).
#include <lcms2.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

#include "CVCALC_CProfile_i.h"
#include "CgatsTestCharts.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const std::vector<CVCALC_CInk> kSamplesCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};

CVCALC_CColorSample makeSample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const double xyz[3] = {L / 2, L / 3, L / 4};
    const double densities[4] = {L / 100, L / 90, L / 80, L / 70};
    s.setFullSample(CVCALC_CLab(L, a, b), xyz, 3, densities, L / 200, L / 10, L / 300, L / 20, L / 400, true, 2);
    return s;
}

// Paper and single-ink ramps in steps of 0.05 with Lab linear in the tint.
void userProfile(CVCALC_CProfile_i& profile)
{
    std::vector<CVCALC_CColorComposition> compositions{CVCALC_CColorComposition(4)};
    std::vector<CVCALC_CColorSample> samples{makeSample(95.0, 0.0, -2.0)};
    for (unsigned int i = 0; i < 4; ++i)
        for (int k = 1; k <= 20; ++k) {
            const double t = k / 20.0;
            compositions.emplace_back(4, i, t);
            samples.push_back(makeSample(95.0 - 60.0 * t * t, 10.0 * t * (i + 1), -2.0 + 30.0 * t));
        }
    ASSERT_EQ(profile.ChangeProfilePatches(kSamplesCMYK, compositions, samples), 0);
}

class BrimtalProfileSamples : public ::testing::Test {
protected:
    CErrorHandler handler;
    CVCALC_CProfile_i profile{&handler};
};

TEST_F(BrimtalProfileSamples, SingleInkBetweenPatches)
{
    userProfile(profile);
    CVCALC_CColorSample sample;
    // Within 0.005 of a patch: the patch unchanged.
    ASSERT_EQ(profile.GetSampleSingleInk(CVCALC_CInk::MagentaInk(), 0.503, sample), 0);
    const CVCALC_CColorSample& half = profile.mProfilePatches.at(CVCALC_CColorComposition(4, 1, 0.5));
    EXPECT_DOUBLE_EQ(sample.getLab().L, half.getLab().L);
    EXPECT_EQ(sample.getNumMeasurements(), 2);
    EXPECT_TRUE(sample.hasSpectralData());

    // Between 0.5 and 0.55: the Lab midpoint, XYZ from it under D50, one measurement, no spectra.
    ASSERT_EQ(profile.GetSampleSingleInk(CVCALC_CInk::MagentaInk(), 0.525, sample), 0);
    const CVCALC_CColorSample& next = profile.mProfilePatches.at(CVCALC_CColorComposition(4, 1, 0.55));
    const CVCALC_CLab mid((half.getLab().L + next.getLab().L) / 2, (half.getLab().a + next.getLab().a) / 2,
                          (half.getLab().b + next.getLab().b) / 2);
    EXPECT_NEAR(sample.getLab().L, mid.L, 1e-9);
    EXPECT_NEAR(sample.getLab().a, mid.a, 1e-9);
    EXPECT_NEAR(sample.getLab().b, mid.b, 1e-9);
    const cmsCIELab lab{mid.L, mid.a, mid.b};
    cmsCIEXYZ xyz{};
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
    EXPECT_NEAR(sample.getXYZ()[0], 100.0 * xyz.X, 0.01);
    EXPECT_NEAR(sample.getXYZ()[1], 100.0 * xyz.Y, 0.01);
    EXPECT_NEAR(sample.getXYZ()[2], 100.0 * xyz.Z, 0.02);
    EXPECT_FALSE(sample.hasSpectralData());
    EXPECT_EQ(sample.getNumMeasurements(), 1);
    EXPECT_NEAR(sample.getDensity(0), (half.getDensity(0) + next.getDensity(0)) / 2, 1e-12);
    EXPECT_NEAR(sample.getDotArea(), (half.getDotArea() + next.getDotArea()) / 2, 1e-12);

    // No patch below the tint: the paper is the lower sample; none above: the highest patch.
    const CVCALC_CColorComposition yellow5(4, 2, 0.05);
    profile.RemoveProfilePatch(yellow5);
    ASSERT_EQ(profile.GetSampleSingleInk(CVCALC_CInk::YellowInk(), 0.02, sample), 0);
    const double tenth = profile.mProfilePatches.at(CVCALC_CColorComposition(4, 2, 0.1)).getLab().L;
    EXPECT_NEAR(sample.getLab().L, 95.0 * 0.8 + tenth * 0.2, 1e-9);
    profile.RemoveProfilePatch(CVCALC_CColorComposition(4, 3, 1.0));
    ASSERT_EQ(profile.GetSampleSingleInk(CVCALC_CInk::BlackInk(), 0.98, sample), 0);
    EXPECT_DOUBLE_EQ(sample.getLab().L,
                     profile.mProfilePatches.at(CVCALC_CColorComposition(4, 3, 0.95)).getLab().L);

    EXPECT_EQ(profile.GetSampleSingleInk(CVCALC_CInk::OrangeInk(), 0.5, sample), -904);
    EXPECT_EQ(sample.getNumMeasurements(), 0);
    handler.ClearEvent();
    // A composition of the wrong size gives no sample and no event.
    EXPECT_FALSE(profile.GetSample(CVCALC_CColorComposition(5), sample));
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(BrimtalProfileSamples, ElementsConversionAndChanges)
{
    userProfile(profile);
    CVCALC_CColorComposition composition;
    CVCALC_CColorSample sample;
    const int n = static_cast<int>(profile.mProfilePatches.size());
    EXPECT_EQ(profile.GetProfileElement(n, composition, sample), -302);
    EXPECT_EQ(profile.GetProfileElement(-1, composition, sample), -302);
    EXPECT_FALSE(handler.hasEvent());
    ASSERT_EQ(profile.GetProfileElement(0, composition, sample), 0);
    EXPECT_EQ(composition, CVCALC_CColorComposition(4));

    CVCALC_CColorComposition converted;
    EXPECT_EQ(profile.ConvertColorComposition({CVCALC_CInk::BlackInk(), CVCALC_CInk::CyanInk()},
                                              CVCALC_CColorComposition(std::vector<double>{0.3, 0.7}), converted),
              0);
    EXPECT_EQ(converted.GetTVComponents(), (std::vector<double>{0.7, 0, 0, 0.3}));
    EXPECT_EQ(profile.ConvertColorComposition({CVCALC_CInk::OrangeInk()}, CVCALC_CColorComposition(1), converted), -1);
    EXPECT_STREQ(handler.GetEventString(), "Ink Orange (ClassicColors) not in profile\n");
    handler.ClearEvent();

    struct Case {
        const char* what;
        std::vector<CVCALC_CColorComposition> compositions;
        std::vector<CVCALC_CColorSample> samples;
        int expected;
        const char* text;
    } cases[] = {
        {"3 components for 4 inks", {CVCALC_CColorComposition(3)}, {sample}, -907,
         "Invalid arguments: Less components ink patch composition then inks. N. Compositions=3, N. Inks=4"},
        {"sizes differ", {CVCALC_CColorComposition(4)}, {}, -907,
         "Invalid arguments: size mismatch between number of sample compositions and values."},
        {"empty lists", {}, {}, -907,
         "Invalid arguments: size mismatch between number of sample compositions and values."},
        {"no paper", {CVCALC_CColorComposition(4, 0, 1.0)}, {sample}, -107, "No Paper patch in user defined profile."},
        {"no magenta solid", {CVCALC_CColorComposition(4), CVCALC_CColorComposition(4, 0, 1.0)}, {sample, sample},
         -108, "No solid patch for ink magenta (process) in user defined profile."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile.ChangeProfilePatches(kSamplesCMYK, c.compositions, c.samples), c.expected) << c.what;
        EXPECT_EQ(std::string(handler.GetEventString()), std::string(c.text) + "\n") << c.what;
        handler.ClearEvent();
    }
    EXPECT_EQ(profile.mProfilePatches.size(), 2u); // the patches of the last case stay
    EXPECT_EQ(profile.ChangeProfilePatchValues({}, {}), -907);
    EXPECT_STREQ(handler.GetEventString(), "Invalid arguments: size mismatch between compositions and lab values.\n");
    handler.ClearEvent();
    EXPECT_EQ(profile.ChangeProfilePatchValues({CVCALC_CColorComposition(3)}, {sample}), -907);
    handler.ClearEvent();
    // A value change replaces the patch of an equal composition.
    const CVCALC_CColorSample dark = makeSample(20.0, 1.0, 1.0);
    EXPECT_EQ(profile.ChangeProfilePatchValues({CVCALC_CColorComposition(4, 0, 1.00001)}, {dark}), 0);
    EXPECT_DOUBLE_EQ(profile.mProfilePatches.at(CVCALC_CColorComposition(4, 0, 1.0)).getLab().L, 20.0);

    // A copy holds the same patches.
    CVCALC_CProfile_i copy(profile);
    EXPECT_EQ(copy.mProfilePatches.size(), profile.mProfilePatches.size());
    CVCALC_CProfile_i assigned(&handler);
    assigned = profile;
    EXPECT_EQ(assigned.mInks, profile.mInks);
}

TEST_F(BrimtalProfileSamples, ExternalProfileRefusesChanges)
{
    CVCALC_CColorSample paper, cmy;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_ProfilePatches grays;
    ASSERT_EQ(profile.LoadProfile("FOGRA39L coated", kSamplesCMYK, 1, paper, solids, ramps, cmy, grays, nullptr, nullptr,
                                  nullptr),
              0)
        << handler.GetEventString();
    const std::vector<CVCALC_CColorComposition> c{CVCALC_CColorComposition(4)};
    const std::vector<CVCALC_CColorSample> s{paper};
    EXPECT_EQ(profile.ChangeProfilePatches(kSamplesCMYK, c, s), -1);
    EXPECT_STREQ(handler.GetEventString(), "ChangeProfilePatches() cannot be used for external target profiles\n");
    handler.ClearEvent();
    EXPECT_EQ(profile.ChangeProfilePatchValues(c, s), -1);
    EXPECT_STREQ(handler.GetEventString(), "ChangeProfilePatchValues() cannot be used for external target profiles\n");
    handler.ClearEvent();
    // A copy is bound to the same process.
    const CVCALC_CProfile_i copy(profile);
    EXPECT_TRUE(copy.GetExternalProc());
    EXPECT_EQ(copy.mInkIndexes, profile.mInkIndexes);
    CVCALC_CColorSample a, b;
    ASSERT_TRUE(copy.GetSample(CVCALC_CColorComposition(4, 2, 0.4), a));
    ASSERT_TRUE(profile.GetSample(CVCALC_CColorComposition(4, 2, 0.4), b));
    EXPECT_DOUBLE_EQ(a.getLab().b, b.getLab().b);
}

// The wrapper replaces its library handle on every reopen (each curve-set and chart load does),
// which frees the illuminant, observer and geometry the old handle owns. A profile bound to a
// process before still samples it, and so does its copy, with the same values.
TEST_F(BrimtalProfileSamples, ExternalProfileOutlivesLibraryReopens)
{
    CVCALC_CColorSample paper, cmy;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_ProfilePatches grays;
    ASSERT_EQ(profile.LoadProfile("FOGRA39L coated", kSamplesCMYK, 1, paper, solids, ramps, cmy, grays, nullptr, nullptr,
                                  nullptr),
              0)
        << handler.GetEventString();
    const CVCALC_CColorComposition tint(4, 1, 0.4);
    CVCALC_CColorSample before;
    ASSERT_TRUE(profile.GetSample(tint, before));
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    for (int i = 0; i < 3; ++i)
        wrapper->GetCMSLib(true);
    const CVCALC_CProfile_i copy(profile);
    for (int i = 0; i < 3; ++i)
        wrapper->GetCMSLib(true);
    for (const CVCALC_CProfile_i* p : {static_cast<const CVCALC_CProfile_i*>(&profile), &copy}) {
        CVCALC_CColorSample after;
        ASSERT_TRUE(p->GetSample(tint, after));
        EXPECT_EQ(after.getLab(), before.getLab());
        CVCALC_CColorSample paperAfter;
        ASSERT_TRUE(p->GetPaperSample(paperAfter));
        EXPECT_EQ(paperAfter.getLab(), paper.getLab());
    }
    EXPECT_FALSE(handler.hasEvent()) << handler.GetEventString();
}

// The regression's fit model, worked out here: a composition component as a polynomial
// without constant term in the Lab differences.
double model(const double* coefficients, const CVCALC_CLab& d, int order)
{
    double v = 0.0;
    for (int p = 1; p <= order; ++p)
        v += coefficients[3 * (p - 1)] * std::pow(d.L, p) + coefficients[3 * (p - 1) + 1] * std::pow(d.a, p) +
             coefficients[3 * (p - 1) + 2] * std::pow(d.b, p);
    return v;
}

TEST_F(BrimtalProfileSamples, DesiredCompositionRegression)
{
    const CVCALC_CLab reference(60.0, 1.0, -1.0);
    const CVCALC_CLab target(58.0, 0.5, 0.5);
    const double coefficients[3][6] = {{-0.010, 0.002, 0.001, 0.0004, -0.0002, 0.0001},
                                       {-0.008, -0.004, 0.003, 0.0003, 0.0001, -0.0002},
                                       {-0.009, 0.001, -0.005, 0.0002, 0.0003, 0.0001}};
    const CVCALC_CLab offsets[6] = {{3, 1, 0}, {-2, 0.5, 1}, {1, -2, 2}, {-4, 3, -1}, {2, 2, 3}, {-1, -3, -2}};
    std::vector<CVCALC_CLab> labs;
    std::vector<CVCALC_CColorComposition> compositions;
    for (const CVCALC_CLab& d : offsets) {
        labs.emplace_back(reference.L + d.L, reference.a + d.a, reference.b + d.b);
        compositions.emplace_back(std::vector<double>{model(coefficients[0], d, 2), model(coefficients[1], d, 2),
                                                      model(coefficients[2], d, 2)});
    }
    const CVCALC_CLab dt(target.L - reference.L, target.a - reference.a, target.b - reference.b);
    for (const double weight : {0.0, 5.0}) {
        CVCALC_CColorComposition result;
        ASSERT_EQ(profile.CalculateDesiredComposition(reference, target, compositions, labs, result, 2, weight), 0);
        ASSERT_EQ(result.GetNumComponents(), 3u);
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_NEAR(result[c], model(coefficients[c], dt, 2), 1e-9) << weight << " " << c;
    }
    CVCALC_CColorComposition result(std::vector<double>{7, 7, 7});
    ASSERT_EQ(profile.CalculateDesiredComposition(reference, reference, compositions, labs, result, 2, 1.0), 0);
    EXPECT_EQ(result.GetTVComponents(), (std::vector<double>{0, 0, 0}));

    struct Failure {
        const char* what;
        std::size_t patches;
        std::size_t labCount;
        int expected;
        const char* text;
    } failures[] = {{"none", 0, 0, -707, "No measurements"},
                    {"counts differ", 6, 5, -708, "Invalid number of measurements: 6, expecting 5"},
                    {"five for order 2", 5, 5, -709,
                     "Order of regression (=6) is too high for number of measurements (=5)"}};
    for (const Failure& f : failures) {
        CVCALC_CColorComposition unchanged(std::vector<double>{7, 7, 7});
        const std::vector<CVCALC_CColorComposition> c(compositions.begin(), compositions.begin() + f.patches);
        const std::vector<CVCALC_CLab> l(labs.begin(), labs.begin() + f.labCount);
        EXPECT_EQ(profile.CalculateDesiredComposition(reference, target, c, l, unchanged, 2, 1.0), f.expected) << f.what;
        EXPECT_EQ(std::string(handler.GetEventString()), std::string(f.text) + "\n") << f.what;
        EXPECT_EQ(unchanged.GetTVComponents(), (std::vector<double>{7, 7, 7})) << f.what;
        handler.ClearEvent();
    }
    // Duplicated measurements: singular, the output unchanged.
    CVCALC_CColorComposition unchanged(std::vector<double>{7, 7, 7});
    EXPECT_EQ(profile.CalculateDesiredComposition(reference, target, std::vector<CVCALC_CColorComposition>(6, compositions[0]),
                                                  std::vector<CVCALC_CLab>(6, labs[0]), unchanged, 2, 1.0),
              -710);
    EXPECT_STREQ(handler.GetEventString(),
                 "Composition Matrix not invertable. Probably duplicated or empty Composition values\n");
    EXPECT_EQ(unchanged.GetTVComponents(), (std::vector<double>{7, 7, 7}));
    handler.ClearEvent();
}

TEST_F(BrimtalProfileSamples, WeightZeroIsOrdinaryLeastSquares)
{
    const CVCALC_CLab reference(50.0, 0.0, 0.0);
    const CVCALC_CLab target(49.0, 1.0, -1.0);
    std::vector<CVCALC_CLab> labs;
    std::vector<CVCALC_CColorComposition> compositions;
    for (int j = 0; j < 9; ++j) {
        const double dL = j - 4.0, da = (j % 3) - 1.0 + 0.1 * j, db = ((j * 7) % 5) - 2.0;
        labs.emplace_back(reference.L + dL, reference.a + da, reference.b + db);
        // Not exactly linear: the fit has residuals, so the weights matter.
        const double c = 0.4 - 0.01 * dL + 0.002 * da * da + 0.001 * j;
        compositions.emplace_back(std::vector<double>{c, c * 0.8, c * 0.9});
    }
    // Normal equations of the unweighted fit of component 0, solved by Cramer's rule.
    double a[3][3] = {}, r[3] = {};
    for (std::size_t j = 0; j < labs.size(); ++j) {
        const double x[3] = {labs[j].L - reference.L, labs[j].a - reference.a, labs[j].b - reference.b};
        for (int p = 0; p < 3; ++p) {
            r[p] += x[p] * compositions[j][0];
            for (int q = 0; q < 3; ++q)
                a[p][q] += x[p] * x[q];
        }
    }
    auto det = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    double beta[3];
    for (int p = 0; p < 3; ++p) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                m[i][k] = k == p ? r[i] : a[i][k];
        beta[p] = det(m) / d;
    }
    const double expected =
        beta[0] * (target.L - reference.L) + beta[1] * (target.a - reference.a) + beta[2] * (target.b - reference.b);
    CVCALC_CColorComposition equal, weighted;
    ASSERT_EQ(profile.CalculateDesiredComposition(reference, target, compositions, labs, equal, 1, 0.0), 0);
    EXPECT_NEAR(equal[0], expected, 1e-9);
    ASSERT_EQ(profile.CalculateDesiredComposition(reference, target, compositions, labs, weighted, 1, 10.0), 0);
    EXPECT_GT(std::fabs(weighted[0] - expected), 1e-6); // closeness to the target now counts
}

} // namespace

namespace {

// The colour-management wrapper opens its library again (a curve set or a measured chart being
// made does): a loaded print profile still samples, with the same values.
TEST(BrimtalProfileLibrary, SamplesAfterTheWrapperReopensItsLibrary)
{
    CErrorHandler handler;
    CVCALC_CProfile_i profile(&handler);
    CVCALC_CColorSample paper, cmy;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_ProfilePatches grays;
    ASSERT_EQ(profile.LoadProfile("FOGRA39L coated", kSamplesCMYK, 1, paper, solids, ramps, cmy, grays, nullptr, nullptr,
                                  nullptr),
              0)
        << handler.GetEventString();
    CVCALC_CColorSample before;
    ASSERT_TRUE(profile.GetSample(CVCALC_CColorComposition(4, 1, 0.6), before));
    const CVCALC_CProfile_i copy(profile);
    for (int i = 0; i < 2; ++i)
        CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    const CVCALC_CProfile_i* const profiles[] = {&profile, &copy};
    for (const CVCALC_CProfile_i* p : profiles) {
        CVCALC_CColorSample after;
        ASSERT_TRUE(p->GetSample(CVCALC_CColorComposition(4, 1, 0.6), after));
        EXPECT_DOUBLE_EQ(after.getLab().L, before.getLab().L);
        EXPECT_DOUBLE_EQ(after.getLab().a, before.getLab().a);
        CVCALC_CColorSample paperAgain;
        ASSERT_TRUE(p->GetPaperSample(paperAgain));
        EXPECT_NEAR(paperAgain.getLab().L, paper.getLab().L, 1e-9);
    }
}

} // namespace

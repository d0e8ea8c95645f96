// ISO 5-3 densities against values computed by hand from the spectral products.
#include <gtest/gtest.h>

#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> grid()
{
    std::vector<double> g;
    for (int i = 0; i < 36; ++i)
        g.push_back(380 + 10 * i);
    return g;
}

TSpectrum step(double below, double above, double edge)
{
    std::vector<double> v;
    for (double w : grid())
        v.push_back(w <= edge ? below : above);
    return TSpectrum(grid(), v);
}

// The same on the full range of the ISO 5-3 spectral products, 340 to 830 nm.
TSpectrum wide(double below, double above, double edge)
{
    std::vector<double> w, v;
    for (int i = 0; i < 50; ++i) {
        w.push_back(340 + 10 * i);
        v.push_back(w.back() <= edge ? below : above);
    }
    return TSpectrum(w, v);
}

struct DensityCase {
    const char* name;
    TSpectrum spectrum;
    int standard;
    double expected[4];
    int channel;
};

// Hand computations (weights of ISO 5-3 Status T):
// - flat 10 %: every density is -log10(0.1) = 1.
// - 50 % up to 550 nm, 5 % above: green = -log10((448.08 * 0.5 + 76.25 * 0.05) / 524.33) = 0.361951;
//   red sees only 5 % (its weights start at 570 nm): 1.30103; blue sees 50 %: 0.30103;
//   visual: weights up to 550 nm sum to 365.44 of 1057.33 in all (340 to 830 nm, the spectrum's
//   end values held outside 380 to 730 nm), so -log10((365.44 * 0.5 + 691.89 * 0.05) / 1057.33)
//   = 0.687122.
// - Type 2 of 10 % below 380 nm and 50 % from there on (given from 340 to 830 nm): 57.85 of the
//   945.69 weight lies below 380 nm, so -log10((57.85 * 0.1 + 887.84 * 0.5) / 945.69) = 0.322821;
//   a density taken on the 380 to 730 nm grid alone would give -log10(0.5) = 0.30103.
// - Status I green: half at 530 nm, half at 540 nm; 20 % and 40 %: -log10(0.3) = 0.522879.
const DensityCase kDensityCases[] = {
    {"FlatStatusT", step(0.1, 0.1, 550), kDensityStatusT, {1.0, 1.0, 1.0, 1.0}, 3},
    {"FlatStatusA", step(0.1, 0.1, 550), kDensityStatusA, {1.0, 1.0, 1.0, 1.0}, 3},
    {"StepStatusT", step(0.5, 0.05, 550), kDensityStatusT, {1.30103, 0.361951, 0.30103, 0.687122}, 0},
    {"StepStatusISplit", step(0.2, 0.4, 530), kDensityStatusI, {0.39794, 0.522879, 0.69897, -1}, 2},
    {"Type2BelowGrid", wide(0.1, 0.5, 375), kDensityType2, {0.322821, 0.322821, 0.322821, -1}, 3},
    {"StepSpectral", step(0.5, 0.05, 550), kDensitySpectral, {1.30103, 1.30103, 0.30103, 0.687122}, 0},
};

class NucleorinDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(NucleorinDensityTest, MatchesHandComputation)
{
    const DensityCase& c = GetParam();
    double d[4];
    int channel = -1;
    ASSERT_EQ(c.spectrum.GetDensity(c.standard, d, &channel), 0);
    for (int k = 0; k < 4; ++k)
        if (c.expected[k] >= 0) {
            EXPECT_NEAR(d[k], c.expected[k], 5e-6) << k;
        }
    EXPECT_EQ(channel, c.channel);
}

INSTANTIATE_TEST_SUITE_P(Iso53, NucleorinDensityTest, ::testing::ValuesIn(kDensityCases),
                         [](const ::testing::TestParamInfo<DensityCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(NucleorinDensity, RelativeToPaperAndErrors)
{
    const TMeasGeom geometry(0);
    const TReflectionSpectrum paper(step(0.9, 0.9, 550), &geometry);
    const TReflectionSpectrum ink(step(0.09, 0.09, 550), &geometry);
    double d[4];
    int channel = -1;
    ASSERT_EQ(ink.GetDensity(kDensityStatusT, &paper, nullptr, nullptr, d, &channel), 0);
    for (double v : d)
        EXPECT_NEAR(v, 1.0, 1e-12);
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(ink.GetDensity(kDensityStandardCount, d, &channel), -1);
    EXPECT_EQ(TSpectrum().GetDensity(kDensityStatusT, d, &channel), -1);
    EXPECT_EQ(step(0.0, 0.0, 550).GetDensity(kDensityStatusT, d, &channel), -2);
    const TLABMeasurement lab(50, 0, 0, nullptr, &geometry, nullptr, nullptr);
    EXPECT_EQ(lab.GetDensity(kDensityStatusT, d, &channel), -1);
    int count = 0;
    const char* const* names = TSpectrum::GetDensityStandardList(&count);
    EXPECT_EQ(count, 9);
    EXPECT_STREQ(names[0], "ISO Status T");
    EXPECT_EQ(names[9], nullptr);
}

} // namespace

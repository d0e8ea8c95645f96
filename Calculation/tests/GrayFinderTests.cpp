// The P2P25 gray finder: patch-set membership, the nominal gray, the grid around it and the
// gray solver on a simulated press.
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <Colvarin/Library.h>
#include <Colvarin/Processes.h>
#include <TestSupport/Files.h>

using namespace CorvaneCalculator;

namespace {

using Composition = CVCALC_CColorComposition;

Composition cmy(double c, double m, double y, unsigned int n = 3)
{
    Composition composition(n);
    composition[0] = c;
    composition[1] = m;
    composition[2] = y;
    return composition;
}

const CVCALC_CP2P25GrayFinder& finder() { return *CVCALC_CP2P25GrayFinder::getGrayFinder(); }

TEST(BrimtalGrayFinder, Membership)
{
    struct Case { Composition composition; int mode; bool expected; };
    Composition withFourth = cmy(0.5, 0.4, 0.4, 4);
    withFourth[3] = 0.1;
    const Case cases[] = {
        {cmy(0.125, 0.15331, 0.03331), 4, true},
        {cmy(0.125, 0.152, 0.035), 4, true},
        {cmy(0.125, 0.146, 0.03331), 4, false},
        {cmy(0.125, 0.152, 0.035), 2, false},     // exact set only
        {cmy(0.1255, 0.0627, 0.1216), 2, true},   // 8-bit set
        {cmy(0.5, 0.4, 0.4), 1, true},            // polynomial gray
        {cmy(0.5, 0.409, 0.395), 1, true},
        {cmy(0.5, 0.42, 0.4), 1, false},
        {cmy(0.3, 0.9, 0.1), 0, true},
        {withFourth, 0, false},
        {Composition(2), 0, false},
        {cmy(0.5, 0.4, 0.4), 7, false},
        {cmy(0.498, 0.3059, 0.5098), 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder().IsGrayFinderComposition(c.mode, c.composition), c.expected)
            << c.composition.toString(0) << " mode " << c.mode;
    EXPECT_TRUE(finder().IsP2P25Composition(cmy(0.125, 0.15331, 0.03331)));
    EXPECT_FALSE(finder().IsP2P25Composition8Bit(cmy(0.125, 0.15331, 0.03331)));
}

TEST(BrimtalGrayFinder, NominalGrayAndGrid)
{
    EXPECT_EQ(finder().GetGrayComposition(0.5, 4).GetTVComponents().size(), 4u);
    const Composition gray = finder().GetGrayComposition(0.5, 4);
    EXPECT_DOUBLE_EQ(gray[0], 0.5);
    EXPECT_NEAR(gray[1], 0.40, 1e-12);
    EXPECT_NEAR(gray[2], 0.40, 1e-12);
    EXPECT_EQ(gray[3], 0.0);
    EXPECT_NEAR(finder().GetGrayComposition(1.0, 3)[1], 1.0, 1e-12);

    struct Case { double c; double values[5]; };
    const Case cases[] = {{0.5, {0.3058, 0.3529, 0.4, 0.4565, 0.5130}},
                          {0.875, {0.5947, 0.7064, 0.8181, 0.9091, 1.0}}};
    for (const Case& c : cases) {
        const std::vector<Composition> grid = finder().GetCompositionsAroundGray(c.c, 2, 3);
        ASSERT_EQ(grid.size(), 25u);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const Composition& g = grid[i * 5 + j];
                EXPECT_EQ(g[0], c.c);
                EXPECT_NEAR(g[1], c.values[j], 5e-5) << c.c << " " << i << " " << j; // magenta inner
                EXPECT_NEAR(g[2], c.values[i], 5e-5) << c.c << " " << i << " " << j; // yellow outer
            }
    }
    const Composition middle = finder().GetCompositionsAroundGray(0.5, 2, 3)[12];
    EXPECT_NEAR(middle[1], 0.4, 1e-12);
    EXPECT_NEAR(middle[2], 0.4, 1e-12);
}

TEST(BrimtalGrayFinder, OneFinderAcrossThreads)
{
    std::vector<const CVCALC_CP2P25GrayFinder*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CVCALC_CP2P25GrayFinder::getGrayFinder().get(); });
    for (std::thread& t : threads)
        t.join();
    for (const CVCALC_CP2P25GrayFinder* f : seen)
        EXPECT_EQ(f, &finder());
}

// A simulated press: lightness falls with coverage, a* follows magenta against cyan, b* yellow.
CVCALC_CLab press(const Composition& c)
{
    const double L = 95.0 - 72.0 * (0.4 * c[0] + 0.3 * c[1] + 0.3 * c[2]);
    const double a = 1.0 + 55.0 * (c[1] - 0.85 * c[0]) + 4.0 * (c[1] - 0.85 * c[0]) * (c[1] - 0.85 * c[0]);
    const double b = -4.0 + 60.0 * (c[2] - 0.8 * c[0]) - 8.0 * (c[1] - 0.85 * c[0]);
    return CVCALC_CLab(L, a, b);
}

CVCALC_CColorSample sampleOf(const CVCALC_CLab& lab)
{
    CVCALC_CColorSample sample;
    sample.setSampleWithNoPaperInfo(lab, nullptr, 0, nullptr, false, 1);
    return sample;
}

std::map<Composition, CVCALC_CLab> gridSamples(const std::vector<double>& cyans, int steps)
{
    std::map<Composition, CVCALC_CLab> samples;
    for (double c : cyans)
        for (const Composition& g : finder().GetCompositionsAroundGray(c, steps, 3))
            samples.emplace(g, press(g));
    return samples;
}

TEST(BrimtalGrayFinder, SolvesEveryLevel)
{
    const std::vector<double> cyans = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
    const std::map<Composition, CVCALC_CLab> samples = gridSamples(cyans, 2);
    const CVCALC_CLab paper = press(cmy(0, 0, 0));
    const CVCALC_CLab solid = press(cmy(1, 1, 1));
    std::vector<CVCALC_CLab> targets;
    std::vector<Composition> compositions;
    ASSERT_EQ(finder().FindGrayCompositions(1.0, sampleOf(paper), sampleOf(solid), nullptr, samples,
                                            targets, compositions), 7);
    for (size_t i = 0; i < compositions.size(); ++i) {
        EXPECT_EQ(compositions[i][0], cyans[i]);
        EXPECT_LT(press(compositions[i]).CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, targets[i]), 1.0) << i;
        // The target is the neutral gray at its own lightness.
        const CVCALC_CLab neutral = cvcalc_calcNeutralGrayLabAtLightness(1.0, paper, solid, targets[i].L);
        EXPECT_NEAR(neutral.a, targets[i].a, 1e-9);
        EXPECT_NEAR(neutral.b, targets[i].b, 1e-9);
    }

    // Desired Labs by tone: the levels aim at them (interpolated between tones).
    const std::map<double, CVCALC_CLab> desired = {{0.0, paper}, {1.0, CVCALC_CLab(solid.L, 0, 0)}};
    ASSERT_EQ(finder().FindGrayCompositions(1.0, sampleOf(paper), sampleOf(solid), &desired, samples,
                                            targets, compositions), 7);
    EXPECT_NEAR(targets[3].L, paper.L + (solid.L - paper.L) * 0.5, 1e-9);
}

TEST(BrimtalGrayFinder, SkipsLevelsItCannotSolve)
{
    std::map<Composition, CVCALC_CLab> samples = gridSamples({0.25, 0.5}, 2);
    // Four samples at 0.75, one of them the polynomial gray: too few.
    const Composition gray = finder().GetGrayComposition(0.75, 3);
    samples.emplace(gray, press(gray));
    for (double d : {0.05, 0.1, -0.05})
        samples.emplace(cmy(0.75, gray[1] + d, gray[2]), press(cmy(0.75, gray[1] + d, gray[2])));
    // A level without a gray patch, and a level at cyan 1.
    for (const Composition& g : finder().GetCompositionsAroundGray(0.625, 2, 3))
        if (std::fabs(g[1] - finder().GetGrayComposition(0.625, 3)[1]) > 0.02)
            samples.emplace(g, press(g));
    for (const Composition& g : finder().GetCompositionsAroundGray(1.0, 2, 3))
        samples.emplace(g, press(g));
    // A level whose samples are all the same composition region cannot fit: singular models.
    for (int i = 0; i < 6; ++i)
        samples.emplace(cmy(0.375, finder().GetGrayComposition(0.375, 3)[1] + i * 1e-9,
                            finder().GetGrayComposition(0.375, 3)[2]),
                        CVCALC_CLab(60, 0, 0));
    std::vector<CVCALC_CLab> targets;
    std::vector<Composition> compositions;
    const int solved = finder().FindGrayCompositions(1.0, sampleOf(press(cmy(0, 0, 0))),
                                                     sampleOf(press(cmy(1, 1, 1))), nullptr, samples,
                                                     targets, compositions);
    ASSERT_EQ(solved, 2);
    EXPECT_EQ(compositions[0][0], 0.25);
    EXPECT_EQ(compositions[1][0], 0.5);
}

// The 175 exact P2P25 patches printed through the demo process "FOGRA39L coated".
TEST(BrimtalGrayFinder, SolvesPatchesPrintedThroughAProcess)
{
    const TCMSLibraryPtr library =
        TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, true, false);
    ASSERT_TRUE(library);
    const TProcPtr process = TCMS_ProcDBNew(library, "FOGRA39L coated");
    ASSERT_TRUE(process);
    auto print = [&process](const Composition& c) {
        // The process's device values run from 1.0 (paper) to 0.0 (solid); no black.
        const double device[4] = {1.0 - c[0], 1.0 - c[1], 1.0 - c[2], 1.0};
        double lab[3] = {0, 0, 0};
        EXPECT_EQ(TCMS_ProcToLAB(process, device, lab, nullptr, 1), 0);
        return CVCALC_CLab(lab[0], lab[1], lab[2]);
    };
    const double cyans[7] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
    const double values[7][5] = {
        {0.03331, 0.06331, 0.09331, 0.12331, 0.15331}, {0.08878, 0.13878, 0.18878, 0.23878, 0.28878},
        {0.14986, 0.21986, 0.28986, 0.35986, 0.42986}, {0.22, 0.31, 0.4, 0.49, 0.58},
        {0.34238, 0.43251, 0.52264, 0.61277, 0.7029},  {0.48068, 0.57095, 0.66122, 0.75149, 0.84176},
        {0.63839, 0.72879, 0.81919, 0.90959, 0.99999}};
    std::map<Composition, CVCALC_CLab> samples;
    for (int level = 0; level < 7; ++level)
        for (double m : values[level])
            for (double y : values[level]) {
                const Composition patch = cmy(cyans[level], m, y);
                ASSERT_TRUE(finder().IsP2P25Composition(patch));
                samples.emplace(patch, print(patch));
            }
    ASSERT_EQ(samples.size(), 175u);
    // The middle patch of every level is the polynomial gray.
    for (int level = 0; level < 7; ++level)
        EXPECT_TRUE(finder().IsGrayComposition(cmy(cyans[level], values[level][2], values[level][2])));
    const CVCALC_CLab paper = print(cmy(0, 0, 0));
    const CVCALC_CLab solid = print(cmy(1, 1, 1));
    std::vector<CVCALC_CLab> targets;
    std::vector<Composition> compositions;
    ASSERT_EQ(finder().FindGrayCompositions(1.0, sampleOf(paper), sampleOf(solid), nullptr, samples,
                                            targets, compositions), 7);
    for (size_t i = 0; i < compositions.size(); ++i)
        EXPECT_LT(print(compositions[i]).CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, targets[i]), 1.0)
            << i << " " << compositions[i].toString(0);
}

} // namespace

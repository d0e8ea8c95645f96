// The concentric ring machinery: geometry helpers, piecewise linear transfer functions, the ring
// curve model against its own closed forms and the export file, and the generator's ring-level
// table, sampling offsets and level table growth.
#include "../src/concentric/ConcentricGenerator.h"
#include "../src/concentric/ConcentricGeometry.h"
#include "../src/concentric/RingCurves.h"

#include <TestSupport/CLocale.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// The break radius t found apart from the generator: the disc of radius t + r and the disc of
// radius t together fill the cell (pi (t + r)^2 + pi t^2 = C), by bisection.
double breakArea(double r, double C)
{
    double lo = 0, hi = std::sqrt(C / kPi);
    for (int i = 0; i < 200; ++i) {
        const double t = (lo + hi) / 2;
        (kPi * (t + r) * (t + r) + kPi * t * t > C ? hi : lo) = t;
    }
    const double t = (lo + hi) / 2;
    return kPi * (t + r) * (t + r) / C;
}

struct EnvScope {
    EnvScope(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
    ~EnvScope() { unsetenv(name); }
    const char* name;
};

} // namespace

TEST(DottavelConcentricGeometry, HelperTable)
{
    double angle = 0, frequency = 0;
    tileAngleAndFrequency(0, 1, 4, angle, frequency);
    EXPECT_DOUBLE_EQ(angle, kPi / 2);
    EXPECT_DOUBLE_EQ(frequency, 0.25);
    tileAngleAndFrequency(1, -1, 2, angle, frequency);
    EXPECT_DOUBLE_EQ(angle, 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(frequency, std::sqrt(2.0) / 2);

    const struct {
        double in, out;
    } wraps[] = {{2.5, -0.5}, {-2.5, -0.5}, {-0.5000001, 0.4999999}, {0.5, -0.5}, {-0.5, -0.5}, {0.75, -0.25},
                 {-0.75, 0.25}};
    for (const auto& w : wraps) {
        double u = w.in, v = -w.in;
        wrapCellOffset(u, v);
        EXPECT_NEAR(u, w.out, 1e-12) << w.in;
        EXPECT_TRUE(v >= -0.5 && v < 0.5) << w.in;
    }

    int32_t x = -1, y = 16;
    wrapPixel(x, y, 8);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 0);
    x = -17;
    y = 23;
    wrapPixel(x, y, 8);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);

    int32_t counts[3] = {2, 3, 5};
    countsBelowLevels(10, 3, counts);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 5);

    double u = 0, v = 0;
    pixelToCell(3, 4, 10, 2, 5, 0, 0, u, v);
    EXPECT_DOUBLE_EQ(u, (3 * 2 + 4 * 5) / 10.0);
    EXPECT_DOUBLE_EQ(v, (3 * 5 - 4 * 2) / 10.0);

    std::vector<double> fx(9, 5.0), fy(9, -5.0);
    makeDisplacementField(fx.data(), fy.data(), 0.0, 3, 0.0, 0.1);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(fx[static_cast<size_t>(i)] == 0 && fy[static_cast<size_t>(i)] == 0);
}

TEST(DottavelTransferFunction, EvaluateInverseAndEquality)
{
    CompoundScreen::PiecewiseLinearFunction f;
    EXPECT_EQ(f.evaluate(0.5), 0.0);
    for (auto [x, y] : {std::pair{0.2, 0.1}, {0.5, 0.4}, {0.5, 0.6}, {0.9, 1.0}})
        f.addPoint(x, y);
    EXPECT_DOUBLE_EQ(f.evaluate(-1), 0.1);
    EXPECT_DOUBLE_EQ(f.evaluate(0.2), 0.1);
    EXPECT_DOUBLE_EQ(f.evaluate(5), 1.0);
    EXPECT_DOUBLE_EQ(f.evaluate(0.35), 0.25);
    // At a step the later point of the two with equal x holds, just below it the segment rises.
    EXPECT_DOUBLE_EQ(f.evaluate(0.5), 0.6);
    EXPECT_NEAR(f.evaluate(0.4999999), 0.4, 1e-6);
    EXPECT_DOUBLE_EQ(f.evaluate(0.7), 0.8);
    EXPECT_DOUBLE_EQ(f.evaluateInverse(0.0), 0.2);
    EXPECT_DOUBLE_EQ(f.evaluateInverse(0.5), 0.5);
    EXPECT_DOUBLE_EQ(f.evaluateInverse(0.8), 0.7);
    EXPECT_DOUBLE_EQ(f.evaluateInverse(2), 0.9);

    CompoundScreen::PiecewiseLinearFunction g, h, shorter;
    for (const auto& p : f.points()) {
        g.addPoint(p.first + 0.00005, p.second - 0.00005);
        h.addPoint(p.first, p.second + 0.0002);
    }
    shorter.addPoint(0.2, 0.1);
    EXPECT_TRUE(f.isEqual(g));
    EXPECT_FALSE(f.isEqual(h));
    EXPECT_FALSE(f.isEqual(shorter));
    struct Other : Screening::TransferFunction {
        double evaluate(double x) const override { return x; }
        double evaluateInverse(double y) const override { return y; }
        bool isEqual(const Screening::TransferFunction&) const override { return false; }
    } other;
    EXPECT_FALSE(f.isEqual(other));
}

TEST(DottavelRingCurves, ModelAgainstClosedForms)
{
    // 2540 ppi at 127 lpi: a cell of 20 x 20 pixels.
    const double C = 400;
    for (int grade : {0, 50}) {
        RingCurveRequest rq{1.5, 1.8, grade};
        CompoundScreen::RingCurveGenerator gen(rq, 2540, 127);
        const auto m = gen.MakeModel(false);
        EXPECT_DOUBLE_EQ(m.C, C);
        EXPECT_NEAR(m.aB, breakArea(1.5, C), 1e-9);
        for (double x : {0.7, 0.8, 0.95}) {
            ASSERT_GT(x, m.aB);
            const double w = CompoundScreen::RingCurveGenerator::WhiteArea(m, x);
            if (grade == 0) {
                EXPECT_NEAR(w, 1 - x, 1e-12) << x;
            } else {
                const double f = (1 - x) / (2 * (1 - m.aB)); // one half at the break, 0 at a full dot
                EXPECT_NEAR(w, (1 - x) * (1 - f), 1e-12) << x;
            }
        }
        // Small dots: the disc inside the outer black ring; with grade 50 it blends from the
        // low area pi r^2 / C on (no hole left) towards half of it at the break.
        const double x = 0.1;
        const double inner = std::sqrt(x * C / kPi) - 1.5;
        const double disc = kPi * inner * inner / C;
        const double low = kPi * 1.5 * 1.5 / C;
        const double white = grade == 0 ? disc : disc * (1 - (x - low) / (2 * (m.aB - low)));
        EXPECT_NEAR(CompoundScreen::RingCurveGenerator::WhiteArea(m, x), white, 1e-12);
        const double rest = std::sqrt(white * C / kPi) - 1.8;
        EXPECT_NEAR(CompoundScreen::RingCurveGenerator::RingBlackArea(m, 0, x), kPi * rest * rest / C * (rest > 0),
                    1e-12);
        EXPECT_NEAR(CompoundScreen::RingCurveGenerator::RingWhiteArea(m, 1, 0.45),
                    kPi *
                        std::pow(std::max(0.0, std::sqrt(CompoundScreen::RingCurveGenerator::WhiteArea(m, 0.45) * C /
                                                         kPi) -
                                               3.3),
                                 2) /
                        C,
                    1e-12);
    }
    RingCurveRequest rq{1.5, 1.8, 0};
    CompoundScreen::RingCurveGenerator gen(rq, 2540, 127);
    const auto o = gen.MakeModel(true);
    EXPECT_DOUBLE_EQ(o.r, 1.8);
    EXPECT_DOUBLE_EQ(o.s, 2.1);

    // A ring as wide as the radius of a disc of the cell's area leaves nothing white.
    RingCurveRequest wide{std::sqrt(C / kPi) + 0.01, 1.0, 0};
    CompoundScreen::RingCurveGenerator none(wide, 2540, 127);
    EXPECT_TRUE(none.Generate(false, 256, 100).curves.empty());
    RingCurveRequest narrow{std::sqrt(C / kPi) - 0.5, 1.0, 0};
    CompoundScreen::RingCurveGenerator some(narrow, 2540, 127);
    EXPECT_FALSE(some.Generate(false, 256, 100).curves.empty());
}

TEST(DottavelRingCurves, CurveSetShape)
{
    RingCurveRequest rq{1.5, 1.8, 0};
    CompoundScreen::RingCurveGenerator gen(rq, 2540, 127);
    const RingCurveSet set = gen.Generate(false, 256, 100);
    ASSERT_GE(set.curves.size(), 2u);
    ASSERT_LE(set.curves.size(), 20u);
    for (size_t k = 0; k < set.curves.size(); ++k) {
        EXPECT_EQ(set.curves[k].second, k % 2 == 0 ? RingCurveSet::kWhite : RingCurveSet::kBlack);
        const auto& pts = set.curves[k].first->points();
        ASSERT_EQ(pts.size(), 102u); // (0, 0), 100 samples up to 0.999, (1, 0)
        EXPECT_EQ(pts.front(), std::make_pair(0.0, 0.0));
        EXPECT_EQ(pts.back(), std::make_pair(1.0, 0.0));
        EXPECT_NEAR(pts[pts.size() - 2].first, 0.999, 1e-12);
    }
    // The pixel-area function maps the black fraction of the ringed dot back onto its area.
    const auto& pa = set.pixelArea->points();
    ASSERT_EQ(pa.size(), 256u);
    const CompoundScreen::RingCurveGenerator::Model m = gen.MakeModel(false);
    const double x = pa[100].second;
    double v = x;
    for (int k = 0; k < 10; ++k) {
        v -= CompoundScreen::RingCurveGenerator::RingWhiteArea(m, k, x);
        v += CompoundScreen::RingCurveGenerator::RingBlackArea(m, k, x);
    }
    EXPECT_NEAR(pa[100].first, v, 1e-12);
    EXPECT_DOUBLE_EQ(x, 100.0 / 255);
}

TEST(DottavelRingCurves, ExportFileExact)
{
    TestSupport::TempDir dir;
    const std::string path = (dir.path() / "curves.txt").string();
    RingCurveRequest rq{1.5, 1.8, 0};
    CompoundScreen::RingCurveGenerator gen(rq, 2540, 127);
    const auto m = gen.MakeModel(false);
    // The text of the file, worked out from the model: 3 pixel-area samples, 2 curve samples
    // (0.5 and 0.999), ring blocks up to the first whose values are all 0.
    auto num = [](double a, double b) {
        TestSupport::CLocaleScope c;
        char line[64];
        std::snprintf(line, sizeof line, "%.5f ; %.5f\n", a, b);
        return std::string(line);
    };
    std::string expected = "bump\n";
    for (double x : {0.0, 0.5, 1.0}) {
        double v = x;
        for (int k = 0; k < 10 && x > 0; ++k) {
            v -= CompoundScreen::RingCurveGenerator::RingWhiteArea(m, k, x);
            v += CompoundScreen::RingCurveGenerator::RingBlackArea(m, k, x);
        }
        expected += num(v, x);
    }
    for (int k = 0; k < 10; ++k) {
        bool positive = false;
        expected += "ring " + std::to_string(k) + " (white)\n";
        for (double x : {0.5, 0.999}) {
            const double a = CompoundScreen::RingCurveGenerator::RingWhiteArea(m, k, x);
            positive = positive || a > 0;
            expected += num(x, a);
        }
        if (!positive)
            break;
        positive = false;
        expected += "ring " + std::to_string(k) + " (black)\n";
        for (double x : {0.5, 0.999}) {
            const double a = CompoundScreen::RingCurveGenerator::RingBlackArea(m, k, x);
            positive = positive || a > 0;
            expected += num(x, a);
        }
        if (!positive)
            break;
    }
    {
        EnvScope env("CONCENTRIC_EXPORTCURVES_PATH", path.c_str());
        TestSupport::writeFile(path, "old content that is replaced");
        // Written with a decimal point and LF lines under any locale.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        gen.Generate(false, 3, 2);
        std::setlocale(LC_NUMERIC, before.c_str());
        (void)german;
    }
    EXPECT_EQ(TestSupport::readFile(path), expected);
    EXPECT_NE(expected.find("ring 1 (black)"), std::string::npos);
    // Without the variable nothing is written; a folder that does not exist is no export.
    TestSupport::writeFile(path, "kept");
    gen.Generate(false, 3, 2);
    EXPECT_EQ(TestSupport::readFile(path), "kept");
    EnvScope bad("CONCENTRIC_EXPORTCURVES_PATH", (dir.path() / "missing" / "x.txt").string().c_str());
    EXPECT_FALSE(gen.Generate(false, 3, 2).curves.empty());
}

TEST(DottavelConcentricGenerator, SamplingOffsets)
{
    const struct {
        int K, L, M;
        double e1, e2;
    } cases[] = {{0, 3, 9, 0.5, 0.5}, {3, 0, 9, 0.5, 0.5}, {0, 3, 12, 0, 0},   {3, 3, 12, 0, 0.5},
                 {-2, 2, 8, 0, 0.5},  {3, 4, 25, 0, 0},    {0, 4, 12, 0.5, 0.5}, {0, 4, 8, 0, 0}};
    for (const auto& c : cases) {
        double e1 = -1, e2 = -1;
        ConcentricScreenGenerator::SamplingOffset(c.K, c.L, c.M, e1, e2);
        EXPECT_EQ(e1, c.e1) << c.K << " " << c.L << " " << c.M;
        EXPECT_EQ(e2, c.e2) << c.K << " " << c.L << " " << c.M;
    }
}

TEST(DottavelConcentricGenerator, RingLevelTable)
{
    // a = ring * f * sqrt(pi) with a^2 >= pi / 4: no ring round, one value per level.
    GenerateConcentric::Concentric wide;
    std::string error;
    ASSERT_TRUE(wide.MakeRingLevels(0.1, 5.0, 1.0, 1, error)) << error;
    EXPECT_EQ(wide.rounds(), 0);
    const LevelRingTable& t = wide.ringLevels();
    ASSERT_EQ(t.levelsFilled(), 4096);
    for (int j = 0; j < 4096; ++j)
        ASSERT_EQ(t.LevelCount(j), 1) << j;

    // Narrow rings: levels cross several ring edges, the magnitudes alternate in sign and fall.
    GenerateConcentric::Concentric rings;
    ASSERT_TRUE(rings.MakeRingLevels(0.1, 1.5, 1.8, 1, error)) << error;
    EXPECT_GE(rings.rounds(), 2);
    const LevelRingTable& r = rings.ringLevels();
    ASSERT_EQ(r.levelsFilled(), 4096);
    int multi = 0;
    for (int j = 0; j < 4096; ++j) {
        const int n = r.LevelCount(j);
        ASSERT_EQ(n % 2, 1) << j;
        const double* v = r.LevelValues(j);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(v[k] >= 0, k % 2 == 0) << j;
            EXPECT_LE(std::fabs(v[k]), 1.0);
            if (k > 0) {
                EXPECT_LT(std::fabs(v[k]), std::fabs(v[k - 1])) << j;
            }
        }
        multi += n > 1;
    }
    EXPECT_GT(multi, 100);
    // Spot values scale to the levels; a value of 0 becomes 1.
    DoubleList spot;
    rings.SpotValues(spot, 0.0, 0.0);
    ASSERT_FALSE(spot.values.empty());
    for (double v : spot.values)
        EXPECT_NE(v, 0.0);
}

TEST(DottavelConcentricGenerator, LevelTableGrowsOnce)
{
    LevelRingTable t;
    t.Alloc(10);
    EXPECT_EQ(t.poolCapacity(), 120);
    std::vector<double> big(200000, 0.5);
    t.AppendLevel(big.data(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(t.growthCount(), 2);
    EXPECT_EQ(t.poolCapacity(), 200000);
    const double one[3] = {1, 2, 3};
    t.AppendLevel(one, 3);
    EXPECT_EQ(t.growthCount(), 3);
    EXPECT_EQ(t.poolCapacity(), 200000 + 4096 * 2 * 12);
    t.Grow(0); // shrink to fit
    EXPECT_EQ(t.poolCapacity(), 200003);
    EXPECT_EQ(t.GetLevel(1).values, (std::vector<double>{1, 2, 3}));
    const LevelRingTable copy = t;
    EXPECT_EQ(copy.levelsFilled(), 2);
    EXPECT_EQ(copy.growthCount(), 3);
    EXPECT_EQ(copy.GetLevel(0).count(), 200000);
    EXPECT_EQ(copy.GetLevel(1).values, (std::vector<double>{1, 2, 3}));

    DoubleList a, b;
    a.values = {0.1, 0.5, 0.5, 0.9};
    b.values = {0.5, 0.7};
    EXPECT_EQ(MergeSorted(a, b).values, (std::vector<double>{0.1, 0.5, 0.5, 0.5, 0.7, 0.9}));
    EXPECT_EQ(MergeSorted(DoubleList{}, b).values, b.values);
}

TEST(DottavelConcentricGenerator, BuildCoversTheTile)
{
    ConcentricScreenGenerator gen;
    ConcentricTileRequest rq;
    rq.K = 3;
    rq.L = 4;
    rq.M = 50;
    rq.ringThickness = 1.5;
    rq.spaceThickness = 1.8;
    for (int dotArea : {1, 0}) {
        rq.dotArea = dotArea;
        LevelRingTable out;
        ASSERT_EQ(gen.Build(out, rq), 0) << gen.error();
        EXPECT_TRUE(out.finished());
        ASSERT_EQ(out.levelsFilled(), 2500);
        for (int p = 0; p < 2500; ++p) {
            ASSERT_GE(out.LevelCount(p), 1);
            const int rank = gen.rankMap()[static_cast<size_t>(p)];
            EXPECT_TRUE(rank >= 1 && rank <= 4096) << p;
        }
    }
    rq.M = 0;
    LevelRingTable out;
    EXPECT_NE(gen.Build(out, rq), 0);
    EXPECT_FALSE(gen.error().empty());
}

// P2P25 patch sets, the nominal gray polynomial and the per-level gray solver.
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>

#include <algorithm>
#include <cmath>

#include <Brimtal/CVCALC_NeutralGray.h>

#include "PressCurves/Matrix.h"

namespace CorvaneCalculator {

namespace {

using CorvaneLib_Calibration::Matrix;

struct PatchLevel {
    double cyan;
    double values[5];
};

const PatchLevel kP2P25EightBit[7] = {
    {0.1255, {0.0627, 0.0784, 0.0902, 0.1059, 0.1216}}, {0.251, {0.1451, 0.1647, 0.1882, 0.2118, 0.2353}},
    {0.3765, {0.2275, 0.2627, 0.2941, 0.3255, 0.3608}}, {0.498, {0.3059, 0.3529, 0.4, 0.4549, 0.5098}},
    {0.6235, {0.3804, 0.451, 0.5255, 0.6039, 0.6863}},  {0.749, {0.4471, 0.549, 0.6588, 0.7804, 0.9294}},
    {0.8745, {0.5961, 0.7098, 0.8118, 0.9098, 1.0}},
};

const PatchLevel kP2P25Exact[7] = {
    {0.125, {0.03331, 0.06331, 0.09331, 0.12331, 0.15331}},
    {0.25, {0.08878, 0.13878, 0.18878, 0.23878, 0.28878}},
    {0.375, {0.14986, 0.21986, 0.28986, 0.35986, 0.42986}},
    {0.5, {0.22, 0.31, 0.4, 0.49, 0.58}},
    {0.625, {0.34238, 0.43251, 0.52264, 0.61277, 0.7029}},
    {0.75, {0.48068, 0.57095, 0.66122, 0.75149, 0.84176}},
    {0.875, {0.63839, 0.72879, 0.81919, 0.90959, 0.99999}},
};

constexpr double kTableTolerance = 0.005;
constexpr double kGrayTolerance = 0.01;
constexpr double kCyanGroupTolerance = 0.0001;
constexpr unsigned int kMinSamplesPerLevel = 5;
constexpr double kTargetConvergence = 0.1;
constexpr int kMaxPredictions = 10;

bool inPatchSet(const PatchLevel (&set)[7], const CVCALC_CColorComposition& composition)
{
    if (composition.GetNumComponents() < 3)
        return false;
    auto matchesOne = [](const double (&values)[5], double v) {
        for (double value : values)
            if (std::fabs(value - v) < kTableTolerance)
                return true;
        return false;
    };
    for (const PatchLevel& level : set)
        if (std::fabs(level.cyan - composition[0]) < kTableTolerance &&
            matchesOne(level.values, composition[1]) && matchesOne(level.values, composition[2]))
            return true;
    return false;
}

// Least squares (X^T X)^-1 X^T Y; empty when X^T X has no usable pivot.
CVCALC_CP2P25GrayFinder::Model leastSquares(const Matrix& x, const Matrix& y)
{
    Matrix xt(x.GetCols(), x.GetRows());
    for (int r = 0; r < x.GetRows(); ++r)
        for (int c = 0; c < x.GetCols(); ++c)
            xt[c][r] = x[r][c];
    Matrix normal = Matrix::Multiply(xt, x);
    if (!normal.Invert())
        return {};
    const Matrix coefficients = Matrix::Multiply(Matrix::Multiply(normal, xt), y);
    CVCALC_CP2P25GrayFinder::Model model(coefficients.GetRows(),
                                         std::vector<double>(coefficients.GetCols()));
    for (int r = 0; r < coefficients.GetRows(); ++r)
        for (int c = 0; c < coefficients.GetCols(); ++c) {
            if (!std::isfinite(coefficients[r][c]))
                return {};
            model[r][c] = coefficients[r][c];
        }
    return model;
}

// [1, u, v, u^2, v^2, ...] up to the order, powers interleaved.
std::vector<double> terms(int order, double u, double v)
{
    std::vector<double> row{1.0};
    for (int p = 1; p <= order; ++p) {
        row.push_back(std::pow(u, p));
        row.push_back(std::pow(v, p));
    }
    return row;
}

double apply(const CVCALC_CP2P25GrayFinder::Model& model, const std::vector<double>& row, size_t column)
{
    double sum = 0.0;
    for (size_t i = 0; i < row.size() && i < model.size(); ++i)
        sum += row[i] * model[i][column];
    return sum;
}

struct Level {
    CVCALC_CColorComposition gray{3};
    CVCALC_CLab grayLab;
    std::map<CVCALC_CColorComposition, CVCALC_CLab> samples;
};

CVCALC_CLab desiredAt(const std::map<double, CVCALC_CLab>& desired, double c)
{
    auto exact = desired.find(c);
    if (exact != desired.end())
        return exact->second;
    auto high = desired.upper_bound(c);
    if (high == desired.begin() || high == desired.end())
        return desired.begin()->second; // outside the desired tones: the first tone's Lab
    auto low = std::prev(high);
    const double f = (c - low->first) / (high->first - low->first);
    if (f < 0.01)
        return low->second;
    if (f > 0.99)
        return high->second;
    const CVCALC_CLab& a = low->second;
    const CVCALC_CLab& b = high->second;
    return CVCALC_CLab(a.L + (b.L - a.L) * f, a.a + (b.a - a.a) * f, a.b + (b.b - a.b) * f);
}

} // namespace

CVCALC_CP2P25GrayFinder::CVCALC_CP2P25GrayFinder() : m_coefficients{0.0, 0.76, -0.08, 0.32} {}

std::shared_ptr<const CVCALC_CP2P25GrayFinder> CVCALC_CP2P25GrayFinder::getGrayFinder()
{
    // A function-local static is initialised exactly once, also when threads race for it.
    static const std::shared_ptr<const CVCALC_CP2P25GrayFinder> finder =
        std::make_shared<const CVCALC_CP2P25GrayFinder>();
    return finder;
}

double CVCALC_CP2P25GrayFinder::Polynomial(double cyan) const
{
    double value = 0.0;
    for (auto it = m_coefficients.rbegin(); it != m_coefficients.rend(); ++it)
        value = value * cyan + *it;
    return value;
}

CVCALC_CColorComposition CVCALC_CP2P25GrayFinder::GetGrayComposition(double cyan, unsigned int components) const
{
    CVCALC_CColorComposition composition(std::max(components, 3u));
    composition[0] = cyan;
    composition[1] = composition[2] = Polynomial(cyan);
    return composition;
}

bool CVCALC_CP2P25GrayFinder::IsGrayComposition(const CVCALC_CColorComposition& composition) const
{
    if (composition.GetNumComponents() < 3)
        return false;
    return composition.matchesComposition(
        GetGrayComposition(composition[0], composition.GetNumComponents()), kGrayTolerance);
}

bool CVCALC_CP2P25GrayFinder::IsP2P25Composition8Bit(const CVCALC_CColorComposition& composition) const
{
    return inPatchSet(kP2P25EightBit, composition);
}

bool CVCALC_CP2P25GrayFinder::IsP2P25Composition(const CVCALC_CColorComposition& composition) const
{
    return inPatchSet(kP2P25Exact, composition);
}

bool CVCALC_CP2P25GrayFinder::IsGrayFinderComposition(int mode, const CVCALC_CColorComposition& composition) const
{
    if (composition.GetNumComponents() < 3)
        return false;
    for (unsigned int i = 3; i < composition.GetNumComponents(); ++i)
        if (composition[i] > 0.0)
            return false;
    switch (mode) {
    case 0: return true;
    case 1: return IsGrayComposition(composition);
    case 2: return IsP2P25Composition8Bit(composition);
    case 3: return IsGrayComposition(composition) || IsP2P25Composition8Bit(composition);
    case 4:
        return IsGrayComposition(composition) || IsP2P25Composition(composition) ||
               IsP2P25Composition8Bit(composition);
    default: return false;
    }
}

std::vector<CVCALC_CColorComposition>
CVCALC_CP2P25GrayFinder::GetCompositionsAroundGray(double c, int steps, unsigned int components) const
{
    std::vector<CVCALC_CColorComposition> grid;
    if (steps < 0)
        return grid;
    const double m0 = Polynomial(c);
    const double c2 = c * c, c3 = c2 * c, c4 = c3 * c;
    const double lo = std::max(0.0, 0.2419 * c + 2.3475 * c2 - 4.6896 * c3 + 2.9468 * c4);
    const double hi = std::min(1.0, 1.4516 * c - 4.1904 * c2 + 9.7216 * c3 - 6.087 * c4);
    auto value = [&](int k) {
        double v = m0;
        if (steps > 0)
            v = k < 0 ? m0 + k * (m0 - lo) / steps : m0 + k * (hi - m0) / steps;
        return std::min(1.0, std::max(0.01, v));
    };
    for (int i = -steps; i <= steps; ++i)
        for (int j = -steps; j <= steps; ++j) {
            CVCALC_CColorComposition composition(std::max(components, 3u));
            composition[0] = c;
            composition[1] = value(j);
            composition[2] = value(i);
            grid.push_back(composition);
        }
    return grid;
}

int CVCALC_CP2P25GrayFinder::FitGrayModels(int order, const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                                           const CVCALC_CLab& paper, const CVCALC_CColorComposition& gray,
                                           Model& first, Model& second) const
{
    first.clear();
    second.clear();
    const int rows = static_cast<int>(samples.size());
    const int columns = 1 + 2 * order;
    Matrix x1(rows, columns), y1(rows, 2), x2(rows, columns), y2(rows, 1);
    int r = 0;
    for (const auto& sample : samples) {
        const std::vector<double> t1 = terms(order, sample.second.a - paper.a, sample.second.b - paper.b);
        const std::vector<double> t2 = terms(order, sample.first[1] - gray[1], sample.first[2] - gray[2]);
        for (int c = 0; c < columns; ++c) {
            x1[r][c] = t1[c];
            x2[r][c] = t2[c];
        }
        y1[r][0] = sample.first[1];
        y1[r][1] = sample.first[2];
        y2[r][0] = sample.second.L;
        ++r;
    }
    first = leastSquares(x1, y1);
    if (first.empty())
        return -1;
    second = leastSquares(x2, y2);
    if (second.empty())
        return -2;
    return 1;
}

int CVCALC_CP2P25GrayFinder::PredictGrayComposition(const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                                                    const CVCALC_CLab& paper, const CVCALC_CColorComposition& gray,
                                                    const CVCALC_CLab& target, CVCALC_CColorComposition& composition,
                                                    double& lightness) const
{
    Model first, second;
    const int fitted = FitGrayModels(2, samples, paper, gray, first, second);
    if (fitted < 1)
        return fitted;
    const std::vector<double> row1 = terms(2, target.a - paper.a, target.b - paper.b);
    const double m = apply(first, row1, 0);
    const double y = apply(first, row1, 1);
    composition = CVCALC_CColorComposition(std::max(gray.GetNumComponents(), 3u));
    composition[0] = gray[0];
    composition[1] = m;
    composition[2] = y;
    lightness = apply(second, terms(2, m - gray[1], y - gray[2]), 0);
    return 1;
}

int CVCALC_CP2P25GrayFinder::FindGrayCompositions(double w, const CVCALC_CColorSample& paperSample,
                                                  const CVCALC_CColorSample& solidSample,
                                                  const std::map<double, CVCALC_CLab>* desired,
                                                  const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                                                  std::vector<CVCALC_CLab>& targets,
                                                  std::vector<CVCALC_CColorComposition>& compositions) const
{
    targets.clear();
    compositions.clear();
    const CVCALC_CLab& paper = paperSample.getLab();
    const CVCALC_CLab& solid = solidSample.getLab();
    std::map<double, Level> levels;
    for (const auto& sample : samples) {
        if (sample.first.GetNumComponents() < 1)
            continue;
        const double cyan = sample.first[0];
        auto level = levels.end();
        for (auto it = levels.begin(); it != levels.end(); ++it)
            if (std::fabs(it->first - cyan) <= kCyanGroupTolerance) {
                level = it;
                break;
            }
        if (level == levels.end())
            level = levels.emplace(cyan, Level()).first;
        level->second.samples.emplace(sample.first, sample.second);
        if (sample.first.GetNumComponents() >= 3 && IsGrayComposition(sample.first)) {
            level->second.gray = sample.first;
            level->second.grayLab = sample.second;
        }
    }
    for (const auto& entry : levels) {
        const double c = entry.first;
        const Level& level = entry.second;
        if (!(c > 0.0 && c < 1.0) || level.gray[0] != c || level.samples.size() < kMinSamplesPerLevel)
            continue;
        CVCALC_CColorComposition composition(3);
        double lightness = 0.0;
        if (!desired || desired->empty()) {
            CVCALC_CLab target = cvcalc_calcNeutralGrayLabAtLightness(w, paper, solid, level.grayLab.L);
            bool solved = true;
            for (int i = 0; i < kMaxPredictions; ++i) {
                if (PredictGrayComposition(level.samples, paper, level.gray, target, composition, lightness) != 1) {
                    solved = false;
                    break;
                }
                const CVCALC_CLab previous = target;
                target = cvcalc_calcNeutralGrayLabAtLightness(w, paper, solid, lightness);
                if (target.CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, previous) < kTargetConvergence)
                    break;
            }
            if (!solved)
                continue;
            targets.push_back(target);
            compositions.push_back(composition);
        } else {
            const CVCALC_CLab target = desiredAt(*desired, c);
            if (PredictGrayComposition(level.samples, paper, level.gray, target, composition, lightness) != 1)
                break;
            targets.push_back(target);
            compositions.push_back(composition);
        }
    }
    return static_cast<int>(targets.size());
}

} // namespace CorvaneCalculator

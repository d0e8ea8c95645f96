// The ring curves of the concentric curve path: a dot as a disc of its area centred in the cell,
// concentric rings of fixed pixel widths cut into it, blended above the mid tones over to the
// white holes between touching dots.
#include "RingCurves.h"
#include "../utilities/Rounding.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxRings = 10;

// The area fraction of a disc of radius rad, none for a negative radius.
double discArea(double rad, double C)
{
    const double r = std::max(0.0, rad);
    return kPi * r * r / C;
}

// The radius of a disc of area fraction a.
double discRadius(double a, double C)
{
    return std::sqrt(std::max(0.0, a) * C / kPi);
}

} // namespace

namespace CompoundScreen {

RingCurveGenerator::RingCurveGenerator(const RingCurveRequest& request, double resolution, double ruling)
    : m_ring(request.ringThickness), m_space(request.spaceThickness), m_grade(request.grade),
      m_resolution(resolution), m_ruling(ruling)
{
}

RingCurveGenerator::Model RingCurveGenerator::MakeModel(bool orthogonal) const
{
    Model m;
    const double cell = m_ruling != 0 ? m_resolution / m_ruling : 0.0;
    m.C = cell * cell;
    const double o = orthogonal ? 0.3 : 0.0;
    m.r = m_ring + o;
    m.s = m_space + o;
    const double r = m.r;
    const double D = (2 * kPi * r) * (2 * kPi * r) - 8 * kPi * (kPi * r * r - m.C);
    if (D < 0 || !(m.C > 0)) {
        m.aB = 0;
    } else {
        const double t1 = (std::sqrt(D) - 2 * kPi * r) / (4 * kPi);
        const double t2 = (-2 * kPi * r - std::sqrt(D)) / (4 * kPi);
        double t = t2;
        if (t1 >= 0 && t2 >= 0)
            t = std::min(t1, t2);
        else if (t1 >= 0)
            t = t1;
        m.aB = kPi * (t + r) * (t + r) / m.C;
    }
    const double g = m_grade / 50.0;
    m.H = (1 - g) * (1 - m.aB);
    m.aL = m.C > 0 ? kPi * std::pow(discRadius(m.H, m.C) + r, 2) / m.C : 0.0;
    m.aH = m.aB + g * (1 - m.aB);
    return m;
}

double RingCurveGenerator::WhiteArea(const Model& m, double x)
{
    if (!(m.C > 0))
        return 0;
    double w = discArea(discRadius(x, m.C) - m.r, m.C);
    if (x > m.aL) {
        double f = 0;
        if (x < m.aB) {
            f = (x - m.aL) / (2 * (m.aB - m.aL));
        } else {
            w = 1 - x;
            f = x < m.aH ? (m.aH - x) / (2 * (m.aH - m.aB)) : 0.0;
        }
        w = w - (w - m.H) * f;
    }
    return w;
}

double RingCurveGenerator::RingWhiteArea(const Model& m, int ring, double x)
{
    const double w = WhiteArea(m, x);
    const double d = ring * (m.r + m.s);
    if (d == 0)
        return w;
    return m.C > 0 ? discArea(discRadius(w, m.C) - d, m.C) : 0.0;
}

double RingCurveGenerator::RingBlackArea(const Model& m, int ring, double x)
{
    const double w = WhiteArea(m, x);
    const double d = ring * (m.r + m.s);
    return m.C > 0 ? discArea(discRadius(w, m.C) - m.s - d, m.C) : 0.0;
}

void RingCurveGenerator::exportLine(const char* format, ...)
{
    if (m_export == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const std::string line = NumberText::vformat(format, args);
    va_end(args);
    std::fputs(line.c_str(), m_export);
}

RingCurveSet RingCurveGenerator::Generate(bool orthogonal, int pixelAreaSamples, int curveSamples)
{
    RingCurveSet result;
    const char* path = std::getenv("CONCENTRIC_EXPORTCURVES_PATH");
    m_export = path != nullptr && *path != '\0' ? std::fopen(path, "wb") : nullptr;
    try {
        result.pixelArea = MakePixelAreaFunction(orthogonal, pixelAreaSamples);
        MakeRingCurves(orthogonal, result, curveSamples);
    } catch (...) {
        if (m_export != nullptr)
            std::fclose(m_export);
        m_export = nullptr;
        throw;
    }
    if (m_export != nullptr)
        std::fclose(m_export);
    m_export = nullptr;
    return result;
}

std::unique_ptr<PiecewiseLinearFunction> RingCurveGenerator::MakePixelAreaFunction(bool orthogonal, int n)
{
    const Model m = MakeModel(orthogonal);
    const int count = std::max(n, 0);
    std::vector<double> x(static_cast<size_t>(count)), v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        x[static_cast<size_t>(i)] = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        v[static_cast<size_t>(i)] = x[static_cast<size_t>(i)];
    }
    bool done = count < 2;
    for (int k = 0; k < kMaxRings && !done; ++k)
        for (int pass = 0; pass < 2 && !done; ++pass) {
            bool changed = false;
            for (int i = 1; i < count; ++i) {
                const double xi = x[static_cast<size_t>(i)];
                const double a = pass == 0 ? RingWhiteArea(m, k, xi) : RingBlackArea(m, k, xi);
                if (a > 0) {
                    v[static_cast<size_t>(i)] += pass == 0 ? -a : a;
                    changed = true;
                }
            }
            done = !changed;
        }
    auto f = std::make_unique<PiecewiseLinearFunction>();
    exportLine("bump\n");
    for (int i = 0; i < count; ++i) {
        f->addPoint(v[static_cast<size_t>(i)], x[static_cast<size_t>(i)]);
        exportLine("%.5f ; %.5f\n", v[static_cast<size_t>(i)], x[static_cast<size_t>(i)]);
    }
    return f;
}

std::unique_ptr<PiecewiseLinearFunction> RingCurveGenerator::sampleCurve(const Model& m, int ring, bool black,
                                                                         int samples, bool& anyPositive)
{
    auto f = std::make_unique<PiecewiseLinearFunction>();
    f->addPoint(0.0, 0.0);
    anyPositive = false;
    const double step = samples > 0 ? 1.0 / samples : 0.01;
    double x = step;
    for (;;) {
        const double xc = std::min(x, 0.999);
        const double a = black ? RingBlackArea(m, ring, xc) : RingWhiteArea(m, ring, xc);
        f->addPoint(xc, a);
        exportLine("%.5f ; %.5f\n", xc, a);
        if (a > 0)
            anyPositive = true;
        if (xc > 0.998)
            break;
        x = xc + step;
    }
    return f;
}

std::unique_ptr<PiecewiseLinearFunction> RingCurveGenerator::MakeBlackRingCurve(bool orthogonal, int ring,
                                                                                int samples, bool& anyPositive)
{
    const Model m = MakeModel(orthogonal);
    auto f = sampleCurve(m, ring, true, samples, anyPositive);
    f->addPoint(1.0, 0.0);
    return f;
}

void RingCurveGenerator::MakeRingCurves(bool orthogonal, RingCurveSet& result, int samples)
{
    const Model m = MakeModel(orthogonal);
    for (int k = 0; k < kMaxRings; ++k) {
        exportLine("ring %d (white)\n", k);
        bool positive = false;
        auto white = sampleCurve(m, k, false, samples, positive);
        if (!positive)
            return;
        white->addPoint(1.0, 0.0);
        result.curves.emplace_back(std::move(white), RingCurveSet::kWhite);
        exportLine("ring %d (black)\n", k);
        auto black = MakeBlackRingCurve(orthogonal, k, samples, positive);
        if (!positive)
            return;
        result.curves.emplace_back(std::move(black), RingCurveSet::kBlack);
    }
}

} // namespace CompoundScreen

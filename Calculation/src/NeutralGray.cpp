// Neutral print density and neutral gray Lab.
#include <Brimtal/CVCALC_NeutralGray.h>

#include <cmath>
#include <limits>

namespace CorvaneCalculator {

namespace {

struct NpdCoefficients {
    double a1, a2, a3, a4;
    double dRef;
    double defaultSolid;
};

const NpdCoefficients& coefficients(int mode)
{
    static const NpdCoefficients gray{1.31587, 2.21633, 1.32926, 0.4288, 1.363, 1.363};
    static const NpdCoefficients black{0.967175, 1.5254, 0.91347, 0.3552, 1.662, 1.662};
    static const NpdCoefficients cmy{1.31587, 2.21633, 1.32926, 0.4288, 1.363, 1.662};
    if (mode == CVCALC_NPD_GRAY)
        return gray;
    return mode == CVCALC_NPD_BLACK ? black : cmy;
}

constexpr double kNpdTolerance = 0.001;
// Bisection from a step of 0.1 reaches the tolerance in far fewer steps; the bound only ends
// the search where no tone meets it (a flat end of the curve).
constexpr int kMaxInverseSteps = 200;

double lightnessOfDensity(double density)
{
    const double y = std::pow(10.0, -density);
    const double f = y > 0.008856451586 ? std::cbrt(y) : 7.787036979 * y + 0.13793103448275862;
    return 116.0 * f - 16.0;
}

} // namespace

double cvcalc_calcNPD(int mode, double t, double ds)
{
    if (std::isnan(t) || std::isnan(ds))
        return std::numeric_limits<double>::quiet_NaN();
    const NpdCoefficients& c = coefficients(mode);
    if (!(ds > 0.0))
        ds = c.defaultSolid;
    const double g = c.a1 * t - c.a2 * t * t + c.a3 * t * t * t - c.a4 * t * t * t * t;
    const double refSpan = 1.0 - std::pow(10.0, -c.dRef);
    const double y1 = 1.0 - (t + g) * refSpan;
    const double ys = std::pow(10.0, -ds);
    const double k = 1.0 - ys;
    const double yk = std::pow(0.3 * std::cbrt(ys) + 0.7, 3.0);
    double y = y1;
    if (!(y1 > yk)) {
        const double base = (yk - y1) / (yk - 1.0 + refSpan);
        y = y1 - std::pow(base, 1.0 + k / 2.0) * (k - refSpan);
    }
    // Past the solid the reflectance can reach 0 or below: the density is then the solid's.
    if (!(y > 0.0))
        return ds;
    const double density = -std::log10(y);
    if (!(density > 0.0))
        return 0.0; // also turns -0.0 at the paper into 0.0
    return density > ds ? ds : density;
}

double cvcalc_calcNPDInverse(int mode, double density, double ds)
{
    if (std::isnan(density) || std::isnan(ds))
        return std::numeric_limits<double>::quiet_NaN();
    if (!(ds > 0.0))
        ds = coefficients(mode).defaultSolid;
    const double target = density < 0.0 ? 0.0 : std::fmin(density, ds);
    double t = 0.5;
    double step = 0.1;
    double e = cvcalc_calcNPD(mode, t, ds) - target;
    for (int i = 0; i < kMaxInverseSteps && std::fabs(e) > kNpdTolerance; ++i) {
        t = e > 0.0 ? t - step : t + step;
        const double next = cvcalc_calcNPD(mode, t, ds) - target;
        if ((e > 0.0) != (next > 0.0))
            step /= 2.0;
        e = next;
    }
    return t;
}

double cvcalc_labLToDensity(double L)
{
    const double f = (L + 16.0) / 116.0;
    return std::log10(100.0 / (100.0 * f * f * f));
}

double cvcalc_labLToNPDTone(double dp, double dSolid, double L)
{
    const double d = cvcalc_labLToDensity(L) - dp;
    const double dS = dSolid - dp;
    if (!(d > 0.0))
        return 0.0;
    if (d >= dS)
        return 1.0;
    return cvcalc_calcNPDInverse(CVCALC_NPD_GRAY, d, dS);
}

CVCALC_CLab cvcalc_calcNeutralGrayLabAtLightness(double w, const CVCALC_CLab& paper,
                                                 const CVCALC_CLab& solid, double L)
{
    if (L >= paper.L)
        return paper;
    if (L <= solid.L)
        return w < 1.0 ? solid : CVCALC_CLab(solid.L, 0.0, 0.0);
    const double dp = cvcalc_labLToDensity(paper.L);
    const double dS = cvcalc_labLToDensity(solid.L) - dp;
    const double lw = lightnessOfDensity(cvcalc_calcNPD(CVCALC_NPD_GRAY, w, dS) + dp);
    const double span = solid.L - paper.L;
    const double u = (L - paper.L) / span;
    const double uw = (lw - paper.L) / span;
    if (uw >= u)
        return CVCALC_CLab(L, paper.a * (1.0 - u), paper.b * (1.0 - u));
    const double a0 = paper.a * (1.0 - uw);
    const double b0 = paper.b * (1.0 - uw);
    const double f = (u - uw) / (1.0 - uw);
    return CVCALC_CLab(L, a0 + (solid.a - a0) * f, b0 + (solid.b - b0) * f);
}

CVCALC_CLab cvcalc_calcNeutralGrayLab(double w, const CVCALC_CLab& paper, const CVCALC_CLab& solid,
                                      double t)
{
    if (t <= 0.0)
        return paper;
    if (t >= 1.0)
        return cvcalc_calcNeutralGrayLabAtLightness(w, paper, solid, solid.L);
    const double dp = cvcalc_labLToDensity(paper.L);
    const double dS = cvcalc_labLToDensity(solid.L) - dp;
    const double L = lightnessOfDensity(cvcalc_calcNPD(CVCALC_NPD_GRAY, t, dS) + dp);
    return cvcalc_calcNeutralGrayLabAtLightness(w, paper, solid, L);
}

} // namespace CorvaneCalculator

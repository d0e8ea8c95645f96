// TLabSpace: CIELAB on a white point, the colour-difference formulas (CIE 1976, CIE 1994,
// CIEDE2000, CMC l:c) and the spot colour tone value of ISO 20654.
#include <Nucleorin/TLabSpace.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDelta = 6.0 / 29.0;
const double kD50[3] = {96.422, 100.0, 82.521};

double f(double t)
{
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

double fInverse(double v)
{
    return v > kDelta ? v * v * v : 3.0 * kDelta * kDelta * (v - 4.0 / 29.0);
}

double deltaE76(const double* p, const double* q)
{
    const double dl = p[0] - q[0], da = p[1] - q[1], db = p[2] - q[2];
    return dl * dl + da * da + db * db;
}

// Hue difference squared from the Lab and chroma differences (never negative).
double hueSquared(const double* p, const double* q, double dc)
{
    const double da = p[1] - q[1], db = p[2] - q[2];
    return std::max(0.0, da * da + db * db - dc * dc);
}

// CIE 1994 with the graphic-arts weights (kL 1, K1 0.045, K2 0.015); the first colour is
// the reference.
double deltaE94(const double* p, const double* q)
{
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double dl = p[0] - q[0], dc = c1 - c2, dh2 = hueSquared(p, q, dc);
    const double sc = 1.0 + 0.045 * c1, sh = 1.0 + 0.015 * c1;
    return dl * dl + (dc / sc) * (dc / sc) + dh2 / (sh * sh);
}

// CMC l:c; the first colour is the reference.
double deltaECMC(const double* p, const double* q, double l, double c)
{
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double dl = p[0] - q[0], dc = c1 - c2, dh2 = hueSquared(p, q, dc);
    double h1 = std::atan2(p[2], p[1]) * 180.0 / kPi;
    if (h1 < 0.0)
        h1 += 360.0;
    const double sl = p[0] < 16.0 ? 0.511 : 0.040975 * p[0] / (1.0 + 0.01765 * p[0]);
    const double sc = 0.0638 * c1 / (1.0 + 0.0131 * c1) + 0.638;
    const double c14 = c1 * c1 * c1 * c1;
    const double ff = std::sqrt(c14 / (c14 + 1900.0));
    const double t = (h1 >= 164.0 && h1 <= 345.0)
                         ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168.0) * kPi / 180.0))
                         : 0.36 + std::fabs(0.4 * std::cos((h1 + 35.0) * kPi / 180.0));
    const double sh = sc * (ff * t + 1.0 - ff);
    const double a = dl / (l * sl), b = dc / (c * sc);
    return a * a + b * b + dh2 / (sh * sh);
}

// CIEDE2000 (Sharma, Wu, Dalal 2005), kL = kC = kH = 1.
double deltaE2000(const double* p, const double* q)
{
    const double rad = kPi / 180.0;
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cm = (c1 + c2) / 2.0;
    const double cm7 = std::pow(cm, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p[1], a2 = (1.0 + g) * q[1];
    const double cp1 = std::hypot(a1, p[2]), cp2 = std::hypot(a2, q[2]);
    auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0)
            return 0.0;
        double h = std::atan2(b, a) * 180.0 / kPi;
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dl = q[0] - p[0], dc = cp2 - cp1;
    double dh = 0.0;
    if (cp1 * cp2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(dh * rad / 2.0);
    const double lm = (p[0] + q[0]) / 2.0, cpm = (cp1 + cp2) / 2.0;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0)
            hm = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360.0)
            hm = (h1 + h2 + 360.0) / 2.0;
        else
            hm = (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos((hm - 30.0) * rad) + 0.24 * std::cos(2.0 * hm * rad) +
                     0.32 * std::cos((3.0 * hm + 6.0) * rad) - 0.20 * std::cos((4.0 * hm - 63.0) * rad);
    const double dTheta = 30.0 * std::exp(-((hm - 275.0) / 25.0) * ((hm - 275.0) / 25.0));
    const double cpm7 = std::pow(cpm, 7.0);
    const double rc = 2.0 * std::sqrt(cpm7 / (cpm7 + std::pow(25.0, 7.0)));
    const double l50 = (lm - 50.0) * (lm - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpm;
    const double sh = 1.0 + 0.015 * cpm * t;
    const double rt = -std::sin(2.0 * dTheta * rad) * rc;
    const double a = dl / sl, b = dc / sc, c = dH / sh;
    return a * a + b * b + c * c + rt * b * c;
}

// ISO 20654 coordinates of a Lab value: V = 116 f(T/Tn) - 16 for each tristimulus value T of
// X, Y, Z, with CIELAB's f. CIELAB's f-values come straight from L*, a* and b*, so the three
// coordinates are L* + 116 a*/500, L* and L* - 116 b*/200.
void sctvCoordinates(const double* lab, double v[3])
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fs[3] = {fy + lab[1] / 500.0, fy, fy - lab[2] / 200.0};
    for (int c = 0; c < 3; ++c)
        v[c] = 116.0 * fs[c] - 16.0;
}

double sctvDistance(const double* a, const double* b)
{
    double va[3], vb[3];
    sctvCoordinates(a, va);
    sctvCoordinates(b, vb);
    return std::sqrt((va[0] - vb[0]) * (va[0] - vb[0]) + (va[1] - vb[1]) * (va[1] - vb[1]) +
                     (va[2] - vb[2]) * (va[2] - vb[2]));
}

const char* const kFunctionNames[kDeltaEFunctionCount + 1] = {"CIE 1976", "CIE 1994", "CIEDE2000",
                                                              "CMC(1:1)", "CMC(2:1)", nullptr};

} // namespace

TLabSpace::TLabSpace(const double* whiteXYZ)
{
    const double* w = whiteXYZ ? whiteXYZ : kD50;
    for (int c = 0; c < 3; ++c) {
        m_white[c] = w[c];
        if (!(w[c] > 0.0) || !std::isfinite(w[c]))
            m_error = -1;
    }
}

int TLabSpace::LabToXYZ(const double* lab, double* xyz) const
{
    if (m_error || !lab || !xyz)
        return -1;
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = fy + lab[1] / 500.0, fz = fy - lab[2] / 200.0;
    xyz[0] = m_white[0] * fInverse(fx);
    xyz[1] = m_white[1] * fInverse(fy);
    xyz[2] = m_white[2] * fInverse(fz);
    return 0;
}

int TLabSpace::XYZToLab(const double* xyz, double* lab) const
{
    if (m_error || !xyz || !lab)
        return -1;
    const double fx = f(xyz[0] / m_white[0]), fy = f(xyz[1] / m_white[1]), fz = f(xyz[2] / m_white[2]);
    lab[0] = 116.0 * fy - 16.0;
    lab[1] = 500.0 * (fx - fy);
    lab[2] = 200.0 * (fy - fz);
    return 0;
}

double TLabSpace::CalcSquareDeltaE(const double* lab1, const double* lab2, int function) const
{
    return CalcSquareDeltaEConvertedStatic(lab1, lab2, function);
}

double TLabSpace::CalcSquareDeltaEConvertedStatic(const double* lab1, const double* lab2, int function)
{
    if (!lab1 || !lab2)
        return 0.0;
    switch (function) {
    case kDeltaE76:
        return deltaE76(lab1, lab2);
    case kDeltaE94:
        return deltaE94(lab1, lab2);
    case kDeltaE2000:
        return std::max(0.0, deltaE2000(lab1, lab2));
    case kDeltaECMC11:
        return deltaECMC(lab1, lab2, 1.0, 1.0);
    case kDeltaECMC21:
        return deltaECMC(lab1, lab2, 2.0, 1.0);
    default:
        return 0.0;
    }
}

double TLabSpace::CalcDeltaE(const double* lab1, const double* lab2, int function)
{
    return std::sqrt(CalcSquareDeltaEConvertedStatic(lab1, lab2, function));
}

double TLabSpace::CalcSCTV(const double* sampleLab, const double* paperLab, const double* solidLab)
{
    if (!sampleLab || !paperLab)
        return 0.0;
    const double tint = sctvDistance(sampleLab, paperLab);
    if (!solidLab)
        return tint;
    const double solid = sctvDistance(solidLab, paperLab);
    return solid > 0.0 ? tint / solid : 0.0;
}

const char* const* TLabSpace::GetDifferenceFunctionList(int* count)
{
    if (count)
        *count = kDeltaEFunctionCount;
    return kFunctionNames;
}

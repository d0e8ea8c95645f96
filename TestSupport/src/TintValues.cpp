// The tristimulus rule's values of a tint, from Lab.
#include "TestSupport/TintValues.h"

#include "TestSupport/CLocale.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {

// X, Y, Z under D50, relative to the white (1 for the white itself).
void relativeXyz(const LabColour& colour, double relative[3])
{
    const cmsCIELab lab{colour.L, colour.a, colour.b};
    cmsCIEXYZ xyz;
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
    const cmsCIEXYZ* white = cmsD50_XYZ();
    relative[0] = xyz.X / white->X;
    relative[1] = xyz.Y / white->Y;
    relative[2] = xyz.Z / white->Z;
}

// The densities of X, Y, Z and the visual one (Y), and the filter of the colour.
struct Densities {
    double d[4];
    int filter;
};

Densities densitiesOf(const LabColour& colour)
{
    double relative[3];
    relativeXyz(colour, relative);
    Densities out{};
    for (int i = 0; i < 3; ++i)
        out.d[i] = -std::log10(relative[i]);
    out.d[3] = out.d[1];
    out.filter = 0;
    for (int i = 1; i < 3; ++i)
        if (out.d[i] > out.d[out.filter])
            out.filter = i;
    const double smallest = std::min({out.d[0], out.d[1], out.d[2]});
    if (out.d[out.filter] > 0.0 && smallest / out.d[out.filter] > 0.7)
        out.filter = 3;
    return out;
}

double deltaE(const LabColour& x, const LabColour& y)
{
    const cmsCIELab a{x.L, x.a, x.b}, b{y.L, y.a, y.b};
    return cmsDeltaE(&a, &b);
}

// ISO 20654: the distance of the colours' V values, V = 116 f(X/Xn) - 16 for each component.
double sctvDistance(const LabColour& x, const LabColour& y)
{
    const auto v = [](const LabColour& colour, double out[3]) {
        double relative[3];
        relativeXyz(colour, relative);
        for (int i = 0; i < 3; ++i) {
            const double t = relative[i];
            const double f = t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
            out[i] = 116.0 * f - 16.0;
        }
    };
    double vx[3], vy[3];
    v(x, vx);
    v(y, vy);
    return std::sqrt((vx[0] - vy[0]) * (vx[0] - vy[0]) + (vx[1] - vy[1]) * (vx[1] - vy[1]) +
                     (vx[2] - vy[2]) * (vx[2] - vy[2]));
}

} // namespace

TintValues tristimulusTintValues(const LabColour& paper, const LabColour& solid, const LabColour& tint,
                                 bool cyan)
{
    const Densities p = densitiesOf(paper), s = densitiesOf(solid), t = densitiesOf(tint);
    TintValues values{};
    values.density = t.d[t.filter] - p.d[t.filter];
    values.filter = "XYZY"[t.filter];
    if (cyan) {
        const auto q = [](const LabColour& colour) {
            double relative[3];
            relativeXyz(colour, relative);
            return relative[0] * cmsD50_XYZ()->X - 0.55 * relative[2] * cmsD50_XYZ()->Z;
        };
        values.dotArea = 100.0 * (q(tint) - q(paper)) / (q(solid) - q(paper));
    } else {
        const int f = s.filter;
        values.dotArea =
            100.0 * (1.0 - std::pow(10.0, p.d[f] - t.d[f])) / (1.0 - std::pow(10.0, p.d[f] - s.d[f]));
    }
    values.deltaEPS = 100.0 * deltaE(tint, paper) / deltaE(solid, paper);
    values.sctv = 100.0 * sctvDistance(tint, paper) / sctvDistance(solid, paper);
    return values;
}

namespace {

// The number a field shows ("0.123 (X)", "    50.0%", always with a point); false when it
// shows none.
bool shownNumber(const std::string& text, double& value)
{
    const CLocaleScope c;
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && std::isfinite(value);
}

void compare(std::string& report, const char* what, const std::string& text, double expected,
             double tolerance)
{
    double shown = 0.0;
    if (!shownNumber(text, shown) || !(std::fabs(shown - expected) <= tolerance)) {
        char line[160];
        const CLocaleScope c;
        std::snprintf(line, sizeof line, "%s: shown \"%s\", expected %.4f; ", what, text.c_str(), expected);
        report += line;
    }
}

} // namespace

std::string tintValuesDiffer(const TintValues& expected, const ShownTintTexts& shown)
{
    std::string report;
    compare(report, "density", shown.density, expected.density, 0.0005 + 0.0005);
    const std::string letter = std::string("(") + expected.filter + ")";
    if (shown.density.size() < letter.size() ||
        shown.density.compare(shown.density.size() - letter.size(), letter.size(), letter) != 0)
        report += "density filter: shown \"" + shown.density + "\", expected " + letter + "; ";
    compare(report, "%DotArea", shown.dotArea, expected.dotArea, 0.05 + 0.05);
    compare(report, "%DeltaE_PS", shown.deltaEPS, expected.deltaEPS, 0.05 + 0.05);
    compare(report, "SCTV", shown.sctv, expected.sctv, 0.05 + 0.05);
    return report;
}

} // namespace TestSupport

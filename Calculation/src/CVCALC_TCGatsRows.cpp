// The rows of a chart that cannot be patches: tints, colour values and spectral bands that are
// no finite numbers, tints outside 0 to 100 percent, and colours no instrument measures.
//
// A colour no instrument measures, judged on the colour as the loader takes it (spectrum, else
// Lab, else XYZ) in D50 XYZ with the white's Y at 100:
// - an XYZ component below 0, a Y of 0, an L* below 0, a colour whose conversion is not finite,
//   a component above a thousand times the white's (far above any brightened paper);
// - a component near 0 beside the others: below 0.1 % of the largest component. The public
//   characterisation sets keep every component above 7 % of the largest (a yellow's Z), so the
//   tolerance is far from any print; X 0, "-0" or 0.001 beside a Y of 49
//   and a Z of 0 beside a yellow are refused;
// - a chromaticity (x, y) outside the spectral locus of the CIE 1931 observer (the convex
//   polygon of its 1 nm colours closed by the purple line) by more than 0.002 beyond one of
//   its sides. The 1 nm polygon lies within 0.0001 of the locus; the colours of the public
//   sets lie 0.028 or more inside it. L* 50 with a* 300 or with b* -300 lies far outside (a*
//   -330 even gives an X below 0), as does any Lab whose XYZ no mixture of light gives. A
//   spectrum of bands not below 0 always lies inside: its XYZ is a sum of spectral colours with
//   weights not below 0. The near-zero rule can still refuse a spectrum, one dark at every band
//   below 580 nm (its Z is 0.06 % of its X), which no print gives.
// The floor: the last two rules judge only colours whose largest component is at least 1 (Y
// for most prints, under four times Y in the public sets' blues), L* 9 for a neutral. Near
// black, the decimals a file is written with and an instrument's noise of a few hundredths
// decide the proportions; no dark patch is refused for them.
// A spectral band below 0 is taken as measured, neither clipped nor refused: instruments report
// small negative reflectances where their noise exceeds the light a dark patch returns
// (ArgyllCMS's own i1 Pro example holds a band at -0.042), a mean of repeated readings stays
// unbiased only when every band is taken as it is, and the colour judged here, the colour the
// tones are computed from and the densities then come from the same numbers. The colour such a
// spectrum gives is judged by the rules above. Where its bands give no density (a filter's
// weighted sum not above 0), the reading has no value under the density formulas, and the
// measurement import refuses that reading by its row (ToneReadings.h).
#include <Brimtal/CVCALC_TCGats.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <NumberText/NumberText.h>

namespace CorvaneCalculator {

namespace {

const char* const kRefuseFunction = "CorvaneCalculator::CVCALC_TCGats::refuseUnusableRows";

// The field that holds tint channel c of a file with channels tint channels.
std::string tintFieldName(const CVCALC_TCGats& file, int c, int channels)
{
    std::vector<std::string> candidates;
    if (c < 4)
        candidates.push_back(std::string("CMYK_") + "CMYK"[c]);
    candidates.push_back(std::to_string(channels) + "CLR_" + std::to_string(c + 1));
    for (const std::string& name : candidates)
        if (file.ContainsFieldName(0, name.c_str()))
            return name;
    return "channel " + std::to_string(c + 1);
}

// " (SAMPLE_ID x)" of a row that has an identifier, else nothing.
std::string rowIdentifier(const CVCALC_TCGats& file, int p)
{
    const char* id = file.getSampleID(p);
    return id ? std::string(" (SAMPLE_ID ") + id + ")" : std::string();
}

// The field of the Lab value lab that drives its XYZ out of the finite numbers: the one with
// the largest share in the CIE 1976 inverse (L / 116, a / 500, b / 200).
int overflowingLabField(const double lab[3])
{
    const double share[3] = {std::fabs(lab[0]) / 116.0, std::fabs(lab[1]) / 500.0, std::fabs(lab[2]) / 200.0};
    return static_cast<int>(std::max_element(share, share + 3) - share);
}

// The index of the largest magnitude among count values.
int largestField(const double* values, int count)
{
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (std::fabs(values[i]) > std::fabs(values[best]))
            best = i;
    return best;
}

// Whether a colour's XYZ is finite, from 0 to a thousand times the D50 white, with a Y above 0.
bool tristimulusInRange(const double xyz[3])
{
    const double white[3] = {96.422, 100.0, 82.521};
    for (int i = 0; i < 3; ++i)
        if (!(xyz[i] >= 0.0 && xyz[i] <= 1000.0 * white[i]))
            return false;
    return xyz[1] > 0.0;
}

// Whether a colour's Lab is finite with L* from 0.
bool labMeasurable(const CVCALC_CLab& lab)
{
    return std::isfinite(lab.L) && std::isfinite(lab.a) && std::isfinite(lab.b) && lab.L >= 0.0;
}

// The proportions and the chromaticity of a colour are judged from this largest component on.
const double kJudgedFloor = 1.0;
// A component below this share of the largest is near 0.
const double kNearZeroShare = 0.001;
// How far beyond the spectral locus a chromaticity may lie.
const double kLocusTolerance = 0.002;

using Chromaticity = std::array<double, 2>;

// The spectral locus of the CIE 1931 observer, 360 to 780 nm at 1 nm, as a convex polygon
// (counter-clockwise); its last side is the purple line.
const std::vector<Chromaticity>& spectralLocus()
{
    static const std::vector<Chromaticity> hull = [] {
        const TObserver observer(kObserver2Degree);
        std::vector<Chromaticity> points;
        for (int nm = 360; nm <= 780; ++nm) {
            const double x = observer.Fine(nm, 0), y = observer.Fine(nm, 1), z = observer.Fine(nm, 2);
            if (x + y + z > 0.0)
                points.push_back({x / (x + y + z), y / (x + y + z)});
        }
        std::sort(points.begin(), points.end());
        auto cross = [](const Chromaticity& o, const Chromaticity& a, const Chromaticity& b) {
            return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
        };
        // Andrew's monotone chain: lower, then upper hull.
        std::vector<Chromaticity> h(2 * points.size());
        std::size_t k = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0.0)
                --k;
            h[k++] = points[i];
        }
        for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
            while (k >= lower && cross(h[k - 2], h[k - 1], points[i - 1]) <= 0.0)
                --k;
            h[k++] = points[i - 1];
        }
        h.resize(k - 1);
        return h;
    }();
    return hull;
}

// How far the chromaticity c lies beyond the locus: the largest distance outside one of its
// sides (0 or less inside).
double beyondLocus(const Chromaticity& c)
{
    const std::vector<Chromaticity>& hull = spectralLocus();
    double beyond = -1.0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Chromaticity& a = hull[i];
        const Chromaticity& b = hull[(i + 1) % hull.size()];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double length = std::hypot(dx, dy);
        if (length > 0.0)
            beyond = std::max(beyond, ((c[0] - a[0]) * dy - (c[1] - a[1]) * dx) / length);
    }
    return beyond;
}

// Why a finite XYZ with no component below 0 is no colour an instrument gives, and the
// component to blame (0 X, 1 Y, 2 Z); empty when it is one.
struct ColourFault {
    std::string why;
    int component = -1;
    bool outsideLocus = false;
    bool found() const { return !why.empty(); }
};

ColourFault judgeProportions(const double xyz[3])
{
    ColourFault fault;
    const double largest = std::max({xyz[0], xyz[1], xyz[2]});
    if (!(largest >= kJudgedFloor))
        return fault;
    const char* const names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        if (xyz[i] < kNearZeroShare * largest) {
            fault.component = i;
            fault.why = std::string(names[i]) + " is below 0.1 % of the largest component";
            return fault;
        }
    const double sum = xyz[0] + xyz[1] + xyz[2];
    if (beyondLocus({xyz[0] / sum, xyz[1] / sum}) > kLocusTolerance) {
        // The component that falls short: the smallest against the white.
        const double white[3] = {96.422, 100.0, 82.521};
        const double share[3] = {xyz[0] / white[0], xyz[1] / white[1], xyz[2] / white[2]};
        fault.component = static_cast<int>(std::min_element(share, share + 3) - share);
        fault.why = "its chromaticity lies outside the spectral locus";
        fault.outsideLocus = true;
    }
    return fault;
}

} // namespace

int CVCALC_TCGats::refuseUnusableRows(const std::string& path, bool tintsInRange) const
{
    const int channels = getNrInkChannels();
    std::vector<double> values(static_cast<std::size_t>(std::max(channels, 1)), 0.0);
    double* buffer = values.data();
    std::vector<int> colourFields;
    for (const char* name : {"LAB_L", "LAB_A", "LAB_B", "XYZ_X", "XYZ_Y", "XYZ_Z"})
        if (ContainsFieldName(0, name))
            colourFields.push_back(GetFieldNameIndex(0, name));
    const bool hasLab =
        ContainsFieldName(0, "LAB_L") && ContainsFieldName(0, "LAB_A") && ContainsFieldName(0, "LAB_B");
    const bool hasXyz =
        ContainsFieldName(0, "XYZ_X") && ContainsFieldName(0, "XYZ_Y") && ContainsFieldName(0, "XYZ_Z");
    const std::vector<int> bands = ContainsWaveLengths(0) ? GetSpectralFields(0) : std::vector<int>();
    std::vector<double> spectrum(bands.size() + 1, 0.0);
    // The bands as one field: "first to last".
    std::string spectrumFields = "spectrum";
    if (!bands.empty() && bands.front() >= 0 && bands.back() >= 0)
        spectrumFields = std::string(GetFieldName(0, bands.front())) + " to " + GetFieldName(0, bands.back());
    std::vector<std::string> tintFields;
    for (int c = 0; c < channels; ++c)
        tintFields.push_back(tintFieldName(*this, c, channels));
    // what: the fault, e.g. "Value 'x' is no number".
    auto refuse = [&](const std::string& what, int p, const std::string& field) {
        return handler()->SetFormattedEvent(kRefuseFunction, -1001, CErrorHandler::eError,
                                            "%s in row %d%s, field %s of CGATS file %s", what.c_str(), p + 1,
                                            rowIdentifier(*this, p).c_str(), field.c_str(), path.c_str());
    };
    // The text of a field in row p (empty when the file has no such field).
    auto fieldText = [&](int p, const char* field) {
        std::string t;
        return GetField(0, p, GetFieldNameIndex(0, field), t) == 0 ? t : std::string();
    };
    // Three fields of row p as numbers (the colour fields are numbers by then).
    auto readTriple = [&](int p, const char* const fields[3], double triple[3]) {
        for (int i = 0; i < 3; ++i)
            NumberText::parseDouble(fieldText(p, fields[i]), triple[i]);
    };
    std::string text;
    for (int p = 0; p < GetNrSamples(0); ++p) {
        for (const int f : colourFields) {
            double v = 0.0;
            if (GetField(0, p, f, text) == 0 && NumberText::parseDouble(text, v) && std::isfinite(v))
                continue;
            return refuse("Value '" + text + "' is no number", p, GetFieldName(0, f));
        }
        // The bands of a spectrum: each a finite number.
        if (!bands.empty() && (GetSpectrum(0, p, spectrum.data()) != 0 ||
                               !std::all_of(spectrum.begin(), spectrum.begin() + bands.size(),
                                            [](double v) { return std::isfinite(v); }))) {
            for (const int f : bands) {
                double v = 0.0;
                if (f < 0 ||
                    (GetField(0, p, f, text) == 0 && NumberText::parseDouble(text, v) && std::isfinite(v)))
                    continue;
                return refuse("Value '" + text + "' is no number", p, GetFieldName(0, f));
            }
            return refuse("A band that is no number", p, "spectrum");
        }
        // The colour an instrument reports: no XYZ component below 0, a Y above 0, no L* below
        // 0 (a lightness above 100, of a brightened paper, is one).
        const char* const xyzNames[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
        double xyzValues[3] = {0.0, 0.0, 0.0};
        if (hasXyz) {
            readTriple(p, xyzNames, xyzValues);
            for (int i = 0; i < 3; ++i)
                if (xyzValues[i] < 0.0)
                    return refuse("Value '" + fieldText(p, xyzNames[i]) + "' is below 0", p, xyzNames[i]);
            if (xyzValues[1] == 0.0)
                return refuse("Value '" + fieldText(p, "XYZ_Y") + "' is no measured colour", p, "XYZ_Y");
        }
        const char* const names[3] = {"LAB_L", "LAB_A", "LAB_B"};
        double lab[3] = {0.0, 0.0, 0.0};
        if (hasLab) {
            readTriple(p, names, lab);
            if (lab[0] < 0.0)
                return refuse("Lightness '" + fieldText(p, "LAB_L") + "' is below 0", p, "LAB_L");
            const double* xyz = CVCALC_CLab(lab[0], lab[1], lab[2]).toXYZ();
            if (!(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]))) {
                const int i = overflowingLabField(lab);
                return refuse("Value '" + fieldText(p, names[i]) + "' gives no finite XYZ", p, names[i]);
            }
        }
        // The colour as the loader takes it (spectrum, else Lab, else XYZ), converted to XYZ and
        // Lab, must be one an instrument reports (the rule at the top of this file).
        if (!bands.empty() || hasLab || hasXyz) {
            CVCALC_CColorSample sample;
            const bool read = getSample(p, sample) != 0 && sample.getNumMeasurements() >= 1;
            const double* xyz = sample.getXYZ();
            // A colour given as XYZ is judged as written, before its conversions.
            const bool givenAsXyz = bands.empty() && !hasLab;
            ColourFault fault;
            bool refused =
                givenAsXyz && tristimulusInRange(xyzValues) && (fault = judgeProportions(xyzValues)).found();
            if (!refused)
                refused = !read || !tristimulusInRange(xyz) || (fault = judgeProportions(xyz)).found() ||
                          !labMeasurable(sample.getLab());
            if (refused) {
                const std::string because = fault.component >= 0 ? " (" + fault.why + ")" : std::string();
                if (!bands.empty()) {
                    // A spectrum is named by the colour it gives and its bands.
                    const std::string colour =
                        read ? NumberText::format(" of XYZ %.4g %.4g %.4g", xyz[0], xyz[1], xyz[2])
                             : std::string();
                    return refuse("The spectrum" + colour + " gives no colour an instrument measures" +
                                      because,
                                  p, spectrumFields);
                }
                std::string field;
                if (hasLab) {
                    const char* const byComponent[3] = {"LAB_A", "LAB_L", "LAB_B"};
                    field = fault.component >= 0 && !fault.outsideLocus ? byComponent[fault.component]
                                                                        : names[overflowingLabField(lab)];
                } else {
                    field = fault.component >= 0 ? xyzNames[fault.component]
                                                 : xyzNames[largestField(xyzValues, 3)];
                }
                return refuse("Value '" + fieldText(p, field.c_str()) +
                                  "' gives no colour an instrument measures" + because,
                              p, field);
            }
        }
        if (channels <= 0)
            continue;
        if (getSampleCoordinates(p, &buffer) != 0) {
            // The kernel refuses a tint that is no finite number: name its field.
            for (int c = 0; c < channels; ++c) {
                const std::string& field = tintFields[static_cast<std::size_t>(c)];
                if (!ContainsFieldName(0, field.c_str()))
                    continue;
                double v = 0.0;
                if (GetField(0, p, GetFieldNameIndex(0, field.c_str()), text) == 0 &&
                    NumberText::parseDouble(text, v) && std::isfinite(v))
                    continue;
                return refuse("Tint '" + text + "' is no finite number", p, field);
            }
            continue;
        }
        if (!tintsInRange)
            continue;
        for (int c = 0; c < channels; ++c) {
            const double v = values[static_cast<std::size_t>(c)];
            if (v >= 0.0 && v <= 100.0)
                continue;
            const std::string& field = tintFields[static_cast<std::size_t>(c)];
            const std::string written = ContainsFieldName(0, field.c_str()) ? fieldText(p, field.c_str())
                                                                            : NumberText::format("%g", v);
            return refuse("Tint '" + written + "' outside 0 to 100", p, field);
        }
    }
    return 0;
}

} // namespace CorvaneCalculator

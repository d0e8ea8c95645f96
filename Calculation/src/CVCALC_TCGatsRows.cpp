// The rows of a chart that cannot be patches: tints, colour values and spectral bands that are
// no finite numbers, colours no instrument measures (an XYZ component below 0, Y of 0, L* below
// 0, values whose conversion to the other form is not finite), tints outside 0 to 100 percent.
#include <Brimtal/CVCALC_TCGats.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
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

// Whether a sample's colour is one an instrument reports: finite XYZ from 0 to a thousand
// times the D50 white with a Y above 0, and a finite Lab with L* from 0.
bool measurableColour(const CVCALC_CColorSample& sample)
{
    const double white[3] = {96.422, 100.0, 82.521};
    const double* xyz = sample.getXYZ();
    for (int i = 0; i < 3; ++i)
        if (!(xyz[i] >= 0.0 && xyz[i] <= 1000.0 * white[i]))
            return false;
    const CVCALC_CLab& lab = sample.getLab();
    return xyz[1] > 0.0 && std::isfinite(lab.L) && std::isfinite(lab.a) && std::isfinite(lab.b) &&
           lab.L >= 0.0;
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
        // Lab, must be one an instrument reports: finite, within a thousand times the white (far
        // above any brightened paper), Y above 0.
        if (!bands.empty() || hasLab || hasXyz) {
            CVCALC_CColorSample sample;
            if (getSample(p, sample) == 0 || sample.getNumMeasurements() < 1 || !measurableColour(sample)) {
                std::string field;
                if (!bands.empty()) {
                    const int b = largestField(spectrum.data(), static_cast<int>(bands.size()));
                    field = bands[static_cast<std::size_t>(b)] >= 0
                                ? GetFieldName(0, bands[static_cast<std::size_t>(b)])
                                : "spectrum";
                } else {
                    field = hasLab ? names[overflowingLabField(lab)] : xyzNames[largestField(xyzValues, 3)];
                }
                return refuse("Value '" + fieldText(p, field.c_str()) +
                                  "' gives no colour an instrument measures",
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
            return refuse(NumberText::format("Tint %g outside 0 to 100", v), p,
                          tintFields[static_cast<std::size_t>(c)]);
        }
    }
    return 0;
}

} // namespace CorvaneCalculator

// The rows of a chart that cannot be patches: tints and colour values that are no finite
// numbers, colours whose XYZ is not finite, tints outside 0 to 100 percent.
#include <Brimtal/CVCALC_TCGats.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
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
    std::vector<std::string> tintFields;
    for (int c = 0; c < channels; ++c)
        tintFields.push_back(tintFieldName(*this, c, channels));
    // what: the fault, e.g. "Value 'x' is no number".
    auto refuse = [&](const std::string& what, int p, const std::string& field) {
        return handler()->SetFormattedEvent(kRefuseFunction, -1001, CErrorHandler::eError,
                                            "%s in row %d%s, field %s of CGATS file %s", what.c_str(), p + 1,
                                            rowIdentifier(*this, p).c_str(), field.c_str(), path.c_str());
    };
    std::string text;
    for (int p = 0; p < GetNrSamples(0); ++p) {
        for (const int f : colourFields) {
            double v = 0.0;
            if (GetField(0, p, f, text) == 0 && NumberText::parseDouble(text, v) && std::isfinite(v))
                continue;
            return refuse("Value '" + text + "' is no number", p, GetFieldName(0, f));
        }
        if (hasLab) {
            double lab[3] = {0.0, 0.0, 0.0};
            const char* names[3] = {"LAB_L", "LAB_A", "LAB_B"};
            for (int i = 0; i < 3; ++i) {
                GetField(0, p, GetFieldNameIndex(0, names[i]), text);
                NumberText::parseDouble(text, lab[i]);
            }
            const double* xyz = CVCALC_CLab(lab[0], lab[1], lab[2]).toXYZ();
            if (!(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]))) {
                const int i = overflowingLabField(lab);
                GetField(0, p, GetFieldNameIndex(0, names[i]), text);
                return refuse("Value '" + text + "' gives no finite XYZ", p, names[i]);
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

// The kernel's keyword numbers, the standard CGATS keyword list and the column roles of data
// field names.
#include <Nucleorin/TCgats.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <NumberText/NumberText.h>

#include "CgatsData.h"

namespace {

struct Numbered {
    int number;
    const char* name;
};

// 6 to 20 are the informative header keywords, 31 to 44 the layout.
const Numbered kNumbered[] = {
    {1, "NUMBER_OF_FIELDS"},
    {2, "NUMBER_OF_SETS"},
    {3, "SPECTRAL_BANDS"},
    {4, "SPECTRAL_START_NM"},
    {5, "SPECTRAL_END_NM"},
    {6, "ORIGINATOR"},
    {7, "FILE_DESCRIPTOR"},
    {8, "DESCRIPTOR"},
    {9, "CREATED"},
    {10, "MANUFACTURER"},
    {11, "PROD_DATE"},
    {12, "SERIAL"},
    {13, "MATERIAL"},
    {14, "INSTRUMENTATION"},
    {15, "MEASUREMENT_SOURCE"},
    {16, "MEASUREMENT_GEOMETRY"},
    {17, "PRINT_CONDITIONS"},
    {18, "SAMPLE_BACKING"},
    {19, "TARGET_TYPE"},
    {20, "WEIGHTING_FUNCTION"},
    {21, "LAYOUT_VERSION"},
    {22, "GUI_NAME"},
    {23, "SPECTROPHOTOMETER"},
    {24, "INK_SET"},
    {25, "SPECTRAL_NORM"},
    {31, "NUMBER_OF_ROWS"},
    {32, "LAYOUT_ROWS"},
    {33, "NUMBER_OF_COLUMNS"},
    {34, "LAYOUT_OPTION_1"},
    {35, "LAYOUT_OPTION_2"},
    {36, "NUMBER_OF_PAGES"},
    {37, "LAYOUT_KIND"},
    {38, "PATCH_WIDTH"},
    {39, "PATCH_HEIGHT"},
    {40, "MIRRORED_X"},
    {41, "GAP_WIDTH"},
    {42, "GAP_HEIGHT"},
    {43, "LAYOUT_TEXT"},
    {44, "LGOROWLENGTH"},
};

const char* const kStandard[] = {"NUMBER_OF_FIELDS",
                                 "NUMBER_OF_SETS",
                                 "ORIGINATOR",
                                 "FILE_DESCRIPTOR",
                                 "CREATED",
                                 "DESCRIPTOR",
                                 "DIFFUSE_GEOMETRY",
                                 "MANUFACTURER",
                                 "MANUFACTURE",
                                 "PROD_DATE",
                                 "SERIAL",
                                 "MATERIAL",
                                 "INSTRUMENTATION",
                                 "MEASUREMENT_SOURCE",
                                 "PRINT_CONDITIONS",
                                 "SAMPLE_BACKING",
                                 "CHISQ_DOF",
                                 "MEASUREMENT_GEOMETRY",
                                 "FILTER",
                                 "POLARIZATION",
                                 "WEIGHTING_FUNCTION",
                                 "COMPUTATIONAL_PARAMETER",
                                 "TARGET_TYPE",
                                 "COLORANT",
                                 "TABLE_DESCRIPTOR",
                                 "KEYWORD"};

bool isKeywordWithPrefix(std::string_view text, const char* prefix, std::size_t& length)
{
    length = std::strlen(prefix);
    if (text.size() <= length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// "nCLR_i": channel count n (2 to 15) and index i (1 to n), else 0.
int customChannel(std::string_view f, int& count)
{
    std::size_t p = 0;
    int n = 0;
    while (p < f.size() && p < 2 && std::isdigit(static_cast<unsigned char>(f[p])))
        n = n * 10 + (f[p++] - '0');
    if (p == 0 || f.substr(p, 4) != "CLR_")
        return 0;
    p += 4;
    int i = 0;
    const std::size_t digits = p;
    while (p < f.size() && p - digits < 2 && std::isdigit(static_cast<unsigned char>(f[p])))
        i = i * 10 + (f[p++] - '0');
    if (p != f.size() || p == digits || n < 1 || n > 15 || i < 1 || i > n)
        return 0;
    count = n;
    return i;
}

// "SPOT_i": index from 1, else 0.
int spotChannel(std::string_view f)
{
    if (f.size() < 6 || f.substr(0, 5) != "SPOT_")
        return 0;
    int i = 0;
    for (std::size_t p = 5; p < f.size(); ++p) {
        if (!std::isdigit(static_cast<unsigned char>(f[p])) || i > 1000)
            return 0;
        i = i * 10 + (f[p] - '0');
    }
    return i;
}

} // namespace

namespace Nucleorin {

namespace {

// A short plain decimal ("-12.345"): its value without a general conversion, else false. With
// at most 2^53 as the digits' integer and at most 22 decimals both the integer and the power
// of ten are exact doubles, so the one division rounds as a full conversion does.
bool shortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d < 10) {
            if (++count > 19)
                return false;
            digits = digits * 10 + d;
            if (decimals >= 0)
                ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || digits > (std::uint64_t(1) << 53) || decimals > 22)
        return false;
    const double v = decimals > 0 ? static_cast<double>(digits) / kPowers[decimals] : static_cast<double>(digits);
    value = negative ? -v : v;
    return true;
}

} // namespace

bool parseNumber(std::string_view text, double& value)
{
    if (!text.empty() && shortDecimal(text, value))
        return true;
    double v;
    if (text.empty() || !NumberText::parseDouble(text, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool isStandardKeyword(std::string_view name)
{
    for (const char* k : kStandard)
        if (name == k)
            return true;
    return false;
}

double spectralWaveLength(std::string_view field)
{
    static const char* const prefixes[] = {"SPECTRAL_NM_", "SPECTRAL_NM", "SPECTRAL_", "SPEC_", "NM_", "NM"};
    for (const char* prefix : prefixes) {
        std::size_t n;
        if (!isKeywordWithPrefix(field, prefix, n))
            continue;
        const std::string_view rest = field.substr(n);
        if (!std::isdigit(static_cast<unsigned char>(rest[0])))
            continue;
        double w;
        if (parseNumber(rest, w) && w > 0.0 && w < 100000.0)
            return w;
    }
    return -1.0;
}

namespace {

// Whether a value text is a number above 2. A short plain decimal whose whole part is not 2
// says so by its digits (it is a finite number, and rounding cannot carry it across 2); any
// other text is read as a number.
bool aboveTwo(std::string_view text)
{
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const bool negative = i == 1 && text[0] == '-';
    bool plain = text.size() <= 64;
    bool digit = false;
    bool point = false;
    std::size_t wholeDigits = 0; // of the whole part, leading zeros left out
    char leading = '0';
    for (; i < text.size() && plain; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            if (!point && (wholeDigits > 0 || c != '0')) {
                if (wholeDigits++ == 0)
                    leading = c;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            plain = false;
        }
    }
    if (plain && digit && !(wholeDigits == 1 && leading == '2'))
        return !negative && (wholeDigits > 1 || leading > '2');
    double v;
    return parseNumber(text, v) && v > 2.0;
}

} // namespace

void classifyColumns(CgatsSet& set, const char* spectralNorm)
{
    CgatsColumns c;
    const int n = static_cast<int>(set.fields.size());
    int rgb[3] = {-1, -1, -1}, cmyk[4] = {-1, -1, -1, -1};
    std::vector<int> custom;
    int customCount = 0;
    std::vector<std::pair<int, int>> spots;
    std::vector<std::pair<double, int>> bands;
    for (int i = 0; i < n; ++i) {
        const std::string& f = set.fields[i];
        static const char* const rgbNames[3] = {"RGB_R", "RGB_G", "RGB_B"};
        static const char* const cmykNames[4] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        static const char* const labNames[3] = {"LAB_L", "LAB_A", "LAB_B"};
        static const char* const xyzNames[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
        bool known = false;
        for (int k = 0; k < 3 && !known; ++k) {
            if (f == rgbNames[k] && rgb[k] < 0)
                rgb[k] = i, known = true;
            else if (f == labNames[k] && c.lab[k] < 0)
                c.lab[k] = i, known = true;
            else if (f == xyzNames[k] && c.xyz[k] < 0)
                c.xyz[k] = i, known = true;
        }
        for (int k = 0; k < 4 && !known; ++k)
            if (f == cmykNames[k] && cmyk[k] < 0)
                cmyk[k] = i, known = true;
        if (known)
            continue;
        int count = 0;
        if (const int ch = customChannel(f, count)) {
            if (custom.empty() || count == customCount) {
                customCount = count;
                custom.resize(count, -1);
                if (custom[ch - 1] < 0)
                    custom[ch - 1] = i;
            }
            continue;
        }
        if (const int s = spotChannel(f)) {
            spots.emplace_back(s, i);
            continue;
        }
        if (c.sampleId < 0 && (f == "SAMPLE_ID" || f == "SampleID"))
            c.sampleId = i;
        else if (c.sampleName < 0 && (f == "SAMPLE_NAME" || f == "SampleName"))
            c.sampleName = i;
        else if (const double w = spectralWaveLength(f); w > 0.0)
            bands.emplace_back(w, i);
    }
    // Device channels: the first complete model wins in the order nCLR, CMYK, RGB.
    const bool customComplete =
        !custom.empty() && std::find(custom.begin(), custom.end(), -1) == custom.end();
    const bool cmykComplete = std::find(cmyk, cmyk + 4, -1) == cmyk + 4;
    const bool rgbComplete = std::find(rgb, rgb + 3, -1) == rgb + 3;
    if (customComplete) {
        c.processKind = CgatsColumns::Custom;
        c.process = custom;
    } else if (cmykComplete) {
        c.processKind = CgatsColumns::Cmyk;
        c.process.assign(cmyk, cmyk + 4);
    } else if (rgbComplete) {
        c.processKind = CgatsColumns::Rgb;
        c.process.assign(rgb, rgb + 3);
    }
    std::sort(spots.begin(), spots.end());
    for (std::size_t k = 0; k < spots.size(); ++k) {
        if (spots[k].first != static_cast<int>(k) + 1)
            break;
        c.spot.push_back(spots[k].second);
    }
    for (int k = 0; k < 3; ++k)
        if (c.lab[0] < 0 || c.lab[1] < 0 || c.lab[2] < 0)
            c.lab[k] = -1;
    for (int k = 0; k < 3; ++k)
        if (c.xyz[0] < 0 || c.xyz[1] < 0 || c.xyz[2] < 0)
            c.xyz[k] = -1;
    std::sort(bands.begin(), bands.end());
    for (std::size_t k = 0; k < bands.size(); ++k) {
        if (k > 0 && !(bands[k].first > bands[k - 1].first))
            continue; // a repeated wavelength: the first column holds it
        c.waveLengths.push_back(bands[k].first);
        c.spectral.push_back(bands[k].second);
    }
    // Spectral values are fractions; SPECTRAL_NORM or percent data are scaled.
    double norm = 0.0;
    if (spectralNorm && parseNumber(spectralNorm, norm) && norm > 0.0) {
        c.spectralScale = norm;
    } else if (!c.spectral.empty()) {
        // Percent data as soon as one value exceeds 2.
        bool percent = false;
        const int samples = set.nrSamples();
        for (int s = 0; s < samples && !percent; ++s)
            for (int col : c.spectral) {
                if (aboveTwo(set.value(s, col))) {
                    percent = true;
                    break;
                }
            }
        c.spectralScale = percent ? 100.0 : 1.0;
    }
    set.columns = std::move(c);
}

} // namespace Nucleorin

const char* TCgats::GetKeywordName(int number)
{
    for (const Numbered& k : kNumbered)
        if (k.number == number)
            return k.name;
    return nullptr;
}

int TCgats::GetKeywordNumber(const char* name)
{
    if (!name)
        return -1;
    for (const Numbered& k : kNumbered)
        if (std::strcmp(k.name, name) == 0)
            return k.number;
    return -1;
}

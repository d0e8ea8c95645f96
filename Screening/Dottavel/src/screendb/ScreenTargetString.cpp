// The target template of a catalogue key: benchmark target, highlight bump, image and ruling range.
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB.h>

#include <NumberText/NumberText.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Consumes prefix at p; false when the text does not start with it.
bool skip(const char*& p, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (std::strncmp(p, prefix, n) != 0)
        return false;
    p += n;
    return true;
}

// A number at p in the "C" locale, as a scanf conversion reads it.
bool number(const char*& p, double& value)
{
    char* end = nullptr;
    const double v = NumberText::strtod(p, &end);
    if (end == p)
        return false;
    value = v;
    p = end;
    return true;
}

bool readInteger(const char*& p, long& value)
{
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    value = v;
    p = end;
    return true;
}

// "AM_BUMP_%dLPI_%lf"
bool parseBump(const std::string& token, double& ruling, double& percent)
{
    const char* p = token.c_str();
    long lpi = 0;
    double pct = 0;
    if (!skip(p, "AM_BUMP_") || !readInteger(p, lpi) || !skip(p, "LPI_") || !number(p, pct))
        return false;
    ruling = static_cast<double>(lpi);
    percent = pct;
    return true;
}

// "LPISTART_%lf_END_%lf"
bool parseRange(const std::string& token, double& minimum, double& maximum)
{
    const char* p = token.c_str();
    return skip(p, "LPISTART_") && number(p, minimum) && skip(p, "_END_") && number(p, maximum);
}

// The value of an environment variable, null when it is unset or empty.
const char* nonEmptyEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

int CScreenGenDB::ParseScreenTargetString(const char* text, const char** target, const char** image,
                                          double& bumpRuling, double& bumpPercent, CFilter& filter)
{
    thread_local std::string targetText, imageText;
    bumpRuling = 175.0;
    bumpPercent = 6.0;
    targetText = "Velbrant_Benchmark";
    imageText = "Velbrant_Image.ct";

    const char* offsetText = nonEmptyEnvironment("VELBRANT_ALLOWOFFSETANGLES");
    const char* flexoText = nonEmptyEnvironment("VELBRANT_ALLOWFLEXOANGLES");
    const char* minText = nonEmptyEnvironment("VELBRANT_MINRULING");
    const char* maxText = nonEmptyEnvironment("VELBRANT_MAXRULING");
    const bool offset = offsetText == nullptr || std::atoi(offsetText) != 0;
    const bool flexo = flexoText == nullptr || std::atoi(flexoText) != 0;
    filter.SetFilter(offset, flexo, minText != nullptr ? NumberText::atof(minText) : 98.0,
                     maxText != nullptr ? NumberText::atof(maxText) : 250.0);

    if (text != nullptr) {
        std::vector<std::string> tokens;
        const std::string all = text;
        size_t start = 0;
        while (start <= all.size()) {
            const size_t bar = all.find('|', start);
            const std::string token = trimmed(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (!token.empty())
                tokens.push_back(token);
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (!tokens.empty())
            targetText = tokens[0];
        if (tokens.size() > 1 && !parseBump(tokens[1], bumpRuling, bumpPercent)) {
            bumpRuling = 175.0;
            bumpPercent = 6.0;
        }
        if (tokens.size() > 2)
            imageText = tokens[2];
        double minimum = 0, maximum = 0;
        if (tokens.size() > 3 && parseRange(tokens[3], minimum, maximum))
            filter.SetFilter(offset, flexo, minimum, maximum);
    }
    if (target != nullptr)
        *target = targetText.c_str();
    if (image != nullptr)
        *image = imageText.c_str();
    return 0;
}

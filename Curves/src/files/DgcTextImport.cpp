// Building DGC curves from number pairs in text: measured value files and transfer pair texts.
#include "files/DgcFiles.h"

#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace Sarnith {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasLetter(const std::string& text)
{
    for (char c : text)
        if (IsAsciiLetter(c))
            return true;
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads one number at position (after blanks): sign, digits and one decimal separator with
// digits around it; advances position past it.
bool ReadNumber(const std::string& text, size_t& position, char decimal, double& value)
{
    size_t at = position;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::string number;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        number += text[at++];
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        number += text[at++];
        ++digits;
    }
    if (at < text.size() && text[at] == decimal) {
        number += '.';
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            number += text[at++];
            ++digits;
        }
    }
    if (digits == 0 || !NumberText::parseDouble(number, value))
        return false;
    position = at;
    return true;
}

DGC_TDGC* MakeCurve(const std::vector<double>& x, const std::vector<double>& y)
{
    auto* curve = new (std::nothrow) DGC_TDGC(x.data(), y.data(), static_cast<int>(x.size()), 0);
    return curve;
}

} // namespace

bool ParseValueLine(const std::string& line, double& x, double& y, char separator)
{
    x = 0.0;
    y = 0.0;
    if (HasLetter(line))
        return false;
    const char decimal = separator == ',' ? ',' : '.';
    size_t position = 0;
    double first = 0.0, second = 0.0;
    if (!ReadNumber(line, position, decimal, first) || !ReadNumber(line, position, decimal, second))
        return false;
    x = first;
    y = second;
    return true;
}

DGC_TDGC* ImportMeasuredValuesFromASCII(const char* fileName, int, char separator)
{
    const std::string name = fileName ? fileName : "";
    std::unique_ptr<FILE, int (*)(FILE*)> file(fileName ? fopen_regular_utf8(fileName) : nullptr, fclose);
    if (!file) {
        LogError("Could not open \"" + name + "\" for reading measured values");
        return nullptr;
    }
    std::vector<double> xs, ys;
    std::string line;
    bool atEnd = false;
    while (!atEnd) {
        line.clear();
        int c = 0;
        while ((c = std::fgetc(file.get())) != EOF && c != '\n')
            line += static_cast<char>(c);
        atEnd = c == EOF;
        if (atEnd && line.empty())
            break;
        double x = 0.0, y = 0.0;
        if (!ParseValueLine(line, x, y, separator)) {
            // Lines before the pairs are a header; the first other line after them ends the pairs.
            if (!xs.empty())
                break;
            continue;
        }
        if (static_cast<int>(xs.size()) >= kMaxImportedPairs) {
            LogError(NumberText::format("File \"%s\" contains more than %d values. importing aborted.",
                                        name.c_str(), kMaxImportedPairs));
            return nullptr;
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.empty())
        return nullptr;
    return MakeCurve(xs, ys);
}

DGC_TDGC* CreateFromValuePairText(const char* text)
{
    if (!text || !*text)
        return nullptr;
    const std::string all = text;
    if (HasLetter(all))
        return nullptr;
    std::vector<double> first, second;
    size_t position = 0;
    while (static_cast<int>(first.size()) < kMaxImportedPairs) {
        double a = 0.0, b = 0.0;
        if (!ReadNumber(all, position, '.', a) || !ReadNumber(all, position, '.', b))
            break;
        first.push_back(a);
        second.push_back(b);
    }
    if (first.empty())
        return nullptr;
    double m = 0.0;
    for (size_t i = 0; i < first.size(); ++i)
        m = std::max({m, first[i], second[i]});
    // Nothing to scale by: all numbers are zero or below.
    if (!(m > 0.0))
        return nullptr;
    if (m >= 1.0001)
        LogMessage(LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                   "Incorrect range for values (should have been [0.0 -> 1.0] - scaling down)");
    std::vector<double> xs, ys;
    for (size_t i = 0; i < first.size(); ++i) {
        xs.push_back(second[i] * 100.0 / m);
        ys.push_back(first[i] * 100.0 / m);
    }
    return MakeCurve(xs, ys);
}

} // namespace Sarnith

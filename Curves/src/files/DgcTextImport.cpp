// Building DGC curves from number pairs in text: measured value files and transfer pair texts.
#include "files/DgcFiles.h"

#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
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
// digits around it; advances position past it. notFinite (when given) is set when the text is a
// number too large to hold.
bool ReadNumber(const std::string& text, size_t& position, char decimal, double& value, bool* notFinite = nullptr)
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
    if (digits == 0)
        return false;
    if (!NumberText::parseDouble(number, value) || !std::isfinite(value)) {
        if (notFinite)
            *notFinite = true;
        return false;
    }
    position = at;
    return true;
}

// What a line of a measured value file holds.
enum class ValueLine { Pair, NoPair, NotFinite };

// A pair is two numbers and nothing else: no letter, each number ends where a blank or the line
// does (a number written with the other decimal separator is no number), nothing after the
// second.
ValueLine ReadValueLine(const std::string& line, double& x, double& y, char separator)
{
    x = 0.0;
    y = 0.0;
    if (HasLetter(line))
        return ValueLine::NoPair;
    const char decimal = separator == ',' ? ',' : '.';
    size_t position = 0;
    double first = 0.0, second = 0.0;
    bool notFinite = false;
    const auto numberEnds = [&] { return position == line.size() || IsBlank(line[position]); };
    if (!ReadNumber(line, position, decimal, first, &notFinite) || !numberEnds() ||
        !ReadNumber(line, position, decimal, second, &notFinite) || !numberEnds())
        return notFinite ? ValueLine::NotFinite : ValueLine::NoPair;
    while (position < line.size() && IsBlank(line[position]))
        ++position;
    if (position != line.size())
        return ValueLine::NoPair;
    x = first;
    y = second;
    return ValueLine::Pair;
}

// The line as a log line quotes it: at most 60 characters, its line end left out.
std::string QuotedLine(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.size() > 60)
        line = line.substr(0, 60) + "...";
    return "\"" + line + "\"";
}

DGC_TDGC* MakeCurve(const std::vector<double>& x, const std::vector<double>& y)
{
    auto* curve = new (std::nothrow) DGC_TDGC(x.data(), y.data(), static_cast<int>(x.size()), 0);
    return curve;
}

} // namespace

bool ParseValueLine(const std::string& line, double& x, double& y, char separator)
{
    return ReadValueLine(line, x, y, separator) == ValueLine::Pair;
}

DGC_TDGC* ImportMeasuredValuesFromASCII(const char* fileName, int, char separator)
{
    const std::string name = fileName ? fileName : "";
    std::unique_ptr<FILE, int (*)(FILE*)> file(fileName ? fopen_regular_utf8(fileName) : nullptr, fclose);
    if (!file) {
        LogError("Could not open \"" + name + "\" for reading measured values");
        return nullptr;
    }
    // Lines before the pairs are a header and skipped. The first line after the pairs that holds
    // no pair ends them (a file the text export wrote has its parameters and table behind an
    // empty line); a pair directly behind that line shows it stood among the pairs, and the file
    // is refused rather than read without the pairs after it.
    std::vector<double> xs, ys;
    std::string line;
    bool atEnd = false;
    int lineNumber = 0;
    int endingLine = 0; // the line that ended the pairs, 0 while they go on
    std::string ending;
    while (!atEnd) {
        line.clear();
        int c = 0;
        while ((c = std::fgetc(file.get())) != EOF && c != '\n')
            line += static_cast<char>(c);
        atEnd = c == EOF;
        if (atEnd && line.empty())
            break;
        ++lineNumber;
        // A text editor's byte-order mark is no part of the first line, as for any text reader.
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        double x = 0.0, y = 0.0;
        const ValueLine kind = ReadValueLine(line, x, y, separator);
        if (kind == ValueLine::NotFinite) {
            LogError(NumberText::format("File \"%s\", line %d %s: a number is not finite. importing aborted.",
                                        name.c_str(), lineNumber, QuotedLine(line).c_str()));
            return nullptr;
        }
        if (endingLine > 0) {
            if (kind == ValueLine::Pair) {
                LogError(NumberText::format("File \"%s\", line %d %s holds no pair of numbers between the "
                                            "measured values. importing aborted.",
                                            name.c_str(), endingLine, ending.c_str()));
                return nullptr;
            }
            break;
        }
        if (kind != ValueLine::Pair) {
            if (!xs.empty()) {
                endingLine = lineNumber;
                ending = QuotedLine(line);
            }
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

// The CGATS.17 writer: identifier, keywords (custom ones declared with KEYWORD), data formats
// and data sets, LF line ends, numbers as stored (always with a decimal point); and saving
// through a temporary file and a rename (one that never replaces a file for a new file).
#include <Fylgrin/Fylgrin.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <NumberText/NumberText.h>

#include "CgatsData.h"

namespace {

// Quotes cannot be escaped in CGATS: a text holding double quotes is written in single quotes,
// one holding both kinds gets single ones in place of its double ones. Line breaks become blanks.
std::string quoted(std::string_view text)
{
    const bool doubleQuotes = text.find('"') != std::string_view::npos;
    const char quote = doubleQuotes && text.find('\'') == std::string_view::npos ? '\'' : '"';
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (const char c : text)
        out += c == quote ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
    out += quote;
    return out;
}

// A number token as the reader takes it: digits with sign, point and exponent only.
bool numberWord(std::string_view text)
{
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E')
            return false;
    }
    return digit;
}

bool plainWord(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '#' || c == '\n' || c == '\r')
            return false;
    return true;
}

} // namespace

namespace Nucleorin {

std::string cgatsScaledPercentText(double v, double offset, double range)
{
    const double percent = (v - offset) * 100.0 / range;
    return cgatsNumberText(NumberText::atof(NumberText::format("%.10g", percent).c_str()));
}

namespace {

void writeKeywords(std::string& out, const std::vector<TCgatsTag>& keywords)
{
    for (const TCgatsTag& tag : keywords) {
        if (!Nucleorin::isStandardKeyword(tag.name)) {
            out += "KEYWORD \"";
            out += tag.name;
            out += "\"\n";
        }
        out += tag.name;
        out += ' ';
        out += quoted(tag.value);
        if (!tag.text.empty()) {
            out += " # ";
            for (const char c : tag.text)
                out += (c == '\n' || c == '\r') ? ' ' : c;
        }
        out += '\n';
    }
}

} // namespace

std::string writeCgats(const TCgats::Data& data, const std::string& identifier)
{
    std::string out;
    std::size_t estimate = 256;
    for (const CgatsSet& set : data.sets)
        estimate += set.values.size() * 9 + set.fields.size() * 12;
    out.reserve(estimate);
    out += identifier.empty() ? "CGATS.17" : identifier;
    out += "\n\n";
    writeKeywords(out, data.keywords);
    for (const CgatsSet& set : data.sets) {
        if (&set != &data.sets.front()) {
            out += '\n';
            writeKeywords(out, set.keywords);
        }
        out += "\nNUMBER_OF_FIELDS ";
        out += std::to_string(set.fields.size());
        out += "\nBEGIN_DATA_FORMAT\n";
        for (std::size_t i = 0; i < set.fields.size(); ++i) {
            if (i)
                out += ' ';
            // Names the reader takes as words stand bare; the others are quoted.
            out += plainWord(set.fields[i]) ? set.fields[i] : quoted(set.fields[i]);
        }
        out += "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS ";
        out += std::to_string(set.nrSamples());
        out += "\nBEGIN_DATA\n";
        const std::size_t fields = set.fields.size();
        for (std::size_t i = 0; i < set.values.size(); ++i) {
            const std::string_view v = set.values[i];
            if (!set.isQuoted(i) &&
                (numberWord(v) ||
                 (i % fields == static_cast<std::size_t>(set.columns.sampleId) && plainWord(v))))
                out.append(v);
            else
                out += quoted(v);
            out += (i + 1) % fields == 0 ? '\n' : ' ';
        }
        out += "END_DATA\n";
    }
    return out;
}

} // namespace Nucleorin

int TCgats::SaveAs(const char* path) const
{
    if (!path || !*path) {
        SetError(kCgatsErrorArgument, "no file name");
        return kCgatsErrorArgument;
    }
    std::string text;
    if (const int result = WriteToBuffer(text))
        return result;
    if (write_file_atomic_utf8(path, text.data(), text.size()) != 0) {
        SetError(kCgatsErrorWrite, (std::string("cannot write ") + path + ": " + std::strerror(errno)).c_str());
        return kCgatsErrorWrite;
    }
    SetError(0);
    return 0;
}

int TCgats::SaveAsNew(const char* path) const
{
    if (!path || !*path) {
        SetError(kCgatsErrorArgument, "no file name");
        return kCgatsErrorArgument;
    }
    std::string target = path;
    std::replace(target.begin(), target.end(), '\\', '/');
    std::string text;
    if (const int result = WriteToBuffer(text))
        return result;
    // Complete under a temporary name first: a file of the name exists either whole or not at
    // all, and the no-replace move decides at one moment whether it may be created.
    if (write_file_new_utf8(target.c_str(), text.data(), text.size()) != 0) {
        const int failure = errno;
        if (failure == EEXIST) {
            SetError(kCgatsErrorExists, (std::string(path) + " exists").c_str());
            return kCgatsErrorExists;
        }
        SetError(kCgatsErrorWrite, (std::string("cannot write ") + path + ": " + std::strerror(failure)).c_str());
        return kCgatsErrorWrite;
    }
    SetError(0);
    return 0;
}

int TCgats::WriteToBuffer(std::string& text) const
{
    if (!m_data || m_data->sets.empty()) {
        SetError(kCgatsErrorMissing, "the chart holds no data");
        return kCgatsErrorMissing;
    }
    text = Nucleorin::writeCgats(*m_data, m_identifier);
    SetError(0);
    return 0;
}

std::string TCgats::WriteToBuffer() const
{
    std::string text;
    WriteToBuffer(text);
    return text;
}

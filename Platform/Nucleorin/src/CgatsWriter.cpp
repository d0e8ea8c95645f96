// The CGATS.17 writer: identifier, keywords (custom ones declared with KEYWORD), data formats
// and data sets, LF line ends, numbers as stored (always with a decimal point); and saving
// through a temporary file and a rename (one that never replaces a file for a new file).
#include <Fylgrin/Fylgrin.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <NumberText/NumberText.h>

#include "CgatsData.h"

namespace {

// Quotes cannot be escaped in CGATS: a text holding double quotes is written in single quotes,
// one holding both kinds gets single ones in place of its double ones. Line breaks become blanks.
// Written at to, which has room for the text and its two quotes; the end of what was written.
char* appendQuoted(char* to, std::string_view text)
{
    const bool doubleQuotes = text.find('"') != std::string_view::npos;
    const char quote = doubleQuotes && text.find('\'') == std::string_view::npos ? '\'' : '"';
    *to++ = quote;
    for (const char c : text)
        *to++ = c == quote ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
    *to++ = quote;
    return to;
}

std::string quoted(std::string_view text)
{
    std::string out(text.size() + 2, '\0');
    out.resize(static_cast<std::size_t>(appendQuoted(&out[0], text) - out.data()));
    return out;
}

// Character classes of the value tests below, one table lookup a character.
enum : unsigned char { kDigit = 1, kNumberChar = 2, kBreaksWord = 4 };

constexpr std::array<unsigned char, 256> characterClasses()
{
    std::array<unsigned char, 256> classes{};
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = kDigit | kNumberChar;
    for (const char c : {'-', '+', '.', 'e', 'E'})
        classes[static_cast<unsigned char>(c)] = kNumberChar;
    for (const char c : {' ', '\t', '"', '\'', '#', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = kBreaksWord;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = characterClasses();

// A number token as the reader takes it: digits with sign, point and exponent only.
bool numberWord(std::string_view text)
{
    unsigned all = kNumberChar, any = 0;
    for (const char c : text) {
        const unsigned k = kClasses[static_cast<unsigned char>(c)];
        all &= k;
        any |= k;
    }
    return (all & kNumberChar) != 0 && (any & kDigit) != 0;
}

bool plainWord(std::string_view text)
{
    for (const char c : text)
        if (kClasses[static_cast<unsigned char>(c)] & kBreaksWord)
            return false;
    return !text.empty();
}

bool numberCharacter(unsigned char c)
{
    return static_cast<unsigned char>(c - '0') < 10 || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Whether every byte is one of a number's characters: tested over a whole row of values at once,
// sixteen bytes a step (the compiler's generic vectors, which it maps to the machine's).
bool onlyNumberCharacters(const char* text, std::size_t length)
{
    typedef unsigned char Bytes __attribute__((vector_size(16)));
    typedef signed char Mask __attribute__((vector_size(16)));
    Mask other = {};
    std::size_t i = 0;
    for (; i + sizeof(Bytes) <= length; i += sizeof(Bytes)) {
        Bytes x;
        std::memcpy(&x, text + i, sizeof x);
        const Mask number = (x - '0' < 10) | (x == '.') | (x == '-') | (x == '+') | ((x | 0x20) == 'e');
        other |= ~number;
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &other, sizeof halves);
    if ((halves[0] | halves[1]) != 0)
        return false;
    for (; i < length; ++i)
        if (!numberCharacter(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

char* append(char* to, std::string_view text)
{
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// One value: a number (or, in the sample identifier column, any word) bare, another text quoted;
// a value read as a quoted text is quoted again whatever it looks like. Every number is a word.
char* writeValue(char* to, std::string_view v, bool readQuoted, bool sampleIdColumn)
{
    if (!readQuoted && (sampleIdColumn ? plainWord(v) : numberWord(v)))
        return append(to, v);
    return appendQuoted(to, v);
}

// A value of up to this many bytes is copied as this many (a fixed-size copy, no call).
constexpr std::size_t kShortCopy = 16;

// Values first .. last - 1 of a row (ends[c] to ends[c + 1]: the text of column c), each read
// unquoted, each followed by a blank. A run of number characters only (the usual one) is tested
// once as a whole; a value of it with a digit at either end is then a number.
char* writeUnquotedRun(char* p, const char* text, std::size_t textSize, const std::size_t* ends, std::size_t first,
                       std::size_t last, std::size_t sampleId)
{
    if (!onlyNumberCharacters(text + ends[first], ends[last] - ends[first])) {
        for (std::size_t c = first; c < last; ++c) {
            p = writeValue(p, std::string_view(text + ends[c], ends[c + 1] - ends[c]), false, c == sampleId);
            *p++ = ' ';
        }
        return p;
    }
    for (std::size_t c = first; c < last; ++c) {
        const std::size_t begin = ends[c], length = ends[c + 1] - begin;
        if (length != 0 && (isDigit(text[begin]) || isDigit(text[begin + length - 1]))) {
            // One fixed-size copy where the text runs on far enough (the room ends kShortCopy
            // bytes beyond the longest result).
            if (length <= kShortCopy && begin + kShortCopy <= textSize)
                std::memcpy(p, text + begin, kShortCopy);
            else
                std::memcpy(p, text + begin, length);
            p += length;
        } else {
            p = writeValue(p, std::string_view(text + begin, length), false, c == sampleId);
        }
        *p++ = ' ';
    }
    return p;
}

// One row of a set, a value after the other (ends[c] to ends[c + 1]: the text of column c), in
// runs: the values read unquoted between those read quoted are written as a run
// (writeUnquotedRun), the others one by one, so that the quoted name column of a measurement
// file leaves its numbers their run. A sample identifier that is a word (no number's characters
// only) stands alone too, so that it does not take its row's numbers off the run. The end of the
// line written.
struct RowWriter {
    const Nucleorin::CgatsSet& set;
    const char* text;
    std::size_t textSize;
    std::size_t fields;
    std::size_t sampleId;

    [[gnu::noinline]] char* write(char* p, const std::size_t* ends, std::size_t index) const
    {
        const bool anyQuoted = !set.quoted.empty();
        const bool wordId =
            sampleId < fields && !onlyNumberCharacters(text + ends[sampleId], ends[sampleId + 1] - ends[sampleId]);
        std::size_t c = 0;
        while (c < fields) {
            const bool quoted = anyQuoted && set.isQuoted(index + c);
            if (quoted || (wordId && c == sampleId)) {
                p = writeValue(p, std::string_view(text + ends[c], ends[c + 1] - ends[c]), quoted, c == sampleId);
                *p++ = ' ';
                ++c;
                continue;
            }
            std::size_t last = c + 1;
            if (!anyQuoted)
                last = wordId && sampleId > c ? sampleId : fields;
            else
                while (last < fields && !set.isQuoted(index + last) && !(wordId && last == sampleId))
                    ++last;
            p = writeUnquotedRun(p, text, textSize, ends, c, last, sampleId);
            c = last;
        }
        p[-1] = '\n';
        return p;
    }
};

// The values of a data set, a row a line. Written into the room reserved at the end of out,
// which holds every value quoted with its separator and a short copy's overrun, then trimmed to
// what was written.
void writeValues(std::string& out, const Nucleorin::CgatsSet& set)
{
    const std::size_t fields = set.fields.size();
    if (fields == 0 || set.values.empty())
        return;
    const std::size_t start = out.size();
    const std::size_t textSize = set.values.textSize();
    out.resize(start + textSize + 3 * set.values.size() + kShortCopy);
    char* p = &out[start];
    const RowWriter row{set, set.values.textData(), textSize, fields, static_cast<std::size_t>(set.columns.sampleId)};
    // ends[c] to ends[c + 1]: the text of column c of the row at hand.
    std::vector<std::size_t> ends(fields + 1, 0);
    std::size_t column = 0, index = 0;
    set.values.forEachEnd([&](std::size_t end) {
        ends[++column] = end;
        if (column < fields)
            return;
        p = row.write(p, ends.data(), index);
        column = 0;
        index += fields;
        ends[0] = ends[fields];
    });
    out.resize(static_cast<std::size_t>(p - out.data()));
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
        estimate += set.values.textSize() + set.values.size() * 3 + set.fields.size() * 12;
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
        writeValues(out, set);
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
        const int failure = errno;
        // What stands at the name and was refused (a link to a device, ...) is named as such.
        const std::string refused = Fylgrin::writeRefusalText(path, failure);
        SetError(kCgatsErrorWrite, (std::string("cannot write ") + path + ": " +
                                    (refused.empty() ? std::string(std::strerror(failure)) : refused))
                                       .c_str());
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

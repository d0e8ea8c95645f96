// Internal state of TCgats: header keywords, data sets as texts, and the column roles that
// the accessors use; the reader and writer work on it.
#pragma once

#include <Nucleorin/TCgats.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nucleorin {

// A number as the written files give it: "0" for zero (either sign), else the shortest text
// that reads back the same value.
std::string cgatsNumberText(double v);
// A device value given on the scale offset (no colorant) to offset + range (full colorant) as
// percent text: the conversion rounded to ten significant digits, so that a value comes back
// as it was given (the fraction 0.9 as 10, not the 9.999999999999998 of the arithmetic), as the
// layout export writes its fractions.
std::string cgatsScaledPercentText(double v, double offset, double range);

// Asks for huge pages behind the whole 2 MiB pages of a large buffer that is about to be
// filled: filling it then takes one page fault every 2 MiB instead of one every 4 KiB, which
// is much of a large chart's load time where page faults are dear. A hint only.
void adviseHugePages(const void* data, std::size_t bytes);

// Where the colour data of a set lives (column indices, -1 when absent).
struct CgatsColumns {
    enum Kind { None, Rgb, Cmyk, Custom };
    Kind processKind = None;
    std::vector<int> process; // device channels in channel order
    std::vector<int> spot;
    int lab[3] = {-1, -1, -1};
    int xyz[3] = {-1, -1, -1};
    std::vector<int> spectral;
    std::vector<double> waveLengths;
    double spectralScale = 1.0; // divide file values by this to get fractions
    int sampleId = -1;
    int sampleName = -1;
};

// The value texts of a data set, kept as written, one after another in one buffer: a large
// chart costs its text and little more, not a string object a value. Where each text ends is
// held in one byte a value, counted from the start of its block of 16 values (four bytes a
// block); a set with a block of more than 255 bytes of text holds four bytes a value instead.
class CgatsValues {
public:
    // The buffer's offsets are 32-bit: a set's value texts stay below this size.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::string_view operator[](std::size_t i) const
    {
        std::size_t begin, end;
        if (m_wide) {
            begin = i == 0 ? 0 : m_ends[i - 1];
            end = m_ends[i];
        } else {
            const std::size_t base = m_bases[i / kBlock];
            begin = i % kBlock == 0 ? base : base + m_shortEnds[i - 1];
            end = base + m_shortEnds[i];
        }
        return std::string_view(m_text.data() + begin, end - begin);
    }
    // The bytes of all value texts together.
    std::size_t textSize() const { return m_lastEnd; }
    // The value texts lie back to back in one buffer: each begins where the one before ends.
    const char* textData() const { return m_text.data(); }
    // Calls f with the end of each value text in order, a walk cheaper than operator[].
    template <class F>
    void forEachEnd(F&& f) const
    {
        if (m_wide) {
            for (std::size_t i = 0; i < m_count; ++i)
                f(static_cast<std::size_t>(m_ends[i]));
        } else {
            for (std::size_t i = 0; i < m_count; ++i)
                f(static_cast<std::size_t>(m_bases[i / kBlock]) + m_shortEnds[i]);
        }
    }
    void reserve(std::size_t values, std::size_t bytes)
    {
        reserveEnds(values);
        if (bytes > m_text.capacity()) {
            m_text.reserve(bytes);
            adviseHugePages(m_text.data(), m_text.capacity());
        }
    }
    // False, adding nothing, when the buffer would outgrow kMaxBytes.
    bool push_back(std::string_view value)
    {
        if (value.size() > kMaxBytes - m_text.size())
            return false;
        m_text.append(value);
        return pushEnd(m_text.size());
    }
    // A reader that packs the value texts into a buffer of its own records where each ends
    // (false, adding nothing, beyond kMaxBytes) and hands the buffer over with adoptText once
    // it has read everything.
    bool pushEnd(std::size_t end)
    {
        if (end > kMaxBytes)
            return false;
        if (!m_wide) {
            if (m_count % kBlock == 0)
                m_bases.push_back(static_cast<std::uint32_t>(m_lastEnd));
            const std::size_t offset = end - m_bases.back();
            if (offset <= UINT8_MAX)
                m_shortEnds.push_back(static_cast<std::uint8_t>(offset));
            else
                widen();
        }
        if (m_wide)
            m_ends.push_back(static_cast<std::uint32_t>(end));
        m_lastEnd = end;
        ++m_count;
        return true;
    }
    void reserveEnds(std::size_t values)
    {
        m_reserved = values;
        if (m_wide) {
            m_ends.reserve(values);
            adviseHugePages(m_ends.data(), m_ends.capacity() * sizeof(std::uint32_t));
        } else {
            m_shortEnds.reserve(values);
            adviseHugePages(m_shortEnds.data(), m_shortEnds.capacity());
            m_bases.reserve(values / kBlock + 1);
        }
    }
    // The texts of the recorded ends: the first `length` bytes of text. A buffer mostly of
    // other text (blanks, comments, later sets) is given back rather than held.
    void adoptText(std::string&& text, std::size_t length)
    {
        text.resize(length);
        if (length < text.capacity() / 2)
            text.shrink_to_fit();
        m_text = std::move(text);
    }

private:
    static constexpr std::size_t kBlock = 16;

    // Four bytes a value from here on.
    void widen()
    {
        m_ends.reserve(std::max(m_reserved, m_count + 1));
        for (std::size_t i = 0; i < m_count; ++i)
            m_ends.push_back(m_bases[i / kBlock] + m_shortEnds[i]);
        m_wide = true;
        m_shortEnds = std::vector<std::uint8_t>();
        m_bases = std::vector<std::uint32_t>();
    }

    std::string m_text;
    std::size_t m_count = 0;
    std::size_t m_lastEnd = 0;
    std::size_t m_reserved = 0;
    bool m_wide = false;
    std::vector<std::uint8_t> m_shortEnds;
    std::vector<std::uint32_t> m_bases; // where each block of kBlock values begins
    std::vector<std::uint32_t> m_ends;  // when wide
};

struct CgatsSet {
    std::vector<TCgatsTag> keywords; // header lines in front of a second or later set
    std::vector<std::string> fields;
    CgatsValues values; // row-major, fields.size() per sample
    // Per value: read as a quoted text, which the writer quotes again whatever it looks like
    // ("007" stays a text). Empty while no value is marked.
    std::vector<bool> quoted;
    CgatsColumns columns;

    void markQuoted(std::size_t index)
    {
        if (quoted.size() <= index)
            quoted.resize(std::max(index + 1, values.size()), false);
        quoted[index] = true;
    }
    bool isQuoted(std::size_t index) const { return index < quoted.size() && quoted[index]; }

    int nrSamples() const { return fields.empty() ? 0 : static_cast<int>(values.size() / fields.size()); }
    std::string_view value(int sample, int field) const
    {
        return values[static_cast<std::size_t>(sample) * fields.size() + static_cast<std::size_t>(field)];
    }
};

// Parse limits: beyond these a file is refused rather than held.
constexpr std::size_t kMaxFields = 4096;
constexpr std::size_t kMaxSets = 256;
constexpr std::size_t kMaxKeywords = 65536;
constexpr std::size_t kMaxTextLength = 1 << 20;

// Column roles from the field names; spectral scale from SPECTRAL_NORM or the values.
void classifyColumns(CgatsSet& set, const char* spectralNorm);

// A field name of a spectral band ("SPEC_380", "nm380", "SPECTRAL_NM_380", ...): its
// wavelength, else a negative number.
double spectralWaveLength(std::string_view field);

// Standard CGATS keywords that need no KEYWORD declaration.
bool isStandardKeyword(std::string_view name);

// Number text: true when the whole text is a finite number ("C" locale).
bool parseNumber(std::string_view text, double& value);

} // namespace Nucleorin

struct TCgats::Data {
    std::vector<TCgatsTag> keywords;
    std::vector<Nucleorin::CgatsSet> sets;
    std::string lastField; // buffer for GetFieldName

    const TCgatsTag* find(const char* name) const;
    TCgatsTag* find(const char* name);
    void set(const char* name, const std::string& value);
    bool remove(const char* name);
};

namespace Nucleorin {

// Reads CGATS text into data; false with an error code and text.
bool readCgats(const char* text, std::size_t length, TCgats::Data& data, std::string& identifier,
               int& errorCode, std::string& errorText);
// The same for text the reader may overwrite: the value texts of the first data set are packed
// into its front in place and the buffer becomes that set's, so that a large file is not held
// twice while it is read.
bool readCgats(std::string&& text, TCgats::Data& data, std::string& identifier, int& errorCode,
               std::string& errorText);
// The CGATS text of data.
std::string writeCgats(const TCgats::Data& data, const std::string& identifier);

} // namespace Nucleorin

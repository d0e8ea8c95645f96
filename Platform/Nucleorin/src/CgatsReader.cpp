// The CGATS.17 reader: file identifier, header keywords (with KEYWORD declarations and
// comments), data formats and data sets. Every count is checked against the text before use.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <NumberText/NumberText.h>

#include "CgatsData.h"

#include <sys/mman.h>

namespace {

using Nucleorin::CgatsSet;

enum class Tok { Word, String, Newline, End, Error };

constexpr unsigned char kOrdinary = 0;
constexpr unsigned char kDelimiter = 1;
constexpr unsigned char kInvalid = 2;
// What each byte is to a bare word: part of it, its end (blank, line end, quote, comment), or
// a control character that no text may hold.
struct WordChars {
    unsigned char kinds[256];
    constexpr WordChars() : kinds()
    {
        for (int c = 0; c < 0x20; ++c)
            kinds[c] = kInvalid;
        kinds[0x7f] = kInvalid;
        for (const unsigned char c : {' ', '\t', '\r', '\n', '"', '#'})
            kinds[c] = kDelimiter;
    }
    unsigned char of(char c) const { return kinds[static_cast<unsigned char>(c)]; }
};
constexpr WordChars kWordChars{};

class Lexer {
public:
    Lexer(const char* text, std::size_t length) : m_p(text), m_end(text + length) {}

    // The next token; comments are skipped (their text is kept as the line's comment).
    Tok next(std::string_view& token)
    {
        for (;;) {
            while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r'))
                ++m_p;
            if (m_p >= m_end)
                return Tok::End;
            const char c = *m_p;
            if (c == '\n') {
                ++m_p;
                ++m_line;
                m_endedComment = m_comment;
                m_comment = std::string_view();
                return Tok::Newline;
            }
            if (c == '#') {
                const char* start = ++m_p;
                while (m_p < m_end && *m_p != '\n')
                    ++m_p;
                const char* stop = m_p;
                while (stop > start && (stop[-1] == '\r' || stop[-1] == ' ' || stop[-1] == '\t'))
                    --stop;
                // A carriage return is blank here too: the writer turns one into a space.
                while (start < stop && (*start == ' ' || *start == '\t' || *start == '\r'))
                    ++start;
                m_comment = std::string_view(start, static_cast<std::size_t>(stop - start));
                if (!checkText(m_comment))
                    return fail("invalid character in comment");
                continue;
            }
            if (c == '"' || c == '\'') {
                const char* start = ++m_p;
                while (m_p < m_end && *m_p != c && *m_p != '\n')
                    ++m_p;
                if (m_p >= m_end || *m_p != c)
                    return fail("unterminated string");
                token = std::string_view(start, static_cast<std::size_t>(m_p - start));
                ++m_p;
                if (token.size() > Nucleorin::kMaxTextLength || !checkText(token))
                    return fail("invalid string");
                return Tok::String;
            }
            // One pass finds the word's end and any character a text may not hold.
            const char* start = m_p;
            unsigned char kind = kOrdinary;
            while (m_p < m_end && (kind = kWordChars.of(*m_p)) == kOrdinary)
                ++m_p;
            if (m_p < m_end && kind == kInvalid)
                return fail("invalid character");
            token = std::string_view(start, static_cast<std::size_t>(m_p - start));
            if (token.size() > Nucleorin::kMaxTextLength)
                return fail("invalid character");
            return Tok::Word;
        }
    }

    int line() const { return m_line; }
    std::string_view comment() const { return m_comment; }
    // The comment of the line that the last Newline ended.
    std::string_view endedComment() const { return m_endedComment; }
    const std::string& error() const { return m_error; }
    std::size_t remaining() const { return static_cast<std::size_t>(m_end - m_p); }
    // Bytes up to the next occurrence of word, or to the end of the text.
    std::size_t distanceTo(std::string_view word) const
    {
        const std::size_t at = std::string_view(m_p, remaining()).find(word);
        return at == std::string_view::npos ? remaining() : at;
    }

private:

    static bool checkText(std::string_view t)
    {
        for (const char ch : t) {
            const unsigned char u = static_cast<unsigned char>(ch);
            if ((u < 0x20 && u != '\t' && u != '\r') || u == 0x7f)
                return false;
        }
        return true;
    }
    Tok fail(const char* what)
    {
        m_error = what;
        return Tok::Error;
    }

    const char* m_p;
    const char* m_end;
    int m_line = 1;
    std::string_view m_comment;
    std::string_view m_endedComment;
    std::string m_error;
};

class Reader {
public:
    Reader(const char* text, std::size_t length, TCgats::Data& data, std::string& identifier)
        : m_lex(text, length), m_data(data), m_identifier(identifier)
    {
    }
    // A reader of text it may overwrite: see readCgats.
    Reader(std::string& text, TCgats::Data& data, std::string& identifier)
        : m_lex(text.data(), text.size()), m_data(data), m_identifier(identifier), m_own(&text)
    {
    }

    bool run();
    int code() const { return m_code; }
    const std::string& text() const { return m_text; }

private:
    bool fail(int code, const std::string& what)
    {
        m_code = code;
        m_text = "line " + std::to_string(m_lex.line()) + ": " + what;
        return false;
    }
    bool lexFail() { return fail(kCgatsErrorSyntax, m_lex.error()); }
    // The rest of a line must be empty.
    bool endOfLine()
    {
        std::string_view t;
        const Tok k = m_lex.next(t);
        if (k == Tok::Newline || k == Tok::End)
            return true;
        if (k == Tok::Error)
            return lexFail();
        return fail(kCgatsErrorSyntax, "unexpected text '" + std::string(t) + "'");
    }
    bool readCount(long& value, const char* keyword);
    bool readFormat(CgatsSet& set);
    bool readData(CgatsSet& set, long declaredSets, long declaredFields);
    // A keyword line whose first token after the name may have been read already.
    bool keywordLine(std::string_view name);
    bool keywordLine(std::string_view name, Tok k, std::string_view t);

    Lexer m_lex;
    TCgats::Data& m_data;
    std::string& m_identifier;
    std::vector<TCgatsTag> m_pending;
    std::size_t m_keywordCount = 0;
    // The text being read when the reader may overwrite it: the first set's value texts are
    // packed into its front (everything there has been read and copied by then, and a value
    // is never longer than the bytes read up to its end), m_packed bytes of them.
    std::string* m_own = nullptr;
    bool m_packing = false;
    std::size_t m_packed = 0;
    int m_code = 0;
    std::string m_text;
};

bool Reader::readCount(long& value, const char* keyword)
{
    std::string_view t;
    const Tok k = m_lex.next(t);
    if (k == Tok::Error)
        return lexFail();
    if ((k != Tok::Word && k != Tok::String) || !NumberText::parseInt(t, value) || value < 0)
        return fail(kCgatsErrorSyntax, std::string(keyword) + " needs a count");
    return endOfLine();
}

bool Reader::readFormat(CgatsSet& set)
{
    set.fields.clear();
    std::string_view t;
    for (;;) {
        const Tok k = m_lex.next(t);
        if (k == Tok::Error)
            return lexFail();
        if (k == Tok::End)
            return fail(kCgatsErrorSyntax, "BEGIN_DATA_FORMAT without END_DATA_FORMAT");
        if (k == Tok::Newline)
            continue;
        if (k == Tok::Word && t == "END_DATA_FORMAT")
            return endOfLine();
        if (k == Tok::Word && (t == "BEGIN_DATA" || t == "BEGIN_DATA_FORMAT" || t == "END_DATA"))
            return fail(kCgatsErrorSyntax, "BEGIN_DATA_FORMAT without END_DATA_FORMAT");
        if (set.fields.size() >= Nucleorin::kMaxFields)
            return fail(kCgatsErrorLimit, "too many data fields");
        // A quoted name may hold anything the writer can quote again; an empty one or one with
        // a carriage return cannot name a column.
        if (t.empty() || t.find('\r') != std::string_view::npos)
            return fail(kCgatsErrorSyntax, "invalid data field name");
        set.fields.emplace_back(t);
    }
}

bool Reader::readData(CgatsSet& set, long declaredSets, long declaredFields)
{
    if (set.fields.empty())
        return fail(kCgatsErrorSyntax, "BEGIN_DATA without a data format");
    // Some writers count one field more than they list; the listed fields decide the rows.
    if (declaredFields >= 0 && static_cast<std::size_t>(declaredFields) < set.fields.size())
        return fail(kCgatsErrorSyntax, "NUMBER_OF_FIELDS " + std::to_string(declaredFields) + " but " +
                                           std::to_string(set.fields.size()) + " fields in the data format");
    const std::size_t fields = set.fields.size();
    // A value takes at least two bytes (itself and a separator), so the text bounds the count.
    if (declaredSets >= 0) {
        if (static_cast<std::size_t>(declaredSets) > m_lex.remaining() / 2 / fields + 1)
            return fail(kCgatsErrorLimit,
                        "NUMBER_OF_SETS " + std::to_string(declaredSets) + " exceeds the data");
        // The value texts take at most the bytes of the data block.
        if (m_packing)
            set.values.reserveEnds(static_cast<std::size_t>(declaredSets) * fields);
        else
            set.values.reserve(static_cast<std::size_t>(declaredSets) * fields, m_lex.distanceTo("END_DATA"));
    }
    std::string_view t;
    std::size_t column = 0;
    for (;;) {
        const Tok k = m_lex.next(t);
        if (k == Tok::Error)
            return lexFail();
        if (k == Tok::End)
            return fail(kCgatsErrorSyntax, "BEGIN_DATA without END_DATA");
        if (k == Tok::Newline) {
            if (column != 0 && column != fields)
                return fail(kCgatsErrorSyntax, "data line with " + std::to_string(column) + " values, " +
                                                   std::to_string(fields) + " expected");
            column = 0;
            continue;
        }
        if (k == Tok::Word && t == "END_DATA") {
            if (column != 0 && column != fields)
                return fail(kCgatsErrorSyntax, "incomplete data line before END_DATA");
            break;
        }
        if (k == Tok::Word && (t == "BEGIN_DATA" || t == "BEGIN_DATA_FORMAT" || t == "END_DATA_FORMAT"))
            return fail(kCgatsErrorSyntax, "BEGIN_DATA without END_DATA");
        if (column == fields)
            return fail(kCgatsErrorSyntax, "data line with more than " + std::to_string(fields) + " values");
        if (m_packing) {
            if (!set.values.pushEnd(m_packed + t.size()))
                return fail(kCgatsErrorLimit, "data set too large");
            std::memmove(m_own->data() + m_packed, t.data(), t.size());
            m_packed += t.size();
        } else if (!set.values.push_back(t)) {
            return fail(kCgatsErrorLimit, "data set too large");
        }
        if (k == Tok::String)
            set.markQuoted(set.values.size() - 1);
        ++column;
    }
    const std::size_t samples = set.values.size() / fields;
    if (declaredSets >= 0 && samples != static_cast<std::size_t>(declaredSets))
        return fail(kCgatsErrorSyntax, "NUMBER_OF_SETS " + std::to_string(declaredSets) + " but " +
                                           std::to_string(samples) + " data lines");
    return endOfLine();
}

bool Reader::keywordLine(std::string_view name)
{
    std::string_view t;
    const Tok k = m_lex.next(t);
    return keywordLine(name, k, t);
}

bool Reader::keywordLine(std::string_view name, Tok k, std::string_view t)
{
    if (k == Tok::Error)
        return lexFail();
    std::string value;
    if (k == Tok::Word || k == Tok::String) {
        value.assign(t);
        // Further bare words belong to the value (some writers leave numbers unquoted).
        for (;;) {
            k = m_lex.next(t);
            if (k == Tok::Error)
                return lexFail();
            if (k == Tok::Newline || k == Tok::End)
                break;
            value += ' ';
            value.append(t);
        }
    } else if (k != Tok::Newline && k != Tok::End) {
        return fail(kCgatsErrorSyntax, "bad keyword line");
    }
    if (name == "KEYWORD") {
        // A declaration only: the keyword itself is set by its own line.
        if (value.empty())
            return fail(kCgatsErrorSyntax, "KEYWORD without a name");
        return true;
    }
    if (++m_keywordCount > Nucleorin::kMaxKeywords)
        return fail(kCgatsErrorLimit, "too many keywords");
    // The line's comment: the line has ended when its newline was read.
    const std::string_view comment = k == Tok::Newline ? m_lex.endedComment() : m_lex.comment();
    const std::string key(name);
    if (m_data.sets.empty()) {
        m_data.set(key.c_str(), value);
        m_data.find(key.c_str())->text.assign(comment);
        return true;
    }
    // Header lines of a later set stay with that set.
    TCgatsTag tag;
    tag.name = key;
    tag.value = value;
    tag.text.assign(comment);
    tag.number = TCgats::GetKeywordNumber(key.c_str());
    for (TCgatsTag& pending : m_pending)
        if (pending.name == key) {
            pending = tag;
            return true;
        }
    m_pending.push_back(std::move(tag));
    return true;
}

bool Reader::run()
{
    std::string_view t;
    bool firstLine = true;
    long declaredSets = -1, declaredFields = -1;
    CgatsSet current;
    bool haveFormat = false;
    for (;;) {
        const Tok k = m_lex.next(t);
        if (k == Tok::Error)
            return lexFail();
        if (k == Tok::End)
            break;
        if (k == Tok::Newline)
            continue;
        if (k == Tok::String)
            return fail(kCgatsErrorSyntax, "a quoted text where a keyword is expected");
        const std::string_view word = t;
        if (firstLine) {
            firstLine = false;
            // The file identifier stands alone on the first line.
            std::string_view after;
            const Tok k2 = m_lex.next(after);
            if (k2 == Tok::Error)
                return lexFail();
            if ((k2 == Tok::Newline || k2 == Tok::End) &&
                TCgats::GetKeywordNumber(std::string(word).c_str()) < 0 &&
                !Nucleorin::isStandardKeyword(word) && word != "BEGIN_DATA_FORMAT" && word != "BEGIN_DATA" &&
                word != "END_DATA_FORMAT" && word != "END_DATA") {
                m_identifier.assign(word);
                continue;
            }
            // Not an identifier: handle the line as a keyword line with its first value.
            if (word == "BEGIN_DATA_FORMAT" || word == "BEGIN_DATA" || word == "NUMBER_OF_FIELDS" ||
                word == "NUMBER_OF_SETS")
                return fail(kCgatsErrorSyntax, "the file starts without an identifier line");
            // The ends of the data blocks are no keywords: as names the writer would give
            // them, they would end blocks that never began.
            if (word == "END_DATA_FORMAT" || word == "END_DATA")
                return fail(kCgatsErrorSyntax, std::string(word) + " without its beginning");
            if (!keywordLine(word, k2, after))
                return false;
            continue;
        }
        if (word == "NUMBER_OF_FIELDS") {
            if (!readCount(declaredFields, "NUMBER_OF_FIELDS"))
                return false;
            if (static_cast<std::size_t>(declaredFields) > Nucleorin::kMaxFields)
                return fail(kCgatsErrorLimit, "NUMBER_OF_FIELDS too large");
        } else if (word == "NUMBER_OF_SETS") {
            if (!readCount(declaredSets, "NUMBER_OF_SETS"))
                return false;
        } else if (word == "BEGIN_DATA_FORMAT") {
            if (!endOfLine() || !readFormat(current))
                return false;
            haveFormat = true;
        } else if (word == "BEGIN_DATA") {
            if (!haveFormat)
                return fail(kCgatsErrorSyntax, "BEGIN_DATA without a data format");
            m_packing = m_own && m_data.sets.empty();
            if (!endOfLine() || !readData(current, declaredSets, declaredFields))
                return false;
            m_packing = false;
            if (m_data.sets.size() >= Nucleorin::kMaxSets)
                return fail(kCgatsErrorLimit, "too many data sets");
            current.keywords = std::move(m_pending);
            m_pending.clear();
            m_data.sets.push_back(std::move(current));
            current = CgatsSet();
            haveFormat = false;
            declaredSets = declaredFields = -1;
        } else if (word == "END_DATA" || word == "END_DATA_FORMAT") {
            return fail(kCgatsErrorSyntax, std::string(word) + " without its beginning");
        } else {
            if (!keywordLine(word))
                return false;
        }
    }
    if (haveFormat)
        return fail(kCgatsErrorSyntax, "a data format without data");
    if (m_data.sets.empty())
        return fail(kCgatsErrorSyntax, "no data");
    // All text is read: the packed value texts become the first set's.
    if (m_own)
        m_data.sets.front().values.adoptText(std::move(*m_own), m_packed);
    // Header lines after the last set are kept where they can be found.
    for (TCgatsTag& pending : m_pending)
        if (!m_data.find(pending.name.c_str()))
            m_data.keywords.push_back(std::move(pending));
    const TCgatsTag* norm = m_data.find("SPECTRAL_NORM");
    for (CgatsSet& set : m_data.sets)
        Nucleorin::classifyColumns(set, norm ? norm->value.c_str() : nullptr);
    return true;
}

} // namespace

namespace Nucleorin {

void adviseHugePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(1) << 21;
    if (!data || bytes < kHuge)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    // Where the kernel has none to give, the buffer has small pages as before.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

bool readCgats(const char* text, std::size_t length, TCgats::Data& data, std::string& identifier,
               int& errorCode, std::string& errorText)
{
    data = TCgats::Data();
    identifier.clear();
    if (!text && length) {
        errorCode = kCgatsErrorArgument;
        errorText = "no text";
        return false;
    }
    Reader reader(text ? text : "", length, data, identifier);
    if (reader.run()) {
        errorCode = 0;
        errorText.clear();
        return true;
    }
    errorCode = reader.code();
    errorText = reader.text();
    data = TCgats::Data();
    identifier.clear();
    return false;
}

bool readCgats(std::string&& text, TCgats::Data& data, std::string& identifier, int& errorCode,
               std::string& errorText)
{
    data = TCgats::Data();
    identifier.clear();
    std::string own = std::move(text);
    Reader reader(own, data, identifier);
    if (reader.run()) {
        errorCode = 0;
        errorText.clear();
        return true;
    }
    errorCode = reader.code();
    errorText = reader.text();
    data = TCgats::Data();
    identifier.clear();
    return false;
}

} // namespace Nucleorin

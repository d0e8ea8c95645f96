// Reading the bracketed text form. Every value is followed by its record's end marker; reading
// a value consumes up to and including it, and so does skipping a field, nested records
// included (a token never holds the '@' that begins a marker).
#include "ReaderWriterStream.h"

#include <cmath>
#include <cstring>

namespace Kastrel {

namespace {

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

TReaderStream::TReaderStream(const char* fileName)
{
    if (fileName)
        m_stream = std::make_unique<fdifstream>(fileName, kFdBinary);
    if (!m_stream || !m_stream->good())
        m_error = 1;
}

bool TReaderStream::usable() const
{
    return !m_error && m_stream;
}

bool TReaderStream::IsBad()
{
    return !m_stream || !m_stream->good();
}

int TReaderStream::OpenBracket(const char* marker)
{
    if (!usable() || !marker || !OpenBracketOn(*m_stream))
        return 0;
    if (TReaderWriterStream::OpenBracket(marker) != 0)
        return 0;
    *m_stream >> ::OpenBracket;
    return 1;
}

int TReaderStream::CloseBracket()
{
    if (!usable())
        return 0;
    // On a failed stream the test is skipped: every open record closes and the reading loop
    // that asks ends, with IsBad telling why.
    if (m_stream->good() && !CloseBracketOn(*m_stream))
        return 0;
    if (TReaderWriterStream::CloseBracket() != 0)
        return 0;
    if (m_stream->good())
        *m_stream >> ::CloseBracket;
    return 1;
}

int TReaderStream::ReadName(char* buffer)
{
    if (!usable() || !buffer)
        return -1;
    buffer[0] = '\0';
    std::istream& in = *m_stream;
    while (in.good() && isSpace(in.peek()))
        in.get();
    std::size_t length = 0;
    while (in.good()) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || isSpace(c))
            break;
        if (length == kMaxNameLength) {
            // Longer than any name this system writes: the archive cannot be read on.
            buffer[0] = '\0';
            in.setstate(std::ios_base::failbit);
            return -1;
        }
        buffer[length++] = static_cast<char>(in.get());
    }
    buffer[length] = '\0';
    if (length == 0) {
        in.setstate(std::ios_base::failbit);
        return -1;
    }
    return 0;
}

int TReaderStream::skipToMarker()
{
    const char* marker = CurrentMarker();
    if (!marker) {
        m_stream->setstate(std::ios_base::failbit);
        return -1;
    }
    if (!m_stream->good())
        return -1;
    if (ReadUpTo(*m_stream, nullptr, 0, marker, nullptr) == 0)
        return 0;
    m_stream->setstate(std::ios_base::failbit);
    return -1;
}

int TReaderStream::ReadString(std::string& value, bool decode)
{
    if (!usable())
        return -1;
    m_stream->get(); // the space after the name
    std::string text;
    if (::ReadString(text, *m_stream) != 0 || skipToMarker() != 0)
        return -1;
    value = decode ? DecodeIllegalCharacters(text) : text;
    return 0;
}

int TReaderStream::ReadInt(int* value)
{
    if (!usable() || !value)
        return -1;
    m_stream->get();
    int v = 0;
    if (::ReadInt(&v, *m_stream) != 0 || skipToMarker() != 0)
        return -1;
    *value = v;
    return 0;
}

int TReaderStream::ReadDouble(double* value)
{
    if (!usable() || !value)
        return 1;
    m_stream->get();
    double v = 0;
    if (::ReadDouble(&v, *m_stream) != 0)
        return 1;
    if (!std::isfinite(v)) {
        m_stream->setstate(std::ios_base::failbit);
        return 1;
    }
    if (skipToMarker() != 0)
        return 1;
    *value = v;
    return 0;
}

int TReaderStream::ReadDate(std::tm* date)
{
    if (!usable() || !date)
        return -1;
    m_stream->get();
    int v[9];
    for (int& field : v) {
        if (::ReadInt(&field, *m_stream) != 0)
            return -1;
    }
    if (skipToMarker() != 0)
        return -1;
    setDateFields(date, v);
    return 0;
}

int TReaderStream::SkipField()
{
    if (!usable())
        return -1;
    return skipToMarker();
}

int TReaderStream::ReadRaw(std::string& text)
{
    text.clear();
    if (!usable())
        return -1;
    const char* marker = CurrentMarker();
    if (!marker || !m_stream->good())
        return -1;
    if (ReadUpTo(*m_stream, text, marker) != 0) {
        m_stream->setstate(std::ios_base::failbit);
        return -1;
    }
    return 0;
}

} // namespace Kastrel

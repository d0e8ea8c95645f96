// Writing the bracketed text form. The text is gathered in memory and saved whole by Finish.
#include "ReaderWriterStream.h"

#include "TargetFile.h"

#include <cmath>

namespace Kastrel {

TWriterStream::TWriterStream(const char* fileName)
{
    if (fileName)
        m_fileName = fileName;
    if (!CanMakeFile(m_fileName))
        m_error = 1;
}

bool TWriterStream::usable() const
{
    return !m_error && !m_finished && m_text.good();
}

bool TWriterStream::IsBad()
{
    return !usable();
}

int TWriterStream::endField()
{
    const char* marker = CurrentMarker();
    if (!marker)
        return -1;
    m_text << ' ' << marker << ' ';
    return m_text.good() ? 0 : -1;
}

int TWriterStream::OpenBracket(const char* marker)
{
    if (!usable() || TReaderWriterStream::OpenBracket(marker) != 0)
        return -1;
    m_text << ::OpenBracket;
    return m_text.good() ? 0 : -1;
}

int TWriterStream::CloseBracket()
{
    if (!usable() || TReaderWriterStream::CloseBracket() != 0)
        return -1;
    m_text << ::CloseBracket;
    return m_text.good() ? 0 : -1;
}

int TWriterStream::BeginGroup(const char* name)
{
    if (!usable() || !name || !*name || !CurrentMarker())
        return -1;
    m_text << name << ' ';
    return m_text.good() ? 0 : -1;
}

int TWriterStream::EndGroup()
{
    if (!usable())
        return -1;
    return endField();
}

int TWriterStream::WriteString(const char* name, const std::string& value, bool encode, const char*)
{
    if (!usable() || !name || !*name || !CurrentMarker())
        return -1;
    m_text << name << ' ';
    if (::WriteString(encode ? EncodeIllegalCharacters(value) : value, m_text) != 0)
        return -1;
    return endField();
}

int TWriterStream::WriteInt(const char* name, int value, const char*)
{
    if (!usable() || !name || !*name || !CurrentMarker())
        return -1;
    m_text << name << ' ';
    if (::WriteInt(value, m_text) != 0)
        return -1;
    return endField();
}

int TWriterStream::WriteDouble(const char* name, double value, const char*)
{
    if (!usable() || !name || !*name || !CurrentMarker() || !std::isfinite(value))
        return -1;
    m_text << name << ' ';
    if (::WriteDouble(value, m_text) != 0)
        return -1;
    return endField();
}

int TWriterStream::WriteDate(const char* name, const std::tm* date)
{
    if (!usable() || !name || !*name || !date || !CurrentMarker())
        return -1;
    m_text << name;
    for (int v : {date->tm_sec, date->tm_min, date->tm_hour, date->tm_mday, date->tm_mon, date->tm_year,
                  date->tm_wday, date->tm_yday, date->tm_isdst}) {
        m_text << ' ';
        if (::WriteInt(v, m_text) != 0)
            return -1;
    }
    return endField();
}

int TWriterStream::CopyField(const char* name, TReader* reader)
{
    if (!usable() || !name || !*name || !reader || !reader->IsStream())
        return -1;
    auto* source = dynamic_cast<TReaderStream*>(reader);
    if (!source)
        return -1;
    std::string raw;
    if (source->ReadRaw(raw) != 0)
        return -1;
    m_text << name;
    m_text.write(raw.data(), static_cast<std::streamsize>(raw.size()));
    m_text << ' ';
    return m_text.good() ? 0 : -1;
}

int TWriterStream::Finish()
{
    if (!usable())
        return -1;
    m_finished = true;
    return SaveFile(m_fileName, m_text.str());
}

} // namespace Kastrel

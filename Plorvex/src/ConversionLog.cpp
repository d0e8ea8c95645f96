// The converter's failure lines go to the process error log's error stream.
#include "ConversionLog.h"

#include <Scribbon/ErrorLogger.h>

namespace Plorvex {

void ConversionTrace::startRun(const std::string& target)
{
    m_stage = Idle;
    m_target = target;
    m_file.clear();
    m_line = -1;
    m_cause.clear();
}

void ConversionTrace::readingHeader(const std::string& file)
{
    m_stage = Header;
    m_file = file;
    m_line = -1;
}

void ConversionTrace::readingLines(const std::string& file)
{
    m_stage = Lines;
    m_file = file;
    m_line = -1;
}

void ConversionTrace::writing()
{
    m_stage = Writing;
    m_file.clear();
    m_line = -1;
}

void ConversionTrace::logFailure(const std::string& message) const noexcept
{
    try {
        write(message);
    } catch (...) {
        // Without memory for the line the caller's exception still reports the failure.
    }
}

void ConversionTrace::write(const std::string& message) const
{
    std::string where;
    switch (m_stage) {
    case Header:
        where = "reading the header of " + m_file;
        break;
    case Lines:
        where = m_line < 0 ? "opening " + m_file : "at line " + std::to_string(m_line) + " of " + m_file;
        break;
    case Writing:
        where = "writing " + m_target;
        break;
    case Idle:
        break;
    }
    std::string line = "CIP3 conversion to " + m_target + " failed";
    if (!where.empty())
        line += " " + where;
    line += ": " + message;
    if (!m_cause.empty() && m_cause != message)
        line += " (" + m_cause + ")";
    Scribbon::LineStream stream = Scribbon::ErrorLogger::instance()->errorStream();
    stream << line << '\n';
}

} // namespace Plorvex

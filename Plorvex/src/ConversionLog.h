// The converter's log: why a run failed, with the file and line it was at, as one error line of
// the process error log. The caller's exception keeps its own message.
#pragma once

#include <string>

namespace Plorvex {

// Where a run is: the TIFF file being read (empty when none), the line of it being read and
// handed on, the target being written, and the cause the TIFF reader reported first.
class ConversionTrace {
public:
    void startRun(const std::string& target);
    void readingHeader(const std::string& file);
    void readingLines(const std::string& file);
    void atLine(unsigned line) { m_line = static_cast<long long>(line); }
    void writing();
    // The reader's report behind the converter's own message ("" when it reported nothing).
    std::string& readerCause() { return m_cause; }
    // Writes the line for a run that failed with message; never throws.
    void logFailure(const std::string& message) const noexcept;

private:
    void write(const std::string& message) const;
    enum Stage { Idle, Header, Lines, Writing };
    Stage m_stage = Idle;
    std::string m_target;
    std::string m_file;
    long long m_line = -1;
    std::string m_cause;
};

} // namespace Plorvex

// Session logs: every open instance of a flat-interface library appends its operations and
// errors as time-stamped lines to a log file, framed by an "Opened session." and a
// "Closed session." line. One TSessionLog object per library holds its process-wide table.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace SessionLog {

// What differs between the libraries that use the design.
struct TSessionLogConfig {
    // Environment switch giving the debug level ("DEVICEMANAGER_DEBUG", "QNB_DEBUG").
    const char* debugSwitch = "";
    // Console prefix: "<prefix> - LOG - " and "<prefix> - ERROR - ".
    const char* consolePrefix = "";
    // Error lines are echoed on standard output at every debug level.
    bool errorsAlwaysEchoed = false;
    // Reads a switch's value (empty when unset); null reads the environment.
    std::string (*readSwitch)(const char* name) = nullptr;
};

// "HH:MM:SS" or, with the date, "HH:MM:SS on DD-MM-YYYY", local time.
std::string TimeStamp(bool withDate);

// Formats a printf-style message of any length.
std::string FormatMessage(const char* format, va_list args);

class TSessionLog {
public:
    explicit TSessionLog(const TSessionLogConfig& config);
    ~TSessionLog();
    TSessionLog(const TSessionLog&) = delete;
    TSessionLog& operator=(const TSessionLog&) = delete;

    // Opens the log file at path for appending and writes the opening line; returns the
    // new session key (0 when no open session uses it, else a free positive key) or -1.
    int OpenSession(const std::string& path);
    // Writes the closing line and closes the file; an unknown key does nothing.
    void CloseSession(int key);
    bool IsOpen(int key) const;
    std::size_t OpenCount() const { return m_sessions.size(); }

    // Writes a line under the session of key (-1 or an unknown key reaches no file).
    // level: the line is written only when the debug level is at least level (0 always).
    // category: written before the message with " - " when not empty.
    void LogLine(int key, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void ErrorLine(int key, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LogLineV(int key, int level, const char* category, const char* format, va_list args);
    void ErrorLineV(int key, const char* category, const char* format, va_list args);

    // The debug level, read once from the switch (empty or negative gives 0).
    int DebugLevel();
    // Forgets the debug level so that it is read again (tests).
    void ResetDebugLevel() { m_debugLevel = -1; }

private:
    void WriteLine(int key, bool error, const char* category, const std::string& message);

    TSessionLogConfig m_config;
    std::map<int, std::FILE*> m_sessions;
    int m_debugLevel = -1;
};

}  // namespace SessionLog

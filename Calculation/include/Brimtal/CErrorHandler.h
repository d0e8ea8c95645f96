// The calculation library's event record: one pending event with its text, arguments and log file.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

class CErrorHandler_i;

// Every operation of the library records its failure or warning here and returns the event's
// number: 0 when all went well, negative for errors, positive for warnings. An event that is set
// while another one is pending is appended to it, so the first cause is never lost.
class BRIMTAL_EXPORT CErrorHandler {
public:
    enum eEventType { eInfo = 0, eWarning = 1, eError = 2 };

    // "Info", "Warning", "Error", then a null entry.
    static const char* const kEventTypes[4];
    static const int kUnknownErrorNumber = -1;
    static const int kUnknownWarningNumber = 1;
    // Lowest detail level at which appended lines are kept even without the flag.
    static const int kAppendEventsDetail = 1;

    // Detail level: below 2 the text is the message alone, from 2 it names type, function and
    // number, from 3 every text is also printed to standard output.
    explicit CErrorHandler(int detailLevel = 0);
    CErrorHandler(const CErrorHandler& other);
    CErrorHandler& operator=(const CErrorHandler& other);
    ~CErrorHandler();

    // The pending event's text; valid until the next change of the handler.
    const char* GetEventString() const;
    const std::vector<std::string>& GetEventArguments() const;
    bool hasEvent() const;
    bool hasWarning() const;
    bool hasError() const;
    int GetEventNr() const;
    eEventType GetEventType() const;
    int GetDetailLevel() const;
    bool IsLoggingOn() const;
    // The full path of the log file; empty until SetLogFile names one.
    const std::string& GetLogFile() const;

    int SetEvent(const char* function, int number, eEventType type, const char* message);
    int SetFormattedEvent(const char* function, int number, eEventType type, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    int AppendEvent(const char* function, int number, eEventType type, bool flag, const char* message);
    int AppendFormattedEvent(const char* function, int number, eEventType type, bool flag, const char* format,
                             ...) __attribute__((format(printf, 6, 7)));
    // One argument string per letter of types: 'c' and 'i' an int, 'f' a double, 's' a text;
    // other letters add an empty string. Returns the number of letters handled.
    int AppendEventArguments(const char* types, ...);
    // Empties the event and returns the detail level to 0; logging and the log file stay.
    void ClearEvent();

    void SetDetailLevel(int level);
    void SetLogging(bool on);
    // Names the log file "<folder>/<local time stamp><name>.log", switches logging on and notes
    // "Logging to file <folder>/<name>" as the file's first entry; a null name notes "Logging
    // switched off " in the file that ends and switches logging off.
    void SetLogFile(const char* folder, const char* name);
    // 0 when written, 1 when logging is off, 2 when the file cannot be opened.
    int AppendToLogfile(const char* text, bool newEvent);

    // printf-style formatting in the "C" locale, without a length limit.
    static int Format(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static int AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static int vFormat(std::string& text, const char* format, va_list args);
    // Removes trailing characters of set; the new length, or -1 when nothing is left.
    static int TrimRight(std::string& text, const char* set);

protected:
    void Copy(const CErrorHandler& other);

private:
    CErrorHandler_i* m_record;
};

} // namespace CorvaneCalculator

// CQN_ErrorHandler: the error, warning and information channel of the screening libraries.
//
// A failing operation records one error (a code and a printf-style message under its qualified
// name) and returns the code; each caller on the way up appends one context line. Settings that a
// handler does not set itself (levels, warning treatment, logging, log file) come from its parent.
// Messages are formatted in the "C" locale and cut to 4095 characters. Never throws.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <string>

class CQN_ErrorHandler_Priv;
struct CQN_ErrorHandlerLines;

class DOTTAVEL_EXPORT CQN_ErrorHandler {
public:
    // With a parent every setting is inherited (-1); without one: debug 0, error and warning
    // detail 0, warning treatment 3 (warnings stay warnings), logging off.
    explicit CQN_ErrorHandler(const char* moduleName = nullptr, const CQN_ErrorHandler* parent = nullptr);
    virtual ~CQN_ErrorHandler();
    CQN_ErrorHandler(const CQN_ErrorHandler&) = delete;
    CQN_ErrorHandler& operator=(const CQN_ErrorHandler&) = delete;

    // The constructor's initialisation again; a null module name keeps the current one.
    void InitErrorHandler(const char* moduleName, const CQN_ErrorHandler* parent);

    // Settings; each returns the previous own value (-1 = inherited).
    int SetDebugLevel(int level, int treatment); // debug and both detail levels, treatment
    int SetDebugLevel(int debug, int errorDetail, int warningDetail, int treatment);
    int SetErrorMessageDetail(int level);
    int SetWarningMessageDetail(int level);
    int SetWarningTreatment(int treatment);
    int SetLogging(int on);

    // Resolved through the parent chain.
    int GetDebugLevel() const;
    int GetErrorDetailLevel() const;
    int GetWarningDetailLevel() const;
    int GetWarningTreatment() const;
    bool HandleWarningAsError() const;
    bool IsLoggingOn() const;

    // Errors. A recorded code 0 becomes 1000.
    int SetError(const char* function, int code, const char* format, ...) __attribute__((format(printf, 4, 5)));
    int AppendError(const char* function, int code, const char* text, bool force = false);
    // Takes over (and clears) the error of source, adding a "from instance" line.
    int SetError(const char* function, CQN_ErrorHandler& source, int unused);
    int Error2Warning(const char* function, int code, const char* text, bool force = false);
    std::string GetErrorBuffer(bool clear = false);
    void DumpErrorBufferToConsole(bool clear = false);
    void ClearErrors();
    bool InError() const;
    int GetErrorNr() const;

    // Warnings. A recorded code 0 becomes 2000; with a warning treatment other than 3 they are
    // recorded as errors.
    int SetWarning(const char* function, int code, const char* format, ...) __attribute__((format(printf, 4, 5)));
    int AppendWarning(const char* function, int code, const char* text, bool force = false);
    int SetWarning(const char* function, CQN_ErrorHandler& source, int unused);
    std::string GetWarningBuffer(bool clear = false);
    void DumpWarningBufferToConsole(bool clear = false);
    void ClearWarnings();
    bool InWarning() const;
    int GetWarningNr() const;

    // Prints "I_<module>\t" ("(DBG) " too above level 0) and the message on standard output when
    // level is at most the debug level; from debug level 2 also into the log file.
    void ShowInfo(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // Own log file name "<folder>/<YYYYmmdd-HHMMSS->baseName.log" (without folder when it is null
    // or empty); does not switch logging on.
    void CreateLogname(const char* folder, const char* baseName);
    // The own log file name, else the nearest ancestor's; null when none.
    const char* GetLogfileName() const;
    // 0 written, 1 logging is off, 2 no log file name or the file cannot be opened.
    int AppendToLogfile(const char* text, bool separator) const;

private:
    friend struct CQN_ErrorHandlerLines;
    CQN_ErrorHandler_Priv* m_priv;
};

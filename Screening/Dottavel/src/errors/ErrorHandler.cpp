// CQN_ErrorHandler: recording errors and warnings with their context lines, information lines,
// the log file.
#include "ErrorHandler_Priv.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kKeepWarnings = 3;

const char* text(const char* s)
{
    return s != nullptr ? s : "";
}

// All trailing newlines removed, then exactly one.
std::string withOneNewline(std::string line)
{
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    line.push_back('\n');
    return line;
}

void printOut(const std::string& s)
{
    std::fputs(s.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

// A helper of the class with access to the record: the literal forms the public calls share.
struct CQN_ErrorHandlerLines {
    static int recordError(CQN_ErrorHandler& h, const char* function, int code, const char* message)
    {
        CQN_ErrorHandler_Priv& p = *h.m_priv;
        const std::string line = h.GetErrorDetailLevel() < 1
                                     ? NumberText::format("ERROR: %s", message)
                                     : NumberText::format("ERROR (%s [%d]): %s", text(function), code, message);
        p.errorBuffer = withOneNewline(line);
        if (h.GetErrorDetailLevel() >= 3)
            printOut(p.errorBuffer);
        p.errorNr = code != 0 ? code : 1000;
        h.AppendToLogfile(p.errorBuffer.c_str(), true);
        return p.errorNr;
    }

    static int recordWarning(CQN_ErrorHandler& h, const char* function, int code, const char* message)
    {
        CQN_ErrorHandler_Priv& p = *h.m_priv;
        if (h.GetWarningTreatment() != kKeepWarnings)
            return recordError(h, function, code, message);
        const std::string line = h.GetWarningDetailLevel() < 1
                                     ? NumberText::format("WARNING: %s", message)
                                     : NumberText::format("WARNING (%s [%d]): %s", text(function), code, message);
        p.warningBuffer = withOneNewline(line);
        showInfo(h, 0, p.warningBuffer.c_str());
        p.warningNr = code != 0 ? code : 2000;
        h.AppendToLogfile(p.warningBuffer.c_str(), true);
        return p.warningNr;
    }

    // ShowInfo of a text taken literally.
    static void showInfo(const CQN_ErrorHandler& h, int level, const char* message)
    {
        const int debug = h.GetDebugLevel();
        if (level > debug)
            return;
        printOut(NumberText::format("I_%s\t%s%s", h.m_priv->moduleName.c_str(), level > 0 ? "(DBG) " : "", message));
        if (debug >= 2)
            h.AppendToLogfile(message, false);
    }

    static const char* format(const CQN_ErrorHandler& h, const char* fmt, va_list args)
    {
        char* buffer = h.m_priv->message;
        if (NumberText::vsnprintf(buffer, CQN_ErrorHandler_Priv::kMessageSize, text(fmt), args) < 0)
            buffer[0] = '\0';
        return buffer;
    }
};

CQN_ErrorHandler::CQN_ErrorHandler(const char* moduleName, const CQN_ErrorHandler* parent)
    : m_priv(new CQN_ErrorHandler_Priv)
{
    InitErrorHandler(moduleName, parent);
}

CQN_ErrorHandler::~CQN_ErrorHandler()
{
    delete m_priv;
}

void CQN_ErrorHandler::InitErrorHandler(const char* moduleName, const CQN_ErrorHandler* parent)
{
    CQN_ErrorHandler_Priv& p = *m_priv;
    p.parent = parent;
    p.errorNr = 0;
    p.errorBuffer.clear();
    p.warningNr = 0;
    p.warningBuffer.clear();
    p.logFileName.clear();
    p.message[0] = '\0';
    if (moduleName != nullptr)
        p.moduleName = moduleName;
    const bool inherit = parent != nullptr;
    p.debugLevel = inherit ? -1 : 0;
    p.errorDetail = inherit ? -1 : 0;
    p.warningDetail = inherit ? -1 : 0;
    p.warningTreatment = inherit ? -1 : kKeepWarnings;
    p.logging = inherit ? -1 : 0;
}

namespace {

int exchange(int& field, int value)
{
    const int previous = field;
    field = value;
    return previous;
}

} // namespace

int CQN_ErrorHandler::SetDebugLevel(int level, int treatment)
{
    return SetDebugLevel(level, level, level, treatment);
}

int CQN_ErrorHandler::SetDebugLevel(int debug, int errorDetail, int warningDetail, int treatment)
{
    m_priv->errorDetail = errorDetail;
    m_priv->warningDetail = warningDetail;
    m_priv->warningTreatment = treatment;
    return exchange(m_priv->debugLevel, debug);
}

int CQN_ErrorHandler::SetErrorMessageDetail(int level)
{
    return exchange(m_priv->errorDetail, level);
}

int CQN_ErrorHandler::SetWarningMessageDetail(int level)
{
    return exchange(m_priv->warningDetail, level);
}

int CQN_ErrorHandler::SetWarningTreatment(int treatment)
{
    return exchange(m_priv->warningTreatment, treatment);
}

int CQN_ErrorHandler::SetLogging(int on)
{
    return exchange(m_priv->logging, on);
}

// Each getter asks up the chain until a handler has the setting.
#define RESOLVED(field, fallback)                                                                  \
    for (const CQN_ErrorHandler* h = this; h != nullptr; h = h->m_priv->parent)                    \
        if (h->m_priv->field >= 0)                                                                 \
            return h->m_priv->field;                                                               \
    return fallback

int CQN_ErrorHandler::GetDebugLevel() const
{
    RESOLVED(debugLevel, 0);
}

int CQN_ErrorHandler::GetErrorDetailLevel() const
{
    RESOLVED(errorDetail, 0);
}

int CQN_ErrorHandler::GetWarningDetailLevel() const
{
    RESOLVED(warningDetail, 0);
}

int CQN_ErrorHandler::GetWarningTreatment() const
{
    RESOLVED(warningTreatment, kKeepWarnings);
}

#undef RESOLVED

bool CQN_ErrorHandler::HandleWarningAsError() const
{
    return GetWarningTreatment() != kKeepWarnings;
}

bool CQN_ErrorHandler::IsLoggingOn() const
{
    for (const CQN_ErrorHandler* h = this; h != nullptr; h = h->m_priv->parent)
        if (h->m_priv->logging >= 0)
            return h->m_priv->logging == 1;
    return false;
}

int CQN_ErrorHandler::SetError(const char* function, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* message = CQN_ErrorHandlerLines::format(*this, format, args);
    va_end(args);
    return CQN_ErrorHandlerLines::recordError(*this, function, code, message);
}

int CQN_ErrorHandler::AppendError(const char* function, int code, const char* line, bool force)
{
    CQN_ErrorHandler_Priv& p = *m_priv;
    if (p.errorNr == 0)
        return CQN_ErrorHandlerLines::recordError(*this, function, code, text(line));
    if (code != 0)
        p.errorNr = code;
    const int detail = GetErrorDetailLevel();
    if (!force && detail < 1)
        return p.errorNr;
    const std::string appended = withOneNewline(
        detail >= 1 ? NumberText::format("ERROR-APPEND (%s): %s", text(function), text(line))
                    : NumberText::format("ERROR-APPEND: %s", text(line)));
    if (detail >= 3)
        printOut(appended);
    AppendToLogfile(appended.c_str(), false);
    p.errorBuffer += appended;
    return p.errorNr;
}

int CQN_ErrorHandler::SetError(const char* function, CQN_ErrorHandler& source, int)
{
    if (!source.InError())
        return 0;
    const int number = source.m_priv->errorNr;
    const std::string buffer = source.m_priv->errorBuffer;
    source.ClearErrors();
    m_priv->errorNr = number;
    m_priv->errorBuffer = buffer;
    AppendError(function, 0, "from instance", false);
    return m_priv->errorNr;
}

int CQN_ErrorHandler::Error2Warning(const char* function, int code, const char* line, bool force)
{
    CQN_ErrorHandler_Priv& p = *m_priv;
    if (p.errorNr != 0 && GetWarningTreatment() == kKeepWarnings) {
        std::string warning = p.errorBuffer;
        const std::string prefix = "ERROR:";
        for (std::size_t at = warning.find(prefix); at != std::string::npos; at = warning.find(prefix, at))
            warning.erase(at, prefix.size());
        p.warningBuffer = warning;
        p.warningNr = p.errorNr;
        ClearErrors();
    }
    return AppendWarning(function, code, line, force);
}

std::string CQN_ErrorHandler::GetErrorBuffer(bool clear)
{
    std::string copy = m_priv->errorBuffer;
    if (clear)
        ClearErrors();
    return copy;
}

void CQN_ErrorHandler::DumpErrorBufferToConsole(bool clear)
{
    if (InError())
        printOut(m_priv->errorBuffer);
    if (clear)
        ClearErrors();
}

void CQN_ErrorHandler::ClearErrors()
{
    m_priv->errorNr = 0;
    m_priv->errorBuffer.clear();
}

bool CQN_ErrorHandler::InError() const
{
    return m_priv->errorNr != 0;
}

int CQN_ErrorHandler::GetErrorNr() const
{
    return m_priv->errorNr;
}

int CQN_ErrorHandler::SetWarning(const char* function, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* message = CQN_ErrorHandlerLines::format(*this, format, args);
    va_end(args);
    return CQN_ErrorHandlerLines::recordWarning(*this, function, code, message);
}

int CQN_ErrorHandler::AppendWarning(const char* function, int code, const char* line, bool force)
{
    CQN_ErrorHandler_Priv& p = *m_priv;
    if (GetWarningTreatment() != kKeepWarnings)
        return AppendError(function, code, line, false);
    if (p.warningNr == 0)
        return CQN_ErrorHandlerLines::recordWarning(*this, function, code, text(line));
    if (code != 0)
        p.warningNr = code;
    // The handler's own level: an inherited one (-1) counts as below 1.
    const int own = p.warningDetail;
    if (!force && own < 1)
        return p.warningNr;
    const std::string appended = withOneNewline(
        own < 1 ? NumberText::format("WARNING-APPEND: %s", text(line))
                : NumberText::format("WARNING-APPEND (%s): %s", text(function), text(line)));
    CQN_ErrorHandlerLines::showInfo(*this, 1, appended.c_str());
    AppendToLogfile(appended.c_str(), false);
    p.warningBuffer += appended;
    return p.warningNr;
}

int CQN_ErrorHandler::SetWarning(const char* function, CQN_ErrorHandler& source, int)
{
    if (!source.InWarning())
        return 0;
    const int number = source.m_priv->warningNr;
    const std::string buffer = source.m_priv->warningBuffer;
    source.ClearWarnings();
    if (GetWarningTreatment() != kKeepWarnings) {
        m_priv->errorNr = number;
        m_priv->errorBuffer = buffer;
        return AppendError(function, 0, "from instance", false);
    }
    m_priv->warningNr = number;
    m_priv->warningBuffer = buffer;
    AppendWarning(function, 0, "from instance", false);
    return m_priv->warningNr;
}

std::string CQN_ErrorHandler::GetWarningBuffer(bool clear)
{
    std::string copy = m_priv->warningBuffer;
    if (clear)
        ClearWarnings();
    return copy;
}

void CQN_ErrorHandler::DumpWarningBufferToConsole(bool clear)
{
    if (InWarning())
        printOut(m_priv->warningBuffer);
    if (clear)
        ClearWarnings();
}

void CQN_ErrorHandler::ClearWarnings()
{
    m_priv->warningNr = 0;
    m_priv->warningBuffer.clear();
}

bool CQN_ErrorHandler::InWarning() const
{
    return m_priv->warningNr != 0;
}

int CQN_ErrorHandler::GetWarningNr() const
{
    return m_priv->warningNr;
}

void CQN_ErrorHandler::ShowInfo(int level, const char* format, ...) const
{
    if (level > GetDebugLevel())
        return;
    va_list args;
    va_start(args, format);
    const char* message = CQN_ErrorHandlerLines::format(*this, format, args);
    va_end(args);
    CQN_ErrorHandlerLines::showInfo(*this, level, message);
}

void CQN_ErrorHandler::CreateLogname(const char* folder, const char* baseName)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S-", &local);
    std::string name = stamp + std::string(text(baseName)) + ".log";
    if (folder != nullptr && *folder != '\0')
        name = std::string(folder) + "/" + name;
    m_priv->logFileName = name;
}

const char* CQN_ErrorHandler::GetLogfileName() const
{
    for (const CQN_ErrorHandler* h = this; h != nullptr; h = h->m_priv->parent)
        if (!h->m_priv->logFileName.empty())
            return h->m_priv->logFileName.c_str();
    return nullptr;
}

int CQN_ErrorHandler::AppendToLogfile(const char* line, bool separator) const
{
    if (!IsLoggingOn())
        return 1;
    const char* name = GetLogfileName();
    if (name == nullptr)
        return 2;
    // Opened and closed for every line, so that several handlers and processes share one file.
    FILE* file = fopen_regular_write_utf8(name, "ab");
    if (file == nullptr)
        return 2;
    std::string body = text(line);
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    if (separator)
        std::fputc('\n', file);
    std::fputs(body.c_str(), file);
    std::fputc('\n', file);
    return std::fclose(file) == 0 ? 0 : 2;
}

#include "Session.h"

#include "FileFunctions.h"

#include <Cadrillo/Cadrillo.h>
#include <SessionLog/SessionLog.h>

#include <cstdarg>

namespace Quentic {

namespace {

std::string ReadSwitch(const char* name)
{
    char buffer[CDL_NAME_MAX] = {};
    return lognam(name, buffer) ? std::string(buffer) : std::string();
}

SessionLog::TSessionLog& Table()
{
    static SessionLog::TSessionLog table([] {
        SessionLog::TSessionLogConfig config;
        config.debugSwitch = "QNB_DEBUG";
        config.consolePrefix = "QNB";
        config.errorsAlwaysEchoed = true;
        config.readSwitch = &ReadSwitch;
        return config;
    }());
    return table;
}

} // namespace

int OpenSession(const std::string& root)
{
    const std::string folder = WorkFolder(root);
    if (EnsureFolder(folder) != 0)
        return -1;
    return Table().OpenSession(JoinPath(folder, std::string("pressinfo") + "." + "log"));
}

void CloseSession(int key) { Table().CloseSession(key); }

void LogLine(int key, int level, const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Table().LogLineV(key, level, category, format, args);
    va_end(args);
}

void ErrorLine(int key, const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Table().ErrorLineV(key, category, format, args);
    va_end(args);
}

std::string TimeStamp(bool withDate) { return SessionLog::TimeStamp(withDate); }

void ResetDebugLevel() { Table().ResetDebugLevel(); }

} // namespace Quentic

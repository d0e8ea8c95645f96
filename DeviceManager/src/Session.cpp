#include "Session.h"

#include "ReaderWriter.h"

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Paths.h>
#include <SessionLog/SessionLog.h>

#include <cstdarg>

namespace Kastrel {

namespace {

std::string ReadSwitch(const char* name)
{
    char buffer[CDL_NAME_MAX] = {};
    return lognam(name, buffer) ? std::string(buffer) : std::string();
}

SessionLog::TSessionLog& SessionTable()
{
    static SessionLog::TSessionLog table([] {
        SessionLog::TSessionLogConfig config;
        config.debugSwitch = "DEVICEMANAGER_DEBUG";
        config.consolePrefix = "Kastric";
        config.readSwitch = &ReadSwitch;
        return config;
    }());
    return table;
}

} // namespace

const char* TreeName(int ioMode) { return ioMode == 1 ? "devicemanagerxml" : "devicemanager"; }

int OpenSession(const TCMSLibraryPtr& library, int ioMode)
{
    SessionTable().DebugLevel();
    if ((ioMode != 0 && ioMode != 1) || !library) return -1;
    char path[512];
    if (TCMS_GetPath(library, path, sizeof path, TreeName(ioMode), "devicemanager", "log", "w", false,
                     kIllegalCharacters) != 0)
        return -1;
    return SessionTable().OpenSession(path);
}

void CloseSession(int key) { SessionTable().CloseSession(key); }

void LogLine(int key, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SessionTable().LogLineV(key, 0, nullptr, format, args);
    va_end(args);
}

void ErrorLine(int key, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SessionTable().ErrorLineV(key, nullptr, format, args);
    va_end(args);
}

std::string TimeStamp(bool withDate) { return SessionLog::TimeStamp(withDate); }

} // namespace Kastrel

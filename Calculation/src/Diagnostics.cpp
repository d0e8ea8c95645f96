// The one-line diagnostics written to an error handler's log file.
#include "Diagnostics.h"

#include <cstdarg>

#include <Brimtal/CErrorHandler.h>

namespace CorvaneCalculator {

CErrorHandler*& threadLogTarget()
{
    thread_local CErrorHandler* target = nullptr;
    return target;
}

void brimtalLogLine(CErrorHandler* handler, const std::string& line)
{
    if (!handler)
        handler = threadLogTarget();
    if (handler)
        handler->AppendToLogfile(line.c_str(), true);
}

void brimtalDiagnostic(CErrorHandler* handler, const char* format, ...)
{
    if (!handler && !threadLogTarget())
        return;
    std::string line;
    va_list args;
    va_start(args, format);
    CErrorHandler::vFormat(line, format, args);
    va_end(args);
    brimtalLogLine(handler, line);
}

} // namespace CorvaneCalculator
